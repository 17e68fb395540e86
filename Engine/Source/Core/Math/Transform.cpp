/*
 * Implements composing, inverting, blending and matrix conversion for scale-rotation-translation
 * transforms. Non-negative scales are combined directly on the components; a negative scale on
 * either operand sends Multiply and GetRelativeTransform through matrices and
 * ConstructTransformFromMatrixWithDesiredScale. The formulas expect unit rotations.
 */
#include "Math/Transform.h"

FMatrix FTransform::ToMatrixWithScale() const
{
	FMatrix OutMatrix;
	OutMatrix.M[3][0] = Translation.X;
	OutMatrix.M[3][1] = Translation.Y;
	OutMatrix.M[3][2] = Translation.Z;

	// The doubled products give the rotation matrix of a unit quaternion without trigonometry.
	// Each row is a rotated axis times its own scale: Z = W = 0.7071 with scale (2, 1, 1) makes
	// row 0 (0, 2, 0).
	const float X2 = Rotation.X + Rotation.X;
	const float Y2 = Rotation.Y + Rotation.Y;
	const float Z2 = Rotation.Z + Rotation.Z;
	{
		const float XX2 = Rotation.X * X2;
		const float YY2 = Rotation.Y * Y2;
		const float ZZ2 = Rotation.Z * Z2;
		OutMatrix.M[0][0] = (1.0f - (YY2 + ZZ2)) * Scale3D.X;
		OutMatrix.M[1][1] = (1.0f - (XX2 + ZZ2)) * Scale3D.Y;
		OutMatrix.M[2][2] = (1.0f - (XX2 + YY2)) * Scale3D.Z;
	}
	{
		const float YZ2 = Rotation.Y * Z2;
		const float WX2 = Rotation.W * X2;
		OutMatrix.M[2][1] = (YZ2 - WX2) * Scale3D.Z;
		OutMatrix.M[1][2] = (YZ2 + WX2) * Scale3D.Y;
	}
	{
		const float XY2 = Rotation.X * Y2;
		const float WZ2 = Rotation.W * Z2;
		OutMatrix.M[1][0] = (XY2 - WZ2) * Scale3D.Y;
		OutMatrix.M[0][1] = (XY2 + WZ2) * Scale3D.X;
	}
	{
		const float XZ2 = Rotation.X * Z2;
		const float WY2 = Rotation.W * Y2;
		OutMatrix.M[2][0] = (XZ2 + WY2) * Scale3D.Z;
		OutMatrix.M[0][2] = (XZ2 - WY2) * Scale3D.X;
	}
	OutMatrix.M[0][3] = 0.0f;
	OutMatrix.M[1][3] = 0.0f;
	OutMatrix.M[2][3] = 0.0f;
	OutMatrix.M[3][3] = 1.0f;
	return OutMatrix;
}

FMatrix FTransform::ToMatrixNoScale() const
{
	// The temporary takes the default scale of one, so the same formula serves both cases.
	return FTransform(Rotation, Translation).ToMatrixWithScale();
}

FMatrix FTransform::ToInverseMatrixWithScale() const
{
	// Inverting the matrix keeps the shear that a non-uniform scale with rotation can produce,
	// which an FTransform cannot hold.
	return ToMatrixWithScale().Inverse();
}

void FTransform::SetFromMatrix(const FMatrix& InMatrix)
{
	// Works on a copy, because the determinant and origin are read from the untouched input
	// further down.
	FMatrix M = InMatrix;
	Scale3D = M.ExtractScaling();

	// A mirrored basis cannot be a rotation: carry the mirror as a negative X scale.
	if (InMatrix.Determinant() < 0.f)
	{
		Scale3D.X *= -1.f;
		// Flipping the axis together with the scale sign leaves their product unchanged. The
		// mirrored axis itself is not recovered: diagonal (2, -1, 1) becomes scale (-2, 1, 1) with
		// a half turn about Z.
		M.SetAxis(0, -M.GetScaledAxis(EAxis::X));
	}

	Rotation = FQuat(M);
	Rotation.Normalize();
	Translation = InMatrix.GetOrigin();
}

FVector FTransform::GetSafeScaleReciprocal(const FVector& InScale, float Tolerance)
{
	FVector SafeReciprocalScale;
	// Zero in place of a huge or infinite reciprocal keeps results finite: (2, 0, 0.5) gives (0.5,
	// 0, 2).
	SafeReciprocalScale.X = FMath::Abs(InScale.X) <= Tolerance ? 0.f : 1.f / InScale.X;
	SafeReciprocalScale.Y = FMath::Abs(InScale.Y) <= Tolerance ? 0.f : 1.f / InScale.Y;
	SafeReciprocalScale.Z = FMath::Abs(InScale.Z) <= Tolerance ? 0.f : 1.f / InScale.Z;
	return SafeReciprocalScale;
}

FTransform FTransform::Inverse() const
{
	const FQuat InvRotation = Rotation.Inverse();
	const FVector InvScale3D = GetSafeScaleReciprocal(Scale3D);
	// The inverse also scales before it rotates, so the negated translation takes the same path.
	// Translation (10, 0, 0) with scale 2 gives (-5, 0, 0), and the point (10, 0, 0) maps to 5 - 5
	// = 0.
	const FVector InvTranslation = InvRotation.RotateVector(InvScale3D * -Translation);
	return FTransform(InvRotation, InvTranslation, InvScale3D);
}

