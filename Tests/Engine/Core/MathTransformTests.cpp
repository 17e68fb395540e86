/*
 * Checks matrices, planes and transforms against hand-worked values and against each other. The
 * tests fix one convention: points are row vectors, so in a product the left operand acts first. A
 * shared table of sample transforms feeds the loops that compare a transform with its matrix, its
 * inverse, its compositions and its relative form. Loops that compose or invert whole transforms
 * skip samples whose non-uniform scale cannot be carried through.
 */
#include "Math/Matrix.h"
#include "Math/Plane.h"
#include "Math/RotationMatrix.h"
#include "Math/RotationTranslationMatrix.h"
#include "Math/ScaleMatrix.h"
#include "Math/Transform.h"
#include "Math/TranslationMatrix.h"

#include "MathTestSupport.h"

namespace
{
::testing::AssertionResult MatrixNear(const FMatrix& Actual, const FMatrix& Expected, float Tolerance = 1e-4f)
{
	if (Actual.Equals(Expected, Tolerance))
	{
		return ::testing::AssertionSuccess();
	}
	::testing::AssertionResult Failure = ::testing::AssertionFailure();
	// On failure all sixteen elements are listed row by row as actual (expected), since a bare
	// false would not show which one is off.
	for (int32 Row = 0; Row < 4; ++Row)
	{
		Failure << "\n";
		for (int32 Col = 0; Col < 4; ++Col)
		{
			Failure << Actual.M[Row][Col] << " (" << Expected.M[Row][Col] << ")  ";
		}
	}
	return Failure;
}

// Three samples scale uniformly and the third scales by (1, 2, 3). Tests that need a uniform scale
// filter on IsUniform, so a new entry joins every loop it qualifies for.
const FTransform SampleTransforms[] = {
	FTransform(FRotator(10.f, 20.f, 30.f), FVector(100.f, -50.f, 25.f), FVector(1.f)),
	FTransform(FRotator(0.f, 90.f, 0.f), FVector(0.f, 0.f, 300.f), FVector(2.f)),
	FTransform(FRotator(-30.f, 45.f, 0.f), FVector(5.f, 6.f, 7.f), FVector(1.f, 2.f, 3.f)),
	FTransform(FRotator(0.f, 0.f, 0.f), FVector(1.f, 2.f, 3.f), FVector(0.5f, 0.5f, 0.5f)),
};
}

TEST(Matrix, RowVectorsTransformWithTranslationInTheLastRow)
{
	const FMatrix T = FTranslationMatrix(FVector(10.f, 20.f, 30.f));
	// A position picks up the last row, 1 + 10 = 11, while a direction ignores translation and
	// comes back unchanged.
	EXPECT_EQ(T.TransformPosition(FVector(1.f, 2.f, 3.f)), FVector(11.f, 22.f, 33.f));
	EXPECT_EQ(T.TransformVector(FVector(1.f, 2.f, 3.f)), FVector(1.f, 2.f, 3.f));
	EXPECT_EQ(T.GetOrigin(), FVector(10.f, 20.f, 30.f));

	const FMatrix S = FScaleMatrix(FVector(2.f, 3.f, 4.f));
	EXPECT_EQ(S.TransformPosition(FVector(1.f, 1.f, 1.f)), FVector(2.f, 3.f, 4.f));
	// The determinant of a pure scale is the product of its factors, 2 * 3 * 4 = 24.
	EXPECT_FLOAT_EQ(S.Determinant(), 24.f);
	EXPECT_EQ(S.GetScaleVector(), FVector(2.f, 3.f, 4.f));
	EXPECT_FLOAT_EQ(S.GetMaximumAxisScale(), 4.f);
}

TEST(Matrix, ProductAppliesTheLeftOperandFirst)
{
	const FMatrix Move = FTranslationMatrix(FVector(100.f, 0.f, 0.f));
	const FMatrix Turn = FRotationMatrix(FRotator(0.f, 90.f, 0.f));
	const FVector P(1.f, 0.f, 0.f);
	// Moving first takes (1, 0, 0) to (101, 0, 0), and the 90 degree yaw then swings it to (0,
	// 101, 0). Turning first gives (0, 1, 0), then (100, 1, 0).
	EXPECT_TRUE(NearlyEqual((Move * Turn).TransformPosition(P), FVector(0.f, 101.f, 0.f)));
	EXPECT_TRUE(NearlyEqual((Turn * Move).TransformPosition(P), FVector(100.f, 1.f, 0.f)));
	// The combined matrix rotates before it translates, so it equals Turn * Move and not Move *
	// Turn.
	EXPECT_TRUE(MatrixNear(FRotationTranslationMatrix(FRotator(0.f, 90.f, 0.f), FVector(100.f, 0.f, 0.f)), Turn * Move));
}

