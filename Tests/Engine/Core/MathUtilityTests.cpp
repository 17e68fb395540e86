/*
 * Pins down the scalar math helpers: remainder, rounding, constants, frame-by-frame interpolation,
 * angle ranges, range mapping and line-plane intersection. Most tests run a table of inputs and
 * expected results, with rows placed at thresholds, sign changes and wraps where a rewrite is
 * likely to differ. The interpolation tests share one model, in which the step is the remaining
 * distance times DeltaTime * Speed, with early outs around it.
 */
#include "Math/Plane.h"
#include "Math/MathUtility.h"

#include "MathTestSupport.h"

TEST(MathFmod, FollowsTheTruncatedQuotientRule)
{
	struct FCase
	{
		float X, Y, Expected;
	};
	// The result is X minus the quotient, cut toward zero, times Y. For -7.5 and 2 the quotient
	// -3.75 becomes -3, which leaves -7.5 + 6 = -1.5. The divisor's sign drops out.
	const FCase Cases[] = {
		{7.5f, 2.f, 1.5f},
		{-7.5f, 2.f, -1.5f}, // sign of the dividend
		{7.5f, -2.f, 1.5f},
		{6.f, 3.f, 0.f},
		{1.f, 3.f, 1.f},
		{5.f, 1e-8f, 0.f}, // divisor at the threshold gives 0
		{5.f, -1e-8f, 0.f},
		{5.f, 0.f, 0.f},
		{0.f, 360.f, 0.f},
		{725.f, 360.f, 5.f},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_FLOAT_EQ(FMath::Fmod(Case.X, Case.Y), Case.Expected) << Case.X << " mod " << Case.Y;
	}
	// Just above the threshold the divisor is honoured.
	EXPECT_NEAR(FMath::Fmod(3e-8f, 2e-8f), 1e-8f, 1e-12f);
}

TEST(MathFmod, NeverReturnsARemainderWithTheWrongSign)
{
	// The product quotient * divisor may round past X; the rule clamps it to X.
	for (float X : {0.1f, 0.3f, 0.7f, 1.1f, 10.9f, 359.99998f, 1e7f + 1.f})
	{
		// The test bounds the sign and not the value, since divisors such as 0.1 have no exact
		// binary form and the remainder depends on rounding.
		for (float Y : {0.1f, 0.3f, 0.7f, 360.f})
		{
			EXPECT_GE(FMath::Fmod(X, Y), 0.f) << X << " mod " << Y;
			EXPECT_LE(FMath::Fmod(-X, Y), 0.f) << -X << " mod " << Y;
		}
	}
}

TEST(MathRounding, FollowsFloorTruncAndHalfUpRules)
{
	struct FCase
	{
		float Value;
		int32 Floor, Ceil, Trunc, Round;
	};
	// Round behaves as floor(Value + 0.5), so halves go up and not away from zero: 2.5 gives 3,
	// but -2.5 gives floor(-2.0) = -2. The negative rows also separate Floor from Trunc.
	const FCase Cases[] = {
		{2.5f, 2, 3, 2, 3},
		{-2.5f, -3, -2, -2, -2},
		{-0.5f, -1, 0, 0, 0},
		{1.999f, 1, 2, 1, 2},
		{-1.2f, -2, -1, -1, -1},
		{3.f, 3, 3, 3, 3},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FMath::FloorToInt(Case.Value), Case.Floor) << Case.Value;
		EXPECT_EQ(FMath::CeilToInt(Case.Value), Case.Ceil) << Case.Value;
		EXPECT_EQ(FMath::TruncToInt(Case.Value), Case.Trunc) << Case.Value;
		EXPECT_EQ(FMath::RoundToInt(Case.Value), Case.Round) << Case.Value;
	}
	// Frac measures from the floor, -1.25 + 2 = 0.75, while Fractional measures from the truncated
	// value, -1.25 + 1 = -0.25.
	EXPECT_FLOAT_EQ(FMath::Frac(-1.25f), 0.75f);
	EXPECT_FLOAT_EQ(FMath::Fractional(-1.25f), -0.25f);
}

TEST(MathConstants, MatchTheEngineValues)
{
	EXPECT_EQ(BIG_NUMBER, 3.4e38f);
	// The constant must stay below the largest finite float, so that it is still an ordinary
	// number and not infinity.
	EXPECT_LT(BIG_NUMBER, 3.4028235e38f);
	EXPECT_EQ(SMALL_NUMBER, 1e-8f);
	EXPECT_EQ(KINDA_SMALL_NUMBER, 1e-4f);
	EXPECT_FLOAT_EQ(FMath::DegreesToRadians(180.f), PI);
	EXPECT_FLOAT_EQ(FMath::RadiansToDegrees(HALF_PI), 90.f);
}

