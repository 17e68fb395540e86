/*
 * Tests how the player's and the single anim instance choose the animation to show. The fixture
 * builds an asset with a table from movement state to animation and spawns characters whose
 * animation component makes a live instance from it. Tests then set velocity, model yaw and firing
 * directly and ask the live instance for its state and animation, mostly without ticking the
 * world.
 */
#include "AITestWorld.h"
#include "PlayerPawnTestTypes.h"

#include "PlayerAnimInstance.h"
#include "SingleAnimInstance.h"
#include "VoxelAnimation.h"
#include "VoxelAnimationComponent.h"
#include "VoxelMeshComponent.h"
#include "Weapons/WeaponComponent.h"
#include "Weapons/WeaponDefinition.h"

namespace
{
// A player anim-instance asset whose table holds an animation for every movement state and for None,
// but none for Orbiting_Shooting; characters given it play it on their model.
class PlayerAnimation : public FAITestWorld
{
protected:
	void SetUp() override
	{
		FAITestWorld::SetUp();
		Asset = NewObject<UPlayerAnimInstance>(GetTransientPackage());
		// Rooted because the garbage collector doesn't see the fixture's plain pointer; TearDown
		// unroots it again.
		Asset->AddToRoot();
		TMap<EAnimation, UVoxelAnimation*>& Table = Member<TMap<EAnimation, UVoxelAnimation*>>(Asset, TEXT("Animations"));
		for (EAnimation State : {EAnimation::None, EAnimation::Idle, EAnimation::Running, EAnimation::Orbiting, EAnimation::Shooting_Run})
		{
			Table.Add(State, MakeAnimation());
		}
	}

	void TearDown() override
	{
		Asset->RemoveFromRoot();
		FAITestWorld::TearDown();
	}

	// Outside the asset, as animation assets are, so that the live copies share them.
	static UVoxelAnimation* MakeAnimation()
	{
		UVoxelAnimation* Animation = NewObject<UVoxelAnimation>(GetTransientPackage());
		Animation->SetFrames({nullptr, nullptr});
		return Animation;
	}

	UVoxelAnimation* AnimationFor(EAnimation State) const
	{
		// FindRef gives null for a missing key, so for Orbiting_Shooting this returns null, which
		// is also the expected answer.
		return Member<TMap<EAnimation, UVoxelAnimation*>>(Asset, TEXT("Animations")).FindRef(State);
	}

	// A character of Class animated by Anim on its model, spawned at Location.
	template <class T>
	T* AddAnimated(UVoxelAnimInstance* Anim, const FVector& Location) const
	{
		const FTransform Transform(Location);
		T* Character = GetWorld()->SpawnActorDeferred<T>(T::StaticClass(), Transform);
		UVoxelAnimationComponent* Component = Character->template FindComponentByClass<UVoxelAnimationComponent>();
		// Both members are set before FinishSpawning, so that the component finds its target mesh
		// and its instance template when it starts up.
		Member<FName>(Component, TEXT("AnimatedComponentName")) = FName(TEXT("CharacterVoxelMesh"));
		Member<UVoxelAnimInstance*>(Component, TEXT("AnimInstanceClass")) = Anim;
		Character->FinishSpawning(Transform);
		return Character;
	}

	template <class T>
	static T* LiveInstance(AActor* Character)
	{
		// Returns the component's own instance, not the asset it was given, and null if that is of
		// another class.
		return Cast<T>(Character->FindComponentByClass<UVoxelAnimationComponent>()->GetAnimInstance());
	}

	UPlayerAnimInstance* Asset = nullptr;
};
} // namespace