TEST(Matrix, InverseUndoesTheTransform)
{
	const FMatrix M = FScaleMatrix(FVector(2.f, 0.5f, 3.f)) *
		FRotationTranslationMatrix(FRotator(15.f, -40.f, 70.f), FVector(5.f, 6.f, 7.f));
	EXPECT_TRUE(MatrixNear(M * M.Inverse(), FMatrix::Identity));
	EXPECT_TRUE(MatrixNear(M.Inverse() * M, FMatrix::Identity));
	const FVector P(10.f, -20.f, 30.f);
	// The tolerance is wider than the default because the round trip adds rounding error to
	// coordinates in the tens.
	EXPECT_TRUE(NearlyEqual(M.InverseTransformPosition(M.TransformPosition(P)), P, 1e-3f));
	EXPECT_TRUE(NearlyEqual(M.InverseTransformVector(M.TransformVector(P)), P, 1e-3f));
	// Transposing just moves elements around, so doing it twice must restore them with zero
	// tolerance.
	EXPECT_TRUE(MatrixNear(M.GetTransposed().GetTransposed(), M, 0.f));
	EXPECT_EQ(FMatrix().Inverse(), FMatrix::Identity) << "a zero matrix has no inverse; identity stands in";
	// One zero factor makes the determinant 0, so the matrix is singular although two axes are
	// intact, and the result is identity again.
	EXPECT_EQ(FScaleMatrix(FVector(1.f, 0.f, 1.f)).Inverse(), FMatrix::Identity);
}

TEST(Matrix, RemovesAndExtractsScale)
{
	const FMatrix Rot = FRotationMatrix(FRotator(20.f, 30.f, 40.f));
	FMatrix M = FScaleMatrix(FVector(2.f, 3.f, 4.f)) * Rot;
	// With the scale on the left, each row of the rotation is stretched by its own factor. The row
	// lengths are therefore 2, 3 and 4, and the rotation stays recoverable.
	EXPECT_TRUE(NearlyEqual(M.GetScaleVector(), FVector(2.f, 3.f, 4.f)));
	EXPECT_TRUE(NearlyEqual(M.Rotator(), FRotator(20.f, 30.f, 40.f), 1e-3f)) << "Rotator ignores axis scale";
	EXPECT_TRUE(MatrixNear(M.GetMatrixWithoutScale(), Rot));
	// ExtractScaling changes M: it returns the scale and leaves the bare rotation behind. The
	// checks that need the scaled matrix must come before it.
	EXPECT_TRUE(NearlyEqual(M.ExtractScaling(), FVector(2.f, 3.f, 4.f)));
	EXPECT_TRUE(MatrixNear(M, Rot));
}

TEST(Plane, MeasuresSignedDistanceAndMovesWithATransform)
{
	// The order of the three points decides which side is positive; this order makes the normal
	// point up.
	const FPlane Floor(FVector(0.f, 0.f, 0.f), FVector(1.f, 0.f, 0.f), FVector(0.f, 1.f, 0.f));
	// The cast gives NearlyEqual two arguments of the same type and leaves W out of the
	// comparison.
	EXPECT_TRUE(NearlyEqual(static_cast<const FVector&>(Floor), FVector::UpVector));
	EXPECT_FLOAT_EQ(Floor.PlaneDot(FVector(5.f, 5.f, 3.f)), 3.f);
	const FPlane Raised = Floor.TransformBy(FTranslationMatrix(FVector(0.f, 0.f, 10.f)));
	// W is the plane's distance along its normal, and PlaneDot subtracts it: a point at height 3
	// gives 3 - 10 = -7, below the plane.
	EXPECT_FLOAT_EQ(Raised.W, 10.f);
	EXPECT_FLOAT_EQ(Raised.PlaneDot(FVector(0.f, 0.f, 3.f)), -7.f);
	const FPlane Stood = Floor.TransformBy(FRotationMatrix(FRotator(90.f, 0.f, 0.f)));
	EXPECT_TRUE(NearlyEqual(static_cast<const FVector&>(Stood), FVector(-1.f, 0.f, 0.f)));
	// A non-uniform scale must not be applied to the normal directly. The point (1, -1, 0) lies on
	// the plane and scales to (1, -2, 0). A normal along (1, 2, 0) would give 1 - 4 = -3 there,
	// while dividing by the scale gives (1, 0.5, 0) and 1 - 1 = 0.
	const FPlane Squashed = FPlane(FVector(1.f, 1.f, 0.f).GetSafeNormal(), 0.f).TransformBy(FScaleMatrix(FVector(1.f, 2.f, 1.f)));
	EXPECT_NEAR(Squashed.PlaneDot(FVector(1.f, -2.f, 0.f)), 0.f, 1e-5f) << "a point on the plane stays on it";
}