TEST(MathFInterpTo, MovesAFractionOfTheDistanceAndSnapsWhenClose)
{
	struct FCase
	{
		float Current, Target, DeltaTime, Speed, Expected;
	};
	// The fraction is DeltaTime * Speed: 0.1 * 5 covers half of 10, and 6 / 60 covers a tenth of
	// -0.5, giving 0.95. The snap row would otherwise move just a tenth of its 0.00005 gap.
	const FCase Cases[] = {
		{0.f, 10.f, 0.1f, 5.f, 5.f},                                      // half the way
		{1.f, 0.5f, 1.f / 60.f, 6.f, 0.95f}, {0.f, 10.f, 1.f, 5.f, 10.f}, // the fraction is capped at 1: no overshoot
		{0.f, 10.f, 0.1f, 0.f, 10.f},                                     // no speed jumps to the target
		{0.f, 10.f, 0.1f, -1.f, 10.f}, {0.f, 10.f, 0.f, 5.f, 0.f},        // no time, no move
		{1.f, 1.00005f, 0.1f, 1.f, 1.00005f},                             // distance squared below 1e-8 snaps
		{0.f, 10.f, -1.f, 5.f, 0.f},                                      // negative fraction clamps to 0
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_FLOAT_EQ(FMath::FInterpTo(Case.Current, Case.Target, Case.DeltaTime, Case.Speed), Case.Expected)
			<< Case.Current << " -> " << Case.Target << " dt " << Case.DeltaTime << " speed " << Case.Speed;
	}
}

TEST(MathFInterpTo, ConvergesOnTheTargetOverManyFrames)
{
	float Scale = 0.3f;
	for (int32 Frame = 0; Frame < 600; ++Frame)
	{
		Scale = FMath::FInterpTo(Scale, 1.f, 1.f / 60.f, 6.f);
	}
	// Each frame leaves 0.9 of the gap, so the initial 0.7 falls below 1e-4 after about 85 frames
	// and the snap then lands on the target. That is why exact equality holds.
	EXPECT_EQ(Scale, 1.f);
}

TEST(MathVInterpTo, SnapsBelowTheLargerVectorThreshold)
{
	const FVector Current(0.f, 0.f, 0.f);
	EXPECT_EQ(FMath::VInterpTo(Current, FVector(10.f, 0.f, 0.f), 0.1f, 5.f), FVector(5.f, 0.f, 0.f));
	// Squared distance 0.81e-4 is below 1e-4: the vector version snaps where the scalar one would not.
	EXPECT_EQ(FMath::VInterpTo(Current, FVector(0.009f, 0.f, 0.f), 0.1f, 1.f), FVector(0.009f, 0.f, 0.f));
	// A speed of 0 jumps to the target, the same rule as in the scalar version.
	EXPECT_EQ(FMath::VInterpTo(Current, FVector(1.f, 2.f, 3.f), 0.1f, 0.f), FVector(1.f, 2.f, 3.f));
}

TEST(MathRInterpTo, TurnsTheShortWayAcrossTheWrap)
{
	// From 170 to -170 the short way is +20 through 180, not -340. Half of it ends at 180.
	const FRotator Result = FMath::RInterpTo(FRotator(0.f, 170.f, 0.f), FRotator(0.f, -170.f, 0.f), 0.1f, 5.f);
	EXPECT_TRUE(NearlyEqual(Result, FRotator(0.f, 180.f, 0.f)));
	EXPECT_GT(Result.Yaw, 0.f) << "normalised into (-180, 180]";

	// The same arc backwards is -20, and a tenth of it gives -172.
	const FRotator Slow = FMath::RInterpTo(FRotator(0.f, -170.f, 0.f), FRotator(0.f, 170.f, 0.f), 1.f / 60.f, 6.f);
	EXPECT_NEAR(Slow.Yaw, -172.f, 1e-3f);
}

TEST(MathRInterpTo, HandlesItsEarlyOuts)
{
	const FRotator Current(10.f, 20.f, 30.f);
	const FRotator Target(0.f, 90.f, 0.f);
	// The time check has to run before the speed check. With both at 0, the opposite order would
	// return the target.
	EXPECT_EQ(FMath::RInterpTo(Current, Target, 0.f, 0.f), Current) << "no time keeps the current rotation, even at speed 0";
	EXPECT_EQ(FMath::RInterpTo(Current, Target, 0.1f, 0.f), Target);
	EXPECT_EQ(FMath::RInterpTo(Current, Current, 0.1f, 6.f), Current);
	// The same orientation written with a whole turn more is reached at once.
	EXPECT_EQ(FMath::RInterpTo(FRotator(0.f, 0.f, 0.f), FRotator(0.f, 360.f, 0.f), 0.1f, 6.f), FRotator(0.f, 360.f, 0.f));
	// The fraction 1 * 6 is capped at 1, so the rotation arrives without overshooting.
	EXPECT_TRUE(NearlyEqual(FMath::RInterpTo(Current, Target, 1.f, 6.f), Target));
}

