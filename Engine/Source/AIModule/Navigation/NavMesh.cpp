/*
 * Owns a built Detour mesh and reads its polygons back for inspection. Both readers visit every
 * tile slot, skip those without a header because they hold no tile, and leave the mesh unchanged.
 */
#include "Navigation/NavMesh.h"

#include "Navigation/Private/DetourMesh.h"
#include "Navigation/Private/RecastUnits.h"

FNavMesh::FNavMesh(std::unique_ptr<FImpl> InImpl, const FNavMeshBuildSettings& InSettings, const FBox& InBounds)
	: Impl(MoveTemp(InImpl)), Settings(InSettings), Bounds(InBounds)
{
	check(Impl && Impl->Mesh);
}

FNavMesh::~FNavMesh() = default;

int32 FNavMesh::GetNumPolygons() const
{
	int32 Count = 0;
	const dtNavMesh& Mesh = *Impl->Mesh;
	for (int32 I = 0; I < Mesh.getMaxTiles(); ++I)
	{
		const dtMeshTile* Tile = Mesh.getTile(I);
		if (Tile && Tile->header)
		{
			// Counts polygons of every type, whereas GetPolygons returns ground polygons only.
			Count += Tile->header->polyCount;
		}
	}
	return Count;
}

TArray<TArray<FVector>> FNavMesh::GetPolygons() const
{
	TArray<TArray<FVector>> Polygons;
	const dtNavMesh& Mesh = *Impl->Mesh;
	for (int32 I = 0; I < Mesh.getMaxTiles(); ++I)
	{
		const dtMeshTile* Tile = Mesh.getTile(I);
		if (!Tile || !Tile->header)
		{
			continue;
		}
		for (int32 P = 0; P < Tile->header->polyCount; ++P)
		{
			const dtPoly& Poly = Tile->polys[P];
			if (Poly.getType() != DT_POLYTYPE_GROUND)
			{
				continue;
			}
			TArray<FVector>& Outline = Polygons.AddDefaulted_GetRef();
			for (int32 V = 0; V < Poly.vertCount; ++V)
			{
				// A polygon stores vertex numbers into its tile's flat array of three floats per
				// vertex, hence the factor of 3.
				Outline.Add(RecastUnits::FromRecast(&Tile->verts[Poly.verts[V] * 3]));
			}
		}
	}
	return Polygons;
}
