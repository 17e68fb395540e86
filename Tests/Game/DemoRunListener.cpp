/*
 * Turns the events of one character into counts and lines in the run's log. Listen stores the
 * three pointers and binds the handlers; from then on the character's delegates drive them. Each
 * handler checks Log before it writes, so after Forget has cleared it a late event does nothing.
 * InLog is kept as a raw pointer, so the log has to outlive the listening.
 */
#include "DemoRunListener.h"

#include "AIAnimInstance.h"
#include "AICharacter.h"
#include "BNPlayerPawn.h"
#include "DemoRunLog.h"
#include "GameFramework/Controller.h"
#include "GameFramework/DamageType.h"
#include "UObject/Reflection.h"
#include "VoxelAnimation.h"
#include "VoxelAnimationComponent.h"
#include "VoxelAnimationContext.h"
#include "Weapons/BaseBullet.h"
#include "Weapons/WeaponComponent.h"
#include "goals/AIGoal.h"

REGISTER_CLASS(UDemoRunListener, "/Script/GameTests")
{
	Builder.Function(TEXT("OnAnyDamage"), &UDemoRunListener::OnAnyDamage, FUNC_Native | FUNC_Public,
		{TEXT("DamagedActor"), TEXT("Damage"), TEXT("DamageType"), TEXT("InstigatedBy"), TEXT("DamageCauser")});
	Builder.Function(
		TEXT("OnKillCam"), &UDemoRunListener::OnKillCam, FUNC_Native | FUNC_Public, {TEXT("Player"), TEXT("Bullet"), TEXT("Enemy")});
	Builder.Function(
		TEXT("OnAnimationChanged"), &UDemoRunListener::OnAnimationChanged, FUNC_Native | FUNC_Public, {TEXT("AnimationContext")});
}

namespace
{
// A reflected member by its registered name, as a script reaches it; null when there is none.
template <typename T>
T* FindMember(UObject* Object, const TCHAR* Name)
{
	UProperty* Property = Object ? Object->GetClass()->FindPropertyByName(FName(Name)) : nullptr;
	// The size is the only thing compared, so T has to be the member's real type; a member of
	// another size gives null.
	return Property && Property->ElementSize == int32(sizeof(T)) ? Property->ContainerPtrToValuePtr<T>(Object) : nullptr;
}

UVoxelAnimInstance* LiveAnimInstance(ABNBaseCharacter* Character)
{
	UVoxelAnimationComponent* Animation = Character->GetVoxelAnimation();
	return Animation ? Animation->GetAnimInstance() : nullptr;
}
} // namespace

void UDemoRunListener::Listen(ABNBaseCharacter* InCharacter, ABNPlayerPawn* InPlayer, FDemoRunLog* InLog)
{
	// The observer holds its listeners by raw pointers that the garbage collector does not follow,
	// so the root set is what keeps this object alive.
	AddToRoot();
	Character = InCharacter;
	Player = InPlayer;
	Log = InLog;
	Character->OnTakeAnyDamage.AddDynamic(this, &UDemoRunListener::OnAnyDamage);
	// Only the listener created for the player itself binds here. If the other characters'
	// listeners did too, one kill cam would be counted once per listener.
	if (Character == Player)
	{
		Player->OnRangedKillCamTriggered.AddDynamic(this, &UDemoRunListener::OnKillCam);
	}
	if (FOnAnimationChangeSignature* Changed = FindMember<FOnAnimationChangeSignature>(
			LiveAnimInstance(Character), TEXT("OnAnimationChanged")))
	{
		Changed->AddDynamic(this, &UDemoRunListener::OnAnimationChanged);
	}
}

void UDemoRunListener::Forget()
{
	Character = nullptr;
	Player = nullptr;
	Log = nullptr;
	RemoveFromRoot();
}

void UDemoRunListener::OnAnyDamage(
	AActor* DamagedActor, float Damage, const UDamageType* DamageType, AController* InstigatedBy, AActor* DamageCauser)
{
	(void)DamageType;
	(void)InstigatedBy;
	if (!Log)
	{
		return;
	}
	AAICharacter* Victim = Cast<AAICharacter>(DamagedActor);
	if (Victim && Victim->CanFight() && DamageCauser == Player)
	{
		++Log->PlayerHitsOnFighters;
		// The event's value is negated for the log: -25 prints as 25.
		Log->Add(FString::Printf(TEXT("the player hits %s for %.0f, %.0f left"), *Victim->GetName(), -Damage, Victim->GetCurrentHealth()));
	}
	AAICharacter* Attacker = Cast<AAICharacter>(DamageCauser);
	if (DamagedActor == Player && Attacker && Attacker->CanFight())
	{
		++Log->FighterHitsOnPlayer;
		Log->Add(
			FString::Printf(TEXT("%s hits the player for %.0f, %.0f left"), *Attacker->GetName(), -Damage, Player->GetCurrentHealth()));
	}
}

void UDemoRunListener::OnKillCam(ABNPlayerPawn* InPlayer, ABaseBullet* Bullet, AAICharacter* Enemy)
{
	if (!Log || !Bullet || !Enemy)
	{
		return;
	}
	const UWeaponDefinition* Finisher = InPlayer->FinisherWeaponComponent->CurrentWeapon;
	// The weapon is recognised by its definition object: a bullet counts only if it shares the
	// pointer with the finisher component's current weapon.
	if (Finisher && Bullet->Definition == Finisher)
	{
		++Log->FinisherKillCams;
		Log->Add(FString::Printf(TEXT("kill cam on %s at %.0f health"), *Enemy->GetName(), Enemy->GetCurrentHealth()));
	}
}

void UDemoRunListener::OnAnimationChanged(const FVoxelAnimationContext& AnimationContext)
{
	AAICharacter* AI = Cast<AAICharacter>(Character);
	// Stays null for a character that is no AAICharacter, so its animation changes are dropped
	// below.
	UAIGoal* Goal = AI ? AI->GetGoal() : nullptr;
	if (!Log || !Goal || !AnimationContext.Animation)
	{
		return;
	}
	const EAnimation Wanted = Goal->GetAnimation();
	const TMap<EAnimation, UVoxelAnimation*>* Table = FindMember<TMap<EAnimation, UVoxelAnimation*>>(
		LiveAnimInstance(AI), TEXT("Animations"));
	// FindRef gives null for a goal animation absent from the table, which cannot match because
	// the event's animation is known to be non-null here.
	if (Wanted != EAnimation::None && Table && Table->FindRef(Wanted) == AnimationContext.Animation)
	{
		++Log->GoalAnimationChanges;
		Log->Add(
			FString::Printf(TEXT("%s shows %s for its goal %s"), *AI->GetName(), *AnimationContext.Animation->GetName(), *Goal->GetName()));
	}
}
