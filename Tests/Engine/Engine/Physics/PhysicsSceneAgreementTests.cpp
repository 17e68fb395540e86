// The scene's traces and sweeps against the same queries asked of its Bullet world directly: whatever
// the scene passes over or answers from a memo, its answers are Bullet's, body and fraction, ties included.

#include "TestBlockActor.h"
#include "WorldFixture.h"

#include "Components/CapsuleComponent.h"
#include "Engine/World.h"
#include "Physics/PhysScene.h"
#include "Physics/Private/PhysSceneImpl.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <random>

namespace
{
// Holds one random crowd in the world, which a test can query both through the engine's calls and
// through the Bullet world beneath them, so that both answers describe the same bodies.
class PhysicsSceneAgreement : public FWorldFixture
{
protected:
	// A crowd: boxes of many sizes, every fourth one twice at the very same place (their hits tie), and
	// upright capsules the size of the game's characters.
	void SetUp() override
	{
		FWorldFixture::SetUp();
		std::uniform_real_distribution<float> Size(20.f, 150.f);
		// 30 of the 120 places get a second box, which makes 150. Twins share centre and extent,
		// so a query reaches both at the same fraction and just the choice of body can differ.
		for (int32 Index = 0; Index < 120; ++Index)
		{
			const FVector At(Across(Random), Across(Random), Size(Random));
			const FVector Extent(Size(Random), Size(Random), Size(Random));
			for (int32 Copy = 0; Copy < (Index % 4 == 0 ? 2 : 1); ++Copy)
			{
				Spawn<ATestBlockActor>(At)->Box->SetBoxExtent(Extent);
			}
		}
		for (int32 Index = 0; Index < 150; ++Index)
		{
			ATestBlockActor* Holder = Spawn<ATestBlockActor>(FVector(Across(Random), Across(Random), 90.f));
			// The holder's own box is shrunk to a half extent of 1 so that it lies within the
			// capsule, 34 in radius round the same centre; a query from outside meets the capsule
			// first.
			Holder->Box->SetBoxExtent(FVector(1.f, 1.f, 1.f));
			UCapsuleComponent* Capsule = NewObject<UCapsuleComponent>(Holder, UCapsuleComponent::StaticClass());
			Capsule->SetCapsuleSize(34.f, 88.f);
			Capsule->SetCollisionProfileName(FName(TEXT("BlockAll")));
			Capsule->SetupAttachment(Holder->Box);
			Capsule->RegisterComponent();
		}
	}

	btCollisionWorld& Bullet() const { return *GetWorld()->GetPhysicsScene()->GetImpl().World; }

	// Null stands for a miss, so it must be caught before the lookup of the body.
	static const UPrimitiveComponent* ComponentOf(const btCollisionObject* Object)
	{
		return Object ? GetBodyOf(Object)->GetOwnerComponent() : nullptr;
	}

	// The seed is fixed and SetUp draws from the same generator as the tests: one more draw there
	// shifts each ray and sweep after it.
	std::mt19937 Random{7};
	std::uniform_real_distribution<float> Across{-2000.f, 2000.f};
};
} // namespace

TEST_F(PhysicsSceneAgreement, ASingleTraceAnswersWithTheBodyAndTheFractionOfBulletsRayTest)
{
	std::uniform_real_distribution<float> Height(0.f, 200.f);
	int32 Hits = 0;
	for (int32 Ray = 0; Ray < 3000; ++Ray)
	{
		const FVector Start(Across(Random), Across(Random), Height(Random));
		const FVector End(Across(Random), Across(Random), Height(Random));
		FHitResult Hit;
		const bool bHit = GetWorld()->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, FCollisionQueryParams());
		btCollisionWorld::ClosestRayResultCallback Expected(ToBtPosition(Start), ToBtPosition(End));
		Expected.m_flags = btTriangleRaycastCallback::kF_KeepUnflippedNormal;
		Bullet().rayTest(ToBtPosition(Start), ToBtPosition(End), Expected);
		ASSERT_EQ(bHit, Expected.hasHit()) << "ray " << Ray;
		if (bHit)
		{
			++Hits;
			// Compared exactly, not within a tolerance: the scene has to return Bullet's own
			// fraction.
			EXPECT_EQ(Hit.Time, Expected.m_closestHitFraction) << "ray " << Ray;
			// For twin boxes this also demands the same one of the two that Bullet picked.
			EXPECT_EQ(Hit.GetComponent(), ComponentOf(Expected.m_collisionObject)) << "ray " << Ray;
		}
	}
	// Agreement on misses alone would prove little, so over a third of the rays must hit.
	EXPECT_GT(Hits, 1000);
}

TEST_F(PhysicsSceneAgreement, ACapsuleSweepAnswersWithTheBodyAndTheFractionOfBulletsSweepAlsoWhenRepeated)
{
	// Steps of a walking character and floor checks straight down, each asked twice.
	std::uniform_real_distribution<float> Step(-40.f, 40.f);
	// Bullet's side is in metres and takes the height between the cap centres, not the whole: 2 *
	// (0.88 - 0.34) = 1.08 for a half height of 88 cm.
	const btCapsuleShapeZ Shape(0.34f, 2.f * (0.88f - 0.34f));
	FCollisionQueryParams Params;
	Params.bFindInitialOverlaps = false; // Bullet's sweep alone
	int32 Hits = 0;
	for (int32 Sweep = 0; Sweep < 2000; ++Sweep)
	{
		const FVector Start(Across(Random), Across(Random), 90.f + Step(Random));
		// Odd sweeps are level steps, even ones go 45 straight down.
		const FVector End = Sweep % 2 ? Start + FVector(Step(Random), Step(Random), 0.f) : Start - FVector(0.f, 0.f, 45.f);
		btCollisionWorld::ClosestConvexResultCallback Expected(ToBtPosition(Start), ToBtPosition(End));
		Bullet().convexSweepTest(&Shape, ToBtTransform(Start, FQuat::Identity), ToBtTransform(End, FQuat::Identity), Expected);
		// Both asks are held against the one Bullet answer, so a remembered result must equal a
		// fresh one.
		for (int32 Ask = 0; Ask < 2; ++Ask)
		{
			FHitResult Hit;
			const bool bHit = GetWorld()->SweepSingleByChannel(
				Hit, Start, End, FQuat::Identity, ECC_Visibility, FCollisionShape::MakeCapsule(34.f, 88.f), Params);
			ASSERT_EQ(bHit, Expected.hasHit()) << "sweep " << Sweep << ", asked " << Ask + 1 << " times";
			if (bHit)
			{
				// Counts a sweep once, though it is asked twice.
				Hits += Ask == 0;
				EXPECT_EQ(Hit.Time, Expected.m_closestHitFraction) << "sweep " << Sweep;
				EXPECT_EQ(Hit.GetComponent(), ComponentOf(Expected.m_hitCollisionObject)) << "sweep " << Sweep;
			}
		}
	}
	EXPECT_GT(Hits, 200);
}
