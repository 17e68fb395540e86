/*
 * Stores and evaluates a keyed float curve. Evaluation first folds a time outside the keys back
 * into their range when a repeating mode asks for it, then finds the segment around that time and
 * blends its two keys by the earlier key's mode. Both the search and the range queries rely on
 * keys sorted by time, which AddKey keeps up. Tangents are stored in the keys, so they must be
 * recomputed with AutoSetTangents after keys are added or changed.
 */
#include "Curves/RichCurve.h"

#include "UObject/Reflection.h"

REGISTER_ENUM(ERichCurveInterpMode, "/Script/Engine", {"RCIM_Linear", "RCIM_Constant", "RCIM_Cubic", "RCIM_None"});
REGISTER_ENUM(ERichCurveTangentMode, "/Script/Engine", {"RCTM_Auto", "RCTM_User", "RCTM_Break", "RCTM_None"});
REGISTER_ENUM(ERichCurveExtrapolation, "/Script/Engine",
	{"RCCE_Cycle", "RCCE_CycleWithOffset", "RCCE_Oscillate", "RCCE_Linear", "RCCE_Constant", "RCCE_None"});

REGISTER_STRUCT(FRichCurveKey, "/Script/Engine")
{
	Builder.Property("InterpMode", &FRichCurveKey::InterpMode, CPF_Edit);
	Builder.Property("TangentMode", &FRichCurveKey::TangentMode, CPF_Edit);
	Builder.Property("Time", &FRichCurveKey::Time, CPF_Edit);
	Builder.Property("Value", &FRichCurveKey::Value, CPF_Edit);
	Builder.Property("ArriveTangent", &FRichCurveKey::ArriveTangent, CPF_Edit);
	Builder.Property("LeaveTangent", &FRichCurveKey::LeaveTangent, CPF_Edit);
}

REGISTER_STRUCT(FRichCurve, "/Script/Engine")
{
	Builder.Property("Keys", &FRichCurve::Keys, CPF_Edit);
	Builder.Property("DefaultValue", &FRichCurve::DefaultValue, CPF_Edit);
	Builder.Property("PreInfinityExtrap", &FRichCurve::PreInfinityExtrap, CPF_Edit);
	Builder.Property("PostInfinityExtrap", &FRichCurve::PostInfinityExtrap, CPF_Edit);
}

namespace
{
// Evaluates a cubic Bezier by repeated linear blends: four points become three, then two, then
// one. Alpha 0 gives P0 and Alpha 1 gives P3.
float BezierInterp(float P0, float P1, float P2, float P3, float Alpha)
{
	const float P01 = FMath::Lerp(P0, P1, Alpha);
	const float P12 = FMath::Lerp(P1, P2, Alpha);
	const float P23 = FMath::Lerp(P2, P3, Alpha);
	const float P012 = FMath::Lerp(P01, P12, Alpha);
	const float P123 = FMath::Lerp(P12, P23, Alpha);
	return FMath::Lerp(P012, P123, Alpha);
}

// Continues the line through two keys.
float ExtendLine(const FRichCurveKey& A, const FRichCurveKey& B, const FRichCurveKey& From, float InTime)
{
	const float DT = B.Time - A.Time;
	// Two keys at one time have no slope, so the value of From is held instead of dividing by
	// zero.
	if (FMath::IsNearlyZero(DT))
	{
		return From.Value;
	}
	return From.Value + (B.Value - A.Value) / DT * (InTime - From.Time);
}
} // namespace

int32 FRichCurve::AddKey(float InTime, float InValue, ERichCurveInterpMode InInterpMode)
{
	int32 Index = 0;
	// Steps past keys of equal time, so a second key at time 5 lands after the first and makes a
	// jump there.
	while (Index < Keys.Num() && Keys[Index].Time <= InTime)
	{
		++Index;
	}
	FRichCurveKey Key(InTime, InValue);
	Key.InterpMode = InInterpMode;
	Keys.Insert(Key, Index);
	return Index;
}

int32 FRichCurve::UpdateOrAddKey(float InTime, float InValue)
{
	for (int32 Index = 0; Index < Keys.Num(); ++Index)
	{
		// The first key within the tolerance wins, and its time is left as it was; just the value
		// changes.
		if (FMath::IsNearlyEqual(Keys[Index].Time, InTime, KINDA_SMALL_NUMBER))
		{
			Keys[Index].Value = InValue;
			return Index;
		}
	}
	return AddKey(InTime, InValue);
}

