/*
 * Makes the limit on sounds playing together, and the asset class that wraps it, known to the
 * reflection system.
 */
#include "Sound/SoundConcurrency.h"

#include "UObject/Reflection.h"

REGISTER_STRUCT(FSoundConcurrencySettings, "/Script/Engine")
{
	Builder.Property("MaxCount", &FSoundConcurrencySettings::MaxCount, CPF_Edit);
}

REGISTER_CLASS(USoundConcurrency, "/Script/Engine", CLASS_RequiredAPI)
{
	Builder.Property("Concurrency", &USoundConcurrency::Concurrency, CPF_Edit);
}

USoundConcurrency::USoundConcurrency() = default;
