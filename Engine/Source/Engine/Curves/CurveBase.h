#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"

// An asset holding one or more keyed curves.
UCLASS()
class ENGINE_API UCurveBase : public UObject
{
	GENERATED_CLASS(UCurveBase, UObject)
public:
	UCurveBase();

	// Times of the first and last key over all the curves.
	virtual void GetTimeRange(float& MinTime, float& MaxTime) const;
	virtual void GetValueRange(float& MinValue, float& MaxValue) const;
};
