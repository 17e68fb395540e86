/*
 * Registers the abstract base of the static function libraries with reflection; it adds no
 * properties, and its default constructor forwards to the object initializer one.
 */
#include "Kismet/BlueprintFunctionLibrary.h"

#include "UObject/Reflection.h"

REGISTER_CLASS(UBlueprintFunctionLibrary, "/Script/Engine", CLASS_Abstract)
{
}

UBlueprintFunctionLibrary::UBlueprintFunctionLibrary() : UBlueprintFunctionLibrary(FObjectInitializer::Get())
{
}

UBlueprintFunctionLibrary::UBlueprintFunctionLibrary(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
}
