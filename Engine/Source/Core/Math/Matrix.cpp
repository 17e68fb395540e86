/*
 * Does the arithmetic of 4x4 row-vector matrices: products, comparison, inversion, and the reading
 * and editing of the axes in rows 0 to 2 and the translation in row 3. The const methods leave M
 * alone and return a new value, while the scaling and axis setters that are not const edit it in
 * place. Inverse screens out singular input before it runs InverseFast, and the inverse transforms
 * go through it. Scale is read as the length of an axis row, so a mirrored axis still reports a
 * positive scale.
 */
#include "Math/Matrix.h"

#include "Math/Quat.h"
#include "Math/RotationMatrix.h"
#include "Math/Rotator.h"

FMatrix FMatrix::operator*(const FMatrix& Other) const
{
	FMatrix Result;
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			// Row of this matrix dotted with a column of Other. Result is separate storage because
			// the same row of M is read again for the later columns.
			Result.M[Row][Col] = M[Row][0] * Other.M[0][Col] + M[Row][1] * Other.M[1][Col] + M[Row][2] * Other.M[2][Col] +
				M[Row][3] * Other.M[3][Col];
		}
	}
	return Result;
}

FMatrix FMatrix::operator+(const FMatrix& Other) const
{
	FMatrix Result;
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			Result.M[Row][Col] = M[Row][Col] + Other.M[Row][Col];
		}
	}
	return Result;
}

FMatrix FMatrix::operator*(float Other) const
{
	FMatrix Result;
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			// All 16 entries are scaled, translation and M[3][3] included; ApplyScale is the one
			// that scales only the axes.
			Result.M[Row][Col] = M[Row][Col] * Other;
		}
	}
	return Result;
}

bool FMatrix::operator==(const FMatrix& Other) const
{
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			// Exact comparison, so a NaN entry makes a matrix differ even from itself.
			if (M[Row][Col] != Other.M[Row][Col])
			{
				return false;
			}
		}
	}
	return true;
}

bool FMatrix::Equals(const FMatrix& Other, float Tolerance) const
{
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			// Tolerance is an absolute bound on each entry, axes and translation alike; a
			// difference of exactly Tolerance still passes.
			if (FMath::Abs(M[Row][Col] - Other.M[Row][Col]) > Tolerance)
			{
				return false;
			}
		}
	}
	return true;
}

FVector4 FMatrix::TransformFVector4(const FVector4& P) const
{
	// Each component is P dotted with a column of M, so P.W decides how much of row 3 is added.
	// The resulting W is returned as it is, with no division by it.
	return FVector4(P.X * M[0][0] + P.Y * M[1][0] + P.Z * M[2][0] + P.W * M[3][0],
		P.X * M[0][1] + P.Y * M[1][1] + P.Z * M[2][1] + P.W * M[3][1], P.X * M[0][2] + P.Y * M[1][2] + P.Z * M[2][2] + P.W * M[3][2],
		P.X * M[0][3] + P.Y * M[1][3] + P.Z * M[2][3] + P.W * M[3][3]);
}

FVector FMatrix::InverseTransformPosition(const FVector& V) const
{
	// The inverse is computed anew on each call, so for many points it is cheaper to invert once
	// and use TransformPosition. A singular matrix gives V back, as Inverse then returns the
	// identity.
	return FVector(Inverse().TransformPosition(V));
}

FVector FMatrix::InverseTransformVector(const FVector& V) const
{
	return FVector(Inverse().TransformVector(V));
}

FMatrix FMatrix::GetTransposed() const
{
	FMatrix Result;
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			Result.M[Row][Col] = M[Col][Row];
		}
	}
	return Result;
}

float FMatrix::Determinant() const
{
	// Expansion down column 0: each M[Row][0] multiplies the 3x3 minor without its row and column,
	// with signs +, -, +, -.
	return M[0][0] *
		(M[1][1] * (M[2][2] * M[3][3] - M[2][3] * M[3][2]) - M[2][1] * (M[1][2] * M[3][3] - M[1][3] * M[3][2]) +
			M[3][1] * (M[1][2] * M[2][3] - M[1][3] * M[2][2])) -
		M[1][0] *
		(M[0][1] * (M[2][2] * M[3][3] - M[2][3] * M[3][2]) - M[2][1] * (M[0][2] * M[3][3] - M[0][3] * M[3][2]) +
			M[3][1] * (M[0][2] * M[2][3] - M[0][3] * M[2][2])) +
		M[2][0] *
		(M[0][1] * (M[1][2] * M[3][3] - M[1][3] * M[3][2]) - M[1][1] * (M[0][2] * M[3][3] - M[0][3] * M[3][2]) +
			M[3][1] * (M[0][2] * M[1][3] - M[0][3] * M[1][2])) -
		M[3][0] *
		(M[0][1] * (M[1][2] * M[2][3] - M[1][3] * M[2][2]) - M[1][1] * (M[0][2] * M[2][3] - M[0][3] * M[2][2]) +
			M[2][1] * (M[0][2] * M[1][3] - M[0][3] * M[1][2]));
}

