/*
 * Runs a camera shake as seven sine waves: three for location, three for rotation and one for
 * field of view. OscillatorTimeRemaining is the state that ties the methods together: 0 means
 * finished, a positive value counts down and a negative one runs until stopped. PlayShake sets it,
 * UpdateAndApplyCameraShake lowers it and offsets the view, and StopShake zeroes or shortens it.
 * The blend flags and times scale the offsets, while the phases persist from one update to the
 * next.
 */
#include "Camera/CameraShake.h"

#include "UObject/Reflection.h"

REGISTER_ENUM(EInitialOscillatorOffset, "/Script/Engine", {"EOO_OffsetRandom", "EOO_OffsetZero"});

REGISTER_STRUCT(FFOscillator, "/Script/Engine")
{
	Builder.Property("Amplitude", &FFOscillator::Amplitude, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("Frequency", &FFOscillator::Frequency, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("InitialOffset", &FFOscillator::InitialOffset, CPF_Edit | CPF_BlueprintVisible);
}

REGISTER_STRUCT(FROscillator, "/Script/Engine")
{
	Builder.Property("Pitch", &FROscillator::Pitch, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("Yaw", &FROscillator::Yaw, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("Roll", &FROscillator::Roll, CPF_Edit | CPF_BlueprintVisible);
}

REGISTER_STRUCT(FVOscillator, "/Script/Engine")
{
	Builder.Property("X", &FVOscillator::X, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("Y", &FVOscillator::Y, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("Z", &FVOscillator::Z, CPF_Edit | CPF_BlueprintVisible);
}

REGISTER_CLASS(UCameraShake, "/Script/Engine", CLASS_RequiredAPI)
{
	Builder.Property("bSingleInstance", &UCameraShake::bSingleInstance, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("OscillationDuration", &UCameraShake::OscillationDuration, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("OscillationBlendInTime", &UCameraShake::OscillationBlendInTime, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("OscillationBlendOutTime", &UCameraShake::OscillationBlendOutTime, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("RotOscillation", &UCameraShake::RotOscillation, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("LocOscillation", &UCameraShake::LocOscillation, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("FOVOscillation", &UCameraShake::FOVOscillation, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("ShakeScale", &UCameraShake::ShakeScale, CPF_BlueprintVisible | CPF_Transient);
	Builder.Property(
		"OscillatorTimeRemaining", &UCameraShake::OscillatorTimeRemaining, CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Transient);
}

float FFOscillator::GetInitialOffset(const FFOscillator& Osc)
{
	// NOTE: the random phase draws from the C run time's generator, as the rest of the game does.
	return Osc.InitialOffset == EOO_OffsetRandom ? FMath::FRand() * 2.f * PI : 0.f;
}

float FFOscillator::UpdateOffset(const FFOscillator& Osc, float& CurrentOffset, float DeltaTime)
{
	// A wave without amplitude also leaves its phase where it was.
	if (Osc.Amplitude == 0.f)
	{
		return 0.f;
	}
	// The phase is in radians. Frequency 2 and DeltaTime 0.125 add half of PI, a quarter of a
	// cycle, so a wave starting at phase 0 returns its full Amplitude.
	CurrentOffset += DeltaTime * Osc.Frequency * 2.f * PI;
	return Osc.Amplitude * FMath::Sin(CurrentOffset);
}

UCameraShake::UCameraShake() = default;

void UCameraShake::PlayShake(APlayerCameraManager* Camera, float Scale, ECameraAnimPlaySpace::Type InPlaySpace, FRotator UserPlaySpaceRot)
{
	ShakeScale = Scale;
	CameraOwner = Camera;
	// With no duration the time left is not touched, so a new instance stays finished and is
	// dropped at the next update.
	if (OscillationDuration != 0.f)
	{
		// Also true for an endless shake, whose time left is negative. The phases are not drawn
		// again on a restart, which keeps the waves continuous.
		if (OscillatorTimeRemaining != 0.f)
		{
			// Already playing: start over, turning a blend-out back into a blend-in from the same weight.
			OscillatorTimeRemaining = OscillationDuration;
			if (bBlendingOut)
			{
				// Carries the current weight over to avoid a jump. With a blend-out time of 0.2
				// and 0.05 elapsed the weight is 0.75; a blend-in time of 0.1 then resumes at
				// 0.075, which is again 0.75. The weight has to be taken before
				// CurrentBlendOutTime is cleared.
				const float Weight = OscillationBlendOutTime > 0.f ? 1.f - CurrentBlendOutTime / OscillationBlendOutTime : 1.f;
				bBlendingOut = false;
				CurrentBlendOutTime = 0.f;
				bBlendingIn = OscillationBlendInTime > 0.f;
				CurrentBlendInTime = bBlendingIn ? OscillationBlendInTime * Weight : 0.f;
			}
		}
		else
		{
			RotSinOffset.X = FFOscillator::GetInitialOffset(RotOscillation.Pitch);
			RotSinOffset.Y = FFOscillator::GetInitialOffset(RotOscillation.Yaw);
			RotSinOffset.Z = FFOscillator::GetInitialOffset(RotOscillation.Roll);
			LocSinOffset.X = FFOscillator::GetInitialOffset(LocOscillation.X);
			LocSinOffset.Y = FFOscillator::GetInitialOffset(LocOscillation.Y);
			LocSinOffset.Z = FFOscillator::GetInitialOffset(LocOscillation.Z);
			FOVSinOffset = FFOscillator::GetInitialOffset(FOVOscillation);
			OscillatorTimeRemaining = OscillationDuration;
			bBlendingOut = false;
			CurrentBlendOutTime = 0.f;
			bBlendingIn = OscillationBlendInTime > 0.f;
			CurrentBlendInTime = 0.f;
		}
	}
	PlaySpace = InPlaySpace;
	// Built once here and reused by each update; the other play spaces do not need it.
	UserPlaySpaceMatrix = InPlaySpace == ECameraAnimPlaySpace::UserDefined ? FMatrix(FRotationMatrix(UserPlaySpaceRot)) : FMatrix::Identity;
}

void UCameraShake::UpdateAndApplyCameraShake(float DeltaTime, float Alpha, FMinimalViewInfo& InOutPOV)
{
	if (OscillatorTimeRemaining == 0.f)
	{
		return;
	}
	// A negative product becomes 0, which ends in the early return below and not in an inverted
	// shake.
	const float BaseShakeScale = FMath::Max(Alpha * ShakeScale, 0.f);

	// A negative time is left as it is, so an endless shake never counts down.
	if (OscillatorTimeRemaining > 0.f)
	{
		OscillatorTimeRemaining = FMath::Max(OscillatorTimeRemaining - DeltaTime, 0.f);
	}
	if (bBlendingIn)
	{
		CurrentBlendInTime += DeltaTime;
	}
	if (bBlendingOut)
	{
		CurrentBlendOutTime += DeltaTime;
	}
	// Starts the blend-out once less than its length remains. With a blend-out time of 0.2 and
	// 0.15 left, 0.05 of it counts as elapsed, giving weight 0.75. This comes after the increment
	// above; the other way round, the first step would be counted twice.
	if (OscillatorTimeRemaining > 0.f && OscillatorTimeRemaining < OscillationBlendOutTime && !bBlendingOut)
	{
		bBlendingOut = true;
		CurrentBlendOutTime = OscillationBlendOutTime - OscillatorTimeRemaining;
	}
	if (bBlendingIn && CurrentBlendInTime > OscillationBlendInTime)
	{
		bBlendingIn = false;
	}
	// Ends the shake when the blend-out has run its length, even if some time is left.
	if (bBlendingOut && CurrentBlendOutTime > OscillationBlendOutTime)
	{
		CurrentBlendOutTime = OscillationBlendOutTime;
		OscillatorTimeRemaining = 0.f;
	}

	// Overlapping blends take the smaller weight.
	const float BlendInWeight = bBlendingIn && OscillationBlendInTime > 0.f ? CurrentBlendInTime / OscillationBlendInTime : 1.f;
	const float BlendOutWeight = bBlendingOut && OscillationBlendOutTime > 0.f ? 1.f - CurrentBlendOutTime / OscillationBlendOutTime : 1.f;
	const float OscillationScale = BaseShakeScale * FMath::Clamp(FMath::Min(BlendInWeight, BlendOutWeight), 0.f, 1.f);
	// Returns before the phases advance, so the waves hold still while the scale is 0. On the
	// update that finishes the shake the view is left without an offset.
	if (OscillatorTimeRemaining == 0.f || OscillationScale <= 0.f)
	{
		return;
	}

	FVector LocOffset(FFOscillator::UpdateOffset(LocOscillation.X, LocSinOffset.X, DeltaTime),
		FFOscillator::UpdateOffset(LocOscillation.Y, LocSinOffset.Y, DeltaTime),
		FFOscillator::UpdateOffset(LocOscillation.Z, LocSinOffset.Z, DeltaTime));
	LocOffset *= OscillationScale;
	const FRotator RotOffset(FFOscillator::UpdateOffset(RotOscillation.Pitch, RotSinOffset.X, DeltaTime) * OscillationScale,
		FFOscillator::UpdateOffset(RotOscillation.Yaw, RotSinOffset.Y, DeltaTime) * OscillationScale,
		FFOscillator::UpdateOffset(RotOscillation.Roll, RotSinOffset.Z, DeltaTime) * OscillationScale);

	// Taken from the incoming rotation before it is changed below, so location and rotation
	// offsets use the same axes.
	const FRotationMatrix CameraToWorld(InOutPOV.Rotation);
	if (PlaySpace == ECameraAnimPlaySpace::CameraLocal)
	{
		InOutPOV.Location += CameraToWorld.TransformVector(LocOffset);
		// The left factor applies first, so the offset turns the camera about its own axes before
		// the camera's rotation takes it to the world.
		InOutPOV.Rotation = (FRotationMatrix(RotOffset) * CameraToWorld).Rotator();
	}
	else
	{
		// For world space the identity makes the location offset run along the world axes, and the
		// turn below reduces to the camera's rotation followed by the offset.
		const FMatrix PlaySpaceToWorld = PlaySpace == ECameraAnimPlaySpace::UserDefined ? UserPlaySpaceMatrix : FMatrix::Identity;
		InOutPOV.Location += PlaySpaceToWorld.TransformVector(LocOffset);
		// Camera to play space, turned by the offset there, and back to the world.
		const FMatrix Turned = CameraToWorld * PlaySpaceToWorld.Inverse() * FRotationMatrix(RotOffset) * PlaySpaceToWorld;
		InOutPOV.Rotation = Turned.Rotator();
	}
	// Field of view has no direction, so the play space plays no part.
	InOutPOV.FOV += OscillationScale * FFOscillator::UpdateOffset(FOVOscillation, FOVSinOffset, DeltaTime);
}

void UCameraShake::StopShake(bool bImmediately)
{
	// Without a blend-out time there is nothing to fade, so a gentle stop ends at once too.
	if (bImmediately || OscillationBlendOutTime <= 0.f)
	{
		OscillatorTimeRemaining = 0.f;
		bBlendingIn = false;
		bBlendingOut = false;
		return;
	}
	// A finished shake must stay at 0; giving it time here would start it again. For a running one
	// the new time is positive, so the next update that advances time starts the blend-out, even
	// for a shake that was endless.
	if (OscillatorTimeRemaining != 0.f)
	{
		// Run on just long enough to blend out.
		OscillatorTimeRemaining = OscillatorTimeRemaining < 0.f ? OscillationBlendOutTime
																: FMath::Min(OscillatorTimeRemaining, OscillationBlendOutTime);
	}
}

bool UCameraShake::IsFinished() const
{
	// An exact test is enough because the time is clamped or set to exactly 0. An endless shake is
	// below 0 and so not finished.
	return OscillatorTimeRemaining == 0.f;
}
