#pragma once

// Custom versions: a GUID key, a friendly name ("Dev-Framework") and the latest version number of one
// data format. Archives record the versions their data was written with; Serialize overrides ask
// Ar.CustomVer(Key) and upgrade old data.

#include "CoreUObjectModule.h"
#include "Misc/Guid.h"
#include "UObject/NameTypes.h"

struct COREUOBJECT_API FCustomVersion
{
	FGuid Key;
	int32 Version = 0;
	FName FriendlyName;

	bool operator==(const FCustomVersion& Other) const { return Key == Other.Key && Version == Other.Version; }
};

class COREUOBJECT_API FCustomVersionContainer
{
public:
	const FCustomVersion* GetVersion(const FGuid& Key) const;
	const FCustomVersion* GetVersionByName(FName FriendlyName) const;
	void SetVersion(const FGuid& Key, int32 Version, FName FriendlyName);
	void Empty() { Versions.Empty(); }
	const TArray<FCustomVersion>& GetAllVersions() const { return Versions; }

	// The versions every registered format has now (what a newly saved file records).
	static const FCustomVersionContainer& GetRegistered();

private:
	friend struct FCustomVersionRegistration;
	static FCustomVersionContainer& GetRegisteredMutable();

	TArray<FCustomVersion> Versions;
};

// A static of this type registers a format's latest version at process start.
struct COREUOBJECT_API FCustomVersionRegistration
{
	FCustomVersionRegistration(const FGuid& Key, int32 Version, const TCHAR* FriendlyName);
};

// The framework objects' format ("Dev-Framework"); version 3 and later save a socket's relative scale.
struct COREUOBJECT_API FFrameworkObjectVersion
{
	enum Type
	{
		BeforeCustomVersionWasAdded = 0,
		UseBodySetupCollisionProfile = 1,
		AnimBlueprintSubgraphFix = 2,
		MeshSocketScaleUtilization = 3,
		ExplicitAttachmentRules = 4,
		MoveCompressedAnimDataToTheDDC = 5,
		VersionPlusOne,
		LatestVersion = VersionPlusOne - 1
	};
	static const FGuid GUID;
};
