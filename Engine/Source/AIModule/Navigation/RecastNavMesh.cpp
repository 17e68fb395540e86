/*
 * Owns a navigation mesh and the query over it, and answers point projections and path requests
 * through that query. Build drops the old pair, checks the settings, builds a mesh and then its
 * query. After Build or Clear the two exist together or not at all, so ProjectPoint and FindPath
 * test Query alone.
 */
#include "Navigation/RecastNavMesh.h"

#include "AIModuleLog.h"
#include "Navigation/NavMeshBuilder.h"
#include "UObject/Reflection.h"

// Each config field is bound to its name here, so a new one in the class needs its own line.
REGISTER_CLASS(URecastNavMesh, "/Script/AIModule", CLASS_None)
{
	Builder.Config(TEXT("Engine"));
	Builder.Property("AgentRadius", &URecastNavMesh::AgentRadius, CPF_Edit | CPF_Config);
	Builder.Property("AgentHeight", &URecastNavMesh::AgentHeight, CPF_Edit | CPF_Config);
	Builder.Property("AgentMaxStepHeight", &URecastNavMesh::AgentMaxStepHeight, CPF_Edit | CPF_Config);
	Builder.Property("AgentMaxSlope", &URecastNavMesh::AgentMaxSlope, CPF_Edit | CPF_Config);
	Builder.Property("CellSize", &URecastNavMesh::CellSize, CPF_Edit | CPF_Config);
	Builder.Property("CellHeight", &URecastNavMesh::CellHeight, CPF_Edit | CPF_Config);
	Builder.Property("MinRegionArea", &URecastNavMesh::MinRegionArea, CPF_Edit | CPF_Config);
	Builder.Property("MergeRegionSize", &URecastNavMesh::MergeRegionSize, CPF_Edit | CPF_Config);
	Builder.Property("MaxSimplificationError", &URecastNavMesh::MaxSimplificationError, CPF_Edit | CPF_Config);
	Builder.Property("DefaultQueryExtent", &URecastNavMesh::DefaultQueryExtent, CPF_Edit | CPF_Config);
	Builder.Property("DefaultMaxSearchNodes", &URecastNavMesh::DefaultMaxSearchNodes, CPF_Edit | CPF_Config);
}

URecastNavMesh::URecastNavMesh() = default;

URecastNavMesh::~URecastNavMesh()
{
	Clear();
}

// A snapshot: later edits of the fields reach a mesh only through the next Build. The two query
// defaults are left out, as they do not shape the mesh.
FNavMeshBuildSettings URecastNavMesh::GetBuildSettings() const
{
	FNavMeshBuildSettings Settings;
	Settings.AgentRadius = AgentRadius;
	Settings.AgentHeight = AgentHeight;
	Settings.AgentMaxStepHeight = AgentMaxStepHeight;
	Settings.AgentMaxSlope = AgentMaxSlope;
	Settings.CellSize = CellSize;
	Settings.CellHeight = CellHeight;
	Settings.MinRegionArea = MinRegionArea;
	Settings.MergeRegionSize = MergeRegionSize;
	Settings.MaxSimplificationError = MaxSimplificationError;
	return Settings;
}

bool URecastNavMesh::Build(const FNavGeometry& Geometry)
{
	Clear();
	const FNavMeshBuildSettings Settings = GetBuildSettings();
	// Validate gives the problem as text, empty when there is none. Clear has already run, so a
	// refusal leaves no mesh.
	if (const FString Problem = Settings.Validate(); !Problem.IsEmpty())
	{
		UE_LOG(LogNavigation, Error, TEXT("Engine config [/Script/AIModule.RecastNavMesh]: %s; no navigation is built"), *Problem);
		return false;
	}
	FString Error;
	const double StartTime = FPlatformTime::Seconds();
	Mesh = FNavMeshBuilder::Build(Geometry, Settings, &Error);
	if (!Mesh)
	{
		UE_LOG(LogNavigation, Warning, TEXT("%s"), *Error);
		return false;
	}
	// The node limit is handed over here, so a changed DefaultMaxSearchNodes waits for the next
	// Build.
	Query = std::make_unique<FNavMeshQuery>(*Mesh, DefaultMaxSearchNodes);
	UE_LOG(LogNavigation, Log, TEXT("Navigation built: %d polygons from %d triangles in %.1f ms"), Mesh->GetNumPolygons(),
		Geometry.GetNumTriangles(), (FPlatformTime::Seconds() - StartTime) * 1000.0);
	return true;
}

void URecastNavMesh::Clear()
{
	// Query was made from *Mesh, so it goes first and never outlives it.
	Query.reset();
	Mesh.reset();
}

// Without a mesh this is false and OutLocation is left as it was.
bool URecastNavMesh::ProjectPoint(const FVector& Point, FNavLocation& OutLocation, const FVector& Extent) const
{
	return Query && Query->ProjectPoint(Point, OutLocation, Extent.IsZero() ? DefaultQueryExtent : Extent);
}

FNavPathResult URecastNavMesh::FindPath(const FNavLocation& Start, const FNavLocation& End, const FNavPathQueryOptions& Options) const
{
	if (!Query)
	{
		FNavPathResult NoMesh;
		NoMesh.Result = ENavQueryResult::Error;
		NoMesh.Flags = ENavPathFlags::NoNavMesh;
		return NoMesh;
	}
	return Query->FindPath(Start, End, Options);
}

// Fills in the extent because FindPath, unlike ProjectPoint, puts no default in place of a zero
// one.
FNavPathQueryOptions URecastNavMesh::MakeQueryOptions(bool bAllowPartialPath) const
{
	FNavPathQueryOptions Options;
	Options.QueryExtent = DefaultQueryExtent;
	Options.bAllowPartialPath = bAllowPartialPath;
	return Options;
}
