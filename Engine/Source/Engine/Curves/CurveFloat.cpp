/*
 * Wraps one keyed curve as an asset and forwards evaluation and range queries to it. Loading is
 * where the work lies: the key order is checked before tangents are derived, since both evaluation
 * and tangents rely on it.
 */
#include "Curves/CurveFloat.h"

#include "Serialization/AssetArchive.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(UCurveFloat, "/Script/Engine", CLASS_RequiredAPI)
{
	Builder.Property("FloatCurve", &UCurveFloat::FloatCurve, CPF_Edit);
	Builder.Property("bIsEventCurve", &UCurveFloat::bIsEventCurve, CPF_Edit);
	Builder.Function("GetFloatValue", &UCurveFloat::GetFloatValue, FUNC_Native | FUNC_Public | FUNC_BlueprintCallable, {"InTime"});
}

UCurveFloat::UCurveFloat() = default;

float UCurveFloat::GetFloatValue(float InTime) const
{
	// With no keys and no DefaultValue on the curve, this gives Eval's own default, 0.
	return FloatCurve.Eval(InTime);
}

void UCurveFloat::GetTimeRange(float& MinTime, float& MaxTime) const
{
	FloatCurve.GetTimeRange(MinTime, MaxTime);
}

void UCurveFloat::GetValueRange(float& MinValue, float& MaxValue) const
{
	FloatCurve.GetValueRange(MinValue, MaxValue);
}

void UCurveFloat::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	if (!Ar.IsLoading() || IsTemplate())
	{
		return;
	}
	const int32 Unordered = FloatCurve.FindUnorderedKey();
	if (Unordered != INDEX_NONE)
	{
		// The index is at least 1 here, so the key ahead of it exists.
		const FString Error = FString::Printf(TEXT("FloatCurve.Keys[%d]: time %s comes before the time %s of the key ahead of it"),
			Unordered, *FString::SanitizeFloat(FloatCurve.Keys[Unordered].Time),
			*FString::SanitizeFloat(FloatCurve.Keys[Unordered - 1].Time));
		if (FAssetArchive* AssetArchive = dynamic_cast<FAssetArchive*>(&Ar))
		{
			AssetArchive->ReportError(Error);
		}
		else
		{
			Ar.SetError();
		}
		// Leaves before the tangents are set, since they would be computed from misplaced
		// neighbours.
		return;
	}
	FloatCurve.AutoSetTangents();
}
