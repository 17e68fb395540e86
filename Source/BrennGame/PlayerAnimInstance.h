#pragma once

#include "BrennGameModule.h"
#include "BrennGameTypes.h"
#include "VoxelAnimInstance.h"

class ABNPlayerPawn;
class UVoxelAnimation;

// The anim instance of the player pawn: it plays the table's animation for the pawn's movement and
// shooting state, worked out from its velocity and its model's facing. An asset fills the table.
UCLASS()
class BRENNGAME_API UPlayerAnimInstance : public UVoxelAnimInstance
{
	GENERATED_CLASS(UPlayerAnimInstance, UVoxelAnimInstance)

public:
	UPlayerAnimInstance() = default;

	// The table's animation for the state; none when the state is not in the table.
	UVoxelAnimation* GetAnimationToPlay(float DeltaTime) override;
	// Idle below 1 cm/s, shooting or not; Orbiting (Orbiting_Shooting) when moving within 45 degrees of
	// the model's forward axis or its reverse, else Running (Shooting_Run). None without a player pawn.
	virtual EAnimation GetAnimationState();
	// The player pawn that owns the animated mesh, or none.
	virtual ABNPlayerPawn* GetPlayerPawn();

protected:
	UPROPERTY() TMap<EAnimation, UVoxelAnimation*> Animations;
};
