/*
 * Registers the damage type class and exposes its four settings for editing and for reading from
 * blueprints. The constructors add nothing, so the default values are the member initialisers in
 * the class, which subclasses can override.
 */
#include "GameFramework/DamageType.h"

#include "UObject/Reflection.h"

REGISTER_CLASS(UDamageType, "/Script/Engine", CLASS_None)
{
	Builder.Property("bCausedByWorld", &UDamageType::bCausedByWorld, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property("bScaleMomentumByMass", &UDamageType::bScaleMomentumByMass, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property("DamageImpulse", &UDamageType::DamageImpulse, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property("DamageFalloff", &UDamageType::DamageFalloff, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
}

UDamageType::UDamageType() : UDamageType(FObjectInitializer::Get())
{
}

UDamageType::UDamageType(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
}
