#pragma once

#include "BrennGameModule.h"
#include "VoxelAnimInstance.h"

class UVoxelAnimation;

// An anim instance that always plays its one animation.
UCLASS()
class BRENNGAME_API USingleAnimInstance : public UVoxelAnimInstance
{
	GENERATED_CLASS(USingleAnimInstance, UVoxelAnimInstance)

public:
	USingleAnimInstance() = default;

	UVoxelAnimation* GetAnimationToPlay(float DeltaTime) override;

private:
	UPROPERTY() UVoxelAnimation* Animation = nullptr;
};
