/*
 * Holds the level counter and the saved music time, and reads the current world's audio clock,
 * mainly for scripts that reach them through the names registered here.
 */
#include "BNGameInstance.h"

#include "Engine/World.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(UBNGameInstance, "/Script/BrennGame", CLASS_RequiredAPI)
{
	Builder.Property(TEXT("SavedMusicTime"), &UBNGameInstance::SavedMusicTime, CPF_BlueprintVisible);

	Builder.Function(
		TEXT("GetAudioTime"), &UBNGameInstance::GetAudioTime, FUNC_Native | FUNC_Public | FUNC_BlueprintCallable, {TEXT("Modulo")});
	// Both entries call through the virtual, so a native subclass's override is what scripts reach.
	Builder.Function(TEXT("GetLevel"), &UBNGameInstance::GetLevel, FUNC_Native | FUNC_Public | FUNC_BlueprintPure);
	Builder.Function(TEXT("IncreaseLevel"), &UBNGameInstance::IncreaseLevel, FUNC_Native | FUNC_Public | FUNC_BlueprintCallable);
}

UBNGameInstance::UBNGameInstance() : Super(FObjectInitializer::Get())
{
	Level = 0;
	SavedMusicTime = 0.f;
}

float UBNGameInstance::GetAudioTime(float Modulo)
{
	const UWorld* World = GetWorld();
	if (!World)
	{
		return 0.f;
	}
	const float Time = World->GetAudioTimeSeconds();
	// An audio time of 130 with a Modulo of 60 gives 10. A Modulo of 0 or below skips the division
	// and returns the plain time.
	return Modulo > 0.f ? FMath::Fmod(Time, Modulo) : Time;
}

int32 UBNGameInstance::GetLevel() const
{
	return Level;
}

void UBNGameInstance::IncreaseLevel()
{
	++Level;
}
