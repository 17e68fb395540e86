#pragma once

#include "EngineModule.h"
#include "GameFramework/Controller.h"
#include "Input/InputCoreTypes.h"
#include "UObject/SubclassOf.h"
#include "UObject/WeakObjectPtr.h"

class AHUD;
class APlayerCameraManager;
class FInputFeed;
class UInputComponent;
class UPlayerInput;

// The controller of the local player: possesses the player's pawn, owns the player's HUD and camera
// manager, and turns look input into its control rotation once per tick.
UCLASS()
class ENGINE_API APlayerController : public AController
{
	GENERATED_CLASS(APlayerController, AController)
public:
	APlayerController();
	explicit APlayerController(const FObjectInitializer& ObjectInitializer);

	UPROPERTY() APlayerCameraManager* PlayerCameraManager = nullptr;
	UPROPERTY() TSubclassOf<APlayerCameraManager> PlayerCameraManagerClass;
	UPROPERTY() AHUD* MyHUD = nullptr;
	// Look input gathered this frame (degrees), applied to the control rotation by UpdateRotation.
	UPROPERTY() FRotator RotationInput = FRotator(0.f, 0.f, 0.f);
	UPROPERTY() float InputYawScale = 2.5f;
	UPROPERTY() float InputPitchScale = -1.75f;
	UPROPERTY() float InputRollScale = 1.f;
	UPROPERTY() bool bShowMouseCursor = false;

	virtual void PostInitializeComponents() override;
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	virtual void TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction) override;
	// Once per tick, before the actor's Tick: input, then rotation.
	virtual void PlayerTick(float DeltaTime);
	virtual void UpdateRotation(float DeltaTime);

	virtual void Possess(APawn* InPawn) override;
	virtual void UnPossess() override;

	AHUD* GetHUD() const { return MyHUD; }
	template <class T>
	T* GetHUD() const
	{
		return Cast<T>(MyHUD);
	}
	// Replaces the HUD with a new one of the class, owned by this controller.
	virtual void ClientSetHUD(TSubclassOf<AHUD> NewHUDClass);
	virtual void SpawnPlayerCameraManager();
	// Called once the controller exists, to set up its own input component.
	virtual void SetupInputComponent();

	// Input. Each PlayerTick takes the waiting events of the input feed into PlayerInput and runs the
	// bindings of the input stack: the possessed pawn's input component at the bottom, then the
	// components pushed with PushInputComponent, then the controller's own, which is asked first.
	UPROPERTY() UPlayerInput* PlayerInput = nullptr;
	virtual void InitInputSystem();
	virtual bool InputKey(FKey Key, EInputEvent EventType, float AmountDepressed = 1.f, bool bGamepad = false);
	virtual bool InputAxis(FKey Key, float Delta, float DeltaTime, int32 NumSamples = 1, bool bGamepad = false);
	virtual void TickPlayerInput(float DeltaSeconds, bool bGamePaused);
	virtual void ProcessPlayerInput(float DeltaTime, bool bGamePaused);
	virtual void BuildInputStack(TArray<UInputComponent*>& InputStack);
	void PushInputComponent(UInputComponent* Input);
	bool PopInputComponent(UInputComponent* Input);
	// Releases every held key (the releases reach the bindings next frame).
	void FlushPressedKeys();
	bool IsInputKeyDown(FKey Key) const;
	// Went down (or up) in this frame.
	bool WasInputKeyJustPressed(FKey Key) const;
	bool WasInputKeyJustReleased(FKey Key) const;
	float GetInputKeyTimeDown(FKey Key) const;
	float GetInputAnalogKeyState(FKey Key) const;
	// The device feed this controller reads: the game's (FInputFeed::Get()) unless set.
	FInputFeed* GetInputFeed() const;
	void SetInputFeed(FInputFeed* InInputFeed) { InputFeed = InInputFeed; }

	// The cursor in viewport pixels; false when no position is known.
	bool GetMousePosition(float& LocationX, float& LocationY) const;
	// Pixels of the viewport: the renderer's surface, else the size the input feed was given.
	void GetViewportSize(int32& SizeX, int32& SizeY) const;
	// The world ray under the cursor, through the player camera's last view: origin on the near plane,
	// unit direction. False (and zero vectors) without a cursor position or a camera, or before the
	// camera's first view.
	bool DeprojectMousePositionToWorld(FVector& WorldLocation, FVector& WorldDirection) const;
	bool DeprojectScreenPositionToWorld(float ScreenX, float ScreenY, FVector& WorldLocation, FVector& WorldDirection) const;
	// The viewport pixel a world point appears at; false when it is behind the camera or before the
	// camera's first view.
	bool ProjectWorldLocationToScreen(FVector WorldLocation, FVector2D& ScreenLocation) const;

	virtual void AddYawInput(float Val);
	virtual void AddPitchInput(float Val);
	virtual void AddRollInput(float Val);
	bool IsLookInputIgnored() const { return bIgnoreLookInput; }
	void SetIgnoreLookInput(bool bNewLookInput) { bIgnoreLookInput = bNewLookInput; }
	bool IsMoveInputIgnored() const { return bIgnoreMoveInput; }
	void SetIgnoreMoveInput(bool bNewMoveInput) { bIgnoreMoveInput = bNewMoveInput; }

	virtual void GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const override;

private:
	bool bIgnoreLookInput = false;
	bool bIgnoreMoveInput = false;
	FInputFeed* InputFeed = nullptr; // none: the game's feed
	TArray<TWeakObjectPtr<UInputComponent>> CurrentInputStack;
};
