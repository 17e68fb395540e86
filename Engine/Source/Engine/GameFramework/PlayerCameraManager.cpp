/*
 * Works out one player's view on every tick and keeps it for others to read. An update starts from
 * the view target's active camera or eyes, lets the modifiers in ModifierList change that view in
 * priority order, then stores the result and moves the audio listener to it. Camera shakes all run
 * inside one modifier that is made on first use. InitializeFor sets the owning controller, which
 * also serves as view target when there is no usable one. ProcessViewRotation stands apart from
 * this path: the controller calls it to turn rotation input into a clamped control rotation.
 */
#include "GameFramework/PlayerCameraManager.h"

#include "Camera/CameraComponent.h"
#include "Camera/CameraModifier.h"
#include "Camera/CameraModifier_CameraShake.h"
#include "Camera/CameraShake.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Sound/AudioDevice.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(APlayerCameraManager, "/Script/Engine", CLASS_NotPlaceable | CLASS_Transient)
{
	Builder.Property("PCOwner", &APlayerCameraManager::PCOwner, CPF_Transient);
	Builder.Property("DefaultFOV", &APlayerCameraManager::DefaultFOV, CPF_Edit);
	Builder.Property("ViewPitchMin", &APlayerCameraManager::ViewPitchMin, CPF_Edit);
	Builder.Property("ViewPitchMax", &APlayerCameraManager::ViewPitchMax, CPF_Edit);
	Builder.Property("ViewTarget", &APlayerCameraManager::ViewTarget, CPF_Transient | CPF_Protected);
	Builder.Property("ModifierList", &APlayerCameraManager::ModifierList, CPF_Transient);
	Builder.Property("CachedCameraShakeMod", &APlayerCameraManager::CachedCameraShakeMod, CPF_Transient);
}

APlayerCameraManager::APlayerCameraManager() : APlayerCameraManager(FObjectInitializer::Get())
{
}

APlayerCameraManager::APlayerCameraManager(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	bHidden = true;
	bCanBeDamaged = false;
	PrimaryActorTick.bCanEverTick = true;
	PrimaryActorTick.bTickEvenWhenPaused = true;
	PrimaryActorTick.TickGroup = TG_PostUpdateWork;
}

void APlayerCameraManager::InitializeFor(APlayerController* PC)
{
	PCOwner = PC;
	// A controller without a pawn is its own view target until it possesses one. Both branches are
	// cast because the conditional operator finds no common type for the two pointers.
	SetViewTarget(PC && PC->GetPawn() ? static_cast<AActor*>(PC->GetPawn()) : static_cast<AActor*>(PC));
}

void APlayerCameraManager::UpdateCamera(float DeltaTime)
{
	// Without a target or an owner to fall back on, the last view and the listener stay as they
	// were.
	if (!GetViewTarget())
	{
		return;
	}
	FMinimalViewInfo NewPOV;
	UpdateViewTarget(NewPOV, DeltaTime);
	ApplyCameraModifiers(DeltaTime, NewPOV);
	// Stored only after the modifiers have run, so readers of the cached view never get one
	// without its shakes. CameraLocation and CameraRotation repeat the same result for
	// GetCameraViewPoint.
	CameraCachePOV = NewPOV;
	bHasCameraView = true;
	CameraLocation = NewPOV.Location;
	CameraRotation = NewPOV.Rotation;
	// The player hears from where the player sees.
	FAudioDevice& AudioDevice = FAudioDevice::GetMainDevice();
	AudioDevice.SetListener(CameraLocation, CameraRotation);
	AudioDevice.Update(DeltaTime);
}

void APlayerCameraManager::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	UpdateCamera(DeltaSeconds);
}

void APlayerCameraManager::UpdateViewTarget(FMinimalViewInfo& OutPOV, float DeltaTime)
{
	// Starts from a clean view, so nothing carries over from the previous frame, modifiers'
	// offsets included.
	OutPOV = FMinimalViewInfo();
	OutPOV.FOV = DefaultFOV;
	AActor* Target = GetViewTarget();
	if (!Target)
	{
		return;
	}
	if (Target->bFindCameraComponentWhenViewTarget)
	{
		for (UActorComponent* Component : Target->GetComponents())
		{
			UCameraComponent* Camera = Cast<UCameraComponent>(Component);
			if (Camera && Camera->IsActive())
			{
				// A camera component decides the whole view; the control rotation below is not
				// applied on top of it.
				Camera->GetCameraView(DeltaTime, OutPOV);
				return;
			}
		}
	}
	Target->GetActorEyesViewPoint(OutPOV.Location, OutPOV.Rotation);
	// The eyes give the position, but the look direction comes from the controller, so a target
	// that does not turn with the control rotation still lets the player look around.
	if (PCOwner && Target != PCOwner)
	{
		OutPOV.Rotation = PCOwner->GetControlRotation();
	}
}

