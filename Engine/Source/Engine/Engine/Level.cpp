#include "Engine/Level.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/WorldSettings.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(ULevel, "/Script/Engine", CLASS_Transient)
{
	Builder.Property("Actors", &ULevel::Actors, CPF_Transient);
	Builder.Property("OwningWorld", &ULevel::OwningWorld, CPF_Transient);
	Builder.Property("WorldSettings", &ULevel::WorldSettings, CPF_Transient);
	Builder.Property("MapName", &ULevel::MapName, CPF_Transient);
}

ULevel::ULevel() = default;

void ULevel::CompactActors()
{
	Actors.RemoveAll([](const AActor* Actor) { return Actor == nullptr; });
}
