/*
 * Carries the health, death, hearing and sight that fighting characters share. Damage enters
 * through TakeDamage, which hands the signed amount to ModifyHealth; when the health runs out, Die
 * goes through the reflected event, and its native body clears bIsAlive, which makes ModifyHealth
 * ignore later changes. MakeNoise measures against each hearer's own range and calls its
 * OnNoiseHeard, which does nothing here and is there to be overridden. CanSeeActor rests on
 * TestLocationLineOfSight and traces at most two lines.
 */
#include "BNBaseCharacter.h"

#include "Components/CapsuleComponent.h"
#include "Engine/EngineUtils.h"
#include "Engine/World.h"
#include "Physics/CollisionQueryParams.h"
#include "Physics/HitResult.h"
#include "UObject/Reflection.h"
#include "VoxelAnimationComponent.h"
#include "VoxelMeshComponent.h"

REGISTER_CLASS(ABNBaseCharacter, "/Script/BrennGame", CLASS_RequiredAPI)
{
	const EPropertyFlags Visible = CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Protected;
	const EPropertyFlags Tunable = CPF_Edit | CPF_BlueprintVisible | CPF_Protected;
	Builder.Property(TEXT("MeshRotationPivot"), &ABNBaseCharacter::MeshRotationPivot, Visible);
	Builder.Property(TEXT("CharacterVoxelMesh"), &ABNBaseCharacter::CharacterVoxelMesh, Visible);
	Builder.Property(TEXT("VoxelAnimation"), &ABNBaseCharacter::VoxelAnimation, Visible);
	Builder.Property(TEXT("MouthLocationMarker"), &ABNBaseCharacter::MouthLocationMarker, Visible);
	Builder.Property(TEXT("SightRange"), &ABNBaseCharacter::SightRange, Tunable);
	Builder.Property(TEXT("HearingRange"), &ABNBaseCharacter::HearingRange, Tunable);
	Builder.Property(TEXT("MaxHealth"), &ABNBaseCharacter::MaxHealth, Tunable);
	Builder.Property(TEXT("CurrentHealth"), &ABNBaseCharacter::CurrentHealth, Tunable);
	Builder.Property(TEXT("IsInKillCam"), &ABNBaseCharacter::IsInKillCam, CPF_BlueprintVisible);

	Builder.NativeEvent(TEXT("Die"), &ABNBaseCharacter::Die_Implementation, FUNC_Public);
	Builder.ImplementableEvent(TEXT("Explode"), FUNC_Public | FUNC_BlueprintCallable);
	Builder.Function(
		TEXT("GetMouthLocation"), &ABNBaseCharacter::GetMouthLocation, FUNC_Native | FUNC_Public | FUNC_Final | FUNC_BlueprintPure);
	Builder.Function(TEXT("IsAlive"), &ABNBaseCharacter::IsAlive, FUNC_Native | FUNC_Public | FUNC_Final | FUNC_BlueprintPure);
	Builder.Function(TEXT("ModifyHealth"), &ABNBaseCharacter::ModifyHealth, FUNC_Native | FUNC_Public | FUNC_Final | FUNC_BlueprintCallable,
		{TEXT("HealthChange")});
	// The thunk calls through the virtual, so subclasses' overrides serve the same entry.
	Builder.Function(TEXT("SetIsInKillCam"), &ABNBaseCharacter::SetIsInKillCam, FUNC_Native | FUNC_Public | FUNC_BlueprintCallable,
		{TEXT("killcam_active")});
}

// Both names must equal the ones registered above, because FindFunctionChecked treats a missing
// function as a fatal error.
static const FName NAME_ABNBaseCharacter_Die(TEXT("Die"));
static const FName NAME_ABNBaseCharacter_Explode(TEXT("Explode"));

ABNBaseCharacter::ABNBaseCharacter() : Super(FObjectInitializer::Get())
{
	// Built from parent to child, since each SetupAttachment takes a component that already
	// exists. Turning the pivot turns the model and the mouth with it, but not the capsule.
	UVoxelMeshComponent* Pivot = CreateDefaultSubobject<UVoxelMeshComponent>(TEXT("MeshRotationPivot"));
	Pivot->SetupAttachment(GetRootComponent());
	MeshRotationPivot = Pivot;
	CharacterVoxelMesh = CreateDefaultSubobject<UVoxelMeshComponent>(TEXT("CharacterVoxelMesh"));
	CharacterVoxelMesh->SetupAttachment(MeshRotationPivot);
	UVoxelMeshComponent* Mouth = CreateDefaultSubobject<UVoxelMeshComponent>(TEXT("MouthLocationMarker"));
	Mouth->SetupAttachment(CharacterVoxelMesh);
	MouthLocationMarker = Mouth;
	VoxelAnimation = CreateDefaultSubobject<UVoxelAnimationComponent>(TEXT("VoxelAnimation"));

	PrimaryActorTick.bCanEverTick = true;
	SightRange = 1000.f;
	HearingRange = 2000.f;
	MaxHealth = 100.f;
	CurrentHealth = 100.f;
	bIsAlive = true;
}

