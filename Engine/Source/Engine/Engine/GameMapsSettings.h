#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"

// The project's start-up settings, from [/Script/Engine.GameMapsSettings] of the "Engine" config
// (Engine/Config/BaseEngine.ini, then Config/DefaultEngine.ini). Values are object paths.
UCLASS()
class ENGINE_API UGameMapsSettings : public UObject
{
	GENERATED_CLASS(UGameMapsSettings, UObject)
public:
	UGameMapsSettings();

	UPROPERTY() FString GameDefaultMap;        // "/Game/Maps/Name"
	UPROPERTY() FString GlobalDefaultGameMode; // "/Script/Engine.GameModeBase" or a data class path
	UPROPERTY() FString GameInstanceClass;     // "/Script/Engine.GameInstance" or a subclass

	static const UGameMapsSettings* Get();
};
