/*
 * Turns the calls that reach a test director into lines of text in one shared log. Each override
 * runs the parent first and logs afterwards, so a line also shows that the parent's part has
 * returned.
 */
#include "AITestTypes.h"

#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "UObject/Reflection.h"

TArray<FString>& DirectorTestLog()
{
	// Lives for the whole run, so lines stay until someone empties it.
	static TArray<FString> Log;
	return Log;
}

namespace
{
const TCHAR* GameModeState(const AActor* Director)
{
	const AGameModeBase* GameMode = Director->GetWorld() ? Director->GetWorld()->GetAuthGameMode() : nullptr;
	return !GameMode ? TEXT("no game mode") : GameMode->HasActorBegunPlay() ? TEXT("game mode playing") : TEXT("game mode not playing");
}
} // namespace

REGISTER_CLASS(ATestAICharacter, "/Script/BrennGameTests")
{
}

REGISTER_CLASS(ATestDirector, "/Script/BrennGameTests")
{
}

void ATestDirector::BeginPlay()
{
	Super::BeginPlay();
	DirectorTestLog().Add(FString(TEXT("BeginPlay, ")) + GameModeState(this));
}

void ATestDirector::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	Super::EndPlay(EndPlayReason);
	DirectorTestLog().Add(FString::Printf(TEXT("EndPlay %d, %s"), int32(EndPlayReason), GameModeState(this)));
}

void ATestDirector::EnableSpawning()
{
	Super::EnableSpawning();
	DirectorTestLog().Add(TEXT("EnableSpawning"));
}

void ATestDirector::RemoveCharacter(AAICharacter* Character)
{
	Super::RemoveCharacter(Character);
	// Read after the parent's removal, so Character must be non-null and outlive it.
	DirectorTestLog().Add(TEXT("RemoveCharacter ") + Character->GetName());
}