UCameraShake* APlayerCameraManager::PlayCameraShake(
	TSubclassOf<UCameraShake> ShakeClass, float Scale, ECameraAnimPlaySpace::Type PlaySpace, FRotator UserPlaySpaceRot)
{
	if (!ShakeClass.Get() || Scale <= 0.f)
	{
		return nullptr;
	}
	if (!CachedCameraShakeMod)
	{
		CachedCameraShakeMod = Cast<UCameraModifier_CameraShake>(AddNewCameraModifier(UCameraModifier_CameraShake::StaticClass()));
	}
	return CachedCameraShakeMod ? CachedCameraShakeMod->AddCameraShake(ShakeClass, Scale, PlaySpace, UserPlaySpaceRot) : nullptr;
}

void APlayerCameraManager::StopCameraShake(UCameraShake* ShakeInstance, bool bImmediately)
{
	// Shakes live inside the cached modifier, so without it none has been started and there is
	// nothing to stop. The two methods below go by the same rule.
	if (CachedCameraShakeMod && ShakeInstance)
	{
		CachedCameraShakeMod->RemoveCameraShake(ShakeInstance, bImmediately);
	}
}

void APlayerCameraManager::StopAllInstancesOfCameraShake(TSubclassOf<UCameraShake> Shake, bool bImmediately)
{
	if (CachedCameraShakeMod)
	{
		CachedCameraShakeMod->RemoveAllCameraShakesOfClass(Shake, bImmediately);
	}
}

void APlayerCameraManager::StopAllCameraShakes(bool bImmediately)
{
	if (CachedCameraShakeMod)
	{
		CachedCameraShakeMod->RemoveAllCameraShakes(bImmediately);
	}
}

UCameraModifier* APlayerCameraManager::AddNewCameraModifier(TSubclassOf<UCameraModifier> ModifierClass)
{
	UClass* Class = ModifierClass.Get();
	if (!Class)
	{
		return nullptr;
	}
	UCameraModifier* Modifier = NewObject<UCameraModifier>(this, Class);
	int32 Index = ModifierList.Num();
	// Walks back past higher priorities only, so equal ones keep the order they were added in:
	// adding 10 to a list of 10 and 50 puts it between them.
	while (Index > 0 && ModifierList[Index - 1] && ModifierList[Index - 1]->Priority > Modifier->Priority)
	{
		--Index;
	}
	ModifierList.Insert(Modifier, Index);
	Modifier->AddedToCamera(this);
	return Modifier;
}

bool APlayerCameraManager::RemoveCameraModifier(UCameraModifier* ModifierToRemove)
{
	// Forgetting the cached pointer makes the next PlayCameraShake create a new shake modifier
	// instead of feeding one that is no longer in the list.
	if (ModifierToRemove == CachedCameraShakeMod)
	{
		CachedCameraShakeMod = nullptr;
	}
	return ModifierList.Remove(ModifierToRemove) > 0;
}

void APlayerCameraManager::ApplyCameraModifiers(float DeltaTime, FMinimalViewInfo& InOutPOV)
{
	// A copy, so that a modifier may remove itself while running.
	const TArray<UCameraModifier*> Modifiers = ModifierList;
	for (UCameraModifier* Modifier : Modifiers)
	{
		// A modifier that returns true ends the chain, and those with a higher Priority value do
		// not run this frame.
		if (Modifier && Modifier->ModifyCamera(DeltaTime, InOutPOV))
		{
			break;
		}
	}
}

// Gives the view of the last update, so code that runs earlier in a frame than this manager's tick
// sees the previous frame's camera. Before the first update both values are zero.
void APlayerCameraManager::GetCameraViewPoint(FVector& OutCamLoc, FRotator& OutCamRot) const
{
	OutCamLoc = CameraLocation;
	OutCamRot = CameraRotation;
}

void APlayerCameraManager::ProcessViewRotation(float DeltaTime, FRotator& OutViewRotation, FRotator& OutDeltaRot)
{
	(void)DeltaTime;
	// The delta is used up here and handed back as zero, so the caller cannot apply it twice. With
	// the default limits, pitch 80 plus a delta of 20 makes 100 and is clamped to 89.9; yaw and
	// roll are not limited.
	OutViewRotation += OutDeltaRot;
	OutDeltaRot = FRotator::ZeroRotator;
	OutViewRotation.Pitch = FMath::ClampAngle(OutViewRotation.Pitch, ViewPitchMin, ViewPitchMax);
}

AActor* APlayerCameraManager::GetViewTarget() const
{
	// Falls back to the owner when the target is being destroyed, so the view does not follow a
	// dying actor. Null only when there is no owner either.
	return (ViewTarget && !ViewTarget->IsPendingKill()) ? ViewTarget : static_cast<AActor*>(PCOwner);
}

void APlayerCameraManager::SetViewTarget(AActor* NewViewTarget)
{
	ViewTarget = NewViewTarget;
}