void FRichCurve::SetKeyInterpMode(int32 KeyIndex, ERichCurveInterpMode NewInterpMode)
{
	// An index out of range is ignored. Otherwise the tangents of the whole curve are recomputed,
	// not just this key's.
	if (Keys.IsValidIndex(KeyIndex))
	{
		Keys[KeyIndex].InterpMode = NewInterpMode;
		AutoSetTangents();
	}
}

void FRichCurve::SetKeyTangentMode(int32 KeyIndex, ERichCurveTangentMode NewTangentMode)
{
	if (Keys.IsValidIndex(KeyIndex))
	{
		Keys[KeyIndex].TangentMode = NewTangentMode;
		AutoSetTangents();
	}
}

void FRichCurve::AutoSetTangents(float Tension)
{
	const int32 NumKeys = Keys.Num();
	for (int32 Index = 0; Index < NumKeys; ++Index)
	{
		// The end keys stand in for their missing neighbour, so their slope spans one segment, and
		// a lone key gets slope 0.
		const FRichCurveKey& Prev = Keys[FMath::Max(Index - 1, 0)];
		const FRichCurveKey& Next = Keys[FMath::Min(Index + 1, NumKeys - 1)];
		FRichCurveKey& Key = Keys[Index];
		if (Key.InterpMode == RCIM_Cubic && Key.TangentMode == RCTM_Auto)
		{
			// Neighbours (0, 0) and (2, 4) give a tangent of 2 at zero tension; a tension of 1
			// flattens it to 0. The floor on the span keeps keys at one time from dividing by
			// zero. Cubic keys in the user and break modes match no branch and keep their
			// tangents.
			const float TimeSpan = FMath::Max(KINDA_SMALL_NUMBER, Next.Time - Prev.Time);
			const float Tangent = (1.f - Tension) * (Next.Value - Prev.Value) / TimeSpan;
			Key.ArriveTangent = Tangent;
			Key.LeaveTangent = Tangent;
		}
		else if (Key.InterpMode == RCIM_Linear)
		{
			const float ArriveSpan = Key.Time - Prev.Time;
			const float LeaveSpan = Next.Time - Key.Time;
			Key.ArriveTangent = ArriveSpan > KINDA_SMALL_NUMBER ? (Key.Value - Prev.Value) / ArriveSpan : 0.f;
			Key.LeaveTangent = LeaveSpan > KINDA_SMALL_NUMBER ? (Next.Value - Key.Value) / LeaveSpan : 0.f;
		}
		else if (Key.InterpMode == RCIM_Constant)
		{
			Key.ArriveTangent = 0.f;
			Key.LeaveTangent = 0.f;
		}
	}
}

// Folds a time outside the keys into their range for the three repeating modes; for the others,
// and for times within the range, both arguments stay as they are. A curve of fewer than two keys,
// or with almost no length, has no period to repeat.
void FRichCurve::RemapTimeValue(float& InTime, float& CycleValueOffset) const
{
	const int32 NumKeys = Keys.Num();
	if (NumKeys < 2)
	{
		return;
	}
	const float MinTime = Keys[0].Time;
	const float MaxTime = Keys[NumKeys - 1].Time;
	const float Span = MaxTime - MinTime;
	if (Span <= KINDA_SMALL_NUMBER)
	{
		return;
	}
	const bool bBefore = InTime < MinTime;
	const bool bAfter = InTime > MaxTime;
	const ERichCurveExtrapolation Mode = bBefore ? PreInfinityExtrap.GetValue() : PostInfinityExtrap.GetValue();
	if ((!bBefore && !bAfter) || (Mode != RCCE_Cycle && Mode != RCCE_CycleWithOffset && Mode != RCCE_Oscillate))
	{
		return;
	}
	// Rounding down also works before the first key. With keys from 0 to 10, time 25 gives 2
	// cycles and local time 5, while time -3 gives -1 cycle and local time 7.
	const float Cycles = FMath::FloorToFloat((InTime - MinTime) / Span);
	float Local = InTime - Cycles * Span; // in [MinTime, MaxTime)
	// Odd repetitions run backwards, so time 13 over keys 0 to 10 reads time 7. A negative odd
	// count leaves remainder -1, hence the test against zero.
	if (Mode == RCCE_Oscillate && (int64(Cycles) % 2) != 0)
	{
		Local = MaxTime - (Local - MinTime);
	}
	if (Mode == RCCE_CycleWithOffset)
	{
		// With end values 1 and 3, the second repetition after the first pass is raised by 4, and
		// the one before the first key is lowered by 2.
		CycleValueOffset = Cycles * (Keys[NumKeys - 1].Value - Keys[0].Value);
	}
	InTime = Local;
}