float FMatrix::RotDeterminant() const
{
	// Negative when the axes form a mirrored set: axes scaled by (-1, 1, 1) give -1.
	return M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) - M[1][0] * (M[0][1] * M[2][2] - M[0][2] * M[2][1]) +
		M[2][0] * (M[0][1] * M[1][2] - M[0][2] * M[1][1]);
}

FMatrix FMatrix::InverseFast() const
{
	// Cofactor expansion; each entry of the inverse is a signed 3x3 minor over the determinant.
	const float(&A)[4][4] = M;
	// Holds the adjugate at first: Inv[Row][Col] is built without row Col and column Row of A.
	// Mixing up the two indices would give the transpose of the inverse.
	float Inv[4][4];

	Inv[0][0] = A[1][1] * A[2][2] * A[3][3] - A[1][1] * A[2][3] * A[3][2] - A[2][1] * A[1][2] * A[3][3] + A[2][1] * A[1][3] * A[3][2] +
		A[3][1] * A[1][2] * A[2][3] - A[3][1] * A[1][3] * A[2][2];
	Inv[1][0] = -A[1][0] * A[2][2] * A[3][3] + A[1][0] * A[2][3] * A[3][2] + A[2][0] * A[1][2] * A[3][3] - A[2][0] * A[1][3] * A[3][2] -
		A[3][0] * A[1][2] * A[2][3] + A[3][0] * A[1][3] * A[2][2];
	Inv[2][0] = A[1][0] * A[2][1] * A[3][3] - A[1][0] * A[2][3] * A[3][1] - A[2][0] * A[1][1] * A[3][3] + A[2][0] * A[1][3] * A[3][1] +
		A[3][0] * A[1][1] * A[2][3] - A[3][0] * A[1][3] * A[2][1];
	Inv[3][0] = -A[1][0] * A[2][1] * A[3][2] + A[1][0] * A[2][2] * A[3][1] + A[2][0] * A[1][1] * A[3][2] - A[2][0] * A[1][2] * A[3][1] -
		A[3][0] * A[1][1] * A[2][2] + A[3][0] * A[1][2] * A[2][1];
	Inv[0][1] = -A[0][1] * A[2][2] * A[3][3] + A[0][1] * A[2][3] * A[3][2] + A[2][1] * A[0][2] * A[3][3] - A[2][1] * A[0][3] * A[3][2] -
		A[3][1] * A[0][2] * A[2][3] + A[3][1] * A[0][3] * A[2][2];
	Inv[1][1] = A[0][0] * A[2][2] * A[3][3] - A[0][0] * A[2][3] * A[3][2] - A[2][0] * A[0][2] * A[3][3] + A[2][0] * A[0][3] * A[3][2] +
		A[3][0] * A[0][2] * A[2][3] - A[3][0] * A[0][3] * A[2][2];
	Inv[2][1] = -A[0][0] * A[2][1] * A[3][3] + A[0][0] * A[2][3] * A[3][1] + A[2][0] * A[0][1] * A[3][3] - A[2][0] * A[0][3] * A[3][1] -
		A[3][0] * A[0][1] * A[2][3] + A[3][0] * A[0][3] * A[2][1];
	Inv[3][1] = A[0][0] * A[2][1] * A[3][2] - A[0][0] * A[2][2] * A[3][1] - A[2][0] * A[0][1] * A[3][2] + A[2][0] * A[0][2] * A[3][1] +
		A[3][0] * A[0][1] * A[2][2] - A[3][0] * A[0][2] * A[2][1];
	Inv[0][2] = A[0][1] * A[1][2] * A[3][3] - A[0][1] * A[1][3] * A[3][2] - A[1][1] * A[0][2] * A[3][3] + A[1][1] * A[0][3] * A[3][2] +
		A[3][1] * A[0][2] * A[1][3] - A[3][1] * A[0][3] * A[1][2];
	Inv[1][2] = -A[0][0] * A[1][2] * A[3][3] + A[0][0] * A[1][3] * A[3][2] + A[1][0] * A[0][2] * A[3][3] - A[1][0] * A[0][3] * A[3][2] -
		A[3][0] * A[0][2] * A[1][3] + A[3][0] * A[0][3] * A[1][2];
	Inv[2][2] = A[0][0] * A[1][1] * A[3][3] - A[0][0] * A[1][3] * A[3][1] - A[1][0] * A[0][1] * A[3][3] + A[1][0] * A[0][3] * A[3][1] +
		A[3][0] * A[0][1] * A[1][3] - A[3][0] * A[0][3] * A[1][1];
	Inv[3][2] = -A[0][0] * A[1][1] * A[3][2] + A[0][0] * A[1][2] * A[3][1] + A[1][0] * A[0][1] * A[3][2] - A[1][0] * A[0][2] * A[3][1] -
		A[3][0] * A[0][1] * A[1][2] + A[3][0] * A[0][2] * A[1][1];
	Inv[0][3] = -A[0][1] * A[1][2] * A[2][3] + A[0][1] * A[1][3] * A[2][2] + A[1][1] * A[0][2] * A[2][3] - A[1][1] * A[0][3] * A[2][2] -
		A[2][1] * A[0][2] * A[1][3] + A[2][1] * A[0][3] * A[1][2];
	Inv[1][3] = A[0][0] * A[1][2] * A[2][3] - A[0][0] * A[1][3] * A[2][2] - A[1][0] * A[0][2] * A[2][3] + A[1][0] * A[0][3] * A[2][2] +
		A[2][0] * A[0][2] * A[1][3] - A[2][0] * A[0][3] * A[1][2];
	Inv[2][3] = -A[0][0] * A[1][1] * A[2][3] + A[0][0] * A[1][3] * A[2][1] + A[1][0] * A[0][1] * A[2][3] - A[1][0] * A[0][3] * A[2][1] -
		A[2][0] * A[0][1] * A[1][3] + A[2][0] * A[0][3] * A[1][1];
	Inv[3][3] = A[0][0] * A[1][1] * A[2][2] - A[0][0] * A[1][2] * A[2][1] - A[1][0] * A[0][1] * A[2][2] + A[1][0] * A[0][2] * A[2][1] +
		A[2][0] * A[0][1] * A[1][2] - A[2][0] * A[0][2] * A[1][1];

	// Row 0 of A times column 0 of the adjugate is the determinant, so four finished cofactors are
	// reused. A Det of 0 would spoil every entry through InvDet, which is why Inverse tests first.
	const float Det = A[0][0] * Inv[0][0] + A[0][1] * Inv[1][0] + A[0][2] * Inv[2][0] + A[0][3] * Inv[3][0];
	const float InvDet = 1.f / Det;

	FMatrix Result;
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			Result.M[Row][Col] = Inv[Row][Col] * InvDet;
		}
	}
	return Result;
}

