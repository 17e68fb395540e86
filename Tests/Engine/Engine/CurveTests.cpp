/*
 * Checks curve evaluation, key ordering and the loading of a curve asset. Small helpers build keys
 * and curves in memory, and a table of times and expected values then covers interpolation inside
 * the key range and extrapolation outside it. Tangents are worked out once all keys are present,
 * because an automatic tangent depends on the neighbouring keys. The asset test writes curve files
 * into a temporary project and expects the loader to set tangents as well, and to refuse keys that
 * are out of time order.
 */
#include "WorldFixture.h"

#include "Assets/AssetLoader.h"
#include "Curves/CurveFloat.h"
#include "Logging/LogCapture.h"
#include "TestProjectRoot.h"

namespace
{
// Keys are appended as given, without sorting, so callers must list them in rising time.
FRichCurve MakeCurve(std::initializer_list<FRichCurveKey> Keys)
{
	FRichCurve Curve;
	for (const FRichCurveKey& Key : Keys)
	{
		Curve.Keys.Add(Key);
	}
	Curve.AutoSetTangents();
	return Curve;
}

// The tangent mode stays at its default, so for cubic keys AutoSetTangents chooses the slopes.
FRichCurveKey Key(float Time, float Value, ERichCurveInterpMode Mode = RCIM_Linear)
{
	FRichCurveKey Result(Time, Value);
	Result.InterpMode = Mode;
	return Result;
}

FRichCurveKey UserKey(float Time, float Value, float Tangent)
{
	FRichCurveKey Result(Time, Value, Tangent, Tangent, RCIM_Cubic);
	// Marks the tangents as the caller's own, which keeps AutoSetTangents in MakeCurve from
	// replacing them.
	Result.TangentMode = RCTM_User;
	return Result;
}
} // namespace

TEST(RichCurve, EvaluatesAtAndBetweenItsKeys)
{
	struct FCase
	{
		const char* Name;
		FRichCurve Curve;
		float Time;
		float Expected;
	};
	const FRichCurve Linear = MakeCurve({Key(0.f, 0.f), Key(10.f, 100.f)});
	const FRichCurve Constant = MakeCurve({Key(0.f, 1.f, RCIM_Constant), Key(2.f, 3.f, RCIM_Constant)});
	// With both slopes at 0 the cubic is 10 * (3t^2 - 2t^3), so a quarter of the way gives 10 *
	// (0.1875 - 0.03125) = 1.5625.
	const FRichCurve FlatCubic = MakeCurve({UserKey(0.f, 0.f, 0.f), UserKey(1.f, 10.f, 0.f)});
	// The peak's neighbours are equal, so its slope is 0, and the first key's slope is 1 towards
	// the peak. Halfway that gives 0.5 + 0.125 * 1 = 0.625.
	const FRichCurve AutoCubic = MakeCurve({Key(0.f, 0.f, RCIM_Cubic), Key(1.f, 1.f, RCIM_Cubic), Key(2.f, 0.f, RCIM_Cubic)});
	const FRichCurve Mixed = MakeCurve({Key(0.f, 0.f, RCIM_Constant), Key(1.f, 4.f, RCIM_Linear), Key(3.f, 0.f)});
	FRichCurve Extended = Linear;
	Extended.PreInfinityExtrap = RCCE_Linear;
	Extended.PostInfinityExtrap = RCCE_Linear;
	FRichCurve Cycled = MakeCurve({Key(0.f, 0.f), Key(1.f, 10.f)});
	Cycled.PostInfinityExtrap = RCCE_Cycle;
	FRichCurve Offset = Cycled;
	// At 2.25 two whole cycles have passed, each adding the rise of 10, and 0.25 into the third
	// gives 2.5, so 22.5 in all.
	Offset.PostInfinityExtrap = RCCE_CycleWithOffset;
	FRichCurve Oscillating = Cycled;
	// Every second pass runs backwards: 1.25 reads the curve at 0.75, which is 7.5.
	Oscillating.PostInfinityExtrap = RCCE_Oscillate;
	const FCase Cases[] = {
		{"linear at the first key", Linear, 0.f, 0.f},
		{"linear between", Linear, 2.5f, 25.f},
		{"linear at the last key", Linear, 10.f, 100.f},
		{"constant until the next key", Constant, 1.99f, 1.f},
		{"constant at the next key", Constant, 2.f, 3.f},
		{"flat tangents: the middle is the mean", FlatCubic, 0.5f, 5.f},
		{"flat tangents: ease in", FlatCubic, 0.25f, 1.5625f},
		{"auto tangents: at the peak", AutoCubic, 1.f, 1.f},
		{"auto tangents: rising to a flat peak", AutoCubic, 0.5f, 0.625f},
		{"each segment takes its first key's mode", Mixed, 0.5f, 0.f},
		{"then linear", Mixed, 2.f, 2.f},
		{"before the first key: its value", Linear, -5.f, 0.f},
		{"after the last key: its value", Linear, 50.f, 100.f},
		{"linear extrapolation before", Extended, -5.f, -50.f},
		{"linear extrapolation after", Extended, 12.f, 120.f},
		{"cycle", Cycled, 1.5f, 5.f},
		{"cycle with offset", Offset, 2.25f, 22.5f},
		{"oscillate", Oscillating, 1.25f, 7.5f},
		{"a single key everywhere", MakeCurve({Key(3.f, 7.f)}), -100.f, 7.f},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_NEAR(Case.Curve.Eval(Case.Time), Case.Expected, 1e-4f) << Case.Name;
	}
	FRichCurve Empty;
	EXPECT_EQ(Empty.Eval(1.f, 42.f), 42.f) << "no keys: the caller's default";
	// Once set, the curve's own default wins over the value the caller passes.
	Empty.DefaultValue = 3.f;
	EXPECT_EQ(Empty.Eval(1.f, 42.f), 3.f) << "no keys: the curve's default when it has one";
}

