/*
 * Keeps a global set of the cover markers in play and tests threats against each marker's cone.
 * BeginPlay computes HalfAngle before the marker joins the set, so one found there is ready for
 * IsCoverValid.
 */
#include "CoverLocation.h"

#include "Components/SceneComponent.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(ACoverLocation, "/Script/BrennGame")
{
	Builder.Property(TEXT("MaxCoverAngle"), &ACoverLocation::MaxCoverAngle, CPF_Edit | CPF_Protected);
}

TSet<ACoverLocation*> AllCoverLocations;

ACoverLocation::ACoverLocation()
{
	PrimaryActorTick.bCanEverTick = false;
	// A transform to place and turn the marker by, as the level designers' marker classes have.
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("DefaultSceneRoot"));
}

void ACoverLocation::BeginPlay()
{
	Super::BeginPlay();
	UpdateHalfAngle();
	AllCoverLocations.Add(this);
}

void ACoverLocation::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	Super::EndPlay(EndPlayReason);
	AllCoverLocations.Remove(this);
}

void ACoverLocation::UpdateHalfAngle()
{
	HalfAngle = MaxCoverAngle * 0.5f * 0.017453292f;
}

bool ACoverLocation::IsCoverValid(const FVector& ThreatLocation) const
{
	const USceneComponent* Root = GetRootComponent();
	const FVector Forward = Root ? Root->GetForwardVector() : FVector(1.f, 0.f, 0.f);
	const FVector Direction = (ThreatLocation - GetActorLocation()).GetSafeNormal();
	// At 60 degrees the limit is cos 30 = 0.866: a threat 45 degrees off (0.707) passes, one 10
	// degrees off (0.985) fails.
	return FMath::Cos(HalfAngle) > (Forward | Direction);
}
