#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"

// An asset of plain data: subclasses declare reflected properties and assets of them fill those in.
UCLASS()
class ENGINE_API UDataAsset : public UObject
{
	GENERATED_CLASS(UDataAsset, UObject)
public:
	UDataAsset();
	explicit UDataAsset(const FObjectInitializer& ObjectInitializer);
};
