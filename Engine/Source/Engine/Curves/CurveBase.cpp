/*
 * Gives the abstract curve asset empty ranges, zero to zero, which a subclass with keys overrides
 * with its own.
 */
#include "Curves/CurveBase.h"

#include "UObject/Reflection.h"

REGISTER_CLASS(UCurveBase, "/Script/Engine", CLASS_RequiredAPI | CLASS_Abstract)
{
}

UCurveBase::UCurveBase() = default;

void UCurveBase::GetTimeRange(float& MinTime, float& MaxTime) const
{
	MinTime = 0.f;
	MaxTime = 0.f;
}

void UCurveBase::GetValueRange(float& MinValue, float& MaxValue) const
{
	MinValue = 0.f;
	MaxValue = 0.f;
}
