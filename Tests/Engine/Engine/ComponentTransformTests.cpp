/*
 * Checks how scene components place themselves in the world and how bounds, physics bodies, traces
 * and sweeps follow them. Tests that need a hierarchy first build the same three-link chain, then
 * change the parent or child and read back world values. Setters are expected to take effect at
 * once unless a deferring movement scope is open, while a field written directly is followed by an
 * explicit update call. The other tests spawn their own actors in the fixture's world and compare
 * counts, hits and positions with values worked out from the actors' sizes and offsets.
 */
#include "FrameworkTestTypes.h"
#include "TestBlockActor.h"
#include "WorldFixture.h"

#include "Components/CapsuleComponent.h"
#include "Components/ScopedMovementUpdate.h"
#include "Components/SphereComponent.h"
#include "Physics/PhysScene.h"

namespace
{
class ComponentTransform : public FWorldFixture
{
protected:
	// A root at the origin with a child 10 in front (X) and a grandchild 5 above the child.
	void MakeChain()
	{
		// The scene actor's root has a class offset of 50 in Z that is added to the spawn
		// location, so spawning at -50 puts the root exactly at the origin.
		Actor = Spawn<ATestSceneActor>(FVector(0.f, 0.f, -50.f));
		Parent = Actor->Root;
		Child = Actor->Box;
		Grandchild = NewObject<USceneComponent>(Actor, USceneComponent::StaticClass(), FName(TEXT("Grandchild")));
		// The offset is set before attaching, and the attachment keeps relative values, so the 5
		// becomes an offset from the child instead of a world height.
		Grandchild->SetRelativeLocation(FVector(0.f, 0.f, 5.f));
		Grandchild->AttachToComponent(Child, FAttachmentTransformRules::KeepRelativeTransform);
		// A component made with NewObject after its actor was spawned is not registered by the
		// spawn, so this is done by hand.
		Grandchild->RegisterComponent();
	}

	// Null until MakeChain runs. Tests that do not call it must use actors of their own, as the
	// bounds test does with a local of the same name.
	ATestSceneActor* Actor = nullptr;
	USceneComponent* Parent = nullptr;
	USceneComponent* Child = nullptr;
	USceneComponent* Grandchild = nullptr;
};

// Compares within a thousandth of a unit, enough to absorb the rounding of turned and scaled
// positions. A failure is reported at the line in this helper, so What has to tell which step of
// the test went wrong.
void ExpectNear(const FVector& Actual, const FVector& Expected, const char* What)
{
	EXPECT_TRUE(Actual.Equals(Expected, 1e-3f)) << What << ": (" << Actual.X << ", " << Actual.Y << ", " << Actual.Z << ") expected ("
												<< Expected.X << ", " << Expected.Y << ", " << Expected.Z << ")";
}
} // namespace

TEST_F(ComponentTransform, ChildrenFollowTheirParentWhenItMovesTurnsAndScales)
{
	MakeChain();
	ExpectNear(Child->GetComponentLocation(), FVector(10.f, 0.f, 0.f), "child at rest");

	Parent->SetWorldLocation(FVector(100.f, 0.f, 0.f));
	ExpectNear(Child->GetComponentLocation(), FVector(110.f, 0.f, 0.f), "after a move");
	ExpectNear(Grandchild->GetComponentLocation(), FVector(110.f, 0.f, 5.f), "grandchild after a move");

	// Scale stretches the offsets of everything below the parent: the child lands at 100 + 2 * 10
	// = 120, and the grandchild's height becomes 2 * 5 = 10.
	Parent->SetRelativeScale3D(FVector(2.f, 2.f, 2.f));
	ExpectNear(Child->GetComponentLocation(), FVector(120.f, 0.f, 0.f), "after scaling");
	ExpectNear(Grandchild->GetComponentLocation(), FVector(120.f, 0.f, 10.f), "grandchild after scaling");
	ExpectNear(Grandchild->GetComponentScale(), FVector(2.f, 2.f, 2.f), "inherited scale");

	// The turn works on the scaled offset: (20, 0, 0) yawed by 90 degrees is (0, 20, 0), which
	// puts the child at (100, 20, 0).
	Parent->SetWorldRotation(FRotator(0.f, 90.f, 0.f));
	ExpectNear(Child->GetComponentLocation(), FVector(100.f, 20.f, 0.f), "after a quarter turn");
	ExpectNear(Child->GetForwardVector(), FVector(0.f, 1.f, 0.f), "forward after a quarter turn");
	ExpectNear(Child->GetRightVector(), FVector(-1.f, 0.f, 0.f), "right after a quarter turn");
	EXPECT_NEAR(Child->GetComponentRotation().Yaw, 90.f, 1e-3f);
}

