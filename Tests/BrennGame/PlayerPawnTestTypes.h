#pragma once

// Test-only types of the player pawn tests, in package "/Script/BrennGameTests": a pawn that shows the
// tests its state and handlers, and a listener of the pawn's two events.

#include "BNPlayerPawn.h"
#include "UObject/Object.h"

#include <vector>

class AAICharacter;
class ABaseBullet;

UCLASS()
class ATestPlayerPawn : public ABNPlayerPawn
{
	GENERATED_CLASS(ATestPlayerPawn, ABNPlayerPawn)

public:
	ATestPlayerPawn() = default;

	// The handlers the input bindings call, for the tests that call them as a binding would.
	using ABNPlayerPawn::MoveForward;
	using ABNPlayerPawn::MoveRight;
	using ABNPlayerPawn::StartShooting;
	using ABNPlayerPawn::StartShootingSecondary;
	using ABNPlayerPawn::StopShooting;
	using ABNPlayerPawn::StopShootingSecondary;
	using ABNPlayerPawn::UpdateMeshRotation;

	FVector GetMouseTargetPoint() const { return MouseTargetPoint; }
	void SetMouseTargetPoint(const FVector& Point) { MouseTargetPoint = Point; }
	bool IsAimingFinisher() const { return bAimingFinisher; }
	bool IsKillCamPending() const { return bRangedKillCamPending; }
	USceneComponent* GetPivot() const { return MeshRotationPivot; }
	float GetHealth() const { return CurrentHealth; }
	void SetHealth(float Health) { CurrentHealth = Health; }
};

// Records the pawn's kill-cam events and counts its deaths.
UCLASS()
class UTestPawnListener : public UObject
{
	GENERATED_CLASS(UTestPawnListener, UObject)

public:
	UTestPawnListener() = default;

	void Listen(ABNPlayerPawn* Pawn);

	UFUNCTION() void OnKillCam(ABNPlayerPawn* Player, ABaseBullet* Bullet, AAICharacter* Enemy);
	UFUNCTION() void OnDeath();

	struct FKillCam
	{
		ABNPlayerPawn* Player;
		ABaseBullet* Bullet;
		AAICharacter* Enemy;
	};
	std::vector<FKillCam> KillCams;
	int32 Deaths = 0;
};