FMatrix FMatrix::Inverse() const
{
	// Tiny axes need their own test because the determinant can still be non-zero: a uniform scale
	// of 1e-9 has determinant 1e-27, and its inverse would hold entries of 1e9.
	if (GetScaledAxis(EAxis::X).IsNearlyZero(SMALL_NUMBER) && GetScaledAxis(EAxis::Y).IsNearlyZero(SMALL_NUMBER) &&
		GetScaledAxis(EAxis::Z).IsNearlyZero(SMALL_NUMBER))
	{
		return Identity;
	}
	// One flattened axis is enough to reach 0. The test is exact, so a nearly singular matrix goes
	// on to InverseFast and yields very large entries.
	if (Determinant() == 0.f)
	{
		return Identity;
	}
	return InverseFast();
}

FMatrix FMatrix::TransposeAdjoint() const
{
	// The rows are the cross products Y ^ Z, Z ^ X and X ^ Y of the axes, which is the 3x3
	// determinant times the inverse transpose. Normals need this to stay perpendicular to a
	// surface under unequal scale, and no division is involved. Axes scaled by (2, 1, 1) give the
	// diagonal (1, 2, 2).
	FMatrix TA;

	TA.M[0][0] = M[1][1] * M[2][2] - M[1][2] * M[2][1];
	TA.M[0][1] = M[1][2] * M[2][0] - M[1][0] * M[2][2];
	TA.M[0][2] = M[1][0] * M[2][1] - M[1][1] * M[2][0];
	TA.M[0][3] = 0.f;

	TA.M[1][0] = M[2][1] * M[0][2] - M[2][2] * M[0][1];
	TA.M[1][1] = M[2][2] * M[0][0] - M[2][0] * M[0][2];
	TA.M[1][2] = M[2][0] * M[0][1] - M[2][1] * M[0][0];
	TA.M[1][3] = 0.f;

	TA.M[2][0] = M[0][1] * M[1][2] - M[0][2] * M[1][1];
	TA.M[2][1] = M[0][2] * M[1][0] - M[0][0] * M[1][2];
	TA.M[2][2] = M[0][0] * M[1][1] - M[0][1] * M[1][0];
	TA.M[2][3] = 0.f;

	// The last row and column are those of the identity, so no translation reaches a transformed
	// normal.
	TA.M[3][0] = 0.f;
	TA.M[3][1] = 0.f;
	TA.M[3][2] = 0.f;
	TA.M[3][3] = 1.f;

	return TA;
}