TEST_F(PlayerAnimation, ThePawnShowsItsMovementStateBySpeedAndTheAngleToItsModel)
{
	ATestPlayerPawn* Pawn = AddAnimated<ATestPlayerPawn>(Asset, FVector(0.f, 0.f, 88.f));
	UPlayerAnimInstance* Live = LiveInstance<UPlayerAnimInstance>(Pawn);
	ASSERT_NE(Live, nullptr);
	EXPECT_EQ(Live->GetPlayerPawn(), Pawn);
	UWeaponDefinition* Weapon = NewObject<UWeaponDefinition>(GetTransientPackage());
	Pawn->PrimaryWeaponComponent->ChangeWeapon(Weapon);

	// From 1 cm/s on, the state depends on the absolute cosine between the velocity and the
	// model's forward axis. Above 0.7071, the cosine of 45 degrees, the pawn orbits; at or below
	// it, it runs. Moving straight backwards gives |-1| = 1 and so counts as orbiting, and 44.9
	// degrees gives 0.7083, just above. Firing picks the shooting variant of either, but has no
	// effect on Idle.
	const struct
	{
		const char* Name;
		FVector Velocity; // cm/s
		float ModelYaw;   // degrees
		bool bShooting;
		EAnimation State;
	} Cases[] = {
		{"slower than 1 cm/s", FVector(0.99f, 0.f, 0.f), 0.f, false, EAnimation::Idle},
		{"standing, shooting", FVector::ZeroVector, 0.f, true, EAnimation::Idle},
		{"exactly 1 cm/s along the model", FVector(1.f, 0.f, 0.f), 0.f, false, EAnimation::Orbiting},
		{"backwards, shooting", FVector(-300.f, 0.f, 0.f), 0.f, true, EAnimation::Orbiting_Shooting},
		{"along the model's Y axis", FVector(0.f, 300.f, 0.f), 0.f, false, EAnimation::Running},
		{"across, shooting", FVector(0.f, -300.f, 0.f), 0.f, true, EAnimation::Shooting_Run},
		{"exactly 45 degrees off", FVector(1.f, 1.f, 0.f), 0.f, false, EAnimation::Running},
		{"a little less than 45 degrees off", FVector(300.f, 0.f, 0.f), 44.9f, false, EAnimation::Orbiting},
		{"the model turned across a forward run", FVector(300.f, 0.f, 0.f), 90.f, false, EAnimation::Running},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Pawn->GetRootComponent()->ComponentVelocity = Case.Velocity;
		// Turns only the pivot that carries the model, so the angle changes while the velocity
		// stays as set.
		Pawn->GetPivot()->SetWorldRotation(FRotator(0.f, Case.ModelYaw, 0.f));
		if (Case.bShooting)
		{
			Pawn->PrimaryWeaponComponent->StartShooting();
		}
		else
		{
			Pawn->PrimaryWeaponComponent->StopShooting();
		}
		ASSERT_EQ(Pawn->IsShooting(), Case.bShooting);
		// Makes sure that this row sits exactly on the threshold. With a rounding error to either
		// side it would no longer show that equality counts as running.
		if (Case.Velocity == FVector(1.f, 1.f, 0.f))
		{
			ASSERT_EQ(FMath::Abs(Pawn->GetCharacterVoxelMesh()->GetForwardVector() | Case.Velocity.GetSafeNormal()), 0.70710677f)
				<< "the threshold itself";
		}
		EXPECT_EQ(Live->GetAnimationState(), Case.State);
		EXPECT_EQ(Live->GetAnimationToPlay(0.f), AnimationFor(Case.State)) << "none when the table lacks the state";
	}
}

TEST_F(PlayerAnimation, WithoutAPlayerPawnItShowsNonesEntry)
{
	MakeGoalClassesForEveryKind();
	ATestAICharacter* AI = AddAnimated<ATestAICharacter>(Asset, FVector(500.f, 0.f, 88.f));
	UPlayerAnimInstance* OnAI = LiveInstance<UPlayerAnimInstance>(AI);
	ASSERT_NE(OnAI, nullptr);
	// Fast enough to give a player pawn a moving state, so None below shows that the missing pawn
	// decides before speed is considered.
	AI->GetRootComponent()->ComponentVelocity = FVector(300.f, 0.f, 0.f);
	EXPECT_EQ(OnAI->GetPlayerPawn(), nullptr);
	EXPECT_EQ(OnAI->GetAnimationState(), EAnimation::None);
	EXPECT_EQ(OnAI->GetAnimationToPlay(0.f), AnimationFor(EAnimation::None));
	EXPECT_EQ(Asset->GetAnimationToPlay(0.f), AnimationFor(EAnimation::None)) << "the asset itself has no mesh";

	// The animation component asks it every frame.
	Tick();
	EXPECT_EQ(OnAI->GetAnimationContext().Animation, AnimationFor(EAnimation::None));
}

TEST_F(PlayerAnimation, ASingleAnimInstanceAlwaysPlaysItsOneAnimation)
{
	USingleAnimInstance* Single = NewObject<USingleAnimInstance>(GetTransientPackage());
	UVoxelAnimation* Waving = MakeAnimation();
	Member<UVoxelAnimation*>(Single, TEXT("Animation")) = Waving;
	ATestPlayerPawn* Pawn = AddAnimated<ATestPlayerPawn>(Single, FVector(0.f, 0.f, 88.f));
	USingleAnimInstance* Live = LiveInstance<USingleAnimInstance>(Pawn);
	ASSERT_NE(Live, nullptr);
	// A velocity that would change the choice of the player's instance must leave this one
	// unmoved.
	Pawn->GetRootComponent()->ComponentVelocity = FVector(300.f, 0.f, 0.f);
	EXPECT_EQ(Live->GetAnimationToPlay(0.f), Waving);
	Tick();
	EXPECT_EQ(Live->GetAnimationContext().Animation, Waving);
	// Without an animation assigned, the instance answers null.
	EXPECT_EQ(NewObject<USingleAnimInstance>(GetTransientPackage())->GetAnimationToPlay(0.f), nullptr);
}
