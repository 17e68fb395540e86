/*
 * Describes the start-up settings to the config system and gives access to the class's default
 * object, which holds them.
 */
#include "Engine/GameMapsSettings.h"

#include "UObject/Reflection.h"

REGISTER_CLASS(UGameMapsSettings, "/Script/Engine", CLASS_None)
{
	Builder.Config("Engine");
	Builder.Property("GameDefaultMap", &UGameMapsSettings::GameDefaultMap, CPF_Config | CPF_Edit);
	Builder.Property("GlobalDefaultGameMode", &UGameMapsSettings::GlobalDefaultGameMode, CPF_Config | CPF_Edit);
	Builder.Property("GameInstanceClass", &UGameMapsSettings::GameInstanceClass, CPF_Config | CPF_Edit);
}

UGameMapsSettings::UGameMapsSettings()
{
	// GameDefaultMap gets no fallback here, so it stays empty unless the config names a map.
	GameInstanceClass = TEXT("/Script/Engine.GameInstance");
	GlobalDefaultGameMode = TEXT("/Script/Engine.GameModeBase");
}

const UGameMapsSettings* UGameMapsSettings::Get()
{
	return GetDefault<UGameMapsSettings>();
}
