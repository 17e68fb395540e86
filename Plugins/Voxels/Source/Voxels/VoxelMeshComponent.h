#pragma once

#include "Voxels.h"
#include "Components/MeshComponent.h"
#include "Physics/ConvexElem.h"
#include "Physics/Interface_CollisionDataProvider.h"
#include "VoxelMeshSection.h"

class UBodySetup;
class UMaterialInterface;
class UMeshingAlgorithm;
class UVoxelMesh;

// Shows and collides one voxel mesh asset. The active geometry is the asset's prebuilt sections and
// hull while an asset is set and the component holds no modified mesh of its own; otherwise it is the
// component's own MeshSections and ConvexCollisionHull. Every reader applies that rule when it reads.
// Switching the asset (SetVoxelMesh) is how voxel animations play.
UCLASS()
class VOXELS_API UVoxelMeshComponent : public UMeshComponent, public IInterface_CollisionDataProvider
{
	GENERATED_CLASS(UVoxelMeshComponent, UMeshComponent)

public:
	UVoxelMeshComponent();

	UPROPERTY() bool bUseComplexAsSimpleCollision = false;     // the body setup uses the triangles as simple collision
	UPROPERTY() bool bDisableCollisionsUpdate = true;          // true: UpdateCollision does nothing
	UPROPERTY() UBodySetup* VoxelMeshBodySetup = nullptr;      // made on first need
	UPROPERTY() UMeshingAlgorithm* MeshingAlgorithm = nullptr; // kept for tools; nothing here reads it

	UFUNCTION(BlueprintCallable, BlueprintPure) UVoxelMesh* GetVoxelMesh() const { return VoxelMesh; }
	// Shows NewVoxelMesh (none is accepted) with its own sections and hull. Does nothing when it is
	// already shown and no modified mesh is active; otherwise drops the component's own sections,
	// recomputes the bounds, updates collision (when enabled) and, at the end of the frame, points the
	// render proxy at the new sections (or makes one, when the component has none yet).
	UFUNCTION(BlueprintCallable) void SetVoxelMesh(UVoxelMesh* NewVoxelMesh);

	const TArray<FVoxelMeshSection>& GetActiveSections() const;
	const FKConvexElem& GetActiveConvexHull() const;
	// Bounds of every active vertex, hidden and non-colliding sections included (component space).
	// Without an asset nothing changes; without any active vertex the bounds are a point at the origin.
	void UpdateLocalBounds();
	const FBoxSphereBounds& GetLocalBounds() const { return LocalBounds; }

	// Collision (VoxelMeshComponentCollision.cpp).
	void CreateVoxelMeshBodySetup();
	// Rebuilds the body setup from the active hull and triangles and cooks it, unless
	// bDisableCollisionsUpdate is set; a hull without vertices keeps the previous convex element.
	void UpdateCollision();

	void PostLoad() override;
	FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;
	// The override material of the element (even when it is none), else the asset's, else none.
	UMaterialInterface* GetMaterial(int32 ElementIndex) const override;
	UBodySetup* GetBodySetup() override;
	int32 GetNumMaterials() const override;
	FPrimitiveSceneProxy* CreateSceneProxy() override;

	// Triangles of the active sections that have collision enabled, in component space; the material
	// index of each triangle is its section's index. Always true.
	bool GetPhysicsTriMeshData(FTriMeshCollisionData* CollisionData, bool InUseAllTriData) override;
	// True when an active section with collision enabled has at least one triangle's worth of indices.
	bool ContainsPhysicsTriMeshData(bool InUseAllTriData) const override;

protected:
	// End of frame after an effective SetVoxelMesh: the proxy takes the active sections as they are now.
	void SendRenderDynamicData_Concurrent() override;

	UPROPERTY() UVoxelMesh* VoxelMesh = nullptr;
	UPROPERTY() float VoxelSize = 100.f; // cm per voxel; nothing here reads it

private:
	UPROPERTY() bool bIsMeshModified = false; // true: MeshSections and ConvexCollisionHull are active
	UPROPERTY() TArray<FVoxelMeshSection> MeshSections;
	UPROPERTY() FKConvexElem ConvexCollisionHull;
	UPROPERTY() FBoxSphereBounds LocalBounds;
};