TEST(MathAngles, UnwindAndClampIntoTheirRanges)
{
	struct FCase
	{
		float Angle, Unwound, Normalized, Clamped;
	};
	// The columns differ at their edges. Unwinding keeps both 180 and -180, normalising turns -180
	// into 180, and clamping maps into [0, 360), so -45 becomes 315.
	const FCase Cases[] = {
		{190.f, -170.f, -170.f, 190.f},
		{-190.f, 170.f, 170.f, 170.f},
		{180.f, 180.f, 180.f, 180.f},
		{-180.f, -180.f, 180.f, 180.f},
		{540.f, 180.f, 180.f, 180.f},
		{720.f, 0.f, 0.f, 0.f},
		{-45.f, -45.f, -45.f, 315.f},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_FLOAT_EQ(FMath::UnwindDegrees(Case.Angle), Case.Unwound) << Case.Angle;
		EXPECT_FLOAT_EQ(FMath::NormalizeAxisDegrees(Case.Angle), Case.Normalized) << Case.Angle;
		EXPECT_FLOAT_EQ(FMath::ClampAxisDegrees(Case.Angle), Case.Clamped) << Case.Angle;
	}
	// Floats near 360 are about 3e-5 apart, so 360 - 1e-6 rounds to 360 itself, which is outside
	// the half-open range.
	EXPECT_LT(FMath::ClampAxisDegrees(-1e-6f), 360.f) << "a tiny negative angle must not become 360";
}

TEST(MathAngles, ClampAngleKeepsTheNearerEndOfTheArc)
{
	// 100 is 55 degrees from 45 but 145 from -45, so the nearer end wins.
	EXPECT_FLOAT_EQ(FMath::ClampAngle(100.f, -45.f, 45.f), 45.f);
	EXPECT_FLOAT_EQ(FMath::ClampAngle(-100.f, -45.f, 45.f), -45.f);
	EXPECT_FLOAT_EQ(FMath::ClampAngle(10.f, -45.f, 45.f), 10.f);
	// An arc across the wrap: 170 to -170 (through 180).
	EXPECT_FLOAT_EQ(FMath::ClampAngle(175.f, 170.f, -170.f), 175.f);
	// 0 is 170 degrees from both ends of the arc, and the tie goes to the maximum.
	EXPECT_FLOAT_EQ(FMath::ClampAngle(0.f, 170.f, -170.f), -170.f);
	EXPECT_FLOAT_EQ(FMath::FindDeltaAngleDegrees(170.f, -170.f), 20.f);
}

TEST(MathRanges, MapValuesBetweenRanges)
{
	// 5 lies halfway, giving 150. An input of 20 is a fraction of 2, which clamping holds at 200
	// and the unclamped version extends to 100 + 2 * 100 = 300.
	EXPECT_FLOAT_EQ(FMath::GetMappedRangeValueClamped(FVector2D(0.f, 10.f), FVector2D(100.f, 200.f), 5.f), 150.f);
	EXPECT_FLOAT_EQ(FMath::GetMappedRangeValueClamped(FVector2D(0.f, 10.f), FVector2D(100.f, 200.f), 20.f), 200.f);
	EXPECT_FLOAT_EQ(FMath::GetMappedRangeValueUnclamped(FVector2D(0.f, 10.f), FVector2D(100.f, 200.f), 20.f), 300.f);
	EXPECT_FLOAT_EQ(FMath::Lerp(2.f, 4.f, 0.25f), 2.5f);
	EXPECT_EQ(FMath::Clamp(5, 0, 3), 3);
	// 12 is past the end of the range, so one span of 10 is taken off.
	EXPECT_EQ(FMath::Wrap(12, 0, 10), 2);
}

TEST(MathLinePlaneIntersection, MeetsAHorizontalPlaneAtItsHeight)
{
	const FVector Origin(100.f, 200.f, 1000.f);
	const FVector Far = Origin + FVector(0.3f, 0.4f, -0.866f) * 10000.f;
	const FVector Hit = FMath::LinePlaneIntersection(Origin, Far, FVector(0.f, 0.f, 90.f), FVector::UpVector);
	EXPECT_NEAR(Hit.Z, 90.f, 1e-3f);
	// The line drops 8660 units and the plane lies 910 below its start, so the hit is at about
	// 0.105 of the way.
	const float T = (90.f - Origin.Z) / (Far.Z - Origin.Z);
	EXPECT_TRUE(NearlyEqual(Hit, Origin + (Far - Origin) * T));
	EXPECT_TRUE(NearlyEqual(FMath::LinePlaneIntersection(Origin, Far, FPlane(FVector(0.f, 0.f, 90.f), FVector::UpVector)), Hit));
}
