/*
 * Builds the component's physics geometry. UpdateCollision takes down any live physics state, puts
 * the active hull into the body setup, cooks it and brings the state back. Triangles are not
 * pushed: while cooking, the body setup asks its owner for them through ContainsPhysicsTriMeshData
 * and GetPhysicsTriMeshData.
 */
#include "Physics/BodySetup.h"
#include "VoxelMeshComponent.h"

namespace
{
ECollisionTraceFlag TraceFlagFor(bool bUseComplexAsSimple)
{
	return bUseComplexAsSimple ? CTF_UseComplexAsSimple : CTF_UseDefault;
}
} // namespace

void UVoxelMeshComponent::CreateVoxelMeshBodySetup()
{
	if (VoxelMeshBodySetup)
	{
		return;
	}
	const EObjectFlags Flags = IsTemplate(RF_ClassDefaultObject | RF_ArchetypeObject) ? RF_Public : RF_NoFlags;
	UBodySetup* BodySetup = NewObject<UBodySetup>(this, UBodySetup::StaticClass(), NAME_None, Flags);
	BodySetup->BodySetupGuid = FGuid::NewGuid();
	BodySetup->bGenerateMirroredCollision = false;
	BodySetup->bDoubleSidedGeometry = true;
	BodySetup->CollisionTraceFlag = TraceFlagFor(bUseComplexAsSimpleCollision);
	VoxelMeshBodySetup = BodySetup;
}

UBodySetup* UVoxelMeshComponent::GetBodySetup()
{
	CreateVoxelMeshBodySetup();
	return VoxelMeshBodySetup;
}

void UVoxelMeshComponent::UpdateCollision()
{
	if (bDisableCollisionsUpdate)
	{
		return;
	}
	const bool bRecreatePhysicsState = IsPhysicsStateCreated();
	// The live body uses the shapes that are about to be invalidated, so it goes first. It is made
	// again at the end only if it existed.
	if (bRecreatePhysicsState)
	{
		DestroyPhysicsState();
	}
	CreateVoxelMeshBodySetup();

	const FKConvexElem& Hull = GetActiveConvexHull();
	if (Hull.VertexData.Num() > 0)
	{
		TArray<FKConvexElem>& ConvexElems = VoxelMeshBodySetup->AggGeom.ConvexElems;
		ConvexElems.Empty();
		ConvexElems.Add(Hull);
	}
	VoxelMeshBodySetup->CollisionTraceFlag = TraceFlagFor(bUseComplexAsSimpleCollision);
	VoxelMeshBodySetup->BodySetupGuid = FGuid::NewGuid();
	VoxelMeshBodySetup->bHasCookedCollisionData = true;
	// Invalidating comes before creating, since meshes that already exist would otherwise be kept.
	VoxelMeshBodySetup->InvalidatePhysicsData();
	VoxelMeshBodySetup->CreatePhysicsMeshes();

	if (bRecreatePhysicsState)
	{
		CreatePhysicsState();
	}
}

bool UVoxelMeshComponent::ContainsPhysicsTriMeshData(bool InUseAllTriData) const
{
	(void)InUseAllTriData;
	for (const FVoxelMeshSection& Section : GetActiveSections())
	{
		// Fewer than three indices make no triangle, in agreement with the rounding down in
		// GetPhysicsTriMeshData.
		if (Section.bEnableCollision && Section.IndexBuffer.Num() >= 3)
		{
			return true;
		}
	}
	return false;
}

bool UVoxelMeshComponent::GetPhysicsTriMeshData(FTriMeshCollisionData* CollisionData, bool InUseAllTriData)
{
	(void)InUseAllTriData;
	const TArray<FVoxelMeshSection>& Sections = GetActiveSections();
	int32 VertexBase = 0;
	for (int32 SectionIndex = 0; SectionIndex < Sections.Num(); ++SectionIndex)
	{
		const FVoxelMeshSection& Section = Sections[SectionIndex];
		if (!Section.bEnableCollision)
		{
			continue;
		}
		for (const FVoxelMeshVertex& Vertex : Section.VertexBuffer)
		{
			CollisionData->Vertices.Add(Vertex.Position);
		}
		const TArray<int32>& Indices = Section.IndexBuffer;
		const int32 NumTriangles = Indices.Num() / 3;
		for (int32 Triangle = 0; Triangle < NumTriangles; ++Triangle)
		{
			// Indices count from their own section's first vertex and are moved to the joined
			// list: after a colliding section of 8 vertices, index 2 becomes 10.
			CollisionData->Indices.Add(FTriIndices(
				VertexBase + Indices[3 * Triangle], VertexBase + Indices[3 * Triangle + 1], VertexBase + Indices[3 * Triangle + 2]));
			// Skipped sections still count here, so the number matches the element index that
			// GetMaterial takes.
			CollisionData->MaterialIndices.Add(uint16(SectionIndex));
		}
		VertexBase = CollisionData->Vertices.Num();
	}
	CollisionData->bFlipNormals = true;
	CollisionData->bDeformableMesh = true;
	CollisionData->bFastCook = true;
	return true;
}
