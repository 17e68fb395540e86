/*
 * Flies a test projectile through the world and checks its speed, bounces, stops and fall. The
 * projectile records the bounce and stop events of its movement component in Bounces and Stops,
 * and the tests read these after advancing time. Settings changed after the spawn are made before
 * the first Advance, so that they hold for the whole flight. The last test loads data classes
 * built on the same native projectile and checks that they keep its event binding and take the
 * collision profile they name.
 */
#include "PhysicsTestWorld.h"

#include "Assets/AssetLoader.h"
#include "TestProjectRoot.h"

namespace
{
using ProjectileMovement = FPhysicsTestWorld;
}

TEST_F(ProjectileMovement, StartsAtInitialSpeedAlongTheActorsForward)
{
	// A yaw of 90 degrees turns forward from +X to +Y, so 2000 cm/s for half a second ends at y =
	// 1000.
	ATestProjectile* Projectile = AddProjectile(FVector(0.f, 0.f, 100.f), FRotator(0.f, 90.f, 0.f), 2000.f, false);
	ExpectNearVector(Projectile->Movement->Velocity, FVector(0.f, 2000.f, 0.f));
	Advance(0.5f);
	EXPECT_NEAR(Projectile->GetActorLocation().Y, 1000.f, 1.f);
	EXPECT_NEAR(Projectile->GetActorLocation().X, 0.f, 0.01f);
}

TEST_F(ProjectileMovement, BouncesOffAWallThenStopsOnATarget)
{
	ATestBlockActor* Wall = AddBlock(FVector(550.f, 0.f, 100.f), FVector(50.f, 200.f, 200.f));    // face at x = 500
	ATestBlockActor* Target = AddBlock(FVector(-550.f, 0.f, 100.f), FVector(50.f, 200.f, 200.f)); // face at x = -500
	// The sphere's radius is 5, so its centre meets the wall at x = 495 after 0.165 s. It returns
	// at half speed over 990 cm in 0.66 s, which leaves time for the stop within the second.
	ATestProjectile* Projectile = AddProjectile(FVector(0.f, 0.f, 100.f), FRotator(0.f, 0.f, 0.f), 3000.f, true);
	Projectile->Movement->Bounciness = 0.5f;
	Projectile->Movement->Friction = 0.f;
	// The second hit has to end the flight; if bouncing went on, the target would throw the
	// projectile back as well.
	Projectile->bStopBouncingAfterFirst = true;

	Advance(1.f);
	// Exactly one bounce is needed before the first element is read.
	ASSERT_EQ(Projectile->Bounces.size(), 1u);
	const ATestProjectile::FBounce& Bounce = Projectile->Bounces[0];
	EXPECT_EQ(Bounce.Hit.GetActor(), Wall);
	EXPECT_EQ(Bounce.Hit.GetComponent(), Wall->Box);
	EXPECT_NEAR(Bounce.Hit.Location.X, 495.f, 0.5f);    // the sphere's centre at impact
	EXPECT_NEAR(Bounce.Hit.ImpactPoint.X, 500.f, 0.1f); // on the wall
	ExpectNearVector(Bounce.Hit.ImpactNormal, FVector(-1.f, 0.f, 0.f), 1.e-3f);
	// The event carries the speed before the hit. Head-on, without friction and with a bounciness
	// of 0.5, 3000 becomes 1500 the other way.
	ExpectNearVector(Bounce.ImpactVelocity, FVector(3000.f, 0.f, 0.f), 1.f);
	ExpectNearVector(Bounce.VelocityAfter, FVector(-1500.f, 0.f, 0.f), 1.f);

	ASSERT_EQ(Projectile->Stops.size(), 1u);
	const FHitResult& Stop = Projectile->Stops[0];
	EXPECT_EQ(Stop.GetActor(), Target);
	EXPECT_TRUE(Stop.bBlockingHit);
	EXPECT_NEAR(Stop.Location.X, -495.f, 0.5f);
	EXPECT_NEAR(Stop.ImpactPoint.X, -500.f, 0.1f);
	EXPECT_EQ(Projectile->Movement->Velocity.Size(), 0.f);
	// Stopping also lets go of the component it moved, so later ticks have nothing to move.
	EXPECT_EQ(Projectile->Movement->UpdatedComponent, nullptr);

	const FVector Resting = Projectile->GetActorLocation();
	EXPECT_NEAR(Resting.X, -495.f, 0.5f);
	// More time must neither shift the projectile, compared exactly, nor report a second stop.
	Advance(0.5f);
	EXPECT_EQ(Projectile->GetActorLocation(), Resting);
	EXPECT_EQ(Projectile->Stops.size(), 1u);
}

TEST_F(ProjectileMovement, ABounceTooSlowToGoOnStops)
{
	AddBlock(FVector(550.f, 0.f, 100.f), FVector(50.f, 200.f, 200.f));
	ATestProjectile* Projectile = AddProjectile(FVector(0.f, 0.f, 100.f), FRotator(0.f, 0.f, 0.f), 1000.f, true);
	Projectile->Movement->Bounciness = 0.001f; // 1 cm/s back: under the 5 cm/s threshold
	Advance(1.f);
	// A single hit on the wall gives both events, one bounce and one stop.
	EXPECT_EQ(Projectile->Bounces.size(), 1u);
	EXPECT_EQ(Projectile->Stops.size(), 1u);
}

