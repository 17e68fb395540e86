#pragma once

// The events of one character of the demo run (its damage, its animation changes, the player pawn's
// kill cam), counted into the run's log. Package "/Script/GameTests".

#include "UObject/Object.h"

class AActor;
class AAICharacter;
class ABaseBullet;
class ABNBaseCharacter;
class ABNPlayerPawn;
class AController;
class UDamageType;
struct FDemoRunLog;
struct FVoxelAnimationContext;

UCLASS()
class UDemoRunListener : public UObject
{
	GENERATED_CLASS(UDemoRunListener, UObject)

public:
	UDemoRunListener() = default;

	// Binds to the character's damage, to its live anim instance's changes and, for the player pawn, to
	// its kill cam. The listener stays rooted until Forget.
	void Listen(ABNBaseCharacter* InCharacter, ABNPlayerPawn* InPlayer, FDemoRunLog* InLog);
	void Forget();

	UFUNCTION()
	void OnAnyDamage(AActor* DamagedActor, float Damage, const UDamageType* DamageType, AController* InstigatedBy, AActor* DamageCauser);
	UFUNCTION() void OnKillCam(ABNPlayerPawn* Player, ABaseBullet* Bullet, AAICharacter* Enemy);
	UFUNCTION() void OnAnimationChanged(const FVoxelAnimationContext& AnimationContext);

private:
	ABNBaseCharacter* Character = nullptr;
	ABNPlayerPawn* Player = nullptr;
	FDemoRunLog* Log = nullptr;
};
