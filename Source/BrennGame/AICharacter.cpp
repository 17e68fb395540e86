/*
 * Runs an AI character as a state machine whose states are goal objects held in a table by kind.
 * Goal stores only the kind, and each use looks the object up again, so a kind without an entry
 * means that nothing runs. BeginPlay fills the table and starts the first goal, Tick drives the
 * current one, and noises, covers and death change it through TransitionGoal. Death and the kill
 * cam depend on each other: a death held back by the kill cam is raised again when it ends.
 */
#include "AICharacter.h"

#include "AICharacterController.h"
#include "AIDirector.h"
#include "BNGameMode.h"
#include "CoverLocation.h"
#include "Curves/CurveFloat.h"
#include "Engine/World.h"
#include "UObject/Reflection.h"
#include "UObject/UObjectIterator.h"
#include "VoxelMeshComponent.h"
#include "Weapons/WeaponComponent.h"
#include "goals/AIGoal.h"
#include "goals/AIGoalHide.h"

REGISTER_CLASS(AAICharacter, "/Script/BrennGame", CLASS_RequiredAPI)
{
	const EPropertyFlags Tunable = CPF_Edit | CPF_Protected;
	Builder.Property(TEXT("WeaponComponent"), &AAICharacter::WeaponComponent,
		CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Private);
	Builder.Property(TEXT("HealthScale"), &AAICharacter::HealthScale, Tunable);
	Builder.Property(TEXT("FullSightRange"), &AAICharacter::FullSightRange, Tunable);
	Builder.Property(TEXT("MeleeDamage"), &AAICharacter::MeleeDamage, Tunable);
	Builder.Property(TEXT("OrbitMovementSpeed"), &AAICharacter::OrbitMovementSpeed, Tunable);
	Builder.Property(TEXT("ScaleInterpSpeed"), &AAICharacter::ScaleInterpSpeed, Tunable);
	Builder.Property(TEXT("StartingBehavior"), &AAICharacter::StartingBehavior, Tunable);
	Builder.Property(TEXT("IdleAnimations"), &AAICharacter::IdleAnimations, Tunable);
	Builder.Property(TEXT("ChanceToHide"), &AAICharacter::ChanceToHide, Tunable);
	Builder.Property(TEXT("ChanceToSmartFlee"), &AAICharacter::ChanceToSmartFlee, Tunable);
	Builder.Property(TEXT("FleeOnNoise"), &AAICharacter::FleeOnNoise, Tunable);
	Builder.Property(TEXT("CanFightMeele"), &AAICharacter::CanFightMeele, Tunable);
	Builder.Property(TEXT("CanFightRanged"), &AAICharacter::CanFightRanged, Tunable);
	Builder.Property(TEXT("CanFightFromCovers"), &AAICharacter::CanFightFromCovers, Tunable);
	Builder.Property(TEXT("MeleeDistance"), &AAICharacter::MeleeDistance, Tunable);
	Builder.Property(TEXT("TargetLocationTickRate"), &AAICharacter::TargetLocationTickRate, Tunable);
	// Transient, because CreateGoals rebuilds the table in each BeginPlay; the current kind below
	// is likewise runtime state.
	Builder.Property(TEXT("Goals"), &AAICharacter::Goals, CPF_BlueprintVisible | CPF_Transient | CPF_Protected);
	Builder.Property(TEXT("Goal"), &AAICharacter::Goal, CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Transient | CPF_Protected);
	Builder.Property(TEXT("Target"), &AAICharacter::Target, CPF_Protected);

	Builder.Function(TEXT("GetGoal"), &AAICharacter::GetGoal, FUNC_Native | FUNC_Public | FUNC_Final | FUNC_BlueprintPure);
	Builder.ImplementableEvent(TEXT("OnCharacterFlee"), FUNC_Public);
	// Its own entry beside the base class's: both call through the virtual.
	Builder.Function(TEXT("SetIsInKillCam"), &AAICharacter::SetIsInKillCam, FUNC_Native | FUNC_Public | FUNC_BlueprintCallable,
		{TEXT("killcam_active")});
	Builder.Function(TEXT("SetTarget"), &AAICharacter::SetTarget, FUNC_Native | FUNC_Public | FUNC_Final | FUNC_BlueprintCallable,
		{TEXT("NewTarget"), TEXT("DiscloseLocation")});
	Builder.Function(
		TEXT("TransitionGoal"), &AAICharacter::TransitionGoal, FUNC_Native | FUNC_Public | FUNC_BlueprintCallable, {TEXT("TargetGoal")});
}

