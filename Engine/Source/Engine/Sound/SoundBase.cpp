/*
 * Registers the properties that sounds share, such as length, volume and pitch factors and default
 * settings assets; the class is registered as abstract, so what plays is an instance of a
 * subclass.
 */
#include "Sound/SoundBase.h"

#include "Sound/SoundAttenuation.h"
#include "Sound/SoundConcurrency.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(USoundBase, "/Script/Engine", CLASS_RequiredAPI | CLASS_Abstract)
{
	Builder.Property("Duration", &USoundBase::Duration, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property("VolumeMultiplier", &USoundBase::VolumeMultiplier, CPF_Edit);
	Builder.Property("PitchMultiplier", &USoundBase::PitchMultiplier, CPF_Edit);
	Builder.Property("AttenuationSettings", &USoundBase::AttenuationSettings, CPF_Edit);
	Builder.Property("SoundConcurrencySettings", &USoundBase::SoundConcurrencySettings, CPF_Edit);
}

USoundBase::USoundBase() = default;