TEST_F(ProjectileMovement, PassesThroughTheActorsItIgnoresAndFallsWithGravity)
{
	// This block stands across the path from x = 280 to 320, so the projectile gets past only by
	// ignoring it.
	ATestBlockActor* Shooter = AddBlock(FVector(300.f, 0.f, 100.f), FVector(20.f, 200.f, 200.f));
	// The half height of 400 lets the target catch the projectile however far it has dropped by
	// then.
	ATestBlockActor* Target = AddBlock(FVector(850.f, 0.f, 100.f), FVector(50.f, 200.f, 400.f));
	ATestProjectile* Projectile = AddProjectile(FVector(0.f, 0.f, 100.f), FRotator(0.f, 0.f, 0.f), 2000.f, false);
	// The list belongs to the sphere, the component that is swept along the path.
	Projectile->Sphere->MoveIgnoreActors.Add(Shooter);
	Projectile->Movement->ProjectileGravityScale = 1.f;
	Projectile->Movement->bRotationFollowsVelocity = true;
	Advance(0.6f);
	ASSERT_EQ(Projectile->Stops.size(), 1u);
	EXPECT_EQ(Projectile->Stops[0].GetActor(), Target);
	// The centre reaches x = 795 after 795 / 2000 s of falling.
	const float FallTime = 795.f / 2000.f;
	// The fall lasts 0.3975 s and drops about 77 cm, so the hit is expected near z = 22.6.
	EXPECT_NEAR(Projectile->Stops[0].Location.Z, 100.f - 0.5f * 980.f * FallTime * FallTime, 2.f);
	// By then it falls at about 390 cm/s while flying at 2000, a pitch near -11 degrees, so the
	// rotation has followed the velocity.
	EXPECT_LT(Projectile->GetActorRotation().Pitch, -5.f);
}

TEST_F(ProjectileMovement, DataClassesKeepTheirConstructorsBindingsAndBringTheProfileTheyName)
{
	// Data classes in a content folder of their own: one as the native class makes it, one whose sphere
	// overlaps what the native class blocks.
	FTestProjectRoot Project(ETestRootConfig::Project);
	// Only the initial speed is overridden; the collision profile has to come from the native
	// class.
	Project.Write("Content/BP_Tracer.json",
		R"({"ParentClass": "/Script/EngineTests.TestProjectile", "SubobjectDefaults": {"Movement": {"InitialSpeed": 2000.0}}})");
	Project.Write("Content/BP_Ghost.json", R"({"ParentClass": "/Script/EngineTests.TestProjectile",
			   "SubobjectDefaults": {"Sphere": {"BodyInstance": {"CollisionProfileName": "OverlapAllDynamic"}},
									 "Movement": {"InitialSpeed": 2000.0}}})");
	const struct
	{
		const TCHAR* Path;
		const char* Profile;
		ECollisionResponse ToWorldStatic;
		// Says whether the block ends the flight: it does when the sphere blocks ECC_WorldStatic,
		// and not when it merely overlaps it.
		bool bStops;
	} Cases[] = {
		{TEXT("/Game/BP_Tracer.BP_Tracer_C"), "Projectile", ECR_Block, true},
		{TEXT("/Game/BP_Ghost.BP_Ghost_C"), "OverlapAllDynamic", ECR_Overlap, false},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(*FString(Case.Path));
		FString Error;
		UClass* Class = FAssetLoader::LoadClass(ATestProjectile::StaticClass(), Case.Path, &Error);
		ASSERT_NE(Class, nullptr) << *Error;
		ATestBlockActor* Block = AddBlock(FVector(550.f, 0.f, 100.f), FVector(50.f, 200.f, 200.f));
		ATestProjectile* Projectile = World->SpawnActor<ATestProjectile>(Class, FVector(0.f, 0.f, 100.f), FRotator(0.f, 0.f, 0.f));
		ASSERT_NE(Projectile, nullptr);
		// Comparing the whole list catches a binding that still names another object, as well as
		// one made twice.
		EXPECT_EQ(Projectile->Movement->OnProjectileStop.GetAllObjects(), TArray<UObject*>{Projectile})
			<< "the constructor's binding names the new projectile, once";
		EXPECT_EQ(Projectile->Sphere->GetCollisionProfileName(), FName(Case.Profile));
		EXPECT_EQ(Projectile->Sphere->GetCollisionResponseToChannel(ECC_WorldStatic), Case.ToWorldStatic);
		// At 2000 cm/s the block is reached after about a quarter of a second, so half a second is
		// enough either to stop at it or to be well past its near face.
		Advance(0.5f);
		EXPECT_EQ(Projectile->Stops.size(), Case.bStops ? 1u : 0u);
		// Both go before the next case, which puts its own block and projectile in the same
		// places.
		Block->Destroy();
		Projectile->Destroy();
	}
}
