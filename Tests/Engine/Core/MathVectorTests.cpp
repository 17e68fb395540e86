/*
 * Covers float vectors, their 2D and 4D siblings and the integer types, with the weight on
 * normalisation, rotation and conversion. Exact comparison is used where a result should be
 * reproducible to the bit, and NearlyEqual where trigonometry or rounding enters. Several tests
 * work out one result by two routes, such as a rotated vector against a quaternion, so the
 * conventions of the types have to agree.
 */
#include "Math/IntPoint.h"
#include "Math/IntVector.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Math/Vector4.h"

#include "MathTestSupport.h"

#include <cstring>

TEST(Vector, CrossProductFollowsTheEngineHandedness)
{
	// The axes follow the cycle forward, right, up: crossing two neighbours gives the third.
	// Swapping the operands would flip the sign.
	EXPECT_EQ(FVector::ForwardVector ^ FVector::RightVector, FVector::UpVector);
	EXPECT_EQ(FVector::RightVector ^ FVector::UpVector, FVector::ForwardVector);
	EXPECT_EQ(FVector::UpVector ^ FVector::ForwardVector, FVector::RightVector);
	// The | operator is the dot product: 4 - 10 + 18 = 12.
	EXPECT_EQ(FVector(1.f, 2.f, 3.f) | FVector(4.f, -5.f, 6.f), 12.f);
}

TEST(Vector, GetSafeNormalKeepsUnitVectorsZeroesTinyOnesAndDividesTheRest)
{
	struct FCase
	{
		FVector In, Expected;
	};
	const FCase Cases[] = {
		{FVector(3.f, 4.f, 0.f), FVector(0.6f, 0.8f, 0.f)},
		{FVector(0.f, 0.f, -2.f), FVector(0.f, 0.f, -1.f)},
		{FVector(5e-5f, 0.f, 0.f), FVector::ZeroVector},    // squared length 2.5e-9 < 1e-8
		{FVector(2e-4f, 0.f, 0.f), FVector(1.f, 0.f, 0.f)}, // squared 4e-8 is kept
		{FVector::ZeroVector, FVector::ZeroVector},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(NearlyEqual(Case.In.GetSafeNormal(), Case.Expected, 1e-6f)) << ::testing::PrintToString(Case.In);
	}

	// A vector whose squared length is exactly 1 comes back bit for bit.
	const FVector Unit(0.6f, 0.8f, 0.f);
	// 0.36 + 0.64 may not come to exactly 1 in floats, so the bitwise check runs just when it
	// does.
	if (Unit.SizeSquared() == 1.f)
	{
		const FVector Out = Unit.GetSafeNormal();
		// memcmp also tells 0 from -0, which == treats as equal.
		EXPECT_EQ(std::memcmp(&Out, &Unit, sizeof(FVector)), 0);
	}
	const FVector Divided = FVector(1.f, 1.f, 0.f).GetSafeNormal();
	const float Length = FMath::Sqrt(2.f);
	// Exact equality demands a division by the length. Multiplying by a rounded reciprocal rounds
	// twice and can differ in the last bit.
	EXPECT_EQ(Divided.X, 1.f / Length);
	EXPECT_EQ(Divided.Y, 1.f / Length);
}

TEST(Vector, GetSafeNormal2DDropsHeight)
{
	// Height is dropped before the length is taken: (3, 4) has length 5, so 100 has no influence.
	// A purely vertical vector has nothing left and gives zero.
	EXPECT_TRUE(NearlyEqual(FVector(3.f, 4.f, 100.f).GetSafeNormal2D(), FVector(0.6f, 0.8f, 0.f), 1e-6f));
	EXPECT_EQ(FVector(1.f, 0.f, 5.f).GetSafeNormal2D(), FVector(1.f, 0.f, 0.f));
	EXPECT_EQ(FVector(0.f, 0.f, 5.f).GetSafeNormal2D(), FVector::ZeroVector);
}

TEST(Vector, NormalizeLeavesTooShortVectorsUnchanged)
{
	// The squared length 2.5e-9 is under the limit. Unlike GetSafeNormal, which returns zero,
	// Normalize reports false and keeps the value, so callers need to check the result.
	FVector Short(5e-5f, 0.f, 0.f);
	EXPECT_FALSE(Short.Normalize());
	EXPECT_EQ(Short, FVector(5e-5f, 0.f, 0.f));

	FVector Long(0.f, 10.f, 0.f);
	EXPECT_TRUE(Long.Normalize());
	EXPECT_EQ(Long, FVector(0.f, 1.f, 0.f));
}