TEST_F(ComponentTransform, UnderAScopedMovementUpdateChildrenFollowWhenTheOutermostScopeEnds)
{
	MakeChain();
	{
		FScopedMovementUpdate Outer(Parent);
		Parent->SetWorldLocation(FVector(100.f, 0.f, 0.f));
		{
			// The inner scope closes while the outer one is still open, so its end must not
			// release the child. The check after the turn would see the child near 200 if it did.
			FScopedMovementUpdate Inner(Parent);
			Parent->SetWorldLocation(FVector(200.f, 0.f, 0.f));
		}
		Parent->SetWorldRotation(FRotator(0.f, 90.f, 0.f));
		ExpectNear(Parent->GetComponentLocation(), FVector(200.f, 0.f, 0.f), "the component itself moves at once");
		ExpectNear(Child->GetComponentLocation(), FVector(10.f, 0.f, 0.f), "its child waits for the outer scope");
	}
	// All the deferred moves arrive as one result: the parent's final 200 in X plus the child's
	// offset of 10, turned from X to Y by the yaw.
	ExpectNear(Child->GetComponentLocation(), FVector(200.f, 10.f, 0.f), "child after the scope");
	ExpectNear(Grandchild->GetComponentLocation(), FVector(200.f, 10.f, 5.f), "grandchild after the scope");

	// The parent keeps its quarter turn from before, so the child's offset still points along Y
	// and the expected place is (0, 10, 0), not (10, 0, 0).
	FScopedMovementUpdate Immediate(Parent, EScopedUpdate::ImmediateUpdates);
	Parent->SetWorldLocation(FVector(0.f, 0.f, 0.f));
	ExpectNear(Child->GetComponentLocation(), FVector(0.f, 10.f, 0.f), "an immediate scope defers nothing");
}

TEST_F(ComponentTransform, ARelativeRotationWrittenDirectlyTurnsTheComponentAtItsNextUpdate)
{
	// Maps and code write RelativeRotation as a value; each new value, however small, must count.
	MakeChain();
	// The repeated 90 checks that an unchanged value does no harm, and 90.0001 that a change is
	// not lost to a tolerance. The rotations are therefore compared exactly below.
	const float Yaws[] = {90.f, 90.f, 90.0001f, -90.f, 0.f};
	for (const float Yaw : Yaws)
	{
		SCOPED_TRACE(testing::Message() << "yaw " << Yaw);
		Child->RelativeRotation = FRotator(0.f, Yaw, 0.f);
		Child->UpdateComponentToWorld();
		EXPECT_EQ(Child->GetComponentQuat(), FRotator(0.f, Yaw, 0.f).Quaternion());
		// The grandchild sits straight above the child, on the yaw axis, so no yaw in the list may
		// shift it.
		ExpectNear(Grandchild->GetComponentLocation(), FVector(10.f, 0.f, 5.f), "grandchild on the turning axis");
	}
	Child->SetRelativeLocation(FVector(10.f, 0.f, 0.f)); // no change: the last value stays
	EXPECT_EQ(Child->GetComponentQuat(), FRotator(0.f, 0.f, 0.f).Quaternion());
}

