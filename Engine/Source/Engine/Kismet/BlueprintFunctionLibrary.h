#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"

// Base of classes that only hold static functions for scripts and game code.
UCLASS()
class ENGINE_API UBlueprintFunctionLibrary : public UObject
{
	GENERATED_CLASS(UBlueprintFunctionLibrary, UObject)
public:
	UBlueprintFunctionLibrary();
	explicit UBlueprintFunctionLibrary(const FObjectInitializer& ObjectInitializer);
};