// Must match the name registered above, because OnCharacterFlee finds the event by it.
static const FName NAME_AAICharacter_OnCharacterFlee(TEXT("OnCharacterFlee"));

namespace
{
// The director of the world's game mode, when that is the game's and has one.
AAIDirector* FindDirector(const UWorld* World)
{
	ABNGameMode* GameMode = World ? Cast<ABNGameMode>(World->GetAuthGameMode()) : nullptr;
	return GameMode ? GameMode->GetAIDirector() : nullptr;
}
} // namespace

AAICharacter::AAICharacter()
{
	WeaponComponent = CreateDefaultSubobject<UWeaponComponent>(TEXT("WeaponComponent"));
	WeaponComponent->SetupAttachment(CharacterVoxelMesh);
	AIControllerClass = AAICharacterController::StaticClass();
	ConflictSide = EConflictSide::Enemy;
	// The weapon component holds its own side, so it has to be set along with the character's.
	WeaponComponent->ConflictSide = EConflictSide::Enemy;
}

void AAICharacter::BeginPlay()
{
	Super::BeginPlay();
	// Goals must exist before the starting behaviour is looked up in the table.
	CreateGoals();
	InitStartingBehavior();
}

void AAICharacter::Tick(float DeltaTime)
{
	Super::Tick(DeltaTime);
	TickGoal(DeltaTime);
	// A goal may remove its character (a flight that got away); nothing of it is touched after that.
	if (IsActorBeingDestroyed())
	{
		return;
	}
	UpdateMeshScale(DeltaTime);
}

void AAICharacter::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	Super::EndPlay(EndPlayReason);
	if (UAIGoal* Current = GetGoal())
	{
		// Ended directly instead of through TransitionGoal, so no other goal starts while the
		// character leaves play.
		Current->End();
	}
	UnregisterFromDirector();
}

void AAICharacter::TickGoal(float DeltaTime)
{
	if (UAIGoal* Current = GetGoal())
	{
		Current->Tick(DeltaTime);
	}
}

void AAICharacter::UpdateMeshScale(float DeltaTime)
{
	float Scale = 1.f;
	if (HealthScale)
	{
		// Without a maximum there is no damage fraction to show; 0 / 0 would make the model's scale NaN.
		const float DamageFraction = MaxHealth != 0.f ? (MaxHealth - CurrentHealth) / MaxHealth : 0.f;
		// With MaxHealth 100 and CurrentHealth 25 the curve is read at 0.75. Health above the
		// maximum gives a negative fraction.
		Scale = HealthScale->GetFloatValue(DamageFraction);
	}
	FVector NewScale = CharacterVoxelMesh->RelativeScale3D;
	// FInterpTo covers DeltaTime * ScaleInterpSpeed of the remaining gap, at most all of it: at
	// speed 6 and 1/60 s that is a tenth, so 1 moves to 1.1 on the way to 2. A speed of zero or
	// less jumps to the target at once.
	NewScale.X = FMath::FInterpTo(NewScale.X, Scale, DeltaTime, ScaleInterpSpeed);
	NewScale.Y = FMath::FInterpTo(NewScale.Y, Scale, DeltaTime, ScaleInterpSpeed);
	NewScale.Z = FMath::FInterpTo(NewScale.Z, Scale, DeltaTime, ScaleInterpSpeed);
	CharacterVoxelMesh->SetRelativeScale3D(NewScale);
}

void AAICharacter::CreateGoals()
{
	// The classes are gathered first, so that the new goals never take part in the walk.
	TArray<UClass*> GoalClasses;
	// The flag passed here excludes class default objects from the walk. Only classes already
	// loaded are found.
	for (TObjectIterator<UClass> It(RF_ClassDefaultObject); It; ++It)
	{
		if (It->IsChildOf(UAIGoal::StaticClass()) && !It->HasAnyClassFlags(CLASS_Abstract))
		{
			GoalClasses.Add(*It);
		}
	}
	for (UClass* GoalClass : GoalClasses)
	{
		// The character is the goal's outer, and the reflected Goals table keeps the goal
		// referenced for garbage collection.
		UAIGoal* NewGoal = NewObject<UAIGoal>(this, GoalClass);
		NewGoal->Init(this);
		Goals.Add(NewGoal->GetType(), NewGoal);
	}
}