TEST_F(ComponentTransform, ANativeSubclassListsEachAttachedComponentOnceAmongItsParentsChildren)
{
	// The class default object is checked beside a spawned actor because the spawned one is built
	// from the same constructor and defaults. An attachment recorded both by the constructor and
	// by copying would show up as a count of 2.
	const ATestDerivedSceneActor* Default = GetDefault<ATestDerivedSceneActor>();
	const ATestDerivedSceneActor* Spawned = Spawn<ATestDerivedSceneActor>(FVector(0.f, 0.f, 0.f));
	for (const ATestDerivedSceneActor* Actor : {Default, Spawned})
	{
		SCOPED_TRACE(Actor == Default ? "default object" : "spawned");
		ASSERT_EQ(Actor->Root->GetNumChildrenComponents(), 1);
		EXPECT_EQ(Actor->Root->GetChildComponent(0), Actor->Box);
		ASSERT_EQ(Actor->Box->GetNumChildrenComponents(), 1);
		EXPECT_EQ(Actor->Box->GetChildComponent(0), Actor->Marker);
	}
}

TEST_F(ComponentTransform, AbsoluteFlagsIgnoreTheParentsPart)
{
	MakeChain();
	Parent->SetWorldLocation(FVector(100.f, 0.f, 0.f));
	Parent->SetRelativeScale3D(FVector(3.f, 3.f, 3.f));
	// The flags are plain fields, so the world transform is stale until UpdateComponentToWorld.
	// Without them the child would be at 100 + 3 * 10 = 130 with a scale of 3.
	Child->bAbsoluteScale = true;
	Child->bAbsoluteLocation = true;
	Child->UpdateComponentToWorld();
	ExpectNear(Child->GetComponentScale(), FVector(1.f, 1.f, 1.f), "absolute scale");
	ExpectNear(Child->GetComponentLocation(), FVector(10.f, 0.f, 0.f), "absolute location is the relative one");
}

TEST_F(ComponentTransform, WorldSettersUnderATransformedParentGiveTheRightRelativeValues)
{
	MakeChain();
	Parent->SetWorldLocation(FVector(100.f, 0.f, 0.f));
	Parent->SetWorldRotation(FRotator(0.f, 90.f, 0.f));
	Parent->SetRelativeScale3D(FVector(2.f, 2.f, 2.f));

	// The setter has to undo the parent's transform: the world offset (0, 50, 0) turned back by 90
	// degrees is (50, 0, 0), and divided by the scale of 2 it is (25, 0, 0).
	Child->SetWorldLocation(FVector(100.f, 50.f, 0.f));
	ExpectNear(Child->RelativeLocation, FVector(25.f, 0.f, 0.f), "relative location");
	ExpectNear(Child->GetComponentLocation(), FVector(100.f, 50.f, 0.f), "world location");

	Child->SetWorldScale3D(FVector(1.f, 1.f, 1.f));
	ExpectNear(Child->RelativeScale3D, FVector(0.5f, 0.5f, 0.5f), "relative scale");
	// World yaw 0 under a parent at 90 needs a relative yaw of 0 - 90 = -90.
	Child->SetWorldRotation(FRotator(0.f, 0.f, 0.f));
	EXPECT_NEAR(Child->GetComponentRotation().Yaw, 0.f, 1e-3f);
	EXPECT_NEAR(Child->RelativeRotation.Yaw, -90.f, 1e-3f);
}

