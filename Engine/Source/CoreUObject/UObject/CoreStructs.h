#pragma once

// Core's math and utility structs are reflected by the object model itself, in "/Script/CoreUObject",
// without a macro in Core: TBaseStructure<FVector>::Get() is their UScriptStruct.

#include "UObject/ScriptStruct.h"

struct FVector;
struct FVector2D;
struct FVector4;
struct FIntVector;
struct FIntPoint;
struct FRotator;
struct FQuat;
struct FColor;
struct FLinearColor;
struct FBox;
struct FBox2D;
struct FBoxSphereBounds;
struct FSphere;
struct FPlane;
struct FMatrix;
struct FTransform;
struct FGuid;

DECLARE_CORE_STRUCT(FVector)
DECLARE_CORE_STRUCT(FVector2D)
DECLARE_CORE_STRUCT(FVector4)
DECLARE_CORE_STRUCT(FIntVector)
DECLARE_CORE_STRUCT(FIntPoint)
DECLARE_CORE_STRUCT(FRotator)
DECLARE_CORE_STRUCT(FQuat)
DECLARE_CORE_STRUCT(FColor)
DECLARE_CORE_STRUCT(FLinearColor)
DECLARE_CORE_STRUCT(FBox)
DECLARE_CORE_STRUCT(FBox2D)
DECLARE_CORE_STRUCT(FBoxSphereBounds)
DECLARE_CORE_STRUCT(FSphere)
DECLARE_CORE_STRUCT(FPlane)
DECLARE_CORE_STRUCT(FMatrix)
DECLARE_CORE_STRUCT(FTransform)
DECLARE_CORE_STRUCT(FGuid)
