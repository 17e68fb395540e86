#pragma once

// Scalar maths, angle helpers, interpolation and the engine's random numbers.

#include "CoreModule.h"

#include <cmath>
#include <cstring>

struct FVector;
struct FVector2D;
struct FRotator;
struct FQuat;
struct FPlane;

inline constexpr float PI = 3.1415926535897932f;
inline constexpr float INV_PI = 0.31830988618f;
inline constexpr float HALF_PI = 1.57079632679f;
inline constexpr float SMALL_NUMBER = 1.e-8f;
inline constexpr float KINDA_SMALL_NUMBER = 1.e-4f;
inline constexpr float BIG_NUMBER = 3.4e+38f;
inline constexpr float EULERS_NUMBER = 2.71828182845904523536f;
inline constexpr float MAX_FLT = 3.402823466e+38f;
inline constexpr float DELTA = 0.00001f;

inline constexpr float FLOAT_NORMAL_THRESH = 0.0001f;
inline constexpr float THRESH_POINT_ON_PLANE = 0.10f;
inline constexpr float THRESH_POINTS_ARE_SAME = 0.00002f;
inline constexpr float THRESH_NORMALS_ARE_PARALLEL = 0.999845f;
inline constexpr float THRESH_NORMALS_ARE_ORTHOGONAL = 0.017455f;
inline constexpr float THRESH_VECTOR_NORMALIZED = 0.01f;
inline constexpr float THRESH_QUAT_NORMALIZED = 0.01f;

struct CORE_API FMath
{
	template <typename T>
	static constexpr T Abs(const T A)
	{
		return (A >= T(0)) ? A : -A;
	}
	template <typename T>
	static constexpr T Sign(const T A)
	{
		return (A > T(0)) ? T(1) : ((A < T(0)) ? T(-1) : T(0));
	}
	template <typename T>
	static constexpr T Min(const T A, const T B)
	{
		return (A <= B) ? A : B;
	}
	template <typename T>
	static constexpr T Max(const T A, const T B)
	{
		return (A >= B) ? A : B;
	}
	template <typename T>
	static constexpr T Min3(const T A, const T B, const T C)
	{
		return Min(Min(A, B), C);
	}
	template <typename T>
	static constexpr T Max3(const T A, const T B, const T C)
	{
		return Max(Max(A, B), C);
	}
	template <typename T>
	static constexpr T Clamp(const T X, const T MinValue, const T MaxValue)
	{
		return X < MinValue ? MinValue : (X < MaxValue ? X : MaxValue);
	}
	template <typename T>
	static constexpr T Square(const T A)
	{
		return A * A;
	}
	template <typename T>
	static constexpr T Cube(const T A)
	{
		return A * A * A;
	}

	// Wraps X into [Min, Max], with Max itself allowed.
	template <typename T>
	static T Wrap(const T X, const T MinValue, const T MaxValue)
	{
		const T Size = MaxValue - MinValue;
		T EndVal = X;
		while (EndVal < MinValue)
		{
			EndVal += Size;
		}
		while (EndVal > MaxValue)
		{
			EndVal -= Size;
		}
		return EndVal;
	}

	template <typename T, typename U>
	static constexpr T Lerp(const T& A, const T& B, const U& Alpha)
	{
		return static_cast<T>(A + Alpha * (B - A));
	}
	template <typename T>
	static T BiLerp(const T& P00, const T& P10, const T& P01, const T& P11, float FracX, float FracY)
	{
		return Lerp(Lerp(P00, P10, FracX), Lerp(P01, P11, FracX), FracY);
	}

