/*
 * Implements angle wrapping, range mapping, frame-by-frame interpolation and random draws. The
 * degree helpers build on one another: Fmod feeds ClampAxisDegrees, which feeds
 * NormalizeAxisDegrees and then ClampAngle. The interpolation functions hold no state; callers
 * pass the previous result back in as Current each frame. Random functions all draw from
 * FCrtRandom through Rand(), so the number and order of calls determine later results.
 */
#include "Math/MathUtility.h"

#include "Math/CrtRandom.h"
#include "Math/Plane.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

float FMath::Fmod(float X, float Y)
{
	if (Abs(Y) <= SMALL_NUMBER)
	{
		return 0.f;
	}
	const float Quotient = TruncToFloat(X / Y);
	float IntPortion = Y * Quotient;
	// Rounding of the product can overshoot X; the remainder must keep X's sign.
	if (Abs(IntPortion) > Abs(X))
	{
		IntPortion = X;
	}
	return X - IntPortion;
}

void FMath::SinCosDegrees(float* ScalarSin, float* ScalarCos, float Degrees)
{
	// The remainder keeps the sign of Degrees, which is why each quarter turn is tested in both
	// forms: 450 reduces to 90, and -450 to -90.
	const float Reduced = Fmod(Degrees, 360.f);
	if (Reduced == 0.f)
	{
		*ScalarSin = 0.f;
		*ScalarCos = 1.f;
	}
	else if (Reduced == 90.f || Reduced == -270.f)
	{
		*ScalarSin = 1.f;
		*ScalarCos = 0.f;
	}
	else if (Reduced == 180.f || Reduced == -180.f)
	{
		*ScalarSin = 0.f;
		*ScalarCos = -1.f;
	}
	else if (Reduced == 270.f || Reduced == -90.f)
	{
		*ScalarSin = -1.f;
		*ScalarCos = 0.f;
	}
	else
	{
		SinCos(ScalarSin, ScalarCos, DegreesToRadians(Reduced));
	}
}

// Counts the shifts until Value is zero: 10 goes 5, 2, 1, 0 and gives 3. An input of 0 returns 0,
// the same as 1.
uint32 FMath::FloorLog2(uint32 Value)
{
	uint32 Result = 0;
	while (Value >>= 1)
	{
		++Result;
	}
	return Result;
}

uint32 FMath::CeilLogTwo(uint32 Value)
{
	if (Value <= 1)
	{
		return 0;
	}
	// Subtracting 1 keeps exact powers from rounding up: 8 gives FloorLog2(7) + 1 = 3, and 9 gives
	// FloorLog2(8) + 1 = 4.
	return FloorLog2(Value - 1) + 1;
}

float FMath::UnwindDegrees(float A)
{
	if (A > 180.f || A < -180.f)
	{
		// Leaves a value within one turn, so a single correction is enough: 550 becomes 190, then
		// -170. Both 180 and -180 are kept as they are.
		A = std::fmod(A, 360.f);
		if (A > 180.f)
		{
			A -= 360.f;
		}
		else if (A < -180.f)
		{
			A += 360.f;
		}
	}
	return A;
}

float FMath::UnwindRadians(float A)
{
	// Removes one turn per pass, so the cost grows with the size of the angle.
	while (A > PI)
	{
		A -= 2.f * PI;
	}
	while (A < -PI)
	{
		A += 2.f * PI;
	}
	return A;
}

float FMath::FindDeltaAngleDegrees(float A1, float A2)
{
	return UnwindDegrees(A2 - A1);
}

float FMath::FindDeltaAngleRadians(float A1, float A2)
{
	return UnwindRadians(A2 - A1);
}

float FMath::ClampAxisDegrees(float Angle)
{
	Angle = Fmod(Angle, 360.f);
	if (Angle < 0.f)
	{
		Angle += 360.f;
	}
	// A tiny negative angle plus 360 rounds to 360 itself.
	if (Angle >= 360.f)
	{
		Angle = 0.f;
	}
	return Angle;
}

float FMath::NormalizeAxisDegrees(float Angle)
{
	Angle = ClampAxisDegrees(Angle);
	// 270 becomes -90, while 180 stays; -180 has already become 180 in ClampAxisDegrees.
	if (Angle > 180.f)
	{
		Angle -= 360.f;
	}
	return Angle;
}

float FMath::ClampAngle(float AngleDegrees, float MinAngleDegrees, float MaxAngleDegrees)
{
	// The arc is handled as a centre and half-width so that it may cross 0. For 350 to 10 the
	// half-width is 10 and the centre 0; an input of 30 lies 30 from the centre and is returned as
	// 10.
	const float MaxDelta = ClampAxisDegrees(MaxAngleDegrees - MinAngleDegrees) * 0.5f;
	const float RangeCenter = ClampAxisDegrees(MinAngleDegrees + MaxDelta);
	const float DeltaFromCenter = NormalizeAxisDegrees(AngleDegrees - RangeCenter);
	if (DeltaFromCenter > MaxDelta)
	{
		return NormalizeAxisDegrees(RangeCenter + MaxDelta);
	}
	if (DeltaFromCenter < -MaxDelta)
	{
		return NormalizeAxisDegrees(RangeCenter - MaxDelta);
	}
	return NormalizeAxisDegrees(AngleDegrees);
}

