#pragma once

#include "CoreModule.h"
#include "Math/Axis.h"
#include "Math/Plane.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"

struct FQuat;
struct FRotator;

// A 4x4 matrix for row vectors: a point transforms as P' = P * M, the rows 0 to 2 are the images of
// the X, Y and Z axes and row 3 holds the translation. A * B applies A first, then B.
struct CORE_API FMatrix
{
	float M[4][4] = {};

	static const FMatrix Identity;

	// All zero.
	constexpr FMatrix() = default;
	// Rows InX, InY, InZ with a 0 fourth column, and the translation InW with 1.
	constexpr FMatrix(const FVector& InX, const FVector& InY, const FVector& InZ, const FVector& InW)
		: M{{InX.X, InX.Y, InX.Z, 0.f}, {InY.X, InY.Y, InY.Z, 0.f}, {InZ.X, InZ.Y, InZ.Z, 0.f}, {InW.X, InW.Y, InW.Z, 1.f}}
	{
	}
	constexpr FMatrix(const FPlane& InX, const FPlane& InY, const FPlane& InZ, const FPlane& InW)
		: M{{InX.X, InX.Y, InX.Z, InX.W}, {InY.X, InY.Y, InY.Z, InY.W}, {InZ.X, InZ.Y, InZ.Z, InZ.W}, {InW.X, InW.Y, InW.Z, InW.W}}
	{
	}

	void SetIdentity() { *this = Identity; }

	FMatrix operator*(const FMatrix& Other) const;
	FMatrix& operator*=(const FMatrix& Other)
	{
		*this = *this * Other;
		return *this;
	}
	FMatrix operator+(const FMatrix& Other) const;
	FMatrix& operator+=(const FMatrix& Other)
	{
		*this = *this + Other;
		return *this;
	}
	FMatrix operator*(float Other) const;
	FMatrix& operator*=(float Other)
	{
		*this = *this * Other;
		return *this;
	}
	bool operator==(const FMatrix& Other) const;
	bool operator!=(const FMatrix& Other) const { return !(*this == Other); }
	bool Equals(const FMatrix& Other, float Tolerance = KINDA_SMALL_NUMBER) const;

	FVector4 TransformFVector4(const FVector4& V) const;
	// P * M with W 1: rotation, scale and translation.
	FVector TransformPosition(const FVector& V) const { return FVector(TransformFVector4(FVector4(V.X, V.Y, V.Z, 1.f))); }
	FVector InverseTransformPosition(const FVector& V) const;
	// V * M with W 0: no translation.
	FVector TransformVector(const FVector& V) const { return FVector(TransformFVector4(FVector4(V.X, V.Y, V.Z, 0.f))); }
	FVector InverseTransformVector(const FVector& V) const;

	FMatrix GetTransposed() const;
	float Determinant() const;
	// Determinant of the upper 3x3 part.
	float RotDeterminant() const;
	// Inverse without checks; the matrix must be invertible.
	FMatrix InverseFast() const;
	// Inverse; the identity for a singular matrix or one whose axes are all (nearly) zero.
	FMatrix Inverse() const;
	FMatrix TransposeAdjoint() const;

	// Makes the axes unit length (those shorter than Tolerance are left).
	void RemoveScaling(float Tolerance = SMALL_NUMBER);
	FMatrix GetMatrixWithoutScale(float Tolerance = SMALL_NUMBER) const;
	// Removes and returns the axes' scale.
	FVector ExtractScaling(float Tolerance = SMALL_NUMBER);
	FVector GetScaleVector(float Tolerance = SMALL_NUMBER) const;
	FMatrix RemoveTranslation() const;
	FMatrix ConcatTranslation(const FVector& Translation) const;
	FMatrix ApplyScale(float Scale) const;
	void ScaleTranslation(const FVector& Scale3D);
	float GetMaximumAxisScale() const;
	bool ContainsNaN() const;

	FVector GetOrigin() const { return FVector(M[3][0], M[3][1], M[3][2]); }
	void SetOrigin(const FVector& NewOrigin)
	{
		M[3][0] = NewOrigin.X;
		M[3][1] = NewOrigin.Y;
		M[3][2] = NewOrigin.Z;
	}
	FVector GetScaledAxis(EAxis::Type Axis) const;
	void GetScaledAxes(FVector& X, FVector& Y, FVector& Z) const;
	FVector GetUnitAxis(EAxis::Type Axis) const { return GetScaledAxis(Axis).GetSafeNormal(); }
	void GetUnitAxes(FVector& X, FVector& Y, FVector& Z) const;
	void SetAxis(int32 I, const FVector& Axis);
	void SetAxes(
		const FVector* Axis0 = nullptr, const FVector* Axis1 = nullptr, const FVector* Axis2 = nullptr, const FVector* Origin = nullptr);
	FVector GetColumn(int32 I) const { return FVector(M[0][I], M[1][I], M[2][I]); }

	// The orientation of the rotation part; positive axis scales do not change it.
	FRotator Rotator() const;
	FQuat ToQuat() const;
};

inline constexpr FMatrix FMatrix::Identity(
	FPlane(1.f, 0.f, 0.f, 0.f), FPlane(0.f, 1.f, 0.f, 0.f), FPlane(0.f, 0.f, 1.f, 0.f), FPlane(0.f, 0.f, 0.f, 1.f));
