/*
 * Manages one AI director through a single pointer: spawning fills it, destroying clears it, and
 * both check it first, so a repeated call neither makes a second director nor destroys one twice.
 */
#include "BNGameMode.h"

#include "AIDirector.h"
#include "BrennDebugHUD.h"
#include "Engine/World.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(ABNGameMode, "/Script/BrennGame", CLASS_RequiredAPI)
{
	Builder.Property(TEXT("AIDirectorClass"), &ABNGameMode::AIDirectorClass, CPF_Edit | CPF_Protected);
	Builder.Property(TEXT("AIDirector"), &ABNGameMode::AIDirector, CPF_Protected);
}

ABNGameMode::ABNGameMode() : Super(FObjectInitializer::Get())
{
	AIDirectorClass = nullptr;
	HUDClass = ABrennDebugHUD::StaticClass();
}

void ABNGameMode::BeginPlay()
{
	Super::BeginPlay();
	SpawnAIDirector();
}

void ABNGameMode::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	Super::EndPlay(EndPlayReason);
	DestroyAIDirector();
}

void ABNGameMode::SpawnAIDirector()
{
	UClass* DirectorClass = AIDirectorClass.Get();
	if (AIDirector || !DirectorClass)
	{
		return;
	}
	FActorSpawnParameters Parameters;
	// Something overlapping the spawn point must not keep the director out of the level.
	Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	AIDirector = GetWorld()->SpawnActor<AAIDirector>(DirectorClass, Parameters);
}

void ABNGameMode::DestroyAIDirector()
{
	if (!AIDirector)
	{
		return;
	}
	AIDirector->Destroy();
	// Cleared so that a later SpawnAIDirector sees no director and can make a new one.
	AIDirector = nullptr;
}
