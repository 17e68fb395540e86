#pragma once

#include "EngineModule.h"
#include "GameFramework/Actor.h"
#include "UObject/WeakObjectPtr.h"

class ACharacter;
class APawn;

// Something that possesses a pawn and steers it: a player controller or an AI controller.
UCLASS()
class ENGINE_API AController : public AActor
{
	GENERATED_CLASS(AController, AActor)
public:
	AController();
	explicit AController(const FObjectInitializer& ObjectInitializer);

	UPROPERTY() FRotator ControlRotation = FRotator(0.f, 0.f, 0.f);
	UPROPERTY() bool bAttachToPawn = false;
	// Where the controller's pawn was last started (the player start).
	TWeakObjectPtr<AActor> StartSpot;

	virtual void PostInitializeComponents() override;
	virtual void Destroyed() override;

	// Takes the pawn (releasing one it had) and tells it so.
	virtual void Possess(APawn* InPawn);
	virtual void UnPossess();
	virtual void PawnPendingDestroy(APawn* InPawn);
	APawn* GetPawn() const { return Pawn; }
	template <class T>
	T* GetPawn() const
	{
		return Cast<T>(Pawn);
	}
	ACharacter* GetCharacter() const { return Character; }
	virtual void SetPawn(APawn* InPawn);

	virtual void SetControlRotation(const FRotator& NewRotation);
	virtual FRotator GetControlRotation() const { return ControlRotation; }
	virtual void SetInitialLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation);

	virtual bool IsLocalController() const { return true; }
	bool IsPlayerController() const;
	bool IsLocalPlayerController() const;
	virtual void GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const;
	virtual void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const override;

	virtual void InstigatedAnyDamage(float Damage, const class UDamageType* DamageType, AActor* DamagedActor, AActor* DamageCauser)
	{
		(void)Damage;
		(void)DamageType;
		(void)DamagedActor;
		(void)DamageCauser;
	}

protected:
	UPROPERTY() APawn* Pawn = nullptr;
	UPROPERTY() ACharacter* Character = nullptr;
};