TEST(Transform, DefaultIsIdentityAndAppliesScaleThenRotationThenTranslation)
{
	const FTransform Id;
	EXPECT_TRUE(Id.Equals(FTransform::Identity));
	EXPECT_EQ(Id.TransformPosition(FVector(1.f, 2.f, 3.f)), FVector(1.f, 2.f, 3.f));

	const FTransform T(FRotator(0.f, 90.f, 0.f), FVector(100.f, 0.f, 0.f), FVector(2.f, 1.f, 1.f));
	// Scale makes (2, 0, 0), yaw turns it to (0, 2, 0), and translation ends at (100, 2, 0).
	// Rotating before scaling would leave Y at 1, because just X is doubled.
	EXPECT_TRUE(NearlyEqual(T.TransformPosition(FVector(1.f, 0.f, 0.f)), FVector(100.f, 2.f, 0.f)));
	EXPECT_TRUE(NearlyEqual(T.TransformVector(FVector(1.f, 0.f, 0.f)), FVector(0.f, 2.f, 0.f)));
	EXPECT_TRUE(NearlyEqual(T.GetScaledAxis(EAxis::X), FVector(0.f, 2.f, 0.f)));
	EXPECT_TRUE(NearlyEqual(T.GetUnitAxis(EAxis::X), FVector(0.f, 1.f, 0.f)));
	EXPECT_TRUE(NearlyEqual(T.Rotator(), FRotator(0.f, 90.f, 0.f)));
	EXPECT_EQ(T.GetLocation(), FVector(100.f, 0.f, 0.f));
}

TEST(Transform, MatchesItsMatrix)
{
	const FVector P(3.f, -7.f, 11.f);
	for (const FTransform& T : SampleTransforms)
	{
		const FMatrix M = T.ToMatrixWithScale();
		EXPECT_TRUE(NearlyEqual(M.TransformPosition(P), T.TransformPosition(P), 1e-3f));
		EXPECT_TRUE(NearlyEqual(M.TransformVector(P), T.TransformVector(P), 1e-3f));
		EXPECT_TRUE(NearlyEqual(T.ToMatrixNoScale().TransformPosition(P), T.TransformPositionNoScale(P), 1e-3f));
		// Rebuilding from the matrix must recover the same parts, which works here because the
		// samples have positive scales.
		const FTransform Back(M);
		EXPECT_TRUE(Back.Equals(T, 1e-4f));
	}
}

TEST(Transform, CompositionAppliesTheLeftOperandFirst)
{
	const FVector P(3.f, -7.f, 11.f);
	for (const FTransform& A : SampleTransforms)
	{
		for (const FTransform& B : SampleTransforms)
		{
			// The restriction falls on the outer transform B alone; A may still be the non-uniform
			// sample.
			if (!B.GetScale3D().IsUniform())
			{
				continue; // a non-uniform outer scale shears a rotated inner transform
			}
			const FTransform AB = A * B;
			// Coordinates grow when transforms stack, hence the looser tolerance. The second
			// sample applied twice takes Z from 11 to 322 and then to 944.
			EXPECT_TRUE(NearlyEqual(AB.TransformPosition(P), B.TransformPosition(A.TransformPosition(P)), 2e-3f));
			EXPECT_TRUE(MatrixNear(AB.ToMatrixWithScale(), A.ToMatrixWithScale() * B.ToMatrixWithScale(), 1e-3f));
		}
	}
}

