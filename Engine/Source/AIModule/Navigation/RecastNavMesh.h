#pragma once

#include "AIModule.h"
#include "Navigation/NavGeometry.h"
#include "Navigation/NavMesh.h"
#include "Navigation/NavMeshQuery.h"
#include "Navigation/NavMeshTypes.h"
#include "UObject/Object.h"

#include <memory>

// The navigation data of a world: build settings from config ([/Script/AIModule.RecastNavMesh] in the
// Engine config), and the mesh built with them together with the query that serves the game thread.
// Units: cm, degrees.
UCLASS(config = Engine)
class AIMODULE_API URecastNavMesh : public UObject
{
	GENERATED_CLASS(URecastNavMesh, UObject)
public:
	URecastNavMesh();
	~URecastNavMesh() override;

	UPROPERTY(config) float AgentRadius = 34.f;
	UPROPERTY(config) float AgentHeight = 144.f;
	UPROPERTY(config) float AgentMaxStepHeight = 35.f;
	UPROPERTY(config) float AgentMaxSlope = 44.f;
	UPROPERTY(config) float CellSize = 19.f;
	UPROPERTY(config) float CellHeight = 10.f;
	UPROPERTY(config) float MinRegionArea = 0.f;
	UPROPERTY(config) float MergeRegionSize = 400.f;
	UPROPERTY(config) float MaxSimplificationError = 1.3f;
	// Half size of the box searched around a point for the navigation under it.
	UPROPERTY(config) FVector DefaultQueryExtent = FVector(50.f, 50.f, 250.f);
	UPROPERTY(config) int32 DefaultMaxSearchNodes = 2048;

	FNavMeshBuildSettings GetBuildSettings() const;

	// Replaces the mesh with one built from Geometry. False (the old mesh dropped, the reason logged
	// naming the config section and field where it is one) when the build fails.
	bool Build(const FNavGeometry& Geometry);
	void Clear();
	bool HasNavMesh() const { return Mesh != nullptr; }
	const FNavMesh* GetNavMesh() const { return Mesh.get(); }

	// A zero extent means DefaultQueryExtent.
	bool ProjectPoint(const FVector& Point, FNavLocation& OutLocation, const FVector& Extent = FVector::ZeroVector) const;
	// Options.QueryExtent is used as given; NoNavMesh (an Error) without a mesh.
	FNavPathResult FindPath(const FNavLocation& Start, const FNavLocation& End, const FNavPathQueryOptions& Options) const;
	FNavPathQueryOptions MakeQueryOptions(bool bAllowPartialPath) const;

private:
	std::unique_ptr<FNavMesh> Mesh;
	std::unique_ptr<FNavMeshQuery> Query;
};