void AAICharacter::InitStartingBehavior()
{
	// Without an entry for StartingBehavior, Goal keeps its initial Num and no goal is started.
	if (UAIGoal* Starting = GetGoalOfType(StartingBehavior))
	{
		// Set before Start, so that GetGoal already returns this goal while it starts.
		Goal = Starting->GetType();
		Starting->Start();
	}
}

void AAICharacter::UnregisterFromDirector()
{
	if (AAIDirector* Director = FindDirector(GetWorld()))
	{
		Director->RemoveCharacter(this);
	}
}

void AAICharacter::HideAtCover(ACoverLocation* Cover)
{
	if (!Cover)
	{
		return;
	}
	if (UAIGoalHide* Hide = Cast<UAIGoalHide>(GetGoalOfType(EAIGoal::Hide)))
	{
		// The cover has to be handed over before the transition, because TransitionGoal calls the
		// goal's Start at once.
		Hide->SetCover(Cover);
	}
	TransitionGoal(EAIGoal::Hide);
}

void AAICharacter::TransitionGoal(EAIGoal TargetGoal)
{
	UAIGoal* Current = GetGoal();
	UAIGoal* Next = GetGoalOfType(TargetGoal);
	if (Current)
	{
		Current->End();
	}
	// Changed between End and Start: GetGoal still returns the old goal while that one ends, and
	// already the new one while it starts. Without a table entry the kind is still stored, and
	// TickGoal then does nothing until the next transition.
	Goal = TargetGoal;
	if (Next)
	{
		Next->Start();
	}
}

UAIGoal* AAICharacter::GetGoal() const
{
	return GetGoalOfType(Goal);
}

UAIGoal* AAICharacter::GetGoalOfType(EAIGoal Kind) const
{
	return Goals.FindRef(Kind);
}

void AAICharacter::OnCharacterFlee()
{
	// The lookup by name on the object's class lets a Blueprint implementation be found; the event
	// has no parameters, hence the null.
	ProcessEvent(FindFunctionChecked(NAME_AAICharacter_OnCharacterFlee), nullptr);
}

void AAICharacter::SetTarget(ABNBaseCharacter* NewTarget, bool DiscloseLocation)
{
	(void)DiscloseLocation;
	Target = NewTarget;
}

void AAICharacter::OnNoiseHeard(ABNBaseCharacter* NoiseMaker, const FVector& Location)
{
	(void)Location;
	// The flag is set only in this branch, so later noises skip the flight but still reach the
	// director check below.
	if (FleeOnNoise && !bAlreadyAlerted)
	{
		bAlreadyAlerted = true;
		// Set before the transition, so that the Flee goal can read the noise maker through
		// GetTarget as it starts.
		Target = NoiseMaker;
		TransitionGoal(EAIGoal::Flee);
		OnCharacterFlee();
	}
	if (NoiseMaker->IsPlayerCharacter())
	{
		if (AAIDirector* Director = FindDirector(GetWorld()))
		{
			Director->EnableSpawning();
		}
	}
}

void AAICharacter::Die_Implementation()
{
	// Returns before the base class's death handling too, so that none of it has run when
	// SetIsInKillCam raises Die again.
	if (IsInKillCam)
	{
		return;
	}
	Super::Die_Implementation();
	TransitionGoal(EAIGoal::Die);
}

void AAICharacter::SetIsInKillCam(bool killcam_active)
{
	// The base call comes before Die, because Die_Implementation returns early while IsInKillCam
	// is set.
	Super::SetIsInKillCam(killcam_active);
	if (!killcam_active && CurrentHealth <= 0.f)
	{
		Die();
	}
}

EAnimation AAICharacter::GetMovementAnimation(bool bShooting)
{
	const FVector Velocity = GetVelocity();
	if (Velocity.Size() < 1.f)
	{
		return EAnimation::Idle;
	}
	// The dot product of two unit vectors is the cosine of the angle between them, and Abs treats
	// backward movement like forward.
	const float Alignment = FMath::Abs(CharacterVoxelMesh->GetForwardVector() | Velocity.GetSafeNormal());
	// The limit is the cosine of 45 degrees: movement 30 degrees off the axis gives 0.87 and
	// counts as orbiting, 60 degrees gives 0.5 and counts as running. Vertical speed takes part as
	// well, since the whole velocity is normalised.
	if (Alignment > 0.70710677f)
	{
		return bShooting ? EAnimation::Orbiting_Shooting : EAnimation::Orbiting;
	}
	return bShooting ? EAnimation::Shooting_Run : EAnimation::Running;
}
