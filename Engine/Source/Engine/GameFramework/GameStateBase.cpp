/*
 * Forwards the start of play and the questions about play and time to the world, holding no copy
 * of those answers. The game mode fills in the two registered properties after spawning this
 * object.
 */
#include "GameFramework/GameStateBase.h"

#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(AGameStateBase, "/Script/Engine", CLASS_NotPlaceable)
{
	Builder.Property("GameModeClass", &AGameStateBase::GameModeClass, CPF_Transient);
	Builder.Property("AuthorityGameMode", &AGameStateBase::AuthorityGameMode, CPF_Transient);
}

AGameStateBase::AGameStateBase() : AGameStateBase(FObjectInitializer::Get())
{
}

AGameStateBase::AGameStateBase(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
}

void AGameStateBase::HandleBeginPlay()
{
	if (UWorld* World = GetWorld())
	{
		World->NotifyBeginPlay();
	}
}

// Without a world the answer is false, and GetServerWorldTimeSeconds likewise gives zero.
bool AGameStateBase::HasBegunPlay() const
{
	const UWorld* World = GetWorld();
	return World && World->HasBegunPlay();
}

float AGameStateBase::GetServerWorldTimeSeconds() const
{
	const UWorld* World = GetWorld();
	return World ? World->GetTimeSeconds() : 0.f;
}
