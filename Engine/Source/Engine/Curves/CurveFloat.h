#pragma once

#include "EngineModule.h"
#include "Curves/CurveBase.h"
#include "Curves/RichCurve.h"

// A float curve asset:
//   {"Class": "/Script/Engine.CurveFloat", "Properties": {"FloatCurve": {"Keys": [
//       {"Time": 0.0, "Value": 3.0}, {"Time": 60.0, "Value": 1.0, "InterpMode": "RCIM_Cubic"}]}}}
// Keys must be in time order; tangents of cubic keys in RCTM_Auto mode are computed on load.
UCLASS()
class ENGINE_API UCurveFloat : public UCurveBase
{
	GENERATED_CLASS(UCurveFloat, UCurveBase)
public:
	UCurveFloat();

	UPROPERTY() FRichCurve FloatCurve;
	UPROPERTY() bool bIsEventCurve = false;

	UFUNCTION(BlueprintCallable) float GetFloatValue(float InTime) const;

	virtual void GetTimeRange(float& MinTime, float& MaxTime) const override;
	virtual void GetValueRange(float& MinValue, float& MaxValue) const override;
	// Loading refuses keys out of time order (naming the key), then sets the automatic tangents.
	virtual void Serialize(FArchive& Ar) override;
};
