#include "Engine/GameInstance.h"

#include "Engine/Engine.h"
#include "Engine/World.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(UGameInstance, "/Script/Engine", CLASS_Transient)
{
	// The "Game" config file name without the Config flag: no config properties here.
	Builder.ConfigFileName(TEXT("Game"));
}

UGameInstance::UGameInstance() : UGameInstance(FObjectInitializer::Get())
{
}

UGameInstance::UGameInstance(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
}

UEngine* UGameInstance::GetEngine() const
{
	return Cast<UEngine>(GetOuter());
}

APlayerController* UGameInstance::GetFirstLocalPlayerController() const
{
	return World ? World->GetFirstPlayerController() : nullptr;
}
