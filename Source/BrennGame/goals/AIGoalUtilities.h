#pragma once

// Helpers the goals share. Random draws use the C run time's 15-bit rand() (Core's generator):
// r = rand() * (1 / 32767) in single precision, from 0 to exactly 1.

#include "BrennGameModule.h"

class AActor;
class AAICharacter;
class ABNBaseCharacter;
class ACharacter;

// True when r > 0 and r <= Probability: 0 or less never succeeds, 1 or more fails only when rand()
// gives 0.
BRENNGAME_API bool RandomChance(float Probability);

// A random index among Count elements (Count at least 1): min(Count - 1, trunc(r * Count)), so r = 1
// gives the last one.
BRENNGAME_API int32 RandomIndex(int32 Count);

// A value drawn uniformly between Range.X (the minimum) and Range.Y (the maximum): X + r * (Y - X).
BRENNGAME_API float RandomInRange(const FVector2D& Range);

// Turns Actor about its yaw towards Location (interpolation speed 6 per second), keeping its pitch and
// roll: the way the fighting goals face their target.
BRENNGAME_API void TurnTowards(AActor* Actor, const FVector& Location, float DeltaTime);

// The character's target unless there is none or it is being destroyed (the player may be gone; the
// reference reads none only once the collector has run).
BRENNGAME_API ABNBaseCharacter* GetLiveTarget(const AAICharacter* Character);

// Value as text with at most Decimals digits after the point, cut without rounding: 12.3456 with 2
// gives "12.34", 1.999 gives "1.99", 3 gives "3.0" and 12.3456 with 0 gives "12.".
BRENNGAME_API FString FloatToTextWithDecimals(const float& Value, int32 Decimals);

// The shooting goals' bursts: once ShootTimer has run out (at or below 0) the fighter flips between a
// burst and a rest, draws the new phase's length from ShootingTime or RestingTime and pulls or releases
// its weapon's trigger accordingly.
BRENNGAME_API void AdvanceBurst(
	AAICharacter* Character, bool& bShooting, float& ShootTimer, const FVector2D& ShootingTime, const FVector2D& RestingTime);

// Stops the character where it stands: its movement loses its velocity and its AI controller's move
// request ends, so that path following does not walk it on in the next frame.
BRENNGAME_API void StopCharacter(ACharacter* Character);