void FMatrix::RemoveScaling(float Tolerance)
{
	for (int32 Row = 0; Row < 3; ++Row)
	{
		const float SquareSum = M[Row][0] * M[Row][0] + M[Row][1] * M[Row][1] + M[Row][2] * M[Row][2];
		// Tolerance is held against the squared length. A row (3, 4, 0) has SquareSum 25, so Scale
		// is 0.2 and the row becomes (0.6, 0.8, 0). Scale 1 leaves a tiny row unchanged and avoids
		// InvSqrt of 0.
		const float Scale = (SquareSum - Tolerance) >= 0.f ? FMath::InvSqrt(SquareSum) : 1.f;
		M[Row][0] *= Scale;
		M[Row][1] *= Scale;
		M[Row][2] *= Scale;
	}
}

FMatrix FMatrix::GetMatrixWithoutScale(float Tolerance) const
{
	FMatrix Result = *this;
	Result.RemoveScaling(Tolerance);
	return Result;
}

FVector FMatrix::ExtractScaling(float Tolerance)
{
	FVector Scale3D(0.f, 0.f, 0.f);
	for (int32 Row = 0; Row < 3; ++Row)
	{
		const float SquareSum = M[Row][0] * M[Row][0] + M[Row][1] * M[Row][1] + M[Row][2] * M[Row][2];
		// A row at or below the limit keeps its values and reports scale 0, so multiplying scale
		// and axis does not restore such a row.
		if (SquareSum > Tolerance)
		{
			const float Scale = FMath::Sqrt(SquareSum);
			Scale3D[Row] = Scale;
			const float InvScale = 1.f / Scale;
			M[Row][0] *= InvScale;
			M[Row][1] *= InvScale;
			M[Row][2] *= InvScale;
		}
	}
	return Scale3D;
}

FVector FMatrix::GetScaleVector(float Tolerance) const
{
	FVector Scale3D(1.f, 1.f, 1.f);
	for (int32 Row = 0; Row < 3; ++Row)
	{
		const float SquareSum = M[Row][0] * M[Row][0] + M[Row][1] * M[Row][1] + M[Row][2] * M[Row][2];
		// The same values ExtractScaling would return, but M stays untouched.
		Scale3D[Row] = SquareSum > Tolerance ? FMath::Sqrt(SquareSum) : 0.f;
	}
	return Scale3D;
}

FMatrix FMatrix::RemoveTranslation() const
{
	FMatrix Result = *this;
	Result.M[3][0] = 0.f;
	Result.M[3][1] = 0.f;
	Result.M[3][2] = 0.f;
	return Result;
}

FMatrix FMatrix::ConcatTranslation(const FVector& Translation) const
{
	FMatrix Result = *this;
	// Row 3 is added after rotation and scale, so Translation is measured in the target space and
	// is not itself rotated or scaled.
	Result.M[3][0] += Translation.X;
	Result.M[3][1] += Translation.Y;
	Result.M[3][2] += Translation.Z;
	return Result;
}

FMatrix FMatrix::ApplyScale(float Scale) const
{
	FMatrix ScaleMatrix(FPlane(Scale, 0, 0, 0), FPlane(0, Scale, 0, 0), FPlane(0, 0, Scale, 0), FPlane(0, 0, 0, 1));
	// With the scale on the left it applies first: rows 0 to 2 are multiplied and the translation
	// keeps its value. The other order would scale the translation too.
	return ScaleMatrix * (*this);
}

