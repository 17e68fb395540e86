/*
 * Holds a rotation, a translation and a per-axis scale, and maps points, directions and rotations
 * into and out of the space they describe. Forward methods scale, rotate and then translate; the
 * inverse methods undo those steps in reverse. Matrices are converted to the three components on
 * construction, and composition goes through Multiply. Setters store what they are given, so
 * callers must keep the rotation at unit length or call NormalizeRotation.
 */
#pragma once

#include "CoreModule.h"
#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

// Scale, then rotation, then translation. A * B is the transform that applies A first and then B,
// so a child's world transform is ChildRelative * ParentWorld.
struct CORE_API FTransform
{
	static const FTransform Identity;

	// The member initialisers make this the identity.
	constexpr FTransform() = default;
	constexpr explicit FTransform(const FVector& InTranslation) : Translation(InTranslation) {}
	constexpr explicit FTransform(const FQuat& InRotation) : Rotation(InRotation) {}
	explicit FTransform(const FRotator& InRotation) : Rotation(InRotation.Quaternion()) {}
	constexpr FTransform(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector)
		: Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}
	// The rotator is converted once here, so its whole turns are not kept.
	FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector)
		: Rotation(InRotation.Quaternion()), Translation(InTranslation), Scale3D(InScale3D)
	{
	}
	// From a matrix of rotation, scale (a mirror goes into the X scale) and translation.
	explicit FTransform(const FMatrix& InMatrix) { SetFromMatrix(InMatrix); }
	// The vectors become matrix rows and may carry scale, which SetFromMatrix splits off.
	FTransform(const FVector& InX, const FVector& InY, const FVector& InZ, const FVector& InTranslation)
	{
		SetFromMatrix(FMatrix(InX, InY, InZ, InTranslation));
	}

	FMatrix ToMatrixWithScale() const;
	FMatrix ToMatrixNoScale() const;
	FMatrix ToInverseMatrixWithScale() const;
	void SetFromMatrix(const FMatrix& InMatrix);

	// Inverse; exact for uniform scale, and scale components of 1e-8 or less invert to 0.
	FTransform Inverse() const;
	// This transform in the space of Other: the Result with Result * Other == *this.
	FTransform GetRelativeTransform(const FTransform& Other) const;
	// The result is complete before it is assigned, so passing this same transform is fine.
	void SetToRelativeTransform(const FTransform& ParentTransform) { *this = GetRelativeTransform(ParentTransform); }

	FTransform operator*(const FTransform& Other) const;
	// Appends Other, which then applies after this transform.
	FTransform& operator*=(const FTransform& Other)
	{
		*this = *this * Other;
		return *this;
	}
	// Rotation of this transform after Other: Rotation * Other.
	FQuat operator*(const FQuat& Other) const { return Rotation * Other; }
	// All three pointers are dereferenced without a test and must be valid. OutTransform may be
	// one of the inputs.
	static void Multiply(FTransform* OutTransform, const FTransform* A, const FTransform* B);

	// With scale 2, yaw 90 and translation (0, 0, 5), the point (1, 0, 0) becomes (2, 0, 0), then
	// (0, 2, 0), then (0, 2, 5).
	FVector TransformPosition(const FVector& V) const { return Rotation.RotateVector(Scale3D * V) + Translation; }
	FVector TransformPositionNoScale(const FVector& V) const { return Rotation.RotateVector(V) + Translation; }
	// Leaves out Translation, as a direction has no position.
	FVector TransformVector(const FVector& V) const { return Rotation.RotateVector(Scale3D * V); }
	FVector TransformVectorNoScale(const FVector& V) const { return Rotation.RotateVector(V); }
	FVector InverseTransformPosition(const FVector& V) const
	{
		// Scale is undone after the rotation, which is exact for non-uniform scale too, where
		// Inverse() is not. (0, 2, 5) from the TransformPosition example returns to (1, 0, 0). An
		// axis with scale near 0 yields 0, since its coordinate was lost.
		return Rotation.UnrotateVector(V - Translation) * GetSafeScaleReciprocal(Scale3D);
	}
	FVector InverseTransformPositionNoScale(const FVector& V) const { return Rotation.UnrotateVector(V - Translation); }
	FVector InverseTransformVector(const FVector& V) const { return Rotation.UnrotateVector(V) * GetSafeScaleReciprocal(Scale3D); }
	FVector InverseTransformVectorNoScale(const FVector& V) const { return Rotation.UnrotateVector(V); }
	// Q applies first and this rotation second; scale, even a mirrored one, is ignored.
	FQuat TransformRotation(const FQuat& Q) const { return Rotation * Q; }
	// Cancels TransformRotation for a unit rotation, since Inverse() negates X, Y and Z without
	// dividing by the length.
	FQuat InverseTransformRotation(const FQuat& Q) const { return Rotation.Inverse() * Q; }

	FVector GetLocation() const { return Translation; }
	FVector GetTranslation() const { return Translation; }
	FQuat GetRotation() const { return Rotation; }
	FRotator Rotator() const { return Rotation.Rotator(); }
	FVector GetScale3D() const { return Scale3D; }
	void SetLocation(const FVector& Origin) { Translation = Origin; }
	void SetTranslation(const FVector& NewTranslation) { Translation = NewTranslation; }
	void AddToTranslation(const FVector& DeltaTranslation) { Translation += DeltaTranslation; }
	// Stored without normalising, although the matrix conversion and the inverses rely on unit
	// length.
	void SetRotation(const FQuat& NewRotation) { Rotation = NewRotation; }
	void SetScale3D(const FVector& NewScale3D) { Scale3D = NewScale3D; }
	void SetComponents(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D)
	{
		Rotation = InRotation;
		Translation = InTranslation;
		Scale3D = InScale3D;
	}
	void SetIdentity() { *this = FTransform(); }
	void NormalizeRotation() { Rotation.Normalize(); }
	bool IsRotationNormalized() const { return Rotation.IsNormalized(); }
	bool ContainsNaN() const { return Rotation.ContainsNaN() || Translation.ContainsNaN() || Scale3D.ContainsNaN(); }

	// Goes by magnitude, so scale (-3, 1, 2) gives 3. FSphere::TransformBy multiplies its radius
	// by this, which must not turn negative.
	float GetMaximumAxisScale() const { return Scale3D.GetAbsMax(); }
	float GetMinimumAxisScale() const { return Scale3D.GetAbsMin(); }
	FVector GetScaledAxis(EAxis::Type InAxis) const;
	FVector GetUnitAxis(EAxis::Type InAxis) const;

	bool Equals(const FTransform& Other, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		// Quaternions of opposite sign compare equal here, as they are the same rotation.
		// Tolerance applies to quaternion components as well as to distances and scale factors.
		return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance) &&
			Scale3D.Equals(Other.Scale3D, Tolerance);
	}
	bool EqualsNoScale(const FTransform& Other, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance);
	}

	// Translation and scale blended linearly, rotation by normalised blend along the shorter arc.
	void Blend(const FTransform& Atom1, const FTransform& Atom2, float Alpha);

	// 1 / each component, 0 for components of magnitude Tolerance or less.
	static FVector GetSafeScaleReciprocal(const FVector& InScale, float Tolerance = SMALL_NUMBER);

private:
	static bool AnyHasNegativeScale(const FVector& InScale3D, const FVector& InOtherScale3D)
	{
		// Two negative axes also count, although their mirrors cancel into a rotation. Zero does
		// not count as negative.
		return InScale3D.X < 0.f || InScale3D.Y < 0.f || InScale3D.Z < 0.f || InOtherScale3D.X < 0.f || InOtherScale3D.Y < 0.f ||
			InOtherScale3D.Z < 0.f;
	}
	// DesiredScale is stored as given; the matrices supply just the rotation and the translation.
	static void ConstructTransformFromMatrixWithDesiredScale(
		const FMatrix& AMatrix, const FMatrix& BMatrix, const FVector& DesiredScale, FTransform& OutTransform);

	// Expected to be of unit length.
	FQuat Rotation = FQuat::Identity;
	FVector Translation = FVector::ZeroVector;
	// Multiplies in local space before the rotation; a negative component mirrors that axis.
	FVector Scale3D = FVector::OneVector;
};

// Defined after the struct because a constexpr object needs its complete type.
inline constexpr FTransform FTransform::Identity{};
