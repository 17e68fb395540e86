#pragma once

#include "CoreModule.h"
#include "Math/Axis.h"
#include "Math/Vector.h"

struct FQuat;

// An orientation in degrees: Pitch turns about the Y axis (nose up positive), Yaw about Z (to the
// right positive), Roll about X. Applied roll first, then pitch, then yaw.
struct CORE_API FRotator
{
	float Pitch = 0.f;
	float Yaw = 0.f;
	float Roll = 0.f;

	static const FRotator ZeroRotator;

	constexpr FRotator() = default;
	constexpr explicit FRotator(float InF) : Pitch(InF), Yaw(InF), Roll(InF) {}
	constexpr FRotator(float InPitch, float InYaw, float InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
	explicit FRotator(const FQuat& Quat);

	constexpr FRotator operator+(const FRotator& R) const { return FRotator(Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll); }
	constexpr FRotator operator-(const FRotator& R) const { return FRotator(Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll); }
	constexpr FRotator operator*(float Scale) const { return FRotator(Pitch * Scale, Yaw * Scale, Roll * Scale); }
	constexpr FRotator operator-() const { return FRotator(-Pitch, -Yaw, -Roll); }
	constexpr FRotator& operator+=(const FRotator& R)
	{
		Pitch += R.Pitch;
		Yaw += R.Yaw;
		Roll += R.Roll;
		return *this;
	}
	constexpr FRotator& operator-=(const FRotator& R)
	{
		Pitch -= R.Pitch;
		Yaw -= R.Yaw;
		Roll -= R.Roll;
		return *this;
	}
	constexpr FRotator& operator*=(float Scale)
	{
		Pitch *= Scale;
		Yaw *= Scale;
		Roll *= Scale;
		return *this;
	}

	// Exact comparison of the stored angles (so 0 and 360 differ).
	constexpr bool operator==(const FRotator& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }
	constexpr bool operator!=(const FRotator& R) const { return !(*this == R); }

	// Same orientation per axis within Tolerance degrees, whatever the whole turns.
	bool Equals(const FRotator& R, float Tolerance = KINDA_SMALL_NUMBER) const;
	bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const;
	bool IsZero() const { return ClampAxis(Pitch) == 0.f && ClampAxis(Yaw) == 0.f && ClampAxis(Roll) == 0.f; }
	bool ContainsNaN() const { return !FMath::IsFinite(Pitch) || !FMath::IsFinite(Yaw) || !FMath::IsFinite(Roll); }

	FRotator Add(float DeltaPitch, float DeltaYaw, float DeltaRoll)
	{
		Pitch += DeltaPitch;
		Yaw += DeltaYaw;
		Roll += DeltaRoll;
		return *this;
	}

	// Unit X axis of the orientation.
	FVector Vector() const;
	FQuat Quaternion() const;
	// (Roll, Pitch, Yaw).
	constexpr FVector Euler() const { return FVector(Roll, Pitch, Yaw); }
	static FRotator MakeFromEuler(const FVector& Euler) { return FRotator(Euler.Y, Euler.Z, Euler.X); }
	FVector RotateVector(const FVector& V) const;
	FVector UnrotateVector(const FVector& V) const;
	FRotator GetInverse() const;

	// Each angle into [0, 360).
	FRotator Clamp() const { return FRotator(ClampAxis(Pitch), ClampAxis(Yaw), ClampAxis(Roll)); }
	// Each angle into (-180, 180].
	void Normalize()
	{
		Pitch = NormalizeAxis(Pitch);
		Yaw = NormalizeAxis(Yaw);
		Roll = NormalizeAxis(Roll);
	}
	FRotator GetNormalized() const
	{
		FRotator Rot = *this;
		Rot.Normalize();
		return Rot;
	}
	// Each angle into [0, 360).
	FRotator GetDenormalized() const { return Clamp(); }
	float GetComponentForAxis(int32 Axis) const;
	void SetComponentForAxis(int32 Axis, float Component);
	float GetManhattanDistance(const FRotator& Rotator) const;
	// Winding in whole turns; Remainder the rest, within (-180, 180].
	void GetWindingAndRemainder(FRotator& Winding, FRotator& Remainder) const;

	static float ClampAxis(float Angle) { return FMath::ClampAxisDegrees(Angle); }
	static float NormalizeAxis(float Angle) { return FMath::NormalizeAxisDegrees(Angle); }
	// Angle packed into 16 bits (65536 steps per turn).
	static uint16 CompressAxisToShort(float Angle) { return static_cast<uint16>(FMath::RoundToInt(Angle * 65536.f / 360.f) & 0xFFFF); }
	static float DecompressAxisFromShort(uint16 Angle) { return static_cast<float>(Angle) * 360.f / 65536.f; }
	static uint8 CompressAxisToByte(float Angle) { return static_cast<uint8>(FMath::RoundToInt(Angle * 256.f / 360.f) & 0xFF); }
	static float DecompressAxisFromByte(uint8 Angle) { return static_cast<float>(Angle) * 360.f / 256.f; }
};

constexpr FRotator operator*(float Scale, const FRotator& R)
{
	return R * Scale;
}

inline constexpr FRotator FRotator::ZeroRotator(0.f, 0.f, 0.f);

// Rotators blend along the shorter way on each axis.
template <>
inline FRotator FMath::Lerp(const FRotator& A, const FRotator& B, const float& Alpha)
{
	return A + (B - A).GetNormalized() * Alpha;
}
