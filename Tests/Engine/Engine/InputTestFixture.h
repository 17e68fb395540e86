#pragma once

// A headless world with a player: a player controller reading its own input feed, the debug-key test
// HUD, and an AInputTestPawn possessed by the controller; sounds go to a fresh null audio device.

#include "InputTestTypes.h"
#include "WorldFixture.h"

#include "Camera/CameraComponent.h"
#include "Camera/SpringArmComponent.h"
#include "GameFramework/PlayerCameraManager.h"
#include "Input/InputFeed.h"
#include "Input/PlayerInput.h"
#include "Sound/NullAudioDevice.h"

class FPlayerWorldFixture : public FWorldFixture
{
protected:
	void SetUp() override
	{
		FWorldFixture::SetUp();
		Audio = &FAudioDevice::UseNullDevice();
		Feed.SetViewportSize(1280, 720);
		Player = GetWorld()->SpawnActor<APlayerController>(APlayerController::StaticClass());
		ASSERT_NE(Player, nullptr);
		Player->SetInputFeed(&Feed);
		Player->ClientSetHUD(ADebugKeyTestHUD::StaticClass());
		Pawn = Spawn<AInputTestPawn>(FVector(0.f, 0.f, 100.f));
		ASSERT_NE(Pawn, nullptr);
		Player->Possess(Pawn);
		ASSERT_NE(Pawn->InputComponent, nullptr);
	}

	void TearDown() override
	{
		FWorldFixture::TearDown();
		FAudioDevice::SetMainDevice(nullptr);
	}

	ADebugKeyTestHUD* GetTestHUD() const { return Cast<ADebugKeyTestHUD>(Player->GetHUD()); }

	FInputFeed Feed;
	FNullAudioDevice* Audio = nullptr;
	APlayerController* Player = nullptr;
	AInputTestPawn* Pawn = nullptr;
};