float FRichCurve::Eval(float InTime, float InDefaultValue) const
{
	float CycleValueOffset = 0.f;
	RemapTimeValue(InTime, CycleValueOffset);
	const int32 NumKeys = Keys.Num();
	if (NumKeys == 0)
	{
		return DefaultValue == BIG_NUMBER ? InDefaultValue : DefaultValue;
	}
	float Value = 0.f;
	// A single key gives its value at every time, since a slope needs two.
	if (NumKeys == 1 || InTime <= Keys[0].Time)
	{
		Value = (PreInfinityExtrap == RCCE_Linear && NumKeys > 1 && InTime < Keys[0].Time) ? ExtendLine(Keys[0], Keys[1], Keys[0], InTime)
																						   : Keys[0].Value;
	}
	else if (InTime < Keys[NumKeys - 1].Time)
	{
		// The first key after InTime (keys at InTime count as before it).
		int32 First = 1;
		// Binary search over the keys between the first and the last. If none of them is later
		// than InTime, First ends on the last key, which the branch above has shown to be later.
		// Keys at 0, 10, 20 and 30 with time 10 end on the key at 20, so A is the key at 10.
		int32 Count = NumKeys - 1 - First;
		while (Count > 0)
		{
			const int32 Step = Count / 2;
			const int32 Middle = First + Step;
			if (InTime >= Keys[Middle].Time)
			{
				First = Middle + 1;
				Count -= Step + 1;
			}
			else
			{
				Count = Step;
			}
		}
		const FRichCurveKey& A = Keys[First - 1];
		const FRichCurveKey& B = Keys[First];
		const float Diff = B.Time - A.Time;
		if (Diff > 0.f && A.InterpMode != RCIM_Constant)
		{
			const float Alpha = (InTime - A.Time) / Diff;
			if (A.InterpMode == RCIM_Cubic)
			{
				// A tangent is a slope, and the inner Bezier points lie a third of the segment
				// from each end. Value 0 with leave tangent 3 over 2 seconds puts P1 at 2.
				const float P1 = A.Value + A.LeaveTangent * Diff / 3.f;
				const float P2 = B.Value - B.ArriveTangent * Diff / 3.f;
				Value = BezierInterp(A.Value, P1, P2, B.Value, Alpha);
			}
			else
			{
				Value = FMath::Lerp(A.Value, B.Value, Alpha);
			}
		}
		else
		{
			Value = A.Value;
		}
	}
	else
	{
		Value = (PostInfinityExtrap == RCCE_Linear && InTime > Keys[NumKeys - 1].Time)
			? ExtendLine(Keys[NumKeys - 2], Keys[NumKeys - 1], Keys[NumKeys - 1], InTime)
			: Keys[NumKeys - 1].Value;
	}
	// The offset is nonzero just for RCCE_CycleWithOffset, where it lifts the folded value to its
	// repetition.
	return Value + CycleValueOffset;
}

void FRichCurve::GetTimeRange(float& OutMin, float& OutMax) const
{
	// Takes the end keys without a scan, so it holds only for sorted keys.
	OutMin = Keys.Num() > 0 ? Keys[0].Time : 0.f;
	OutMax = Keys.Num() > 0 ? Keys.Last().Time : 0.f;
}

void FRichCurve::GetValueRange(float& OutMin, float& OutMax) const
{
	if (Keys.IsEmpty())
	{
		OutMin = OutMax = DefaultValue == BIG_NUMBER ? 0.f : DefaultValue;
		return;
	}
	// Covers the keyed values; the path of a cubic between keys is not sampled.
	OutMin = OutMax = Keys[0].Value;
	for (const FRichCurveKey& Key : Keys)
	{
		OutMin = FMath::Min(OutMin, Key.Value);
		OutMax = FMath::Max(OutMax, Key.Value);
	}
}

int32 FRichCurve::FindUnorderedKey() const
{
	for (int32 Index = 0; Index + 1 < Keys.Num(); ++Index)
	{
		// Equal times pass, as AddKey allows them. Times 0, 5, 3 give index 2.
		if (Keys[Index + 1].Time < Keys[Index].Time)
		{
			return Index + 1;
		}
	}
	return INDEX_NONE;
}
