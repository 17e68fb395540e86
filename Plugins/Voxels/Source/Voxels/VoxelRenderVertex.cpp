/*
 * Packs a mesh vertex into the layout that the GPU streams read.
 */
#include "VoxelRenderVertex.h"

void ConvertToRenderVertex(FVoxelRenderVertex& Out, const FVoxelMeshVertex& In)
{
	Out.Position = In.Position;
	Out.UV0 = In.UV0;
	Out.UV1 = In.UV1;
	Out.UV2 = In.UV2;
	const FVector& TangentX = In.Tangent.TangentX;
	// A component of 1 becomes 255, 0 becomes 127 (127.5 truncated) and -1 becomes 0.
	Out.TangentX = FPackedNormal(
		FPackedNormal::Quantize(TangentX.X), FPackedNormal::Quantize(TangentX.Y), FPackedNormal::Quantize(TangentX.Z), 128);
	// W carries the flip flag, since no binormal is stored.
	Out.TangentZ = FPackedNormal(FPackedNormal::Quantize(In.Normal.X), FPackedNormal::Quantize(In.Normal.Y),
		FPackedNormal::Quantize(In.Normal.Z), In.Tangent.bFlipTangentY ? 0 : 255);
	Out.Color = In.Color;
}
