/*
 * Registers the abstract data asset class; its default constructor delegates to the one taking an
 * initializer.
 */
#include "Engine/DataAsset.h"

#include "UObject/Reflection.h"

REGISTER_CLASS(UDataAsset, "/Script/Engine", CLASS_Abstract)
{
}

UDataAsset::UDataAsset() : UDataAsset(FObjectInitializer::Get())
{
}

UDataAsset::UDataAsset(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
}
