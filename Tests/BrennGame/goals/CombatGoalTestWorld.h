#pragma once

// The AI test world for the fighting goals: a floor with its top at Z = 0 unless a map brings its own
// (navigation is built from it on first use), targets of the player's side, and fighters that start no goal and hear no noise until
// a test gives them a goal, whose controllers record their moves. Test content holds the fighters'
// anim-instance assets: "/Game/Animations/DA_TestFighterAnimations" (stand for None, Running and a
// four-frame 10 FPS Attack_Melee) and "DA_TestUnarmedAnimations" (the same without Attack_Melee).

#include "AITestWorld.h"
#include "CombatGoalTestTypes.h"

#include "AIAnimInstance.h"
#include "CoverLocation.h"
#include "VoxelAnimationComponent.h"

class FCombatGoalTestWorld : public FAITestWorld
{
protected:
	// The height of a character's centre standing on the floor.
	static constexpr float Standing = 90.f;

	void SetUp() override
	{
		FAITestWorld::SetUp();
		if (GetStartMap().IsEmpty())
		{
			AddWall(FVector(0.f, 0.f, -50.f), FVector(5000.f, 5000.f, 50.f));
		}
	}

	void TearDown() override
	{
		// Values a case queued and did not draw would be the next test's draws.
		FCrtRandom::ClearQueuedValuesForTest();
		FAITestWorld::TearDown();
		// The markers have left the process-wide registry; the slots they leave would make the next
		// test's markers list in another order than they joined.
		AllCoverLocations.Compact();
	}

	// A fighter at (X, Y) on the floor, facing Yaw; Setup may change it before it begins play.
	ATestAICharacter* AddFighterAI(float X, float Y, float Yaw = 0.f, const std::function<void(ATestAICharacter&)>& Setup = {})
	{
		ATestAICharacter* AI = AddAI(FVector(X, Y, Standing),
			[&Setup](ATestAICharacter& Character)
			{
				Member<EAIGoal>(&Character, TEXT("StartingBehavior")) = EAIGoal::Num;
				Member<bool>(&Character, TEXT("FleeOnNoise")) = false;
				Character.AIControllerClass = ATestMoveRecorder::StaticClass();
				if (Setup)
				{
					Setup(Character);
				}
			});
		AI->SetActorRotation(FRotator(0.f, Yaw, 0.f));
		return AI;
	}
	ATestFighter* AddTarget(float X, float Y) { return AddFighter(EConflictSide::Player, FVector(X, Y, Standing)); }

	// Gives the character's animation component an anim-instance asset of the test content.
	void Animate(ATestAICharacter& Character, const TCHAR* AssetPath)
	{
		Member<FName>(Character.GetAnimation(), TEXT("AnimatedComponentName")) = FName(TEXT("CharacterVoxelMesh"));
		Member<UVoxelAnimInstance*>(Character.GetAnimation(), TEXT("AnimInstanceClass")) = Load<UAIAnimInstance>(AssetPath);
	}

	static ATestMoveRecorder* Recorder(const AAICharacter* Character) { return Cast<ATestMoveRecorder>(Character->GetController()); }

	// Sets the target and switches to the goal of Kind, as the director does; the goal as T.
	template <class T>
	static T* GiveGoal(AAICharacter* Character, EAIGoal Kind, ABNBaseCharacter* Target)
	{
		Character->SetTarget(Target, true);
		Character->TransitionGoal(Kind);
		return Cast<T>(Character->GetGoalOfType(Kind));
	}
};
