#pragma once

#include "BrennGameModule.h"
#include "Engine/GameInstance.h"

// The game instance, alive for the whole run and so across level loads: a level counter and a saved
// music time for the project's scripts, and an audio clock.
UCLASS()
class BRENNGAME_API UBNGameInstance : public UGameInstance
{
	GENERATED_CLASS(UBNGameInstance, UGameInstance)

public:
	UBNGameInstance();

	// The world's audio time (seconds), wrapped by Modulo when it is above 0 (a Modulo of 1e-8 or less
	// gives 0); 0 without a world.
	float GetAudioTime(float Modulo);
	virtual int32 GetLevel() const;
	// No bound and no way back: the counter only grows while the game instance lives.
	virtual void IncreaseLevel();

	UPROPERTY() float SavedMusicTime = 0.f; // seconds; kept for the scripts, unused by the game's code

private:
	int32 Level = 0;
};
