#pragma once

#include "AIModule.h"
#include "Navigation/NavMeshTypes.h"
#include "UObject/Object.h"

class URecastNavMesh;
class UWorld;

// A half extent that asks for the navigation data's own default.
inline const FVector INVALID_NAVEXTENT = FVector(0.f, 0.f, 0.f);

// Navigation of one world. Made the first time it is asked for and gone with the world's cleanup. The
// mesh is built from the world's blocking static geometry on first use (which for a map with AI is
// when its play begins) and again on Build; it does not follow geometry that changes later.
UCLASS()
class AIMODULE_API UNavigationSystem : public UObject
{
	GENERATED_CLASS(UNavigationSystem, UObject)
public:
	UNavigationSystem();

	// None without a world.
	static UNavigationSystem* GetCurrent(UWorld* World);
	template <class T>
	static T* GetCurrent(UWorld* World)
	{
		return Cast<T>(GetCurrent(World));
	}

	virtual UWorld* GetWorld() const override;

	// (Re)builds the mesh from the world's current geometry; false (reason logged) when none comes out.
	bool Build();
	// The navigation data, built first if it never was.
	URecastNavMesh* GetMainNavData();
	bool IsNavigationBuilt() const { return bBuilt; }

	// Nearest point on the mesh within QueryExtent (half size; INVALID_NAVEXTENT: the data's default).
	bool ProjectPointToNavigation(const FVector& Point, FNavLocation& OutLocation, const FVector& QueryExtent = INVALID_NAVEXTENT);
	FNavPathResult FindPathSync(const FNavLocation& Start, const FNavLocation& End, bool bAllowPartialPath = true);
	FNavPathResult FindPathSync(const FVector& Start, const FVector& End, bool bAllowPartialPath = true)
	{
		return FindPathSync(FNavLocation(Start), FNavLocation(End), bAllowPartialPath);
	}

	UPROPERTY() URecastNavMesh* MainNavData = nullptr;

private:
	bool bBuildAttempted = false;
	bool bBuilt = false;
};
