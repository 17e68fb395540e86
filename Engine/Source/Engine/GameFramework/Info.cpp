/*
 * Registers AInfo as an abstract engine class that cannot be placed, and switches ticking off for
 * it.
 */
#include "GameFramework/Info.h"

#include "UObject/Reflection.h"

REGISTER_CLASS(AInfo, "/Script/Engine", CLASS_Abstract | CLASS_NotPlaceable)
{
}

AInfo::AInfo() : AInfo(FObjectInitializer::Get())
{
}

AInfo::AInfo(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	PrimaryActorTick.bCanEverTick = false;
}
