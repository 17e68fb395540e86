/*
 * Turns a player's input into control rotation and pawn actions, and owns the camera manager and
 * HUD that show the result. Each tick first delivers device input to PlayerInput and runs it
 * through a stack of input components, whose handlers may add to RotationInput. UpdateRotation
 * then applies that sum to the control rotation and turns the pawn. Possess and UnPossess keep the
 * camera's view target in step with the pawn. The screen and world conversions at the end go
 * through the camera manager's cached view, so they fail until it has made its first update.
 */
#include "GameFramework/PlayerController.h"

#include "Components/InputComponent.h"
#include "Engine/World.h"
#include "GameFramework/HUD.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerCameraManager.h"
#include "Input/InputFeed.h"
#include "Input/PlayerInput.h"
#include "Rendering/RendererInterface.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(APlayerController, "/Script/Engine", CLASS_NotPlaceable)
{
	// Names the config that the three input scales marked CPF_Config belong to.
	Builder.Config("Game");
	Builder.Property(
		"PlayerCameraManager", &APlayerController::PlayerCameraManager, CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Transient);
	Builder.Property("PlayerCameraManagerClass", &APlayerController::PlayerCameraManagerClass, CPF_Edit);
	Builder.Property("MyHUD", &APlayerController::MyHUD, CPF_Transient);
	Builder.Property("RotationInput", &APlayerController::RotationInput, CPF_Transient);
	Builder.Property("InputYawScale", &APlayerController::InputYawScale, CPF_Config);
	Builder.Property("InputPitchScale", &APlayerController::InputPitchScale, CPF_Config);
	Builder.Property("InputRollScale", &APlayerController::InputRollScale, CPF_Config);
	Builder.Property("bShowMouseCursor", &APlayerController::bShowMouseCursor, CPF_BlueprintVisible);
	Builder.Property("PlayerInput", &APlayerController::PlayerInput, CPF_Transient);
	// The names in braces stand for the native method's parameters, in order, and have to change
	// along with its signature.
	Builder.Function("IsInputKeyDown", &APlayerController::IsInputKeyDown, FUNC_Native | FUNC_Public | FUNC_BlueprintCallable, {"Key"});
	Builder.Function(
		"WasInputKeyJustPressed", &APlayerController::WasInputKeyJustPressed, FUNC_Native | FUNC_Public | FUNC_BlueprintCallable, {"Key"});
	Builder.Function("WasInputKeyJustReleased", &APlayerController::WasInputKeyJustReleased,
		FUNC_Native | FUNC_Public | FUNC_BlueprintCallable, {"Key"});
	Builder.Function("DeprojectMousePositionToWorld", &APlayerController::DeprojectMousePositionToWorld,
		FUNC_Native | FUNC_Public | FUNC_BlueprintCallable, {"WorldLocation", "WorldDirection"});
}

APlayerController::APlayerController() : APlayerController(FObjectInitializer::Get())
{
}

APlayerController::APlayerController(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	PrimaryActorTick.bCanEverTick = true;
	// Input must still be read during a pause, or the player could not use a key to end it.
	PrimaryActorTick.bTickEvenWhenPaused = true;
	PlayerCameraManagerClass = APlayerCameraManager::StaticClass();
}

void APlayerController::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	// Super may have destroyed this actor; a camera manager spawned now would belong to a dying
	// controller.
	if (IsPendingKill())
	{
		return;
	}
	SpawnPlayerCameraManager();
	InitInputSystem();
	SetupInputComponent();
}

void APlayerController::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// The HUD and the camera manager were spawned for this controller alone, so they go when it is
	// destroyed. For other end reasons they are left alone.
	if (EndPlayReason == EEndPlayReason::Destroyed)
	{
		if (MyHUD)
		{
			MyHUD->Destroy();
			MyHUD = nullptr;
		}
		if (PlayerCameraManager)
		{
			PlayerCameraManager->Destroy();
			PlayerCameraManager = nullptr;
		}
	}
	Super::EndPlay(EndPlayReason);
}

void APlayerController::SpawnPlayerCameraManager()
{
	UWorld* World = GetWorld();
	UClass* CameraClass = PlayerCameraManagerClass.Get();
	// An existing manager is kept, so calling this again does not spawn a second one.
	if (!World || !CameraClass || PlayerCameraManager)
	{
		return;
	}
	FActorSpawnParameters Parameters;
	Parameters.Owner = this;
	Parameters.Instigator = Instigator;
	PlayerCameraManager = Cast<APlayerCameraManager>(World->SpawnActor(CameraClass, nullptr, nullptr, Parameters));
	if (PlayerCameraManager)
	{
		// The manager needs its owner before its first tick, as the owner is its fallback view
		// target and the source of its look direction.
		PlayerCameraManager->InitializeFor(this);
	}
}

