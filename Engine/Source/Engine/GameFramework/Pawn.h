#pragma once

#include "EngineModule.h"
#include "GameFramework/Actor.h"
#include "UObject/SubclassOf.h"

class AController;
class APlayerController;
class UInputComponent;

// An actor that a controller possesses: a player through a player controller, or an AI.
UCLASS()
class ENGINE_API APawn : public AActor
{
	GENERATED_CLASS(APawn, AActor)
public:
	APawn();
	explicit APawn(const FObjectInitializer& ObjectInitializer);

	// Controller class given to this pawn by SpawnDefaultController (and auto-possession).
	UPROPERTY() TSubclassOf<AController> AIControllerClass;
	// Which pawns get an AI controller without being asked: placed ones by default.
	UPROPERTY() EAutoPossessAI AutoPossessAI = EAutoPossessAI::PlacedInWorld;
	// A placed pawn possessed by the local player at the start of play.
	UPROPERTY() uint8 AutoPossessPlayer = EAutoReceiveInput::Disabled;
	UPROPERTY() bool bUseControllerRotationPitch = false;
	UPROPERTY() bool bUseControllerRotationYaw = true;
	UPROPERTY() bool bUseControllerRotationRoll = false;
	UPROPERTY() float BaseEyeHeight = 64.f; // eyes above the actor location, in cm
	UPROPERTY() AController* Controller = nullptr;
	UPROPERTY() AController* LastHitBy = nullptr;

	// A pawn that nobody made the instigator of its spawn is its own, so what it causes (its bullets'
	// damage) answers to its controller.
	virtual void PreInitializeComponents() override;
	virtual void PostInitializeComponents() override;
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	virtual void Destroyed() override;

	// Possession.
	virtual void PossessedBy(AController* NewController);
	virtual void UnPossessed();
	virtual void Restart();
	// Makes the input component and lets the pawn bind to it (a locally controlled pawn on possession).
	virtual void PawnClientRestart();
	virtual void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) { (void)PlayerInputComponent; }
	virtual UInputComponent* CreatePlayerInputComponent();
	virtual void DestroyPlayerInputComponent();
	AController* GetController() const { return Controller; }
	template <class T>
	T* GetController() const
	{
		return Cast<T>(Controller);
	}
	bool IsControlled() const;
	bool IsPlayerControlled() const;
	bool IsLocallyControlled() const;
	// Spawns an AIControllerClass controller (when set and there is no controller) and possesses.
	virtual void SpawnDefaultController();
	void DetachFromControllerPendingDestroy();

	// Movement input: accumulated in world space until the movement component consumes it.
	void AddMovementInput(FVector WorldDirection, float ScaleValue = 1.f, bool bForce = false);
	FVector ConsumeMovementInputVector();
	FVector GetPendingMovementInputVector() const { return ControlInputVector; }
	FVector GetLastMovementInputVector() const { return LastControlInputVector; }
	void Internal_AddMovementInput(FVector WorldAccel, bool bForce = false);
	bool IsMoveInputIgnored() const;

	// Rotation input, forwarded to a player controller.
	void AddControllerYawInput(float Val);
	void AddControllerPitchInput(float Val);
	void AddControllerRollInput(float Val);
	// The controller's rotation, or the actor's without a controller.
	FRotator GetControlRotation() const;
	virtual FRotator GetBaseAimRotation() const;
	virtual FRotator GetViewRotation() const;
	// Turns the pawn to the controller's rotation on the axes that follow it.
	virtual void FaceRotation(FRotator NewControlRotation, float DeltaTime = 0.f);

	virtual FVector GetPawnViewLocation() const;
	virtual void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const override;

	// Refuses damage when the pawn cannot be damaged; remembers the last instigator.
	virtual float TakeDamage(
		float DamageAmount, FDamageEvent const& DamageEvent, AController* EventInstigator, AActor* DamageCauser) override;
	virtual bool ShouldTakeDamage(float Damage, FDamageEvent const& DamageEvent, AController* EventInstigator, AActor* DamageCauser) const;

private:
	FVector ControlInputVector = FVector(0.f, 0.f, 0.f);
	FVector LastControlInputVector = FVector(0.f, 0.f, 0.f);
	bool bPlacedInWorld = false; // loaded with the map, not spawned in play
	friend class FMapLoader;
};
