/*
 * Checks that UGameplayStatics passes point damage on to TakeDamage unchanged and finds the
 * player's objects by index. The fixture supplies Player and Pawn. ADamageTestActor keeps only
 * what the latest call brought, so its Last fields have to be checked before the next damage call.
 */
#include "InputTestFixture.h"

#include "Kismet/GameplayStatics.h"

namespace
{
class GameplayStatics : public FPlayerWorldFixture
{
};
} // namespace

TEST_F(GameplayStatics, PointDamageReachesTakeDamageWithItsArguments)
{
	ADamageTestActor* Target = Spawn<ADamageTestActor>(FVector(500.f, 0.f, 0.f));
	FHitResult Hit(FVector(0.f, 0.f, 0.f), FVector(1000.f, 0.f, 0.f));
	Hit.bBlockingHit = true;
	// Location and ImpactPoint differ, 490 against 495, so that a mix-up of the two would show in
	// the checks below.
	Hit.Location = FVector(490.f, 0.f, 0.f);
	Hit.ImpactPoint = FVector(495.f, 0.f, 0.f);
	Hit.ImpactNormal = FVector(-1.f, 0.f, 0.f);
	Hit.Actor = Target;

	UGameplayStatics::ApplyPointDamage(Target, -25.f, FVector(1.f, 0.f, 0.f), Hit, Player, Pawn, UDamageType::StaticClass());
	ASSERT_EQ(Target->NumDamageEvents, 1);
	EXPECT_EQ(Target->LastAmount, -25.f) << "a negative amount is passed as it is";
	ASSERT_TRUE(Target->bLastWasPointDamage);
	EXPECT_EQ(Target->LastPointDamage.Damage, -25.f);
	EXPECT_EQ(Target->LastPointDamage.ShotDirection, FVector(1.f, 0.f, 0.f));
	EXPECT_EQ(Target->LastPointDamage.HitInfo.ImpactPoint, Hit.ImpactPoint);
	EXPECT_EQ(Target->LastPointDamage.HitInfo.Location, Hit.Location);
	EXPECT_EQ(Target->LastPointDamage.HitInfo.GetActor(), Target);
	EXPECT_EQ(Target->LastDamageTypeClass, UDamageType::StaticClass());
	EXPECT_EQ(Target->LastInstigator, Player);
	EXPECT_EQ(Target->LastCauser, Pawn);

	UGameplayStatics::ApplyPointDamage(Target, -5.f, FVector(0.f, 1.f, 0.f), Hit, nullptr, nullptr, nullptr);
	ASSERT_EQ(Target->NumDamageEvents, 2);
	EXPECT_EQ(Target->LastDamageTypeClass, UDamageType::StaticClass()) << "no class: the plain damage type";
	EXPECT_EQ(Target->LastInstigator, nullptr);

	// Neither of these calls may reach TakeDamage: the count has to stay at the 2 of the calls
	// above.
	UGameplayStatics::ApplyPointDamage(Target, 0.f, FVector(1.f, 0.f, 0.f), Hit, Player, Pawn, nullptr);
	EXPECT_EQ(UGameplayStatics::ApplyPointDamage(nullptr, -5.f, FVector(1.f, 0.f, 0.f), Hit, Player, Pawn, nullptr), 0.f);
	EXPECT_EQ(Target->NumDamageEvents, 2) << "no damage for a zero amount or a missing actor";
}

TEST_F(GameplayStatics, FindsThePlayerItsPawnAndItsCameraManagerByIndex)
{
	EXPECT_EQ(UGameplayStatics::GetPlayerController(Pawn, 0), Player);
	EXPECT_EQ(UGameplayStatics::GetPlayerPawn(Pawn, 0), Pawn);
	EXPECT_EQ(UGameplayStatics::GetPlayerCameraManager(Pawn, 0), Player->PlayerCameraManager);
	EXPECT_NE(Player->PlayerCameraManager, nullptr);
	// There is one player, so 1 lies just past the end and -1 below the range; both must give
	// null.
	for (int32 Index : {1, -1})
	{
		EXPECT_EQ(UGameplayStatics::GetPlayerController(Pawn, Index), nullptr);
		EXPECT_EQ(UGameplayStatics::GetPlayerPawn(Pawn, Index), nullptr);
		EXPECT_EQ(UGameplayStatics::GetPlayerCameraManager(Pawn, Index), nullptr);
	}
	// Without a context object there is no world to search, so even a valid index finds nothing.
	EXPECT_EQ(UGameplayStatics::GetPlayerCameraManager(nullptr, 0), nullptr);
}