void APlayerController::SetupInputComponent()
{
	if (!InputComponent)
	{
		InputComponent = NewObject<UInputComponent>(this, UInputComponent::StaticClass());
		InputComponent->RegisterComponent();
	}
}

// A paused tick still handles input and rotation but stops there; the regular actor tick in Super
// runs only when the game is not paused.
void APlayerController::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
	if (IsPendingKill())
	{
		return;
	}
	if (TickType != LEVELTICK_PauseTick || PrimaryActorTick.bTickEvenWhenPaused)
	{
		PlayerTick(DeltaTime);
	}
	if (TickType != LEVELTICK_PauseTick)
	{
		Super::TickActor(DeltaTime, TickType, ThisTickFunction);
	}
}

void APlayerController::PlayerTick(float DeltaTime)
{
	const UWorld* World = GetWorld();
	// Input comes before UpdateRotation, so that look input handled in this tick turns the view in
	// the same tick and not one later.
	TickPlayerInput(DeltaTime, World && World->IsPaused());
	UpdateRotation(DeltaTime);
	// NOTE: the camera manager updates the view in its own tick, after everything else has moved.
}

void APlayerController::UpdateRotation(float DeltaTime)
{
	// A copy, because ProcessViewRotation sets the delta it is given to zero.
	FRotator DeltaRotation = RotationInput;
	FRotator ViewRotation = GetControlRotation();
	if (PlayerCameraManager)
	{
		PlayerCameraManager->ProcessViewRotation(DeltaTime, ViewRotation, DeltaRotation);
	}
	else
	{
		ViewRotation += DeltaRotation;
	}
	SetControlRotation(ViewRotation);
	// Each tick's input counts once; without the reset the view would keep turning after the input
	// stopped.
	RotationInput = FRotator::ZeroRotator;
	if (Pawn)
	{
		// The pawn gets the rotation after clamping, the same one just stored as control rotation.
		Pawn->FaceRotation(ViewRotation, DeltaTime);
	}
}

void APlayerController::Possess(APawn* InPawn)
{
	Super::Possess(InPawn);
	// Asks GetPawn after Super has run and does not use InPawn, so the camera follows the pawn
	// that is really possessed. If there is none, the view target stays as it was.
	if (PlayerCameraManager && GetPawn())
	{
		PlayerCameraManager->SetViewTarget(GetPawn());
	}
}

void APlayerController::UnPossess()
{
	Super::UnPossess();
	if (PlayerCameraManager)
	{
		// The controller becomes its own view target, so the camera does not stay with the pawn it
		// gave up.
		PlayerCameraManager->SetViewTarget(this);
	}
}

void APlayerController::ClientSetHUD(TSubclassOf<AHUD> NewHUDClass)
{
	// The old HUD goes before the new class is looked at, so passing an empty class is the way to
	// remove the HUD.
	if (MyHUD)
	{
		MyHUD->Destroy();
		MyHUD = nullptr;
	}
	UWorld* World = GetWorld();
	UClass* HUDClass = NewHUDClass.Get();
	if (!World || !HUDClass)
	{
		return;
	}
	FActorSpawnParameters Parameters;
	Parameters.Owner = this;
	Parameters.Instigator = Instigator;
	// A class that is not an AHUD leaves MyHUD null through the cast.
	MyHUD = Cast<AHUD>(World->SpawnActor(HUDClass, nullptr, nullptr, Parameters));
}

// Adds to the sum that UpdateRotation applies once per tick: with a scale of 2.5, two calls with 1
// turn the view by 5 degrees. While look input is ignored, a call adds 0 and what was gathered
// before stays. Pitch and roll work the same way with their own scales.
void APlayerController::AddYawInput(float Val)
{
	RotationInput.Yaw += !IsLookInputIgnored() ? Val * InputYawScale : 0.f;
}

void APlayerController::AddPitchInput(float Val)
{
	RotationInput.Pitch += !IsLookInputIgnored() ? Val * InputPitchScale : 0.f;
}

void APlayerController::AddRollInput(float Val)
{
	RotationInput.Roll += !IsLookInputIgnored() ? Val * InputRollScale : 0.f;
}

