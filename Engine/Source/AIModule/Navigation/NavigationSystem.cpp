/*
 * Keeps one navigation system per world in a static map, made on first request and dropped when
 * the world is cleaned up. Queries fetch the navigation data through a getter that builds the mesh
 * the first time, then pass the work on to that data.
 */
#include "Navigation/NavigationSystem.h"

#include "AIModuleLog.h"
#include "Engine/World.h"
#include "Engine/WorldDelegates.h"
#include "Navigation/NavGeometryCollector.h"
#include "Navigation/RecastNavMesh.h"
#include "UObject/Reflection.h"
#include "UObject/UObjectGlobals.h"

REGISTER_CLASS(UNavigationSystem, "/Script/AIModule", CLASS_Transient)
{
	Builder.Property("MainNavData", &UNavigationSystem::MainNavData, CPF_Transient);
}

namespace
{
// One navigation system per world, rooted while its world lives.
TMap<UWorld*, UNavigationSystem*>& GetSystems()
{
	// Constructed on the first call, so it does not depend on the order in which static objects
	// are initialised.
	static TMap<UWorld*, UNavigationSystem*> Systems;
	return Systems;
}

// A global whose constructor subscribes to world cleanup during static initialisation, before any
// system exists.
const struct FNavigationWorldHooks
{
	FNavigationWorldHooks()
	{
		FWorldDelegates::OnWorldCleanup().Add(
			[](UWorld* World)
			{
				UNavigationSystem* System = nullptr;
				if (UNavigationSystem** Found = GetSystems().Find(World))
				{
					// Copied out because removing the entry invalidates Found.
					System = *Found;
					GetSystems().Remove(World);
				}
				if (System)
				{
					if (System->MainNavData)
					{
						System->MainNavData->Clear();
					}
					System->RemoveFromRoot();
				}
			});
	}
} GNavigationWorldHooks;
}

UNavigationSystem::UNavigationSystem() = default;

UNavigationSystem* UNavigationSystem::GetCurrent(UWorld* World)
{
	if (!World)
	{
		return nullptr;
	}
	if (UNavigationSystem** Found = GetSystems().Find(World))
	{
		return *Found;
	}
	UNavigationSystem* System = NewObject<UNavigationSystem>(World);
	// The map holds a bare pointer that garbage collection does not see, so the root reference
	// keeps the system alive until cleanup removes it.
	System->AddToRoot();
	System->MainNavData = NewObject<URecastNavMesh>(System);
	GetSystems().Add(World, System);
	return System;
}

UWorld* UNavigationSystem::GetWorld() const
{
	return GetTypedOuter<UWorld>();
}

bool UNavigationSystem::Build()
{
	// Set before the outcome is known, so a failed build is not repeated by each later query; only
	// an explicit Build tries again.
	bBuildAttempted = true;
	bBuilt = false;
	FNavGeometry Geometry;
	FNavGeometryCollector::CollectWorld(GetWorld(), Geometry);
	if (Geometry.GetNumSkippedTriangles() > 0)
	{
		UE_LOG(LogNavigation, Warning, TEXT("Navigation build skipped %d collision triangles with indices out of range"),
			Geometry.GetNumSkippedTriangles());
	}
	bBuilt = MainNavData && MainNavData->Build(Geometry);
	return bBuilt;
}

URecastNavMesh* UNavigationSystem::GetMainNavData()
{
	if (!bBuildAttempted)
	{
		Build();
	}
	return MainNavData;
}

bool UNavigationSystem::ProjectPointToNavigation(const FVector& Point, FNavLocation& OutLocation, const FVector& QueryExtent)
{
	URecastNavMesh* NavData = GetMainNavData();
	return NavData && NavData->ProjectPoint(Point, OutLocation, QueryExtent);
}

FNavPathResult UNavigationSystem::FindPathSync(const FNavLocation& Start, const FNavLocation& End, bool bAllowPartialPath)
{
	URecastNavMesh* NavData = GetMainNavData();
	if (!NavData)
	{
		// A default result already carries Error, so only the flag has to be added.
		FNavPathResult NoMesh;
		NoMesh.Flags = ENavPathFlags::NoNavMesh;
		return NoMesh;
	}
	return NavData->FindPath(Start, End, NavData->MakeQueryOptions(bAllowPartialPath));
}
