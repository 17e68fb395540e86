/*
 * Alternates between running at the target and striking it, with bAttacking as the switch. Tick
 * starts an attack or renews the run, and does neither while the flag is set. Attack raises the
 * flag, and the animation handlers connected in Init lower it, one dealing the damage on the way.
 * Without an anim instance Attack does all of this in one call.
 */
#include "goals/AIGoalMelee.h"

#include "AIAnimInstance.h"
#include "AICharacter.h"
#include "AIController.h"
#include "Components/CapsuleComponent.h"
#include "GameFramework/DamageType.h"
#include "Kismet/GameplayStatics.h"
#include "Physics/HitResult.h"
#include "UObject/Reflection.h"
#include "VoxelAnimationComponent.h"
#include "VoxelAnimationContext.h"
#include "goals/AIGoalUtilities.h"

REGISTER_CLASS(UAIGoalMelee, "/Script/BrennGame")
{
	// The handlers are bound by name, so the names registered here must stay equal to those of the
	// methods passed to AddDynamic.
	Builder.Function(TEXT("ApplyMeleeDamage"), &UAIGoalMelee::ApplyMeleeDamage, FUNC_Native | FUNC_Public, {});
	Builder.Function(TEXT("OnAnimationLoop"), &UAIGoalMelee::OnAnimationLoop, FUNC_Native | FUNC_Public, {TEXT("AnimationContext")});
	Builder.Function(TEXT("OnMontageEnded"), &UAIGoalMelee::OnMontageEnded, FUNC_Native | FUNC_Public, {});
}

namespace
{
UAIAnimInstance* FindAIAnimInstance(const AAICharacter* Character)
{
	const UVoxelAnimationComponent* Animation = Character ? Character->GetVoxelAnimation() : nullptr;
	return Animation ? Cast<UAIAnimInstance>(Animation->GetAnimInstance()) : nullptr;
}
} // namespace

UAIGoalMelee::UAIGoalMelee()
{
	TickRate = 0.1f;
}

UAIGoal* UAIGoalMelee::Init(AAICharacter* InOwner)
{
	Super::Init(InOwner);
	if (UAIAnimInstance* AnimInstance = FindAIAnimInstance(InOwner))
	{
		AnimInstance->GetOnAnimationLoop().AddDynamic(this, &UAIGoalMelee::OnAnimationLoop);
		AnimInstance->GetOnMontageEnded().AddDynamic(this, &UAIGoalMelee::OnMontageEnded);
	}
	return this;
}

void UAIGoalMelee::Start()
{
	Super::Start();
	// An attack begun in an earlier activation may have left the flag set, which would hold up
	// Tick until some animation event arrived.
	bAttacking = false;
	ResetTickAccumulator();
}

void UAIGoalMelee::Tick(float DeltaTime)
{
	Super::Tick(DeltaTime);
	if (bAttacking)
	{
		return;
	}
	const ABNBaseCharacter* Target = GetLiveTarget(GetOwner());
	if (!Target)
	{
		return;
	}
	const float Distance = FVector::Dist(GetOwner()->GetActorLocation(), Target->GetActorLocation());
	// Reach is tested on each Tick, while a new path is requested only when the goal's tick is
	// due. The comparison is strict: at exactly the melee distance the character keeps running.
	if (GetOwner()->GetMeleeDistance() > Distance)
	{
		Attack();
		return;
	}
	if (IsTickDue())
	{
		MoveTowardsTarget();
	}
}

void UAIGoalMelee::GetDebugString(FString& Out)
{
	Super::GetDebugString(Out);
}

void UAIGoalMelee::EmptyHook()
{
	Super::EmptyHook();
}

void UAIGoalMelee::MoveTowardsTarget()
{
	if (const ABNBaseCharacter* Target = GetLiveTarget(GetOwner()))
	{
		MoveToTarget(Target->GetActorLocation());
	}
}

bool UAIGoalMelee::MoveToTarget(const FVector& Destination)
{
	AAIController* Controller = Cast<AAIController>(GetOwner()->GetController());
	if (!Controller)
	{
		return false;
	}
	// With stop-on-overlap the move ends at the acceptance plus the owner's capsule radius; taking the
	// radius off makes the run end within reach, 5 cm inside the melee distance.
	const UCapsuleComponent* Capsule = GetOwner()->GetCapsuleComponent();
	const float CapsuleRadius = Capsule ? Capsule->GetScaledCapsuleRadius() : 0.f;
	// With a melee distance of 150 and a capsule radius of 34 the acceptance is 111, so the run
	// ends at 111 + 34 = 145. A distance of 30 would give -9, which is raised to 0.
	const float Acceptance = FMath::Max(0.f, GetOwner()->GetMeleeDistance() - 5.f - CapsuleRadius);
	return Controller->MoveToLocation(Destination, Acceptance, true, true, true, false, nullptr, true) !=
		EPathFollowingRequestResult::Failed;
}

void UAIGoalMelee::Attack()
{
	UAIAnimInstance* AnimInstance = FindAIAnimInstance(GetOwner());
	// Set before the animation is played, so that an event raised from inside PlayAnimation would
	// already find the attack under way.
	bAttacking = true;
	if (AnimInstance)
	{
		AnimInstance->PlayAnimation(EAnimation::Attack_Melee);
		return;
	}
	ApplyMeleeDamage();
	// No animation event will clear the flag on this path, and Tick would stay blocked if it were
	// left set.
	bAttacking = false;
}

void UAIGoalMelee::ApplyMeleeDamage()
{
	AAICharacter* Owner = GetOwner();
	// Fetched anew because the target may have gone between the start of the swing and the loop
	// event.
	ABNBaseCharacter* Target = GetLiveTarget(Owner);
	if (!Target)
	{
		return;
	}
	const FVector Direction = (Target->GetActorLocation() - Owner->GetActorLocation()).GetSafeNormal();
	UGameplayStatics::ApplyPointDamage(
		Target, -Owner->GetMeleeDamage(), Direction, FHitResult(), Owner->GetController(), Owner, UDamageType::StaticClass());
}

void UAIGoalMelee::OnAnimationLoop(const FVoxelAnimationContext& AnimationContext)
{
	(void)AnimationContext;
	// Loop events also arrive for animations that are not attacks. Clearing the flag after the
	// damage limits each attack to one hit, however often the animation loops.
	if (bAttacking)
	{
		ApplyMeleeDamage();
		bAttacking = false;
	}
}

void UAIGoalMelee::OnMontageEnded()
{
	bAttacking = false;
}