void FTransform::ConstructTransformFromMatrixWithDesiredScale(
	const FMatrix& AMatrix, const FMatrix& BMatrix, const FVector& DesiredScale, FTransform& OutTransform)
{
	// Multiply the matrices, drop their scale and put the wanted signs back on the axes.
	FMatrix M = AMatrix * BMatrix;
	M.RemoveScaling();

	// The caller supplies the signs because a matrix alone does not tell which axes were mirrored.
	// Cancelling them on the rows leaves a basis that a quaternion can represent.
	const FVector SignedScale = DesiredScale.GetSignVector();
	M.SetAxis(0, M.GetScaledAxis(EAxis::X) * SignedScale.X);
	M.SetAxis(1, M.GetScaledAxis(EAxis::Y) * SignedScale.Y);
	M.SetAxis(2, M.GetScaledAxis(EAxis::Z) * SignedScale.Z);

	FQuat Rotation(M);
	Rotation.Normalize();

	OutTransform.Scale3D = DesiredScale;
	OutTransform.Rotation = Rotation;
	OutTransform.Translation = M.GetOrigin();
}

void FTransform::Multiply(FTransform* OutTransform, const FTransform* A, const FTransform* B)
{
	// A mirror changes how the rotations combine, so multiplying the quaternions separately from
	// the scales would give a wrong orientation.
	if (AnyHasNegativeScale(A->Scale3D, B->Scale3D))
	{
		ConstructTransformFromMatrixWithDesiredScale(
			A->ToMatrixWithScale(), B->ToMatrixWithScale(), A->Scale3D * B->Scale3D, *OutTransform);
		return;
	}

	// Copied before any write, so OutTransform may point to A or B.
	const FQuat QuatA = A->Rotation;
	const FQuat QuatB = B->Rotation;
	const FVector TranslateA = A->Translation;
	const FVector TranslateB = B->Translation;
	const FVector ScaleA = A->Scale3D;
	const FVector ScaleB = B->Scale3D;

	// The right-hand quaternion applies first, so A's rotation stands on the right. A's origin is
	// treated as a point in B's space: (1, 0, 0) under B with scale 2 and yaw 90 becomes (0, 2, 0)
	// before TranslateB.
	OutTransform->Rotation = QuatB * QuatA;
	OutTransform->Translation = QuatB.RotateVector(ScaleB * TranslateA) + TranslateB;
	OutTransform->Scale3D = ScaleA * ScaleB;
}

FTransform FTransform::operator*(const FTransform& Other) const
{
	FTransform Output;
	Multiply(&Output, this, &Other);
	return Output;
}

FTransform FTransform::GetRelativeTransform(const FTransform& Other) const
{
	FTransform Result;
	if (AnyHasNegativeScale(Scale3D, Other.Scale3D))
	{
		const FVector DesiredScale = Scale3D * GetSafeScaleReciprocal(Other.Scale3D);
		ConstructTransformFromMatrixWithDesiredScale(ToMatrixWithScale(), Other.ToMatrixWithScale().Inverse(), DesiredScale, Result);
		return Result;
	}

	const FVector SafeRecipScale3D = GetSafeScaleReciprocal(Other.Scale3D, SMALL_NUMBER);
	Result.Scale3D = Scale3D * SafeRecipScale3D;

	if (!Other.Rotation.IsNormalized())
	{
		// Inverse() merely negates X, Y and Z, which undoes a rotation only at unit length.
		return FTransform::Identity;
	}

	const FQuat InverseRot = Other.Rotation.Inverse();
	Result.Rotation = InverseRot * Rotation;
	// Undoes Other in reverse order, with scale last. A translation of (10, 0, 0) relative to (4,
	// 0, 0) with scale 2 gives (3, 0, 0), and 2 * 3 + 4 restores 10.
	Result.Translation = InverseRot.RotateVector(Translation - Other.Translation) * SafeRecipScale3D;
	return Result;
}

FVector FTransform::GetScaledAxis(EAxis::Type InAxis) const
{
	switch (InAxis)
	{
		case EAxis::X:
			// Transformed as a direction, so Translation has no part in it and the length is the
			// axis scale.
			return TransformVector(FVector(1.f, 0.f, 0.f));
		case EAxis::Y:
			return TransformVector(FVector(0.f, 1.f, 0.f));
		case EAxis::Z:
			return TransformVector(FVector(0.f, 0.f, 1.f));
		default:
			return FVector::ZeroVector;
	}
}

FVector FTransform::GetUnitAxis(EAxis::Type InAxis) const
{
	switch (InAxis)
	{
		case EAxis::X:
			return TransformVectorNoScale(FVector(1.f, 0.f, 0.f));
		case EAxis::Y:
			return TransformVectorNoScale(FVector(0.f, 1.f, 0.f));
		case EAxis::Z:
			return TransformVectorNoScale(FVector(0.f, 0.f, 1.f));
		default:
			return FVector::ZeroVector;
	}
}

void FTransform::Blend(const FTransform& Atom1, const FTransform& Atom2, float Alpha)
{
	// The ends copy an input exactly, and an Alpha outside 0 to 1 does not extrapolate.
	if (Alpha <= 0.f)
	{
		*this = Atom1;
		return;
	}
	if (Alpha >= 1.f)
	{
		*this = Atom2;
		return;
	}
	Translation = FMath::Lerp(Atom1.Translation, Atom2.Translation, Alpha);
	Scale3D = FMath::Lerp(Atom1.Scale3D, Atom2.Scale3D, Alpha);
	// A component-wise blend shortens the quaternion: halfway between rotations 90 degrees apart
	// its length is about 0.92.
	Rotation = FQuat::FastLerp(Atom1.Rotation, Atom2.Rotation, Alpha).GetNormalized();
}
