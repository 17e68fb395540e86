/*
 * Registers the attenuation settings and the asset class that holds them for reflection, and turns
 * a listener distance into a linear volume factor.
 */
#include "Sound/SoundAttenuation.h"

#include "UObject/Reflection.h"

REGISTER_STRUCT(FSoundAttenuationSettings, "/Script/Engine")
{
	Builder.Property("bAttenuate", &FSoundAttenuationSettings::bAttenuate, CPF_Edit);
	Builder.Property("bSpatialize", &FSoundAttenuationSettings::bSpatialize, CPF_Edit);
	Builder.Property("AttenuationShapeRadius", &FSoundAttenuationSettings::AttenuationShapeRadius, CPF_Edit);
	Builder.Property("FalloffDistance", &FSoundAttenuationSettings::FalloffDistance, CPF_Edit);
	Builder.Property("dBAttenuationAtMax", &FSoundAttenuationSettings::dBAttenuationAtMax, CPF_Edit);
}

REGISTER_CLASS(USoundAttenuation, "/Script/Engine", CLASS_RequiredAPI)
{
	Builder.Property("Attenuation", &USoundAttenuation::Attenuation, CPF_Edit);
}

float FSoundAttenuationSettings::Evaluate(float Distance) const
{
	if (!bAttenuate || Distance <= AttenuationShapeRadius)
	{
		return 1.f;
	}
	// A zero or negative falloff makes a hard edge at the radius, and leaving here keeps the
	// division below from dividing by zero.
	if (FalloffDistance <= 0.f)
	{
		return 0.f;
	}
	// With a radius of 400 and a falloff of 3600, a distance of 2200 gives 1 - 1800 / 3600 = 0.5.
	return FMath::Clamp(1.f - (Distance - AttenuationShapeRadius) / FalloffDistance, 0.f, 1.f);
}

float FSoundAttenuationSettings::GetMaxDimension() const
{
	return bAttenuate ? AttenuationShapeRadius + FMath::Max(FalloffDistance, 0.f) : BIG_NUMBER;
}

USoundAttenuation::USoundAttenuation() = default;