void APlayerController::GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	if (PlayerCameraManager)
	{
		// This is the camera's last computed view, modifiers included, and may lag behind the
		// current control rotation. Super answers only while there is no camera manager.
		PlayerCameraManager->GetCameraViewPoint(OutLocation, OutRotation);
		return;
	}
	Super::GetPlayerViewPoint(OutLocation, OutRotation);
}

void APlayerController::InitInputSystem()
{
	if (!PlayerInput)
	{
		PlayerInput = NewObject<UPlayerInput>(this, UPlayerInput::StaticClass());
	}
}

// Never null: a feed set on this controller wins, otherwise the shared one is used. Callers here
// use the result without a check.
FInputFeed* APlayerController::GetInputFeed() const
{
	return InputFeed ? InputFeed : &FInputFeed::Get();
}

// Without a PlayerInput the event is dropped and false returned; it is not kept for later.
bool APlayerController::InputKey(FKey Key, EInputEvent EventType, float AmountDepressed, bool bGamepad)
{
	return PlayerInput && PlayerInput->InputKey(Key, EventType, AmountDepressed, bGamepad);
}

bool APlayerController::InputAxis(FKey Key, float Delta, float DeltaTime, int32 NumSamples, bool bGamepad)
{
	return PlayerInput && PlayerInput->InputAxis(Key, Delta, DeltaTime, NumSamples, bGamepad);
}

void APlayerController::TickPlayerInput(float DeltaSeconds, bool bGamePaused)
{
	// ProcessPlayerInput uses PlayerInput without a check, so it has to exist from here on.
	if (!PlayerInput)
	{
		InitInputSystem();
	}
	// Only the world's first local player reads the game's devices.
	const UWorld* World = GetWorld();
	// A controller with a feed of its own reads that one even if it is not the first player.
	if (InputFeed || (World && World->GetFirstPlayerController() == this))
	{
		GetInputFeed()->DeliverTo(PlayerInput, DeltaSeconds);
	}
	// Runs even when no feed was delivered, so input passed in through InputKey and InputAxis is
	// processed too.
	ProcessPlayerInput(DeltaSeconds, bGamePaused);
}

void APlayerController::ProcessPlayerInput(float DeltaTime, bool bGamePaused)
{
	TArray<UInputComponent*> InputStack;
	BuildInputStack(InputStack);
	PlayerInput->ProcessInputStack(InputStack, DeltaTime, bGamePaused);
}

// Fills the stack from bottom to top: the pawn's own component, others found on the pawn, the
// controller's, then the pushed ones. It is built anew for each processing pass, so a change of
// pawn shows up without any bookkeeping.
void APlayerController::BuildInputStack(TArray<UInputComponent*>& InputStack)
{
	if (Pawn && !Pawn->IsPendingKill())
	{
		if (Pawn->InputComponent)
		{
			InputStack.Push(Pawn->InputComponent);
		}
		// Input components a script added to the pawn come above the one made at possession.
		for (UActorComponent* Component : Pawn->GetComponents())
		{
			UInputComponent* PawnInput = Cast<UInputComponent>(Component);
			// The pawn's own component can also be in its component list and must not get onto the
			// stack twice.
			if (PawnInput && PawnInput != Pawn->InputComponent)
			{
				InputStack.Push(PawnInput);
			}
		}
	}
	if (InputComponent)
	{
		InputStack.Push(InputComponent);
	}
	// Pushed components are held weakly and may have been destroyed since. Clearing dead entries
	// first means the loop below pushes no null.
	CurrentInputStack.RemoveAll([](const TWeakObjectPtr<UInputComponent>& Weak) { return !Weak.Get(); });
	for (const TWeakObjectPtr<UInputComponent>& Weak : CurrentInputStack)
	{
		InputStack.Push(Weak.Get());
	}
}

void APlayerController::PushInputComponent(UInputComponent* Input)
{
	if (!Input)
	{
		return;
	}
	// Pushing a component again moves it to its new place, so it is never listed twice.
	CurrentInputStack.RemoveAll([Input](const TWeakObjectPtr<UInputComponent>& Weak) { return Weak.Get() == Input; });
	// Higher priority sits higher on the stack; equal priorities keep push order.
	int32 Index = CurrentInputStack.Num();
	// With priorities 0 and 5 on the stack, a push of 2 steps below the 5 and lands between them;
	// another push of 2 goes above the first.
	while (Index > 0 && CurrentInputStack[Index - 1].Get() && CurrentInputStack[Index - 1].Get()->Priority > Input->Priority)
	{
		--Index;
	}
	CurrentInputStack.Insert(TWeakObjectPtr<UInputComponent>(Input), Index);
}