	static float Sqrt(float Value) { return std::sqrt(Value); }
	static float InvSqrt(float Value) { return 1.0f / std::sqrt(Value); }
	static float Sin(float Value) { return std::sin(Value); }
	static float Cos(float Value) { return std::cos(Value); }
	static float Tan(float Value) { return std::tan(Value); }
	static float Asin(float Value) { return std::asin(Value < -1.f ? -1.f : (Value < 1.f ? Value : 1.f)); }
	static float Acos(float Value) { return std::acos(Value < -1.f ? -1.f : (Value < 1.f ? Value : 1.f)); }
	static float Atan(float Value) { return std::atan(Value); }
	static float Atan2(float Y, float X) { return std::atan2(Y, X); }
	static void SinCos(float* ScalarSin, float* ScalarCos, float Value)
	{
		*ScalarSin = std::sin(Value);
		*ScalarCos = std::cos(Value);
	}
	// Sine and cosine of an angle in degrees; whole quarter turns give exact 0 and 1.
	static void SinCosDegrees(float* ScalarSin, float* ScalarCos, float Degrees);
	static float Exp(float Value) { return std::exp(Value); }
	static float Exp2(float Value) { return std::exp2(Value); }
	static float Loge(float Value) { return std::log(Value); }
	static float LogX(float Base, float Value) { return Loge(Value) / Loge(Base); }
	static float Log2(float Value) { return std::log2(Value); }
	static float Pow(float A, float B) { return std::pow(A, B); }

	static constexpr int32 TruncToInt(float F) { return static_cast<int32>(F); }
	static float TruncToFloat(float F) { return std::trunc(F); }
	static int32 FloorToInt(float F) { return static_cast<int32>(std::floor(F)); }
	static float FloorToFloat(float F) { return std::floor(F); }
	static double FloorToDouble(double F) { return std::floor(F); }
	static int32 CeilToInt(float F) { return static_cast<int32>(std::ceil(F)); }
	static float CeilToFloat(float F) { return std::ceil(F); }
	// Halves round up: -2.5 gives -2, 2.5 gives 3.
	static int32 RoundToInt(float F) { return FloorToInt(F + 0.5f); }
	static float RoundToFloat(float F) { return FloorToFloat(F + 0.5f); }
	// Fraction above the floor, in [0, 1).
	static float Frac(float Value) { return Value - FloorToFloat(Value); }
	// Signed fraction, the part that truncation drops.
	static float Fractional(float Value) { return Value - TruncToFloat(Value); }
	static float Modf(float Value, float* OutIntPart) { return std::modf(Value, OutIntPart); }

	// Float remainder with the sign of X. A divisor of magnitude 1e-8 or less gives 0; the whole
	// multiple is taken from the truncated quotient and never allowed to exceed X in magnitude.
	static float Fmod(float X, float Y);

	static bool IsNaN(float A) { return std::isnan(A); }
	static bool IsFinite(float A) { return std::isfinite(A); }
	static bool IsNegativeFloat(float A) { return std::signbit(A); }
	static bool IsNearlyEqual(float A, float B, float ErrorTolerance = SMALL_NUMBER) { return Abs(A - B) <= ErrorTolerance; }
	static bool IsNearlyZero(float Value, float ErrorTolerance = SMALL_NUMBER) { return Abs(Value) <= ErrorTolerance; }
	static constexpr float FloatSelect(float Comparand, float ValueGEZero, float ValueLTZero)
	{
		return Comparand >= 0.f ? ValueGEZero : ValueLTZero;
	}

	static constexpr bool IsPowerOfTwo(uint32 Value) { return Value != 0 && (Value & (Value - 1)) == 0; }
	static constexpr int32 DivideAndRoundUp(int32 Dividend, int32 Divisor) { return (Dividend + Divisor - 1) / Divisor; }
	static constexpr int32 DivideAndRoundDown(int32 Dividend, int32 Divisor) { return Dividend / Divisor; }
	static uint32 FloorLog2(uint32 Value);
	static uint32 CeilLogTwo(uint32 Value);
	static uint32 RoundUpToPowerOfTwo(uint32 Value) { return 1u << CeilLogTwo(Value); }

