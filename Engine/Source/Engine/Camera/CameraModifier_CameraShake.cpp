/*
 * Keeps the list of running camera shakes and applies them to the view one after another, each on
 * top of the result of the last. AddCameraShake starts or restarts a shake, ModifyView advances it
 * and drops it once finished, and the remove methods stop it. While the modifier is disabled
 * ModifyView does not run, so shakes neither advance nor leave by themselves.
 */
#include "Camera/CameraModifier_CameraShake.h"

#include "UObject/Reflection.h"

REGISTER_CLASS(UCameraModifier_CameraShake, "/Script/Engine", CLASS_RequiredAPI)
{
	Builder.Property("ActiveShakes", &UCameraModifier_CameraShake::ActiveShakes, CPF_Transient);
	Builder.Property("SplitScreenShakeScale", &UCameraModifier_CameraShake::SplitScreenShakeScale, CPF_Edit);
}

UCameraModifier_CameraShake::UCameraModifier_CameraShake() = default;

UCameraShake* UCameraModifier_CameraShake::AddCameraShake(
	TSubclassOf<UCameraShake> ShakeClass, float Scale, ECameraAnimPlaySpace::Type PlaySpace, FRotator UserPlaySpaceRot)
{
	UClass* Class = ShakeClass.Get();
	if (!Class || Scale <= 0.f)
	{
		return nullptr;
	}
	Scale *= SplitScreenShakeScale;
	// The flag is read from the class defaults, so no instance has to be created to learn it.
	if (const UCameraShake* ShakeDefault = GetDefault<UCameraShake>(Class); ShakeDefault && ShakeDefault->bSingleInstance)
	{
		for (UCameraShake* Shake : ActiveShakes)
		{
			// Needs the exact class, so a running subclass instance is not restarted in its place.
			if (Shake && Shake->GetClass() == Class)
			{
				Shake->PlayShake(CameraOwner, Scale, PlaySpace, UserPlaySpaceRot);
				return Shake;
			}
		}
	}
	UCameraShake* Shake = NewObject<UCameraShake>(this, Class);
	Shake->PlayShake(CameraOwner, Scale, PlaySpace, UserPlaySpaceRot);
	ActiveShakes.Add(Shake);
	return Shake;
}

void UCameraModifier_CameraShake::RemoveCameraShake(UCameraShake* ShakeInst, bool bImmediately)
{
	const int32 Index = ActiveShakes.Find(ShakeInst);
	if (Index == INDEX_NONE)
	{
		return;
	}
	ShakeInst->StopShake(bImmediately);
	// A shake that blends out must stay listed to get its updates; ModifyView removes it at the
	// end.
	if (bImmediately)
	{
		ActiveShakes.RemoveAt(Index);
	}
}

void UCameraModifier_CameraShake::RemoveAllCameraShakesOfClass(TSubclassOf<UCameraShake> ShakeClass, bool bImmediately)
{
	UClass* Class = ShakeClass.Get();
	// Runs backwards because RemoveAt shifts later entries down, which would make a forward loop
	// skip one. IsA also matches subclasses.
	for (int32 Index = ActiveShakes.Num() - 1; Index >= 0; --Index)
	{
		UCameraShake* Shake = ActiveShakes[Index];
		if (Shake && Class && Shake->IsA(Class))
		{
			Shake->StopShake(bImmediately);
			if (bImmediately)
			{
				ActiveShakes.RemoveAt(Index);
			}
		}
	}
}

void UCameraModifier_CameraShake::RemoveAllCameraShakes(bool bImmediately)
{
	for (UCameraShake* Shake : ActiveShakes)
	{
		if (Shake)
		{
			Shake->StopShake(bImmediately);
		}
	}
	if (bImmediately)
	{
		ActiveShakes.Reset();
	}
}

void UCameraModifier_CameraShake::ModifyView(float DeltaTime, FMinimalViewInfo& InOutPOV)
{
	const float ShakeAlpha = GetAlpha();
	for (UCameraShake* Shake : ActiveShakes)
	{
		if (Shake)
		{
			Shake->UpdateAndApplyCameraShake(DeltaTime, ShakeAlpha, InOutPOV);
		}
	}
	// Removal waits until the loop is over, since the array must not change while it is being
	// walked.
	ActiveShakes.RemoveAll([](const UCameraShake* Shake) { return !Shake || Shake->IsFinished(); });
}
