/*
 * Plays the pawn by sending key, button and cursor events to the input feed. Each Tick with a
 * living pawn picks the nearest fighter, aims, updates the movement keys and then advances the two
 * fire buttons, of which at most one is held at a time. A release frame of -1 means that button is
 * up. All timing counts Tick calls, so Tick has to run exactly once per frame.
 */
#include "NearestEnemyGunner.h"

#include "AICharacter.h"
#include "BNPlayerPawn.h"
#include "Engine/EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "Input/InputFeed.h"
#include "Weapons/WeaponComponent.h"
#include "Weapons/WeaponDefinition.h"

namespace
{
constexpr float BurstReach = 1000.f;    // cm: fighters nearer than this are shot at
constexpr float FinisherReach = 2500.f; // cm, inside the finisher's 3000 cm line
constexpr float TooClose = 350.f;       // cm: nearer, the player backs off
// Counted from press to press, so with a hold of 12 frames the button is up for 28.
constexpr int32 FramesBetweenBursts = 40;
constexpr int32 BurstHoldFrames = 12; // long enough for the rifle's three shots
constexpr int32 FinisherHoldFrames = 6;
constexpr int32 FramesBetweenFinishers = 75;
} // namespace

void FNearestEnemyGunner::Tick(UWorld* World)
{
	++Frame;
	ABNPlayerPawn* Pawn = Player ? Cast<ABNPlayerPawn>(Player->GetPawn()) : nullptr;
	if (!Pawn || !Pawn->IsAlive())
	{
		return;
	}
	const FVector Here = Pawn->GetActorLocation();
	AAICharacter* Fighter = FindNearestFighter(World, Pawn);
	// With no fighter the huge distance fails every range test below.
	const float Distance = Fighter ? FVector::Dist2D(Here, Fighter->GetActorLocation()) : 1e9f;
	// Ahead, up the field, until a fighter comes.
	Aim(Fighter ? Fighter->GetActorLocation() : Here + FVector(800.f, 0.f, 0.f));

	// Away from a fighter that closes in; otherwise stand.
	const FVector Away = Fighter ? (Here - Fighter->GetActorLocation()).GetSafeNormal2D() : FVector::ZeroVector;
	// Unless both stand on the same spot, Away has unit length, so one or two keys pass 0.4: (0.7,
	// 0.7) holds W and D, (0.95, 0.3) only W.
	const bool bBackOff = Distance < TooClose;
	SetKey(TEXT("W"), bBackOff && Away.X > 0.4f);
	SetKey(TEXT("S"), bBackOff && Away.X < -0.4f);
	SetKey(TEXT("D"), bBackOff && Away.Y > 0.4f);
	SetKey(TEXT("A"), bBackOff && Away.Y < -0.4f);

	// The rifle fires its burst while the button is held: press, hold, release.
	if (FireReleaseFrame >= 0 && Frame >= FireReleaseFrame)
	{
		Feed.KeyUp(TEXT("LeftMouseButton"));
		FireReleaseFrame = -1;
	}
	if (FinisherReleaseFrame >= 0)
	{
		if (Frame >= FinisherReleaseFrame)
		{
			Feed.KeyUp(TEXT("RightMouseButton"));
			FinisherReleaseFrame = -1;
			// The wait runs from the release: pressed on frame 100, released on 106, ready again
			// on 181.
			NextFinisherFrame = Frame + FramesBetweenFinishers;
			++FinisherShots;
		}
		return;
	}
	if (FireReleaseFrame >= 0)
	{
		return;
	}
	const UWeaponDefinition* Finisher = Pawn->FinisherWeaponComponent->CurrentWeapon;
	if (Fighter && Finisher && Frame >= NextFinisherFrame && Distance < FinisherReach && Fighter->GetCurrentHealth() <= Finisher->Damage)
	{
		Feed.KeyDown(TEXT("RightMouseButton"));
		FinisherReleaseFrame = Frame + FinisherHoldFrames;
		return;
	}
	// The first burst ignores range: pressed on frame 20, it is released on 32 and the next can
	// start on 60.
	if (Frame >= NextBurstFrame && (Distance < BurstReach || Bursts == 0))
	{
		Feed.KeyDown(TEXT("LeftMouseButton"));
		FireReleaseFrame = Frame + BurstHoldFrames;
		NextBurstFrame = Frame + FramesBetweenBursts;
		++Bursts;
	}
}

AAICharacter* FNearestEnemyGunner::FindNearestFighter(UWorld* World, const ABNPlayerPawn* Pawn) const
{
	AAICharacter* Nearest = nullptr;
	float NearestDistance = 0.f;
	for (TActorIterator<AAICharacter> It(World); It; ++It)
	{
		AAICharacter* Character = *It;
		if (!Character->IsAlive() || !Character->CanFight() || Character->IsActorBeingDestroyed())
		{
			continue;
		}
		const float Distance = FVector::Dist2D(Pawn->GetActorLocation(), Character->GetActorLocation());
		// On a tie the fighter found first stays.
		if (!Nearest || Distance < NearestDistance)
		{
			Nearest = Character;
			NearestDistance = Distance;
		}
	}
	return Nearest;
}

void FNearestEnemyGunner::Aim(const FVector& Point)
{
	FVector2D Pixel;
	// A point that does not project leaves the cursor where it was.
	if (Player->ProjectWorldLocationToScreen(Point, Pixel))
	{
		Feed.SetMousePosition(Pixel.X, Pixel.Y);
	}
}

void FNearestEnemyGunner::SetKey(const TCHAR* Key, bool bDown)
{
	// Only changes reach the feed, so Tick can state the wanted position of each key every frame.
	const bool bHeld = HeldKeys.Contains(FString(Key));
	if (bDown && !bHeld)
	{
		Feed.KeyDown(Key);
		HeldKeys.Add(FString(Key));
	}
	else if (!bDown && bHeld)
	{
		Feed.KeyUp(Key);
		HeldKeys.Remove(FString(Key));
	}
}