	template <typename T>
	static constexpr T RadiansToDegrees(const T& RadVal)
	{
		return RadVal * (180.f / PI);
	}
	template <typename T>
	static constexpr T DegreesToRadians(const T& DegVal)
	{
		return DegVal * (PI / 180.f);
	}

	// Brings an angle in degrees into [-180, 180].
	static float UnwindDegrees(float A);
	static float UnwindRadians(float A);
	// Shortest signed turn from A1 to A2, in degrees.
	static float FindDeltaAngleDegrees(float A1, float A2);
	static float FindDeltaAngleRadians(float A1, float A2);
	// Angle in [0, 360).
	static float ClampAxisDegrees(float Angle);
	// Angle in (-180, 180].
	static float NormalizeAxisDegrees(float Angle);
	// Clamps an angle into the arc from MinAngleDegrees clockwise to MaxAngleDegrees; result in (-180, 180].
	static float ClampAngle(float AngleDegrees, float MinAngleDegrees, float MaxAngleDegrees);

	static float GetRangePct(float MinValue, float MaxValue, float Value);
	static float GetRangeValue(float MinValue, float MaxValue, float Pct) { return Lerp(MinValue, MaxValue, Pct); }
	static float GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, float Value);
	static float GetMappedRangeValueUnclamped(const FVector2D& InputRange, const FVector2D& OutputRange, float Value);

	static float SmoothStep(float A, float B, float X);
	static float InterpEaseIn(float A, float B, float Alpha, float Exp);
	static float InterpEaseOut(float A, float B, float Alpha, float Exp);
	static float InterpEaseInOut(float A, float B, float Alpha, float Exp);

	// Moves Current toward Target by the fraction DeltaTime * InterpSpeed (at most all the way).
	// A speed of 0 or less jumps to Target; so does a remaining distance whose square is below 1e-8.
	static float FInterpTo(float Current, float Target, float DeltaTime, float InterpSpeed);
	// Moves toward Target at a constant InterpSpeed units per second.
	static float FInterpConstantTo(float Current, float Target, float DeltaTime, float InterpSpeed);
	// As FInterpTo; snaps when the remaining squared distance is below 1e-4.
	static FVector VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed);
	static FVector VInterpConstantTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed);
	static FVector2D Vector2DInterpTo(const FVector2D& Current, const FVector2D& Target, float DeltaTime, float InterpSpeed);
	// Turns Current toward Target along the shortest way on each axis; the result is normalised.
	// DeltaTime 0 or Current equal to Target keeps Current; a speed of 0 or less jumps to Target.
	static FRotator RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed);
	static FRotator RInterpConstantTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed);
	static FQuat QInterpTo(const FQuat& Current, const FQuat& Target, float DeltaTime, float InterpSpeed);

	// Point where the line through Point1 and Point2 meets the plane.
	static FVector LinePlaneIntersection(
		const FVector& Point1, const FVector& Point2, const FVector& PlaneOrigin, const FVector& PlaneNormal);
	static FVector LinePlaneIntersection(const FVector& Point1, const FVector& Point2, const FPlane& Plane);

	// The C run time's rand(): 0 to 32767.
	static int32 Rand();
	static void RandInit(int32 Seed);
	static void SRand(int32 Seed) { RandInit(Seed); }
	// Rand() / 32767: 0 to 1, both ends included.
	static float FRand();
	// 0 to A - 1 from FRand() * A, capped; 0 when A is 0 or less.
	static int32 RandHelper(int32 A);
	// Min to Max, both included.
	static int32 RandRange(int32 Min, int32 Max);
	// Min + FRand() * (Max - Min), in single precision.
	static float FRandRange(float InMin, float InMax);
	static float RandRange(float InMin, float InMax) { return FRandRange(InMin, InMax); }
	// True when RandRange(0, 1) gives 1.
	static bool RandBool();
	// A random unit vector.
	static FVector VRand();
};
