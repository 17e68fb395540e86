/*
 * Registers the per-map settings so that they can be edited and read by property name, and works
 * out the time dilation to use from the raw value and its two limits.
 */
#include "GameFramework/WorldSettings.h"

#include "GameFramework/GameModeBase.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(AWorldSettings, "/Script/Engine", CLASS_NotPlaceable)
{
	Builder.Property("DefaultGameMode", &AWorldSettings::DefaultGameMode, CPF_Edit);
	Builder.Property("bGlobalGravitySet", &AWorldSettings::bGlobalGravitySet, CPF_Edit);
	Builder.Property("WorldGravityZ", &AWorldSettings::WorldGravityZ, CPF_Edit);
	Builder.Property("DefaultGravityZ", &AWorldSettings::DefaultGravityZ, CPF_Edit);
	Builder.Property("TimeDilation", &AWorldSettings::TimeDilation, CPF_Edit);
	Builder.Property("MinGlobalTimeDilation", &AWorldSettings::MinGlobalTimeDilation, CPF_Edit);
	Builder.Property("MaxGlobalTimeDilation", &AWorldSettings::MaxGlobalTimeDilation, CPF_Edit);
	Builder.Property("KillZ", &AWorldSettings::KillZ, CPF_Edit);
}

AWorldSettings::AWorldSettings() : AWorldSettings(FObjectInitializer::Get())
{
}

AWorldSettings::AWorldSettings(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
}

float AWorldSettings::GetEffectiveTimeDilation() const
{
	// The stored TimeDilation stays as it was set; only the result is limited. With the default
	// limits, 0 gives 0.0001, so time still advances, and 50 gives 20.
	return FMath::Clamp(TimeDilation, MinGlobalTimeDilation, MaxGlobalTimeDilation);
}
