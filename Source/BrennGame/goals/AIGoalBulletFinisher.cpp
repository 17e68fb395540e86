#include "goals/AIGoalBulletFinisher.h"

#include "AICharacter.h"
#include "UObject/Reflection.h"
#include "goals/AIGoalUtilities.h"

REGISTER_CLASS(UAIGoalBulletFinisher, "/Script/BrennGame", CLASS_Config)
{
	Builder.Config(TEXT("Game"));
	Builder.Function(TEXT("ReportHit"), &UAIGoalBulletFinisher::ReportHit, FUNC_Native | FUNC_Public | FUNC_BlueprintCallable);
}

void UAIGoalBulletFinisher::Start()
{
	Super::Start();
	bHit = false;
	AAICharacter* Character = GetOwner();
	StopCharacter(Character);
	const ABNBaseCharacter* Target = Character->GetTarget();
	if (!IsValid(Target))
	{
		return;
	}
	// Only the yaw turns: pitch and roll stay as they are, also towards a target above or below.
	FRotator Rotation = Character->GetActorRotation();
	Rotation.Yaw = (Target->GetActorLocation() - Character->GetActorLocation()).Rotation().Yaw;
	Character->SetActorRotation(Rotation, ETeleportType::TeleportPhysics);
}

void UAIGoalBulletFinisher::ReportHit()
{
	bHit = true;
}
