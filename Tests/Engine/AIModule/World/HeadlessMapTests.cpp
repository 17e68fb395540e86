#include "AITestWorld.h"
#include "WorldFixture.h"

#include "GameFramework/Character.h"

namespace
{
// Tests/Engine/AIModule/World/Maps/WallBetween.json: a floor, a wall along X = 0 from Y = -2000 to
// Y = 500, and a character placed west of it that asks for a recording AI controller.
struct HeadlessMap : public FWorldFixture
{
	FString GetStartMap() const override { return TEXT("Tests/Engine/AIModule/World/Maps/WallBetween.json"); }

	ACharacter* FindWalker() const
	{
		for (ACharacter* Character : GetActorsOf<ACharacter>())
		{
			if (Character->GetName() == FString(TEXT("Walker")))
			{
				return Character;
			}
		}
		return nullptr;
	}
};
}

TEST_F(HeadlessMap, PlacedPawnIsPossessedByItsAIControllerClassAndReachesAPointBehindTheWall)
{
	ACharacter* Walker = FindWalker();
	ASSERT_NE(Walker, nullptr);
	ARecordingAIController* Controller = Cast<ARecordingAIController>(Walker->GetController());
	ASSERT_NE(Controller, nullptr) << "a placed pawn is possessed by its AIControllerClass";

	const FVector BehindWall(600.f, -300.f, 0.f);
	ASSERT_EQ(Controller->MoveToLocation(BehindWall, 20.f, false, true, true, false, nullptr, true),
		EPathFollowingRequestResult::RequestSuccessful);
	const FAIRequestID Id = Controller->GetCurrentMoveRequestID();
	for (int32 Frame = 0; Frame < 20 * 60 && Controller->Completions.empty(); ++Frame)
	{
		Tick();
	}
	ASSERT_EQ(Controller->Completions.size(), 1u);
	EXPECT_EQ(Controller->Completions[0].RequestID, Id);
	EXPECT_TRUE(Controller->Completions[0].Result.IsSuccess()) << *Controller->Completions[0].Result.ToString();
	EXPECT_LE(FVector::Dist2D(Walker->GetActorLocation(), BehindWall), 21.f);

	// An unreachable point (beyond the floor, past the wall's far end at Y = -2000) reports as the flags say.
	const FVector OffTheFloor(0.f, -2600.f, 0.f);
	EXPECT_EQ(
		Controller->MoveToLocation(OffTheFloor, 20.f, false, true, false, false, nullptr, false), EPathFollowingRequestResult::Failed);
}