TEST(Vector, SizesAndDistances)
{
	// The difference is (3, 4, 12): 9 + 16 + 144 = 169, whose root is 13. Without Z it is 25 and
	// 5.
	const FVector A(1.f, 2.f, 3.f);
	const FVector B(4.f, 6.f, 15.f);
	EXPECT_FLOAT_EQ(FVector::Dist(A, B), 13.f);
	EXPECT_FLOAT_EQ(FVector::DistSquared(A, B), 169.f);
	EXPECT_FLOAT_EQ(FVector::Dist2D(A, B), 5.f);
	EXPECT_FLOAT_EQ(FVector::DistSquared2D(A, B), 25.f);
	EXPECT_FLOAT_EQ(FVector(3.f, 4.f, 12.f).Size(), 13.f);
	EXPECT_FLOAT_EQ(FVector(3.f, 4.f, 12.f).Size2D(), 5.f);
	EXPECT_EQ(FVector(-1.f, 5.f, 2.f).GetMax(), 5.f);
	EXPECT_EQ(FVector(-1.f, 5.f, 2.f).GetMin(), -1.f);
	EXPECT_EQ(FVector(-1.f, 5.f, -7.f).GetAbs(), FVector(1.f, 5.f, 7.f));
	EXPECT_EQ(A.ComponentMin(FVector(0.f, 5.f, 3.f)), FVector(0.f, 2.f, 3.f));
	EXPECT_EQ(A.ComponentMax(FVector(0.f, 5.f, 3.f)), FVector(1.f, 5.f, 3.f));
}

TEST(Vector, ReportsZeroAndNaN)
{
	EXPECT_TRUE(FVector::ZeroVector.IsZero());
	// IsNearlyZero allows a small tolerance, while IsZero is exact and rejects the same magnitude.
	EXPECT_TRUE(FVector(1e-5f, 0.f, -1e-5f).IsNearlyZero());
	EXPECT_FALSE(FVector(1e-5f, 0.f, 0.f).IsZero());
	EXPECT_TRUE(FVector(std::nanf(""), 0.f, 0.f).ContainsNaN());
	// Infinity is reported too, so the check really means that some component is not finite.
	EXPECT_TRUE(FVector(INFINITY, 0.f, 0.f).ContainsNaN());
	EXPECT_FALSE(FVector(1.f, 2.f, 3.f).ContainsNaN());
}

TEST(Vector, RotationGivesYawFromHeadingAndPitchFromHeight)
{
	struct FCase
	{
		FVector Direction;
		FRotator Expected;
	};
	// Yaw comes from X and Y, pitch from Z against the horizontal length, and roll stays 0. Length
	// does not matter. Straight down has no heading, so its yaw is 0, and a zero vector gives a
	// zero rotation.
	const FCase Cases[] = {
		{FVector(1.f, 0.f, 0.f), FRotator(0.f, 0.f, 0.f)},
		{FVector(0.f, 1.f, 0.f), FRotator(0.f, 90.f, 0.f)},
		{FVector(-1.f, 0.f, 0.f), FRotator(0.f, 180.f, 0.f)},
		{FVector(0.f, -5.f, 0.f), FRotator(0.f, -90.f, 0.f)},
		{FVector(1.f, 0.f, 1.f), FRotator(45.f, 0.f, 0.f)},
		{FVector(0.f, 0.f, -3.f), FRotator(-90.f, 0.f, 0.f)},
		{FVector(0.f, 0.f, 0.f), FRotator(0.f, 0.f, 0.f)},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(NearlyEqual(Case.Direction.Rotation(), Case.Expected)) << ::testing::PrintToString(Case.Direction);
	}
	const FVector Direction(2.f, -3.f, 1.5f);
	// Turning the direction into a rotation and reading back its forward axis loses the length, so
	// the comparison is with the unit vector.
	EXPECT_TRUE(NearlyEqual(Direction.Rotation().Vector(), Direction.GetSafeNormal()));
	EXPECT_TRUE(NearlyEqual(Direction.ToOrientationQuat().GetAxisX(), Direction.GetSafeNormal()));
}

TEST(Vector, RotateAngleAxisTurnsAboutAUnitAxis)
{
	// A positive angle about up carries X onto Y.
	EXPECT_TRUE(NearlyEqual(FVector(1.f, 0.f, 0.f).RotateAngleAxis(90.f, FVector::UpVector), FVector(0.f, 1.f, 0.f)));
	EXPECT_TRUE(NearlyEqual(FVector(0.f, 1.f, 0.f).RotateAngleAxis(90.f, FVector::ForwardVector), FVector(0.f, 0.f, 1.f)));
	EXPECT_TRUE(NearlyEqual(FVector(5.f, 0.f, 0.f).RotateAngleAxis(180.f, FVector::UpVector), FVector(-5.f, 0.f, 0.f)));
	EXPECT_TRUE(NearlyEqual(FVector(1.f, 2.f, 3.f).RotateAngleAxis(0.f, FVector::RightVector), FVector(1.f, 2.f, 3.f)));

	// Same as the quaternion about that axis, for an arbitrary axis and angle.
	const FVector Axis = FVector(1.f, -2.f, 0.5f).GetSafeNormal();
	const FVector V(3.f, 1.f, -2.f);
	for (float Angle : {-170.f, -33.f, 12.5f, 90.f, 271.f})
	{
		// RotateAngleAxis takes degrees but the quaternion takes radians. Both rely on Axis having
		// unit length.
		EXPECT_TRUE(NearlyEqual(V.RotateAngleAxis(Angle, Axis), FQuat(Axis, FMath::DegreesToRadians(Angle)).RotateVector(V))) << Angle;
	}
}

