/*
 * Registers the burst's tunable values for reflection and checks them when an asset is loaded.
 * Serialize runs the base class first and then Validate on the result; a non-empty string is
 * passed on to the archive as an error. Validate only reads the fields, so it can also be called
 * by itself.
 */
#include "Particles/ParticleSystem.h"

#include "Serialization/AssetArchive.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(UParticleSystem, "/Script/Engine", CLASS_RequiredAPI)
{
	Builder.Property("Count", &UParticleSystem::Count, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("MinSpeed", &UParticleSystem::MinSpeed, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("MaxSpeed", &UParticleSystem::MaxSpeed, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("MinLifetime", &UParticleSystem::MinLifetime, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("MaxLifetime", &UParticleSystem::MaxLifetime, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("SpreadAngle", &UParticleSystem::SpreadAngle, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("Gravity", &UParticleSystem::Gravity, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("Drag", &UParticleSystem::Drag, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("Color", &UParticleSystem::Color, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("EndColor", &UParticleSystem::EndColor, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("Size", &UParticleSystem::Size, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("EndSize", &UParticleSystem::EndSize, CPF_Edit | CPF_BlueprintVisible);
}

UParticleSystem::UParticleSystem() = default;

FString UParticleSystem::Validate() const
{
	// Zero passes: such a system is valid and its burst simply has no sparks.
	if (Count < 0)
	{
		return FString::Printf(TEXT("Count: %d is below 0"), Count);
	}
	if (MinSpeed > MaxSpeed)
	{
		return FString::Printf(
			TEXT("MinSpeed: %s is above MaxSpeed %s"), *FString::SanitizeFloat(MinSpeed), *FString::SanitizeFloat(MaxSpeed));
	}
	if (MinLifetime < 0.f)
	{
		return FString::Printf(TEXT("MinLifetime: %s is below 0"), *FString::SanitizeFloat(MinLifetime));
	}
	// MaxLifetime needs no test of its own against 0: it is at least MinLifetime, which is already
	// known not to be negative.
	if (MinLifetime > MaxLifetime)
	{
		return FString::Printf(
			TEXT("MinLifetime: %s is above MaxLifetime %s"), *FString::SanitizeFloat(MinLifetime), *FString::SanitizeFloat(MaxLifetime));
	}
	if (Size < 0.f || EndSize < 0.f)
	{
		// When both sizes are negative only Size is named.
		return FString::Printf(TEXT("%s: below 0"), Size < 0.f ? TEXT("Size") : TEXT("EndSize"));
	}
	if (SpreadAngle < 0.f || SpreadAngle > 180.f)
	{
		return FString::Printf(TEXT("SpreadAngle: %s is outside 0 to 180 degrees"), *FString::SanitizeFloat(SpreadAngle));
	}
	return FString();
}

void UParticleSystem::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	// Saving is not checked, and neither are template objects.
	if (!Ar.IsLoading() || IsTemplate())
	{
		return;
	}
	const FString Error = Validate();
	if (Error.IsEmpty())
	{
		return;
	}
	// Only an asset archive can carry the message; another archive just gets its error flag set
	// and the text is dropped.
	if (FAssetArchive* AssetArchive = dynamic_cast<FAssetArchive*>(&Ar))
	{
		AssetArchive->ReportError(Error);
	}
	else
	{
		Ar.SetError();
	}
}
