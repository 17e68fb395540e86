/*
 * Checks what the death goal does to a character: it changes the capsule's collision, stops the
 * weapon, sets a life span and shrinks the model just before the engine removes the actor. The
 * goal is mostly entered by taking the character's health away, not by a direct switch. The shrink
 * depends only on the life span left, so one test sets that value and calls the shrink step alone,
 * while another follows a killed walker frame by frame until it is gone. The last test covers a
 * life span of zero, with which the engine does not remove the actor.
 */
#include "GoalsTestWorld.h"

#include "Components/CapsuleComponent.h"
#include "Navigation/PathFollowingComponent.h"
#include "UObject/WeakObjectPtr.h"
#include "Weapons/WeaponComponent.h"
#include "Weapons/WeaponDefinition.h"
#include "goals/AIGoalDie.h"

namespace
{
class DieGoal : public FGoalsTestWorld
{
protected:
	static FVector PivotScale(const AAICharacter* AI) { return AI->GetMeshRotationPivot()->RelativeScale3D; }
	// The pivot's scale that the Part's formula gives for Remaining seconds of life span.
	static float ShrunkScale(float Remaining)
	{
		// At 0.05 s this is 0.5, and 0.5² gives a scale of 0.25. At 0.1 s the result is 1, so the
		// shrink begins without a jump; at 0 s a tiny scale remains instead of zero.
		const float Tenths = Remaining * 10.f;
		return Tenths * Tenths * 0.9999999f + 0.0000001f;
	}
};
} // namespace

TEST_F(DieGoal, ItsStartIgnoresPawnsAndTheSecondAndThirdGameTraceChannelsOnlyStopsShootingAndSetsTheLifeSpan)
{
	ATestAICharacter* AI = AddFollower(0.f, 0.f, nullptr);
	UWeaponComponent* Weapon = AI->GetWeaponComponent();
	Weapon->ChangeWeapon(Load<UWeaponDefinition>(TEXT("/Game/Weapons/DA_TestRifle.DA_TestRifle")));
	// The trigger is held before the death, otherwise the check that shooting has stopped would
	// pass without the goal doing anything.
	Weapon->StartShooting();
	ASSERT_TRUE(Weapon->IsShooting());
	UCapsuleComponent* Capsule = AI->GetCapsuleComponent();
	// A copy by value from before the death. The channels the goal must leave alone are compared
	// with it below.
	const FCollisionResponseContainer Before = Capsule->GetCollisionResponseToChannels();
	ASSERT_NE(Before.GetResponse(ECC_Pawn), ECR_Ignore);

	AI->ModifyHealth(-100.f);
	ASSERT_EQ(AI->GetGoalKind(), EAIGoal::Die);
	EXPECT_EQ(AI->GetGoal()->GetAnimation(), EAnimation::Dead);
	const FCollisionResponseContainer After = Capsule->GetCollisionResponseToChannels();
	for (int32 Channel = 0; Channel < ECC_MAX; ++Channel)
	{
		SCOPED_TRACE(Channel);
		const bool bIgnored = Channel == ECC_Pawn || Channel == ECC_GameTraceChannel2 || Channel == ECC_GameTraceChannel3;
		EXPECT_EQ(After.GetResponse(ECollisionChannel(Channel)), bIgnored ? ECR_Ignore : Before.GetResponse(ECollisionChannel(Channel)));
	}
	EXPECT_FALSE(Weapon->IsShooting());
	EXPECT_EQ(AI->GetLifeSpan(), 5.f);
}

TEST_F(DieGoal, ThePivotShrinksWithTheSquareOfTheLifeSpanLeftBelowATenthOfASecond)
{
	const struct
	{
		float Remaining; // seconds; 0: no life span
		float Scale;
	} Cases[] = {
		{4.9f, 1.f},
		{0.1f, 1.f},
		{0.09f, ShrunkScale(0.09f)},
		{0.05f, ShrunkScale(0.05f)},
		{0.f, 0.0000001f},
	};
	ATestAICharacter* AI = AddFollower(0.f, 0.f, nullptr);
	UAIGoalDie* Die = Cast<UAIGoalDie>(AI->GetGoalOfType(EAIGoal::Die));
	ASSERT_NE(Die, nullptr);
	EXPECT_FLOAT_EQ(ShrunkScale(0.05f), 0.25f);
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Remaining);
		// Put back to full size for each case, because the goal might leave the scale alone while
		// more than 0.1 s is left, and an earlier shrink would then show.
		AI->GetMeshRotationPivot()->SetRelativeScale3D(FVector(1.f));
		AI->SetLifeSpan(Case.Remaining);
		Die->UpdateDeathShrink(1.f);
		EXPECT_EQ(PivotScale(AI), FVector(Case.Scale));
	}
}

