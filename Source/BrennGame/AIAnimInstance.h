#pragma once

#include "BrennGameModule.h"
#include "BrennGameTypes.h"
#include "VoxelAnimInstance.h"

class UVoxelAnimation;

// The anim instance of the AI characters: it plays the animation of the character's current goal, and
// plays an animation once on request (the melee attack). An asset per kind of character fills the table.
UCLASS()
class BRENNGAME_API UAIAnimInstance : public UVoxelAnimInstance
{
	GENERATED_CLASS(UAIAnimInstance, UVoxelAnimInstance)

public:
	UAIAnimInstance() = default;

	// The table's animation for the current goal's state (None's when the mesh's owner is not an AI
	// character or runs no goal); none when the state is not in the table.
	UVoxelAnimation* GetAnimationToPlay(float DeltaTime) override;
	// Plays the table's animation for Animation once; an entry holding none cancels a running one, and
	// a state without an entry does nothing.
	virtual void PlayAnimation(EAnimation Animation);

private:
	UPROPERTY() TMap<EAnimation, UVoxelAnimation*> Animations;
};
