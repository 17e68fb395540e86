#pragma once

#include "EngineModule.h"
#include "Physics/CollisionChannel.h"
#include "Physics/CollisionResponseContainer.h"

class FConfigFile;

// A named set of collision settings that a primitive takes with SetCollisionProfileName.
struct ENGINE_API FCollisionResponseTemplate
{
	FName Name;
	ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
	ECollisionChannel ObjectType = ECC_WorldStatic;
	FName ObjectTypeName;
	FCollisionResponseContainer ResponseToChannels{ECR_Block};
	FString HelpMessage;
};

// A channel that the project names in config (game channels) with its default response.
struct ENGINE_API FCustomChannelSetup
{
	ECollisionChannel Channel = ECC_MAX;
	ECollisionResponse DefaultResponse = ECR_Block;
	bool bTraceType = false; // a trace channel (never an object type)
	bool bStaticObject = false;
	FName Name;
};

// The project's channel names, channel defaults and collision profiles. Built in: "NoCollision",
// "BlockAll", "BlockAllDynamic", "OverlapAll", "OverlapAllDynamic", "Pawn", "CharacterMesh",
// "Projectile"; config ([/Script/Engine.CollisionProfile] of Engine/Config/BaseEngine.ini, then
// Config/DefaultEngine.ini) adds channels and profiles and replaces built-in profiles of the same name:
//   +DefaultChannelResponses=(Channel=ECC_GameTraceChannel1,DefaultResponse=ECR_Block,bTraceType=True,Name="LineOfSight")
//   +Profiles=(Name="Pawn",CollisionEnabled=QueryAndPhysics,ObjectTypeName="Pawn",CustomResponses=((Channel="Visibility",Response=ECR_Ignore)))
//   +EditProfiles=(Name="BlockAll",CustomResponses=((Channel="LineOfSight",Response=ECR_Overlap)))
// A profile's responses start from the channel defaults; CustomResponses override them.
class ENGINE_API FCollisionProfiles
{
public:
	// Loaded from the project's config on first use.
	static FCollisionProfiles& Get();

	const FCollisionResponseTemplate* FindProfile(FName ProfileName) const;
	bool GetProfileTemplate(FName ProfileName, FCollisionResponseTemplate& OutTemplate) const;
	const TArray<FCollisionResponseTemplate>& GetProfiles() const { return Profiles; }

	// Channel by its config name ("LineOfSight"), its standard name ("Visibility") or its enumerator
	// name ("ECC_GameTraceChannel1"); ECC_MAX when unknown.
	ECollisionChannel FindChannel(FName ChannelName) const;
	FName GetChannelName(ECollisionChannel Channel) const;

	const FCollisionResponseContainer& GetDefaultResponses() const { return DefaultResponses; }

	// Back to the built-in channels and profiles only.
	void ResetToBuiltIn();
	// Adds what Config's [/Script/Engine.CollisionProfile] says. A malformed entry is reported (file, line,
	// field) and skipped whole; the others apply. Returns false when any entry was bad.
	bool LoadFromConfig(const FConfigFile& Config, TArray<FString>* OutErrors = nullptr);
	// Reset, then the engine config (Engine/Config/BaseEngine.ini layered with Config/DefaultEngine.ini).
	void LoadProjectConfig();

	static const FName NoCollision_ProfileName;
	static const FName BlockAll_ProfileName;
	static const FName BlockAllDynamic_ProfileName;
	static const FName OverlapAll_ProfileName;
	static const FName OverlapAllDynamic_ProfileName;
	static const FName Pawn_ProfileName;
	static const FName CharacterMesh_ProfileName;
	static const FName Projectile_ProfileName;
	static const FName CustomCollisionProfileName; // "Custom": settings of no profile

private:
	FCollisionProfiles();
	void AddOrReplaceProfile(const FCollisionResponseTemplate& Template);
	void RebuildDefaultResponses();

	TArray<FCollisionResponseTemplate> Profiles;
	FName ChannelNames[ECC_MAX];
	FCollisionResponseContainer DefaultResponses{ECR_Block};
};