void FMatrix::ScaleTranslation(const FVector& Scale3D)
{
	M[3][0] *= Scale3D.X;
	M[3][1] *= Scale3D.Y;
	M[3][2] *= Scale3D.Z;
}

float FMatrix::GetMaximumAxisScale() const
{
	// Squared lengths are compared so that one square root is enough.
	const float MaxRowScaleSquared = FMath::Max(
		GetScaledAxis(EAxis::X).SizeSquared(), FMath::Max(GetScaledAxis(EAxis::Y).SizeSquared(), GetScaledAxis(EAxis::Z).SizeSquared()));
	return FMath::Sqrt(MaxRowScaleSquared);
}

bool FMatrix::ContainsNaN() const
{
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			// IsFinite rejects infinities too, so they also make the result true.
			if (!FMath::IsFinite(M[Row][Col]))
			{
				return true;
			}
		}
	}
	return false;
}

FVector FMatrix::GetScaledAxis(EAxis::Type Axis) const
{
	switch (Axis)
	{
		case EAxis::X:
			return FVector(M[0][0], M[0][1], M[0][2]);
		case EAxis::Y:
			return FVector(M[1][0], M[1][1], M[1][2]);
		case EAxis::Z:
			return FVector(M[2][0], M[2][1], M[2][2]);
		default:
			return FVector::ZeroVector;
	}
}

void FMatrix::GetScaledAxes(FVector& X, FVector& Y, FVector& Z) const
{
	X = GetScaledAxis(EAxis::X);
	Y = GetScaledAxis(EAxis::Y);
	Z = GetScaledAxis(EAxis::Z);
}

void FMatrix::GetUnitAxes(FVector& X, FVector& Y, FVector& Z) const
{
	X = GetUnitAxis(EAxis::X);
	Y = GetUnitAxis(EAxis::Y);
	Z = GetUnitAxis(EAxis::Z);
}

void FMatrix::SetAxis(int32 I, const FVector& Axis)
{
	M[I][0] = Axis.X;
	M[I][1] = Axis.Y;
	M[I][2] = Axis.Z;
}

void FMatrix::SetAxes(const FVector* Axis0, const FVector* Axis1, const FVector* Axis2, const FVector* Origin)
{
	// A null pointer leaves its row as it is, so a caller can replace a single axis or just the
	// origin.
	if (Axis0)
	{
		SetAxis(0, *Axis0);
	}
	if (Axis1)
	{
		SetAxis(1, *Axis1);
	}
	if (Axis2)
	{
		SetAxis(2, *Axis2);
	}
	if (Origin)
	{
		SetAxis(3, *Origin);
	}
}

FRotator FMatrix::Rotator() const
{
	const FVector XAxis = GetScaledAxis(EAxis::X);
	// Unit Y and Z so that unequal axis scales do not skew the roll.
	const FVector YAxis = GetScaledAxis(EAxis::Y).GetSafeNormal();
	const FVector ZAxis = GetScaledAxis(EAxis::Z).GetSafeNormal();

	// Pitch compares the X axis's height with its horizontal length, and yaw is its heading. Both
	// depend on ratios, so X needs no normalising: (1, 0, 1) gives pitch 45 and yaw 0.
	FRotator Rotator(FMath::Atan2(XAxis.Z, FMath::Sqrt(FMath::Square(XAxis.X) + FMath::Square(XAxis.Y))) * 180.f / PI,
		FMath::Atan2(XAxis.Y, XAxis.X) * 180.f / PI, 0.f);

	// Roll is what is left once pitch and yaw have placed the X axis.
	const FVector SYAxis = FRotationMatrix(Rotator).GetScaledAxis(EAxis::Y);
	// SYAxis is where Y would point without roll, so the two dot products act as sine and cosine
	// of the roll. If Y already matches it they are 0 and 1, and the roll is 0.
	Rotator.Roll = FMath::Atan2(ZAxis | SYAxis, YAxis | SYAxis) * 180.f / PI;
	return Rotator;
}

FQuat FMatrix::ToQuat() const
{
	// The constructor takes the axes with their scale, so pass unit axes, for example through
	// GetMatrixWithoutScale.
	return FQuat(*this);
}