bool APlayerController::PopInputComponent(UInputComponent* Input)
{
	const int32 Removed = CurrentInputStack.RemoveAll([Input](const TWeakObjectPtr<UInputComponent>& Weak) { return Weak.Get() == Input; });
	// Values still held by the bindings would otherwise outlive the removal, for example an axis
	// that was pushed at that moment. The check on Input is needed because a null one matches
	// entries whose component is gone.
	if (Removed > 0 && Input)
	{
		Input->ClearBindingValues();
	}
	return Removed > 0;
}

void APlayerController::FlushPressedKeys()
{
	if (PlayerInput)
	{
		PlayerInput->FlushPressedKeys();
	}
}

// This and the key queries below read the state kept by PlayerInput and answer false or 0 while
// there is none.
bool APlayerController::IsInputKeyDown(FKey Key) const
{
	return PlayerInput && PlayerInput->IsPressed(Key);
}

bool APlayerController::WasInputKeyJustPressed(FKey Key) const
{
	return PlayerInput && PlayerInput->WasJustPressed(Key);
}

bool APlayerController::WasInputKeyJustReleased(FKey Key) const
{
	return PlayerInput && PlayerInput->WasJustReleased(Key);
}

float APlayerController::GetInputKeyTimeDown(FKey Key) const
{
	return PlayerInput ? PlayerInput->GetTimeDown(Key) : 0.f;
}

float APlayerController::GetInputAnalogKeyState(FKey Key) const
{
	return PlayerInput ? PlayerInput->GetKeyValue(Key) : 0.f;
}

bool APlayerController::GetMousePosition(float& LocationX, float& LocationY) const
{
	return GetInputFeed()->GetMousePosition(LocationX, LocationY);
}

void APlayerController::GetViewportSize(int32& SizeX, int32& SizeY) const
{
	const IRendererModule* Renderer = GetRendererModule();
	// The renderer knows the real size when there is one; without it, the input feed's size is
	// used.
	const FIntPoint Size = Renderer ? Renderer->GetViewportSize() : GetInputFeed()->GetViewportSize();
	SizeX = Size.X;
	SizeY = Size.Y;
}

bool APlayerController::DeprojectMousePositionToWorld(FVector& WorldLocation, FVector& WorldDirection) const
{
	float MouseX = 0.f;
	float MouseY = 0.f;
	if (!GetMousePosition(MouseX, MouseY))
	{
		// Both outputs are set on failure as well, so a caller that skips the result gets zero
		// vectors and not leftovers.
		WorldLocation = FVector::ZeroVector;
		WorldDirection = FVector::ZeroVector;
		return false;
	}
	return DeprojectScreenPositionToWorld(MouseX, MouseY, WorldLocation, WorldDirection);
}

bool APlayerController::DeprojectScreenPositionToWorld(float ScreenX, float ScreenY, FVector& WorldLocation, FVector& WorldDirection) const
{
	int32 SizeX = 0;
	int32 SizeY = 0;
	GetViewportSize(SizeX, SizeY);
	// HasCameraView is tested before the cached view is used, since until the first update that
	// view is only a default. Any failure clears whatever the conversion may have written.
	if (!PlayerCameraManager || !PlayerCameraManager->HasCameraView() ||
		!PlayerCameraManager->GetCameraCachePOV().DeprojectScreenToWorld(
			FVector2D(ScreenX, ScreenY), FIntPoint(SizeX, SizeY), WorldLocation, WorldDirection))
	{
		WorldLocation = FVector::ZeroVector;
		WorldDirection = FVector::ZeroVector;
		return false;
	}
	return true;
}

bool APlayerController::ProjectWorldLocationToScreen(FVector WorldLocation, FVector2D& ScreenLocation) const
{
	int32 SizeX = 0;
	int32 SizeY = 0;
	GetViewportSize(SizeX, SizeY);
	// The tests run left to right, so without a camera view ScreenLocation is not touched and the
	// caller must go by the return value.
	return PlayerCameraManager && PlayerCameraManager->HasCameraView() &&
		PlayerCameraManager->GetCameraCachePOV().ProjectWorldToScreen(WorldLocation, FIntPoint(SizeX, SizeY), ScreenLocation);
}
