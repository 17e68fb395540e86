#pragma once

// NOTE: the reflection headers include each other in a fixed order; whichever of them is included first
// holds back Object.h's include of Class.h until its own class is complete, then includes Class.h.
#ifndef BRENN_REFLECTION_HEADER_OPEN
#define BRENN_REFLECTION_HEADER_OPEN
#define BRENN_PACKAGE_H_OPENED_REFLECTION
#endif

#include "CoreUObjectModule.h"
#include "UObject/Object.h"
#include "Misc/Guid.h"

// The outermost object of every other: a script package ("/Script/Engine") for native types, an asset
// package ("/Game/Dir/Name") for loaded assets, or the transient package.
class COREUOBJECT_API UPackage : public UObject
{
	GENERATED_CLASS(UPackage, UObject)

public:
	UPackage() = default;

	EPackageFlags GetPackageFlags() const { return PackageFlags; }
	void SetPackageFlags(EPackageFlags Flags) { PackageFlags |= Flags; }
	void ClearPackageFlags(EPackageFlags Flags) { PackageFlags &= ~Flags; }
	bool HasAnyPackageFlags(EPackageFlags Flags) const { return (PackageFlags & Flags) != PKG_None; }

	const FGuid& GetGuid() const { return Guid; }
	void SetGuid(const FGuid& InGuid) { Guid = InGuid; }

	UWorld* GetWorld() const override { return nullptr; }

	// True once the asset loader has read the package's file whole: a later reference naming something
	// the package does not hold is a mistake in that reference, not a reason to read the file again.
	bool IsFullyLoaded() const { return bHasBeenFullyLoaded; }
	void MarkAsFullyLoaded() { bHasBeenFullyLoaded = true; }

private:
	EPackageFlags PackageFlags = PKG_None;
	FGuid Guid;
	bool bHasBeenFullyLoaded = false;
};

#ifdef BRENN_PACKAGE_H_OPENED_REFLECTION
#undef BRENN_PACKAGE_H_OPENED_REFLECTION
#undef BRENN_REFLECTION_HEADER_OPEN
#include "UObject/Class.h"
#endif