void ABNBaseCharacter::Die()
{
	ProcessEvent(FindFunctionChecked(NAME_ABNBaseCharacter_Die), nullptr);
}

void ABNBaseCharacter::Explode()
{
	ProcessEvent(FindFunctionChecked(NAME_ABNBaseCharacter_Explode), nullptr);
}

// CurrentHealth is left alone, so a Die call that does not come from ModifyHealth keeps the health
// it found.
void ABNBaseCharacter::Die_Implementation()
{
	bIsAlive = false;
}

void ABNBaseCharacter::SetIsInKillCam(bool killcam_active)
{
	IsInKillCam = killcam_active;
}

FVector ABNBaseCharacter::GetMouthLocation() const
{
	return MouthLocationMarker->GetComponentLocation();
}

void ABNBaseCharacter::ModifyHealth(float HealthChange)
{
	// Once bIsAlive is cleared, a character can neither heal nor die a second time.
	if (!bIsAlive)
	{
		return;
	}
	CurrentHealth += HealthChange;
	// Health 30 with a change of -50 gives -20, which becomes 0 before Die is raised, so the death
	// event reads 0.
	if (CurrentHealth <= 0.f)
	{
		CurrentHealth = 0.f;
		Die();
	}
}

float ABNBaseCharacter::TakeDamage(float DamageAmount, FDamageEvent const& DamageEvent, AController* EventInstigator, AActor* DamageCauser)
{
	// The engine raises its damage events there; what it answers does not change the health rule.
	Super::TakeDamage(DamageAmount, DamageEvent, EventInstigator, DamageCauser);
	ModifyHealth(DamageAmount);
	// The answer is the amount asked for, not the health lost: 20 health hit by -50 ends at 0 and
	// still returns -50.
	return DamageAmount;
}

void ABNBaseCharacter::MakeNoise(const FVector& Location)
{
	for (TActorIterator<ABNBaseCharacter> It(GetWorld()); It; ++It)
	{
		ABNBaseCharacter* Hearer = *It;
		// With a range of 2000, a noise 1999 cm away is heard and one at exactly 2000 is not.
		if (Hearer->HearingRange > FVector::Dist(Hearer->GetActorLocation(), Location))
		{
			Hearer->OnNoiseHeard(this, Location);
		}
	}
}

void ABNBaseCharacter::OnNoiseHeard(ABNBaseCharacter* NoiseMaker, const FVector& Location)
{
	(void)NoiseMaker;
	(void)Location;
}

bool ABNBaseCharacter::TestLocationLineOfSight(const FVector& Location, AActor* Target)
{
	// The eyes sit 10 cm below the top of the scaled capsule: a half height of 90 puts them 80
	// above the centre.
	const FVector Eye = GetActorLocation() + FVector(0.f, 0.f, GetCapsuleComponent()->GetScaledCapsuleHalfHeight() - 10.f);
	if (FVector::Dist(Eye, Location) > SightRange)
	{
		return false;
	}
	UWorld* World = GetWorld();
	if (!World)
	{
		return false;
	}
	// Looked up in the name table once: every fighter traces twice a sight check, many times a frame.
	static const FName TraceTag(TEXT("ABNBaseCharacter::TestLocationLineOfSight"));
	// The trace uses simple collision (false) and ignores this character, whose own capsule could
	// otherwise block the line.
	const FCollisionQueryParams Params(TraceTag, false, this);
	FHitResult Hit;
	if (!World->LineTraceSingleByChannel(Hit, Eye, Location, ECC_GameTraceChannel1, Params))
	{
		return true;
	}
	// The first blocker decides: if it is Target itself, the line has reached its body and it
	// counts as seen.
	return Hit.GetActor() == Target;
}

bool ABNBaseCharacter::CanSeeActor(ABNBaseCharacter* Other)
{
	const FVector Centre = Other->GetActorLocation();
	const FVector Top = Centre + FVector(0.f, 0.f, Other->GetCapsuleComponent()->GetScaledCapsuleHalfHeight());
	// The top goes first, so a target whose centre is behind low cover is still seen; the second
	// trace runs only when the first fails.
	if (TestLocationLineOfSight(Top, Other))
	{
		return true;
	}
	return TestLocationLineOfSight(Centre, Other);
}