TEST(RichCurve, AddedKeysStayInTimeOrder)
{
	FRichCurve Curve;
	Curve.AddKey(2.f, 20.f);
	Curve.AddKey(0.f, 0.f);
	Curve.AddKey(1.f, 10.f);
	EXPECT_EQ(Curve.FindUnorderedKey(), INDEX_NONE);
	EXPECT_EQ(Curve.Keys[1].Time, 1.f);
	// A key already exists at this time, so its value is replaced and its index returned, leaving
	// three keys.
	EXPECT_EQ(Curve.UpdateOrAddKey(1.f, 15.f), 1);
	EXPECT_EQ(Curve.Eval(1.f), 15.f);
	EXPECT_EQ(Curve.GetNumKeys(), 3);
}

TEST(CurveFloatAsset, LoadsKeysFromItsFileAndRefusesKeysOutOfOrder)
{
	// This test has no fixture to start the object system, which loading an asset needs.
	FHeadlessEngine::StartupObjectSystem();
	FTestProjectRoot Project(ETestRootConfig::Project);
	Project.Write("Content/Curves/Waves.json", R"({"Class": "/Script/Engine.CurveFloat", "Properties": {"FloatCurve": {"Keys": [
		{"Time": 0.0, "Value": 3.0, "InterpMode": "RCIM_Cubic"},
		{"Time": 60.0, "Value": 1.0, "InterpMode": "RCIM_Cubic"},
		{"Time": 120.0, "Value": 1.0}]}}})");
	Project.Write("Content/Curves/Shuffled.json", R"({"Class": "/Script/Engine.CurveFloat", "Properties": {"FloatCurve": {"Keys": [
		{"Time": 5.0, "Value": 3.0}, {"Time": 1.0, "Value": 1.0}]}}})");

	FString Error;
	UCurveFloat* Waves = Cast<UCurveFloat>(FAssetLoader::LoadObject(UCurveFloat::StaticClass(), TEXT("/Game/Curves/Waves.Waves"), &Error));
	ASSERT_NE(Waves, nullptr) << *Error;
	EXPECT_FLOAT_EQ(Waves->GetFloatValue(0.f), 3.f);
	EXPECT_FLOAT_EQ(Waves->GetFloatValue(60.f), 1.f);
	// The middle key's slope is -2 / 120 and the last key's is 0. Halfway along the 60 second
	// segment this gives 1 - 0.125 * 60 / 60 = 0.875.
	EXPECT_NEAR(Waves->GetFloatValue(90.f), 0.875f, 1e-5f) << "the cubic leaves the middle key leaning down towards the flat tail";
	// Auto tangents set on load: the first key leans towards the second, the middle one is flat.
	EXPECT_NEAR(Waves->FloatCurve.Keys[0].LeaveTangent, -2.f / 60.f, 1e-6f);
	// An inner key takes the slope between its two neighbours, here (1 - 3) / (120 - 0).
	EXPECT_NEAR(Waves->FloatCurve.Keys[1].ArriveTangent, -2.f / 120.f, 1e-6f);
	const float Middle = Waves->GetFloatValue(30.f);
	EXPECT_GT(Middle, 1.f);
	EXPECT_LT(Middle, 3.f);

	// Capture starts after the good load, so the count of one belongs to the refused file alone.
	FLogCapture Log;
	EXPECT_EQ(FAssetLoader::LoadObject(UCurveFloat::StaticClass(), TEXT("/Game/Curves/Shuffled.Shuffled"), &Error), nullptr);
	EXPECT_TRUE(Error.Contains(TEXT("Content/Curves/Shuffled.json"))) << *Error;
	EXPECT_TRUE(Error.Contains(TEXT("FloatCurve.Keys[1]: time 1.0 comes before the time 5.0 of the key ahead of it"))) << *Error;
	EXPECT_EQ(Log.Count(ELogVerbosity::Error), 1);
}
