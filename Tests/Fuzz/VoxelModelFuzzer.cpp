// Voxel model files (.vmodel): the reader, the writer (what reads must write back and read again),
// and cooking every frame into a mesh (meshing and the convex hull).

#include "FuzzProject.h"
#include "FuzzTargets.h"

#include "Logging/LogCapture.h"
#include "VoxelCooker.h"
#include "VoxelMesh.h"
#include "VoxelModelFile.h"

BRENN_FUZZ_TARGET(VoxelModel)
{
	FFuzzProject::Get();
	{
		FLogCapture Quiet;
		const std::string Text(reinterpret_cast<const char*>(Data), Size);
		FVoxelModel Model;
		FString Error;
		if (!FVoxelModelFile::Parse(Text, TEXT("Content/Models/Fuzz.vmodel"), Model, Error))
		{
			FuzzCheck(!Error.IsEmpty(), "a refused model says why");
		}
		else
		{
			std::string Formatted;
			if (FVoxelModelFile::Format(Model, FString(), Formatted, Error))
			{
				FVoxelModel Again;
				FuzzCheck(FVoxelModelFile::Parse(Formatted, TEXT("Formatted.vmodel"), Again, Error), "a model formats to text that reads");
				FuzzCheck(Again.Frames == Model.Frames && Again.Palette.Num() == Model.Palette.Num(), "a formatted model keeps its cells");
			}
			for (int32 Frame = 0; Frame < Model.Frames.Num(); ++Frame)
			{
				FString CookError;
				if (UVoxelMesh* Mesh = FVoxelCooker::CookFrame(Model, Frame, GetTransientPackage(), NAME_None, CookError))
				{
					Mesh->MarkPendingKill();
				}
				else
				{
					FuzzCheck(!CookError.IsEmpty(), "a frame that does not cook says why");
				}
			}
		}
	}
	FFuzzProject::Reset(false);
	return 0;
}
