/*
 * Checks the bullet finisher goal of an AI character: how its start turns the character and which
 * animation it gives before and after a hit is reported. Each test enters the goal through
 * TransitionGoal and then reads the character's rotation or the goal's animation. The hit arrives
 * by calling ReportHit by name on the goal object, the way a script event reaches it. That object
 * outlives a single run, so a start has to clear what an earlier run or report left in it.
 */
#include "GoalsTestWorld.h"

#include "goals/AIGoalBulletFinisher.h"

namespace
{
class BulletFinisherGoal : public FGoalsTestWorld
{
};
} // namespace

TEST_F(BulletFinisherGoal, ItsStartTurnsTheYawOnlyTowardsTheTarget)
{
	const struct
	{
		const char* Name;
		FRotator Before;
		FVector ToTarget; // from the character
		FRotator After;
	} Cases[] = {
		{"to the side", FRotator::ZeroRotator, FVector(0.f, 500.f, 0.f), FRotator(0.f, 90.f, 0.f)},
		{"behind", FRotator(0.f, 30.f, 0.f), FVector(-500.f, 0.f, 0.f), FRotator(0.f, 180.f, 0.f)},
		{"above: no pitch", FRotator::ZeroRotator, FVector(500.f, 500.f, 800.f), FRotator(0.f, 45.f, 0.f)},
		{"pitch and roll stay", FRotator(10.f, 20.f, 5.f), FVector(0.f, -500.f, 0.f), FRotator(10.f, -90.f, 5.f)},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestAICharacter* AI = AddFollower(0.f, 0.f, nullptr);
		ATestFighter* Target = AddTarget(-2000.f, -2000.f);
		// Placed relative to the character's own location, so that ToTarget is exactly the
		// direction the start sees, height included.
		Target->SetActorLocation(AI->GetActorLocation() + Case.ToTarget);
		AI->SetTarget(Target, true);
		AI->SetActorRotation(Case.Before);

		AI->TransitionGoal(EAIGoal::BulletFinisher);
		EXPECT_TRUE(AI->GetActorRotation().Equals(Case.After, 1e-3f))
			<< AI->GetActorRotation().Pitch << " " << AI->GetActorRotation().Yaw << " " << AI->GetActorRotation().Roll;
		AI->Destroy();
		Target->Destroy();
	}

	// Without a target, or with its target gone, it does not turn.
	ATestAICharacter* AI = AddFollower(0.f, 0.f, nullptr);
	AI->SetActorRotation(FRotator(0.f, 33.f, 0.f));
	AI->TransitionGoal(EAIGoal::BulletFinisher);
	ATestFighter* Target = AddTarget(0.f, 500.f);
	AI->SetTarget(Target, true);
	Target->Destroy();
	// Entering the goal that is already current starts it again, now with a destroyed target at
	// +Y. A turn towards it would give yaw 90 instead of 33.
	AI->TransitionGoal(EAIGoal::BulletFinisher);
	EXPECT_TRUE(AI->GetActorRotation().Equals(FRotator(0.f, 33.f, 0.f), 1e-3f));
}

TEST_F(BulletFinisherGoal, ItShowsTheWaitingAnimationUntilTheScriptsReportTheHitSinceItsStart)
{
	ATestAICharacter* AI = AddFollower(0.f, 0.f, nullptr);
	UAIGoal* Finisher = AI->GetGoalOfType(EAIGoal::BulletFinisher);
	ASSERT_NE(Cast<UAIGoalBulletFinisher>(Finisher), nullptr);
	// Reported while the goal is not running. The start below must drop it, or the animation would
	// begin at the hit.
	Finisher->ProcessEvent(Finisher->FindFunctionChecked(TEXT("ReportHit")), nullptr);
	AI->TransitionGoal(EAIGoal::BulletFinisher);
	EXPECT_EQ(Finisher->GetAnimation(), EAnimation::BulletFinisher_Loop) << "a hit before the Start is forgotten";
	Tick(3);
	EXPECT_EQ(Finisher->GetAnimation(), EAnimation::BulletFinisher_Loop);

	Finisher->ProcessEvent(Finisher->FindFunctionChecked(TEXT("ReportHit")), nullptr);
	EXPECT_EQ(Finisher->GetAnimation(), EAnimation::BulletFinisher_Hit);
	Tick(3);
	EXPECT_EQ(Finisher->GetAnimation(), EAnimation::BulletFinisher_Hit);
	AI->TransitionGoal(EAIGoal::BulletFinisher);
	EXPECT_EQ(Finisher->GetAnimation(), EAnimation::BulletFinisher_Loop);
}