float FMath::GetRangePct(float MinValue, float MaxValue, float Value)
{
	const float Divisor = MaxValue - MinValue;
	// An empty range acts as a step at MaxValue rather than dividing by nearly zero.
	if (IsNearlyZero(Divisor))
	{
		return (Value >= MaxValue) ? 1.f : 0.f;
	}
	// Not clamped, and reversed ranges work: from 10 to 0, a Value of 2 gives -8 / -10 = 0.8.
	return (Value - MinValue) / Divisor;
}

float FMath::GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, float Value)
{
	const float ClampedPct = Clamp(GetRangePct(InputRange.X, InputRange.Y, Value), 0.f, 1.f);
	return GetRangeValue(OutputRange.X, OutputRange.Y, ClampedPct);
}

float FMath::GetMappedRangeValueUnclamped(const FVector2D& InputRange, const FVector2D& OutputRange, float Value)
{
	return GetRangeValue(OutputRange.X, OutputRange.Y, GetRangePct(InputRange.X, InputRange.Y, Value));
}

float FMath::SmoothStep(float A, float B, float X)
{
	if (X < A)
	{
		return 0.f;
	}
	// With A equal to B one of the two early returns is taken for any ordinary number, so the
	// division below does not meet a zero width.
	if (X >= B)
	{
		return 1.f;
	}
	const float InterpFraction = (X - A) / (B - A);
	return InterpFraction * InterpFraction * (3.f - 2.f * InterpFraction);
}

float FMath::InterpEaseIn(float A, float B, float Alpha, float Exponent)
{
	return Lerp(A, B, Pow(Alpha, Exponent));
}

float FMath::InterpEaseOut(float A, float B, float Alpha, float Exponent)
{
	return Lerp(A, B, 1.f - Pow(1.f - Alpha, Exponent));
}

float FMath::InterpEaseInOut(float A, float B, float Alpha, float Exponent)
{
	// Each half runs its own curve at double speed and half height, meeting at 0.5. With Exponent
	// 2, Alpha 0.25 gives 0.125 and 0.75 gives 0.875.
	const float Eased = (Alpha < 0.5f) ? InterpEaseIn(0.f, 1.f, Alpha * 2.f, Exponent) * 0.5f
									   : InterpEaseOut(0.f, 1.f, Alpha * 2.f - 1.f, Exponent) * 0.5f + 0.5f;
	return Lerp(A, B, Eased);
}

float FMath::FInterpTo(float Current, float Target, float DeltaTime, float InterpSpeed)
{
	if (InterpSpeed <= 0.f)
	{
		return Target;
	}
	const float Dist = Target - Current;
	if (Square(Dist) < SMALL_NUMBER)
	{
		return Target;
	}
	// Covers a share of what remains, so movement slows near Target; the clamp prevents overshoot
	// on long frames. Speed 5 over 0.1 seconds covers half the distance.
	const float DeltaMove = Dist * Clamp(DeltaTime * InterpSpeed, 0.f, 1.f);
	return Current + DeltaMove;
}

float FMath::FInterpConstantTo(float Current, float Target, float DeltaTime, float InterpSpeed)
{
	const float Dist = Target - Current;
	if (Square(Dist) < SMALL_NUMBER)
	{
		return Target;
	}
	const float Step = InterpSpeed * DeltaTime;
	// The step is limited by the remaining distance, so it lands on Target without passing it.
	// Unlike FInterpTo, a speed of 0 stays at Current.
	return Current + Clamp(Dist, -Step, Step);
}

FVector FMath::VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed)
{
	if (InterpSpeed <= 0.f)
	{
		return Target;
	}
	const FVector Dist = Target - Current;
	if (Dist.SizeSquared() < KINDA_SMALL_NUMBER)
	{
		return Target;
	}
	const FVector DeltaMove = Dist * Clamp(DeltaTime * InterpSpeed, 0.f, 1.f);
	return Current + DeltaMove;
}

FVector FMath::VInterpConstantTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed)
{
	const FVector Delta = Target - Current;
	const float DeltaM = Delta.Size();
	const float MaxStep = InterpSpeed * DeltaTime;
	if (DeltaM > MaxStep)
	{
		if (MaxStep > 0.f)
		{
			// DeltaM exceeds a positive MaxStep here, so the division is by a non-zero length.
			return Current + Delta / DeltaM * MaxStep;
		}
		return Current;
	}
	return Target;
}

FVector2D FMath::Vector2DInterpTo(const FVector2D& Current, const FVector2D& Target, float DeltaTime, float InterpSpeed)
{
	if (InterpSpeed <= 0.f)
	{
		return Target;
	}
	const FVector2D Dist = Target - Current;
	if (Dist.SizeSquared() < KINDA_SMALL_NUMBER)
	{
		return Target;
	}
	return Current + Dist * Clamp(DeltaTime * InterpSpeed, 0.f, 1.f);
}

