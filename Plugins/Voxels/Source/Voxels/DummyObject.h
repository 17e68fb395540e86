#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

// A class with no properties and no behaviour; it exists only as a registered class of the package.
UCLASS()
class UDummyObject : public UObject
{
	GENERATED_CLASS(UDummyObject, UObject)

public:
	UDummyObject() = default;
};
