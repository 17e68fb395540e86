#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"

// How the curve runs from a key to the next one.
UENUM()
enum ERichCurveInterpMode : uint8
{
	RCIM_Linear,   // a straight line
	RCIM_Constant, // the key's value until the next key
	RCIM_Cubic,    // a cubic through both keys with the keys' tangents
	RCIM_None,
};
DECLARE_ENUM(ERichCurveInterpMode)

// Where a cubic key's tangents come from.
UENUM()
enum ERichCurveTangentMode : uint8
{
	RCTM_Auto,  // computed from the neighbouring keys (AutoSetTangents)
	RCTM_User,  // as given, one tangent on both sides
	RCTM_Break, // as given, each side its own
	RCTM_None,
};
DECLARE_ENUM(ERichCurveTangentMode)

// What the curve does before its first and after its last key.
UENUM()
enum ERichCurveExtrapolation : uint8
{
	RCCE_Cycle,           // repeats
	RCCE_CycleWithOffset, // repeats, each repetition shifted by the rise of one
	RCCE_Oscillate,       // repeats forwards and backwards
	RCCE_Linear,          // continues the slope of the end segment
	RCCE_Constant,        // holds the end value
	RCCE_None,
};
DECLARE_ENUM(ERichCurveExtrapolation)

USTRUCT()
struct ENGINE_API FRichCurveKey
{
	GENERATED_STRUCT(FRichCurveKey)

	FRichCurveKey() = default;
	FRichCurveKey(float InTime, float InValue) : Time(InTime), Value(InValue) {}
	FRichCurveKey(float InTime, float InValue, float InArriveTangent, float InLeaveTangent, ERichCurveInterpMode InInterpMode)
		: InterpMode(InInterpMode), Time(InTime), Value(InValue), ArriveTangent(InArriveTangent), LeaveTangent(InLeaveTangent)
	{
	}

	UPROPERTY() TEnumAsByte<ERichCurveInterpMode> InterpMode = RCIM_Linear;
	UPROPERTY() TEnumAsByte<ERichCurveTangentMode> TangentMode = RCTM_Auto;
	UPROPERTY() float Time = 0.f;
	UPROPERTY() float Value = 0.f;
	UPROPERTY() float ArriveTangent = 0.f; // value per second, into the key
	UPROPERTY() float LeaveTangent = 0.f;  // value per second, out of the key

	bool operator==(const FRichCurveKey& Other) const
	{
		return InterpMode == Other.InterpMode && TangentMode == Other.TangentMode && Time == Other.Time && Value == Other.Value &&
			ArriveTangent == Other.ArriveTangent && LeaveTangent == Other.LeaveTangent;
	}
};

// A curve of float values over time, keyed. Keys are kept in time order.
USTRUCT()
struct ENGINE_API FRichCurve
{
	GENERATED_STRUCT(FRichCurve)

	UPROPERTY() TArray<FRichCurveKey> Keys;
	// The value of a curve without keys; BIG_NUMBER means none (Eval's default is used).
	UPROPERTY() float DefaultValue = BIG_NUMBER;
	UPROPERTY() TEnumAsByte<ERichCurveExtrapolation> PreInfinityExtrap = RCCE_Constant;
	UPROPERTY() TEnumAsByte<ERichCurveExtrapolation> PostInfinityExtrap = RCCE_Constant;

	// The value at InTime: at a key its value; between keys by the earlier key's mode; outside the keys
	// by the extrapolation. InDefaultValue when there are no keys and no DefaultValue.
	float Eval(float InTime, float InDefaultValue = 0.f) const;

	// Adds a key in time order (after keys of the same time); returns its index.
	int32 AddKey(float InTime, float InValue, ERichCurveInterpMode InInterpMode = RCIM_Linear);
	// Sets the value of the key at InTime (within KINDA_SMALL_NUMBER), or adds one.
	int32 UpdateOrAddKey(float InTime, float InValue);
	void SetKeyInterpMode(int32 KeyIndex, ERichCurveInterpMode NewInterpMode);
	void SetKeyTangentMode(int32 KeyIndex, ERichCurveTangentMode NewTangentMode);
	// Computes the tangents of cubic keys in RCTM_Auto mode from their neighbours (0 tension: the slope
	// between the neighbours), and of linear keys from their segments.
	void AutoSetTangents(float Tension = 0.f);

	int32 GetNumKeys() const { return Keys.Num(); }
	bool HasAnyData() const { return DefaultValue != BIG_NUMBER || Keys.Num() > 0; }
	void GetTimeRange(float& OutMin, float& OutMax) const;
	void GetValueRange(float& OutMin, float& OutMax) const;
	void Reset() { Keys.Reset(); }
	// Index of the first key that comes before the key ahead of it, or INDEX_NONE when in order.
	int32 FindUnorderedKey() const;

private:
	void RemapTimeValue(float& InTime, float& CycleValueOffset) const;
};