TEST_F(ComponentTransform, AttachmentRulesDecideWhatIsKept)
{
	struct FCase
	{
		const char* Name;
		FAttachmentTransformRules Rules;
		FVector ExpectedWorld;
	};
	// The component starts at (0, 100, 0); the new parent is at (500, 0, 0) turned by 90 degrees.
	const FCase Cases[] = {
		{"keep relative", FAttachmentTransformRules::KeepRelativeTransform, FVector(400.f, 0.f, 0.f)},
		{"keep world", FAttachmentTransformRules::KeepWorldTransform, FVector(0.f, 100.f, 0.f)},
		{"snap", FAttachmentTransformRules::SnapToTargetIncludingScale, FVector(500.f, 0.f, 0.f)},
	};
	for (const FCase& Case : Cases)
	{
		ATestSceneActor* Target = Spawn<ATestSceneActor>(FVector(500.f, 0.f, -50.f), FRotator(0.f, 90.f, 0.f));
		ATestRecorderActor* Mover = Spawn<ATestRecorderActor>(FVector(0.f, 100.f, 0.f));
		Mover->AttachToComponent(Target->Root, Case.Rules);
		ExpectNear(Mover->GetActorLocation(), Case.ExpectedWorld, Case.Name);
		EXPECT_EQ(Mover->GetAttachParentActor(), Target) << Case.Name;

		// Moving the target proves that the attachment is live and not just a one-time placement.
		// The detachment that follows must leave the mover where this move took it.
		Target->SetActorLocation(Target->GetActorLocation() + FVector(0.f, 0.f, 30.f));
		ExpectNear(Mover->GetActorLocation(), Case.ExpectedWorld + FVector(0.f, 0.f, 30.f), Case.Name);

		Mover->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
		ExpectNear(Mover->GetActorLocation(), Case.ExpectedWorld + FVector(0.f, 0.f, 30.f), Case.Name);
		EXPECT_EQ(Mover->GetAttachParentActor(), nullptr);
	}
}

TEST_F(ComponentTransform, AttachingToItselfOrItsChildIsRefused)
{
	MakeChain();
	// The grandchild hangs below the parent, so this link would close a loop and walks up or down
	// the chain would not end. Refusal is a false return that leaves the old attachment alone.
	EXPECT_FALSE(Parent->AttachToComponent(Grandchild, FAttachmentTransformRules::KeepWorldTransform));
	EXPECT_FALSE(Child->AttachToComponent(Child, FAttachmentTransformRules::KeepWorldTransform));
	EXPECT_EQ(Parent->GetAttachParent(), nullptr);
}

TEST_F(ComponentTransform, BoundsFollowTheTransformAndTheBoundsScale)
{
	ATestSceneActor* Actor = Spawn<ATestSceneActor>(FVector(0.f, 0.f, -50.f));
	USphereComponent* Sphere = NewObject<USphereComponent>(Actor, USphereComponent::StaticClass());
	Sphere->InitSphereRadius(10.f);
	Sphere->AttachToComponent(Actor->Root, FAttachmentTransformRules::KeepRelativeTransform);
	Sphere->RegisterComponent();

	Actor->SetActorLocation(FVector(100.f, 0.f, 0.f));
	ExpectNear(Sphere->Bounds.Origin, FVector(100.f, 0.f, 0.f), "bounds origin");
	EXPECT_FLOAT_EQ(Sphere->Bounds.SphereRadius, 10.f);
	// A sphere cannot stretch unevenly, so of 2, 3 and 4 the smallest counts: 10 * 2 = 20.
	Actor->SetActorScale3D(FVector(2.f, 3.f, 4.f));
	EXPECT_FLOAT_EQ(Sphere->Bounds.SphereRadius, 20.f) << "a sphere scales by the smallest axis";
	// BoundsScale is written directly, so UpdateBounds must follow. It multiplies the already
	// scaled radius: 20 * 1.5 = 30.
	Sphere->BoundsScale = 1.5f;
	Sphere->UpdateBounds();
	EXPECT_FLOAT_EQ(Sphere->Bounds.SphereRadius, 30.f);
	ExpectNear(Sphere->Bounds.Origin, FVector(100.f, 0.f, 0.f), "the bounds scale leaves the origin");
}

