#pragma once

// The game's own goals at work on a floor with navigation (the engine's default pawn of the player out of
// the way at (3500, 3500)). Maps/OpenFloor.json is only the floor (a
// test places its markers); Maps/Refuge.json adds a player-side character "Player" at (-1500, 0), a
// cover "Cover" at the origin facing +X (1500 cm from the player, valid against it) and a flee location
// "Exit" at (0, -3000). Characters are placed with their capsule's centre 88 cm above the floor (their
// spawn lifts them a little off it).

#include "AITestWorld.h"

#include "AICharacterController.h"
#include "CoverLocation.h"
#include "FleeLocation.h"
#include "Math/CrtRandom.h"
#include "goals/AIGoal.h"

#include <functional>

class FGoalsTestWorld : public FAITestWorld
{
protected:
	FString GetStartMap() const override { return TEXT("Tests/BrennGame/goals/Maps/OpenFloor.json"); }

	void TearDown() override
	{
		// Draws a failed case queued and never made must not decide the next test.
		FCrtRandom::ClearQueuedValuesForTest();
		FAITestWorld::TearDown();
	}

	static constexpr float StandingZ = 88.f;

	// A character of the player's side standing at (X, Y), which the AI characters can be made to fear.
	ATestFighter* AddTarget(float X, float Y) { return AddFighter(EConflictSide::Player, FVector(X, Y, StandingZ)); }
	// An AI character standing at (X, Y) whose target is Target, with its chances of a Cover and of a
	// Smart flight.
	ATestAICharacter* AddFollower(float X, float Y, ABNBaseCharacter* Target, float ChanceToHide = 0.f, float ChanceToSmartFlee = 0.f)
	{
		ATestAICharacter* AI = AddAI(FVector(X, Y, StandingZ),
			[=](ATestAICharacter& Character)
			{
				Member<float>(&Character, TEXT("ChanceToHide")) = ChanceToHide;
				Member<float>(&Character, TEXT("ChanceToSmartFlee")) = ChanceToSmartFlee;
			});
		AI->SetTarget(Target, true);
		return AI;
	}
	// Markers at about the height of the characters' centres; a cover protects against threats more than
	// 30 degrees off its facing (Yaw).
	ACoverLocation* AddCover(float X, float Y, float Yaw = 0.f)
	{
		return Spawn<ACoverLocation>(FVector(X, Y, StandingZ), FRotator(0.f, Yaw, 0.f));
	}
	AFleeLocation* AddExit(float X, float Y) { return Spawn<AFleeLocation>(FVector(X, Y, StandingZ)); }

	static AAICharacterController* ControllerOf(const AAICharacter* AI) { return Cast<AAICharacterController>(AI->GetController()); }

	// The goal's whole debug text.
	static FString DebugText(UAIGoal* Goal)
	{
		FString Text;
		Goal->GetDebugString(Text);
		return Text;
	}
	// The flee goal's flee type, as its debug text names it.
	static FString FleeType(const AAICharacter* AI)
	{
		const FString Text = DebugText(AI->GetGoalOfType(EAIGoal::Flee));
		const FString Label = TEXT("Flee Type: ");
		int32 At = Text.Find(Label);
		return At == INDEX_NONE ? FString() : Text.Mid(At + Label.Len());
	}

	// Frames until Done() holds, at most MaxFrames; the number of frames, or -1 when it never held.
	int32 TickUntil(const std::function<bool()>& Done, int32 MaxFrames)
	{
		for (int32 Frame = 1; Frame <= MaxFrames; ++Frame)
		{
			Tick();
			if (Done())
			{
				return Frame;
			}
		}
		return -1;
	}
};

// The same with the markers and the player of Maps/Refuge.json.
class FRefugeTestWorld : public FGoalsTestWorld
{
protected:
	FString GetStartMap() const override { return TEXT("Tests/BrennGame/goals/Maps/Refuge.json"); }

	ATestFighter* Player() const { return Find<ATestFighter>(TEXT("Player")); }
	ACoverLocation* Cover() const { return Find<ACoverLocation>(TEXT("Cover")); }
	AFleeLocation* Exit() const { return Find<AFleeLocation>(TEXT("Exit")); }

	// Ticks, at most 20 s, until the character has left the level: the frames it took, and in
	// OutLastSeen where it stood on its last frame in the level.
	int32 TickUntilGone(const TWeakObjectPtr<ATestAICharacter>& Weak, FVector& OutLastSeen)
	{
		return TickUntil(
			[&]
			{
				if (!Weak.IsValid() || Weak->IsActorBeingDestroyed())
				{
					return true;
				}
				OutLastSeen = Weak->GetActorLocation();
				return false;
			},
			20 * 60);
	}
};