// The character is killed while it walks: it stops where it is, other pawns walk through it, and it
// shrinks away in its last 0.1 s before the engine removes it after 5 s.
TEST_F(DieGoal, AKilledFighterStopsLosesPawnCollisionShrinksAndIsRemoved)
{
	ATestAICharacter* Fighter = AddAI(
		FVector(-1000.f, 0.f, StandingZ), [](ATestAICharacter& Character) { Member<bool>(&Character, TEXT("CanFightMeele")) = true; });
	// The fighter is removed inside the loop below, and this pointer tells when without keeping it
	// alive.
	const TWeakObjectPtr<ATestAICharacter> Weak(Fighter);
	AAICharacterController* Controller = ControllerOf(Fighter);
	ASSERT_EQ(Controller->MoveToLocation(FVector(0.f, 0.f, 0.f), 20.f, false, true, true, false, nullptr, true),
		EPathFollowingRequestResult::RequestSuccessful);
	Tick(30);
	ASSERT_GT(Fighter->GetVelocity().Size(), 100.f);

	Fighter->ModifyHealth(-100.f);
	ASSERT_EQ(Fighter->GetGoalKind(), EAIGoal::Die);
	EXPECT_EQ(Controller->GetMoveStatus(), EPathFollowingStatus::Idle) << "its move ended with it";
	const FVector DiedAt = Fighter->GetActorLocation();

	// Another character walks right through where it lies.
	ATestAICharacter* Walker = AddAI(DiedAt - FVector(0.f, 400.f, 0.f));
	// The walker starts 400 cm on one side of the body and ends 400 cm on the other, so its
	// straight path leads right over it. StandingZ is taken off to put the destination on the
	// floor.
	const FVector Beyond = DiedAt + FVector(0.f, 400.f, -StandingZ);
	ASSERT_EQ(ControllerOf(Walker)->MoveToLocation(Beyond, 20.f, false, true, true, false, nullptr, true),
		EPathFollowingRequestResult::RequestSuccessful);
	float LargestDetour = 0.f;

	int32 Frames = 0;
	int32 ShrinkingFrames = 0;
	float LastScale = 1.f;
	// The limit is twice the expected 300 frames, so a fighter that is not removed fails the count
	// below instead of looping on.
	while (Weak.IsValid() && !Weak->IsActorBeingDestroyed() && Frames < 10 * 60)
	{
		// What the goal reads in this frame's Tick: life spans run down after the actors' ticks.
		const float Remaining = Fighter->GetLifeSpan();
		Tick();
		++Frames;
		// Only the way there counts: how far the walker strays in X from the line through the body
		// shows whether it had to go round.
		if (Walker->GetActorLocation().Y < Beyond.Y)
		{
			LargestDetour = FMath::Max(LargestDetour, FMath::Abs(Walker->GetActorLocation().X - DiedAt.X));
		}
		// Checked again, because this Tick may have been the one that removed the fighter, whose
		// state must not be read after that.
		if (!Weak.IsValid() || Weak->IsActorBeingDestroyed())
		{
			break;
		}
		EXPECT_LT(FVector::Dist(Fighter->GetActorLocation(), DiedAt), 1.f) << "frame " << Frames;
		LastScale = PivotScale(Fighter).X;
		EXPECT_EQ(PivotScale(Fighter), FVector(Remaining < 0.1f ? ShrunkScale(Remaining) : 1.f)) << "frame " << Frames;
		ShrinkingFrames += Remaining < 0.1f ? 1 : 0;
	}
	EXPECT_NEAR(Frames, 300, 1) << "removed when its 5 s ran out";
	EXPECT_NEAR(ShrinkingFrames, 6, 1) << "a tenth of a second at 60 frames a second";
	// The last frame read has 2/60 s left: (0.0333 * 10)² is about 0.111, just below this limit.
	EXPECT_LT(LastScale, 0.12f) << "a third of its size two frames before removal";
	EXPECT_LT(LargestDetour, 5.f) << "the walker went straight through";
	EXPECT_LE(FVector::Dist2D(Walker->GetActorLocation(), Beyond), 21.f);
}

TEST_F(DieGoal, ALifeSpanOfZeroShrinksTheModelAtOnceAndNeverRemovesTheCharacter)
{
	ATestAICharacter* AI = AddFollower(0.f, 0.f, nullptr);
	// Changed before the death, because the goal passes the value on to the actor when it starts.
	Member<float>(AI->GetGoalOfType(EAIGoal::Die), TEXT("LifeSpan")) = 0.f;
	AI->ModifyHealth(-100.f);
	EXPECT_EQ(AI->GetLifeSpan(), 0.f);
	Tick();
	// Zero seconds left is below the 0.1 s limit too, so the formula gives its smallest scale in
	// the first frame.
	EXPECT_EQ(PivotScale(AI), FVector(0.0000001f));
	// Ten seconds, twice the usual life span, so a removal that still came with the default would
	// show.
	Tick(10 * 60);
	EXPECT_FALSE(AI->IsActorBeingDestroyed());
	EXPECT_EQ(AI->GetGoalKind(), EAIGoal::Die);
}