FRotator FMath::RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed)
{
	// A frame without time has already been placed; leave it.
	if (DeltaTime == 0.f || Current == Target)
	{
		return Current;
	}
	if (InterpSpeed <= 0.f)
	{
		return Target;
	}
	const float DeltaInterpSpeed = InterpSpeed * DeltaTime;
	// Normalising the difference selects the short way round: yaw 170 to -170 differs by -340,
	// which is a turn of +20.
	const FRotator Delta = (Target - Current).GetNormalized();
	if (Delta.IsNearlyZero())
	{
		return Target;
	}
	const FRotator DeltaMove = Delta * Clamp(DeltaInterpSpeed, 0.f, 1.f);
	return (Current + DeltaMove).GetNormalized();
}

FRotator FMath::RInterpConstantTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed)
{
	if (DeltaTime == 0.f || Current == Target)
	{
		return Current;
	}
	if (InterpSpeed <= 0.f)
	{
		return Target;
	}
	const float DeltaInterpSpeed = InterpSpeed * DeltaTime;
	const FRotator DeltaMove = (Target - Current).GetNormalized();
	FRotator Result = Current;
	// Each axis is limited separately, so axes with less to turn arrive earlier.
	Result.Pitch += Clamp(DeltaMove.Pitch, -DeltaInterpSpeed, DeltaInterpSpeed);
	Result.Yaw += Clamp(DeltaMove.Yaw, -DeltaInterpSpeed, DeltaInterpSpeed);
	Result.Roll += Clamp(DeltaMove.Roll, -DeltaInterpSpeed, DeltaInterpSpeed);
	return Result.GetNormalized();
}

FQuat FMath::QInterpTo(const FQuat& Current, const FQuat& Target, float DeltaTime, float InterpSpeed)
{
	if (InterpSpeed <= 0.f)
	{
		return Target;
	}
	if (Current.Equals(Target))
	{
		return Target;
	}
	// The clamp keeps the blend between Current and Target however long the frame is.
	return FQuat::Slerp(Current, Target, Clamp(InterpSpeed * DeltaTime, 0.f, 1.f));
}

FVector FMath::LinePlaneIntersection(const FVector& Point1, const FVector& Point2, const FVector& PlaneOrigin, const FVector& PlaneNormal)
{
	// The quotient is the position along the line, 0 at Point1 and 1 at Point2, and may fall
	// outside that range. The line must not be parallel to the plane, or the divisor is zero.
	return Point1 + (Point2 - Point1) * (((PlaneOrigin - Point1) | PlaneNormal) / ((Point2 - Point1) | PlaneNormal));
}

FVector FMath::LinePlaneIntersection(const FVector& Point1, const FVector& Point2, const FPlane& Plane)
{
	// Here the plane is the set of points whose dot product with its normal equals W.
	return Point1 + (Point2 - Point1) * ((Plane.W - (Point1 | Plane)) / ((Point2 - Point1) | Plane));
}

int32 FMath::Rand()
{
	return FCrtRandom::Rand();
}

void FMath::RandInit(int32 Seed)
{
	FCrtRandom::Seed(static_cast<uint32>(Seed));
}

float FMath::FRand()
{
	return static_cast<float>(Rand()) / static_cast<float>(FCrtRandom::RandMax);
}

int32 FMath::RandHelper(int32 A)
{
	// FRand() can return exactly 1, which would give A itself; Min folds that case into A - 1.
	return A > 0 ? Min(TruncToInt(FRand() * static_cast<float>(A)), A - 1) : 0;
}

int32 FMath::RandRange(int32 Min, int32 Max)
{
	// Plus 1 makes Max reachable: 5 to 8 has a Range of 4. The span must fit in int32, and a Max
	// below Min returns Min.
	const int32 Range = (Max - Min) + 1;
	return Min + RandHelper(Range);
}

float FMath::FRandRange(float InMin, float InMax)
{
	return InMin + (InMax - InMin) * FRand();
}

bool FMath::RandBool()
{
	// Rand() results of 16384 and above give true, exactly half of the 32768 possible values.
	return RandRange(0, 1) == 1;
}

FVector FMath::VRand()
{
	FVector Result;
	float Length;
	// Draws points in a cube and keeps those inside the unit sphere, so directions do not favour
	// the corners. The lower bound avoids scaling up a near-zero vector. Each attempt uses three
	// draws, so the total taken from the sequence varies.
	do
	{
		Result.X = FRand() * 2.f - 1.f;
		Result.Y = FRand() * 2.f - 1.f;
		Result.Z = FRand() * 2.f - 1.f;
		Length = Result.SizeSquared();
	} while (Length > 1.0f || Length < KINDA_SMALL_NUMBER);
	return Result * (1.0f / Sqrt(Length));
}