TEST(Vector, SpreadAxesOfALevelDirectionAreHorizontalAndVertical)
{
	// The weapon's spread: A = F ^ up and B = F ^ A, then F turned about A and about B.
	const FVector F = FRotator(0.f, 30.f, 0.f).Vector();
	FVector A = F ^ FVector::UpVector;
	FVector B = F ^ A;
	// A vertical F would make F ^ up zero and Normalize would fail. The assertions stop the test
	// there, since the angles below would mean nothing.
	ASSERT_TRUE(A.Normalize());
	ASSERT_TRUE(B.Normalize());
	EXPECT_NEAR(A.Z, 0.f, 1e-6f);
	EXPECT_TRUE(NearlyEqual(B, FVector(0.f, 0.f, -1.f)));

	const FVector Turned = F.RotateAngleAxis(10.f, A).RotateAngleAxis(20.f, B);
	EXPECT_NEAR(Turned.Size(), 1.f, 1e-5f);
	// The two turns are about perpendicular axes, so their cosines multiply: cos 10 * cos 20 is
	// about 0.925, an angle of about 22.3 degrees and not 30.
	EXPECT_NEAR(FMath::RadiansToDegrees(FMath::Acos(F | Turned)),
		FMath::RadiansToDegrees(FMath::Acos(FMath::Cos(FMath::DegreesToRadians(10.f)) * FMath::Cos(FMath::DegreesToRadians(20.f)))), 1e-2f);
}

TEST(Vector, ConvertsBetweenItsSiblings)
{
	EXPECT_EQ(FVector(FVector2D(1.f, 2.f), 3.f), FVector(1.f, 2.f, 3.f));
	EXPECT_EQ(FVector2D(FVector(1.f, 2.f, 3.f)), FVector2D(1.f, 2.f));
	EXPECT_EQ(FVector(FIntVector(1, -2, 3)), FVector(1.f, -2.f, 3.f));
	EXPECT_EQ(FVector(FVector4(1.f, 2.f, 3.f, 4.f)), FVector(1.f, 2.f, 3.f));
	// Widening a vector fills W with 1, and narrowing a four-component vector drops W.
	EXPECT_EQ(FVector4(FVector(1.f, 2.f, 3.f)).W, 1.f);
	// The conversion rounds halves up instead of truncating, so 2.5 becomes 3 and -2.5 becomes -2.
	EXPECT_EQ(FVector2D(2.5f, -2.5f).IntPoint(), FIntPoint(3, -2));
}

TEST(Vector2D, NormalisesAndRotates)
{
	EXPECT_TRUE(NearlyEqual(FVector2D(3.f, 4.f).GetSafeNormal(), FVector2D(0.6f, 0.8f), 1e-6f));
	// The squared length 1e-10 is too small to normalise, so the result is zero.
	EXPECT_EQ(FVector2D(1e-5f, 0.f).GetSafeNormal(), FVector2D::ZeroVector);
	EXPECT_TRUE(NearlyEqual(FVector2D(1.f, 0.f).GetRotated(90.f), FVector2D(0.f, 1.f)));
	EXPECT_FLOAT_EQ(FVector2D::Distance(FVector2D(1.f, 1.f), FVector2D(4.f, 5.f)), 5.f);
	// In two dimensions ^ yields a single number, X1 * Y2 - Y1 * X2, here 1 * 1 - 0 * 0.
	EXPECT_FLOAT_EQ(FVector2D(1.f, 0.f) ^ FVector2D(0.f, 1.f), 1.f);
}

TEST(IntTypes, DoIntegerArithmeticAndHash)
{
	EXPECT_EQ(FIntVector(1, 2, 3) + FIntVector(1, 1, 1), FIntVector(2, 3, 4));
	// Division truncates per component, so 7 / 2 is 3 and 9 / 2 is 4. DivideAndRoundUp below goes
	// the other way: 7 / 4 gives 2.
	EXPECT_EQ(FIntVector(7, 8, 9) / 2, FIntVector(3, 4, 4));
	EXPECT_EQ(FIntVector(-1, 5, 2).GetMax(), 5);
	EXPECT_EQ(FIntVector(-1, 5, 2).GetMin(), -1);
	EXPECT_EQ(FIntVector::DivideAndRoundUp(FIntVector(7, 8, 1), 4), FIntVector(2, 2, 1));
	EXPECT_EQ(FIntPoint(3, 4).Size(), 5);
	EXPECT_EQ(FIntPoint(3, 4).ComponentMax(FIntPoint(5, 1)), FIntPoint(5, 4));
	EXPECT_EQ(FIntPoint::NoneValue, FIntPoint(INDEX_NONE, INDEX_NONE));
	// The hash has to depend on component order, otherwise permuted coordinates would pile up in
	// the same buckets.
	EXPECT_NE(GetTypeHash(FIntVector(1, 2, 3)), GetTypeHash(FIntVector(3, 2, 1)));
	EXPECT_NE(GetTypeHash(FIntPoint(1, 2)), GetTypeHash(FIntPoint(2, 1)));
}
