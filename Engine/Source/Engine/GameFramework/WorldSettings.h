#pragma once

#include "EngineModule.h"
#include "GameFramework/Info.h"
#include "UObject/SubclassOf.h"

class AGameModeBase;

// Per-map settings: the first actor of every level. A map's "WorldSettings" block sets these.
UCLASS()
class ENGINE_API AWorldSettings : public AInfo
{
	GENERATED_CLASS(AWorldSettings, AInfo)
public:
	AWorldSettings();
	explicit AWorldSettings(const FObjectInitializer& ObjectInitializer);

	// The game mode of this map; none: the project's global default.
	UPROPERTY() TSubclassOf<AGameModeBase> DefaultGameMode;
	UPROPERTY() bool bGlobalGravitySet = false;
	UPROPERTY() float WorldGravityZ = 0.f; // cm/s^2, used when bGlobalGravitySet
	UPROPERTY() float DefaultGravityZ = -980.f;
	UPROPERTY() float TimeDilation = 1.f;
	UPROPERTY() float MinGlobalTimeDilation = 0.0001f;
	UPROPERTY() float MaxGlobalTimeDilation = 20.f;
	UPROPERTY() float KillZ = -1048575.f; // actors that fall below this height are destroyed

	virtual float GetGravityZ() const { return bGlobalGravitySet ? WorldGravityZ : DefaultGravityZ; }
	float GetEffectiveTimeDilation() const;
};