TEST_F(ComponentTransform, ComponentsByClassIncludeSubclassesInCreationOrder)
{
	ATestSceneActor* Actor = Spawn<ATestSceneActor>();
	UCapsuleComponent* Capsule = NewObject<UCapsuleComponent>(Actor, UCapsuleComponent::StaticClass());
	Capsule->RegisterComponent();
	const TArray<UActorComponent*> Scene = Actor->GetComponentsByClass(USceneComponent::StaticClass());
	// The box is itself a shape and a scene component, so it appears in both lists, while the
	// plain root is left out of the second.
	EXPECT_EQ(Scene, (TArray<UActorComponent*>{Actor->Root, Actor->Box, Capsule}));
	const TArray<UActorComponent*> Shapes = Actor->GetComponentsByClass(UShapeComponent::StaticClass());
	EXPECT_EQ(Shapes, (TArray<UActorComponent*>{Actor->Box, Capsule}));
	EXPECT_TRUE(Actor->GetComponentsByClass(nullptr).IsEmpty());
}

TEST_F(ComponentTransform, RegisteredPrimitivesWithCollisionHaveABodyUntilUnregistered)
{
	FPhysScene* Scene = GetWorld()->GetPhysicsScene();
	ASSERT_NE(Scene, nullptr);
	// Counts are taken relative to this one, so bodies already in the scene do not matter.
	const int32 Before = Scene->GetNumBodies();
	ATestBlockActor* Blocker = Spawn<ATestBlockActor>();
	EXPECT_EQ(Scene->GetNumBodies(), Before + 1);
	EXPECT_TRUE(Blocker->Box->HasValidPhysicsState());

	Blocker->SetActorEnableCollision(false);
	EXPECT_EQ(Scene->GetNumBodies(), Before) << "no collision, no body";
	Blocker->SetActorEnableCollision(true);
	EXPECT_EQ(Scene->GetNumBodies(), Before + 1);

	Blocker->Destroy();
	EXPECT_EQ(Scene->GetNumBodies(), Before);
}

TEST_F(ComponentTransform, AMovedBodyAnswersTracesWhereItNowIs)
{
	ATestBlockActor* Blocker = Spawn<ATestBlockActor>(FVector(1000.f, 0.f, 0.f));
	FHitResult Hit;
	const FVector Start(-500.f, 0.f, 0.f);
	const FVector End(500.f, 0.f, 0.f);
	// The trace ends at X = 500, short of the blocker at 1000. The same trace must hit after the
	// move, which shows that the physics body moved with the component.
	EXPECT_FALSE(GetWorld()->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility));
	Blocker->SetActorLocation(FVector(0.f, 0.f, 0.f));
	ASSERT_TRUE(GetWorld()->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility));
	EXPECT_EQ(Hit.GetActor(), Blocker);
	// The trace comes from negative X and the box reaches 100 from its centre, so the near face is
	// at -100.
	EXPECT_NEAR(Hit.ImpactPoint.X, -100.f, 0.5f);
}

TEST_F(ComponentTransform, ASweepingMoveStopsAtTheFirstBlock)
{
	Spawn<ATestBlockActor>(FVector(500.f, 0.f, 0.f));
	ATestBlockActor* Mover = Spawn<ATestBlockActor>(FVector(0.f, 0.f, 0.f));
	Mover->Box->SetBoxExtent(FVector(10.f, 10.f, 10.f));
	FHitResult Hit;
	Mover->SetActorLocation(FVector(1000.f, 0.f, 0.f), true, &Hit);
	EXPECT_TRUE(Hit.bBlockingHit);
	// The blocker's near face is at 500 - 100 = 400, and the mover's centre stays its own half
	// size of 10 before that.
	EXPECT_NEAR(Mover->GetActorLocation().X, 390.f, 1.f) << "stops with its face on the blocker's";
	// The same Hit is passed again, so the check below also shows that a move without sweep clears
	// the earlier blocking result.
	Mover->SetActorLocation(FVector(1000.f, 0.f, 0.f), false, &Hit);
	EXPECT_FALSE(Hit.bBlockingHit);
	EXPECT_NEAR(Mover->GetActorLocation().X, 1000.f, 1e-3f) << "a move without sweep teleports";
}
