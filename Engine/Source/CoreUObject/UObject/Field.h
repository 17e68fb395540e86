#pragma once

// NOTE: the reflection headers include each other in a fixed order; whichever of them is included first
// holds back Object.h's include of Class.h until its own class is complete, then includes Class.h.
#ifndef BRENN_REFLECTION_HEADER_OPEN
#define BRENN_REFLECTION_HEADER_OPEN
#define BRENN_FIELD_H_OPENED_REFLECTION
#endif

#include "CoreUObjectModule.h"
#include "UObject/Object.h"

class UStruct;

// Base of everything reflection describes: properties, functions, structs, classes, enumerations.
class COREUOBJECT_API UField : public UObject
{
	GENERATED_CLASS(UField, UObject)

public:
	UField() = default;

	// The struct, class or function this field was declared in (its nearest UStruct outer).
	UStruct* GetOwnerStruct() const;
	UClass* GetOwnerClass() const;
};

#ifdef BRENN_FIELD_H_OPENED_REFLECTION
#undef BRENN_FIELD_H_OPENED_REFLECTION
#undef BRENN_REFLECTION_HEADER_OPEN
#include "UObject/Class.h"
#endif