TEST(Transform, NegativeScaleComposesThroughMatrices)
{
	const FTransform Mirror(FQuat::Identity, FVector::ZeroVector, FVector(-1.f, 1.f, 1.f));
	const FTransform Place(FRotator(0.f, 90.f, 0.f), FVector(10.f, 0.f, 0.f), FVector(2.f));
	const FVector P(1.f, 2.f, 3.f);
	// P is mirrored to (-1, 2, 3), doubled to (-2, 4, 6), turned to (-4, -2, 6) and moved to (6,
	// -2, 6). The negative X scale must survive the product.
	const FTransform Combined = Mirror * Place;
	EXPECT_TRUE(NearlyEqual(Combined.TransformPosition(P), Place.TransformPosition(Mirror.TransformPosition(P)), 1e-4f));
	EXPECT_TRUE(NearlyEqual(Combined.GetScale3D(), FVector(-2.f, 2.f, 2.f)));

	const FMatrix Mirrored = FScaleMatrix(FVector(1.f, -1.f, 1.f)) *
		FRotationTranslationMatrix(FRotator(0.f, 30.f, 0.f), FVector(1.f, 2.f, 3.f));
	const FTransform FromMirror(Mirrored);
	// A matrix does not record which axis was mirrored, since a flip on another axis plus a
	// rotation gives the same matrix. So the test checks the sign of the product, not the Y
	// component.
	EXPECT_LT(FromMirror.GetScale3D().X * FromMirror.GetScale3D().Y * FromMirror.GetScale3D().Z, 0.f);
	EXPECT_TRUE(NearlyEqual(FromMirror.TransformPosition(P), Mirrored.TransformPosition(P), 1e-4f));
}

TEST(Transform, InverseUndoesTheTransform)
{
	const FVector P(3.f, -7.f, 11.f);
	for (const FTransform& T : SampleTransforms)
	{
		EXPECT_TRUE(NearlyEqual(T.InverseTransformPosition(T.TransformPosition(P)), P, 1e-3f));
		EXPECT_TRUE(NearlyEqual(T.InverseTransformVector(T.TransformVector(P)), P, 1e-3f));
		// Undoing a non-uniform scale after a rotation needs the scale applied last, which a
		// scale-rotate-translate transform cannot express. The InverseTransform calls above undo
		// the steps one by one and so work for every sample.
		if (T.GetScale3D().IsUniform())
		{
			EXPECT_TRUE((T * T.Inverse()).Equals(FTransform::Identity, 1e-4f));
			EXPECT_TRUE(NearlyEqual(T.Inverse().TransformPosition(T.TransformPosition(P)), P, 1e-3f));
		}
	}
	const FTransform Flat(FQuat::Identity, FVector(1.f, 2.f, 3.f), FVector(2.f, 0.f, 1.f));
	// Subtracting the translation gives (4, 7, 0), and the reciprocal scale (0.5, 0, 1) turns that
	// into (2, 0, 0). Y is lost rather than becoming infinite.
	EXPECT_EQ(Flat.InverseTransformPosition(FVector(5.f, 9.f, 3.f)), FVector(2.f, 0.f, 0.f)) << "a zero scale inverts to 0";
	// A factor as small as 1e-8 counts as zero, while negative factors keep their sign.
	EXPECT_EQ(FTransform::GetSafeScaleReciprocal(FVector(4.f, 1e-8f, -2.f)), FVector(0.25f, 0.f, -0.5f));
}

TEST(Transform, RelativeTransformComposesBackToTheOriginal)
{
	for (const FTransform& Child : SampleTransforms)
	{
		for (const FTransform& Parent : SampleTransforms)
		{
			if (!Parent.GetScale3D().IsUniform())
			{
				continue; // a non-uniform parent shears a rotated child, which no transform can hold
			}
			const FTransform Relative = Child.GetRelativeTransform(Parent);
			// The relative transform goes on the left: it acts first, inside the parent's space.
			EXPECT_TRUE((Relative * Parent).Equals(Child, 1e-3f));
		}
	}
	const FTransform Parent(FRotator(0.f, 90.f, 0.f), FVector(100.f, 0.f, 0.f));
	const FTransform World(FRotator(0.f, 90.f, 0.f), FVector(100.f, 50.f, 0.f));
	const FTransform Relative = World.GetRelativeTransform(Parent);
	// The world offset from the parent is (0, 50, 0). Undoing the parent's 90 degree yaw turns it
	// onto X, giving (50, 0, 0).
	EXPECT_TRUE(NearlyEqual(Relative.GetLocation(), FVector(50.f, 0.f, 0.f), 1e-3f));
	EXPECT_TRUE(Relative.GetRotation().IsIdentity(1e-6f));
}
