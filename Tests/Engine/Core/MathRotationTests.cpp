/*
 * Checks that rotators, quaternions and rotation matrices describe the same rotations and convert
 * into one another without loss. Angles are in degrees and given as pitch, yaw, roll; roll is
 * applied first, then pitch, then yaw. Most tests rotate a known vector and compare the outcome,
 * because different angles or quaternion signs can stand for one orientation. The set of sample
 * rotators is shared by the round-trip tests, while the special cases, such as straight up and
 * opposite directions, have tests of their own.
 */
#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/RotationMatrix.h"
#include "Math/Rotator.h"

#include "MathTestSupport.h"

namespace
{
// Pitch stays short of 90 degrees either way, because the round trips compare the angles
// themselves and at 90 these are no longer unique.
const FRotator SampleRotators[] = {
	FRotator(0.f, 0.f, 0.f),
	FRotator(0.f, 90.f, 0.f),
	FRotator(30.f, 0.f, 0.f),
	FRotator(0.f, 0.f, 45.f),
	FRotator(10.f, 20.f, 30.f),
	FRotator(-45.f, 135.f, -60.f),
	FRotator(80.f, -170.f, 170.f),
	FRotator(-89.f, 5.f, 0.f),
};
}

TEST(Rotator, AxesFollowTheEngineConvention)
{
	struct FCase
	{
		FRotator Rotation;
		FVector In, Expected;
	};
	// In the last case roll takes up to +Y, then yaw takes +Y to -X. In the reverse order yaw
	// would leave up alone and the result would be +Y.
	const FCase Cases[] = {
		{FRotator(0.f, 90.f, 0.f), FVector::ForwardVector, FVector(0.f, 1.f, 0.f)}, // yaw turns right
		{FRotator(90.f, 0.f, 0.f), FVector::ForwardVector, FVector(0.f, 0.f, 1.f)}, // pitch raises the nose
		{FRotator(0.f, 0.f, 90.f), FVector::RightVector, FVector(0.f, 0.f, -1.f)},  // roll drops the right side
		{FRotator(0.f, 0.f, 90.f), FVector::UpVector, FVector(0.f, 1.f, 0.f)},
		{FRotator(90.f, 0.f, 0.f), FVector::UpVector, FVector(-1.f, 0.f, 0.f)},
		{FRotator(0.f, 90.f, 90.f), FVector::UpVector, FVector(-1.f, 0.f, 0.f)}, // roll first, then yaw
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(NearlyEqual(Case.Rotation.RotateVector(Case.In), Case.Expected))
			<< ::testing::PrintToString(Case.Rotation) << " of " << ::testing::PrintToString(Case.In);
		// The same table is run through the quaternion, so both forms must follow one sign
		// convention.
		EXPECT_TRUE(NearlyEqual(Case.Rotation.Quaternion().RotateVector(Case.In), Case.Expected))
			<< ::testing::PrintToString(Case.Rotation) << " as a quaternion";
	}
}

TEST(Rotator, QuarterTurnsAreExact)
{
	// These compare without tolerance. A sine or cosine taken from a rounded radian value would
	// leave a tiny remainder where 0 is expected, so whole quarter turns must come out exact.
	EXPECT_EQ(FRotator(0.f, 90.f, 0.f).Vector(), FVector(0.f, 1.f, 0.f));
	EXPECT_EQ(FRotator(0.f, -90.f, 0.f).Vector(), FVector(0.f, -1.f, 0.f));
	EXPECT_EQ(FRotator(0.f, 180.f, 0.f).Vector(), FVector(-1.f, 0.f, 0.f));
	EXPECT_EQ(FRotator(90.f, 0.f, 0.f).Vector(), FVector(0.f, 0.f, 1.f));
	// 450 is one full turn plus 90, so it has to be as exact as 90.
	EXPECT_EQ(FRotator(0.f, 450.f, 0.f).Vector(), FVector(0.f, 1.f, 0.f));
	EXPECT_EQ(FRotator(0.f, 90.f, 0.f).RotateVector(FVector(3.f, 0.f, 0.f)), FVector(0.f, 3.f, 0.f));
	// A half turn about Z has half angle 90, so z is sin 90 = 1 and w is cos 90 = 0.
	EXPECT_EQ(FRotator(0.f, 180.f, 0.f).Quaternion(), FQuat(0.f, 0.f, 1.f, 0.f));
	EXPECT_EQ(FVector(1.f, 0.f, 0.f).RotateAngleAxis(90.f, FVector::UpVector), FVector(0.f, 1.f, 0.f));
}

TEST(Rotator, LerpTakesTheShorterWay)
{
	// The difference -340 is brought to +20, and half of that added to 170 gives 180. Plain
	// averaging would give 0, the opposite direction.
	EXPECT_TRUE(NearlyEqual(FMath::Lerp(FRotator(0.f, 170.f, 0.f), FRotator(0.f, -170.f, 0.f), 0.5f), FRotator(0.f, 180.f, 0.f)));
	// A quarter of the way: pitch 0 + 20 * 0.25 = 5 and yaw 10 + 40 * 0.25 = 20.
	EXPECT_TRUE(NearlyEqual(FMath::Lerp(FRotator(0.f, 10.f, 0.f), FRotator(20.f, 50.f, 0.f), 0.25f), FRotator(5.f, 20.f, 0.f)));
	EXPECT_TRUE(NearlyEqual(FMath::Lerp(FRotator(0.f, 10.f, 0.f).Quaternion(), FRotator(0.f, 50.f, 0.f).Quaternion(), 0.5f).Rotator(),
		FRotator(0.f, 30.f, 0.f), 1e-3f));
}

TEST(Rotator, NormalizeBringsEachAxisIntoTheHalfOpenRange)
{
	struct FCase
	{
		float In, Normalized, Denormalized;
	};
	// The normalized range is above -180 up to and including 180, so -180 becomes 180. The
	// denormalized range starts at 0 and ends below 360: -725 + 720 = -5, which becomes 355.
	const FCase Cases[] = {
		{180.f, 180.f, 180.f},
		{-180.f, 180.f, 180.f},
		{190.f, -170.f, 190.f},
		{-190.f, 170.f, 170.f},
		{360.f, 0.f, 0.f},
		{-360.f, 0.f, 0.f},
		{725.f, 5.f, 5.f},
		{-725.f, -5.f, 355.f},
		{0.f, 0.f, 0.f},
	};
	for (const FCase& Case : Cases)
	{
		const FRotator R(Case.In, Case.In, Case.In);
		EXPECT_EQ(R.GetNormalized(), FRotator(Case.Normalized, Case.Normalized, Case.Normalized)) << Case.In;
		EXPECT_EQ(R.GetDenormalized(), FRotator(Case.Denormalized, Case.Denormalized, Case.Denormalized)) << Case.In;
	}
	FRotator InPlace(270.f, -270.f, 540.f);
	InPlace.Normalize();
	// 270 - 360 = -90, -270 + 360 = 90, and 540 - 360 = 180, the end that belongs to the range.
	EXPECT_EQ(InPlace, FRotator(-90.f, 90.f, 180.f));
}

TEST(Rotator, EqualsIgnoresWholeTurnsButOperatorEqualsDoesNot)
{
	// Yaw 360 is a whole turn, and rolls of -180 and 180 differ by one, so each axis counts as
	// equal.
	EXPECT_TRUE(FRotator(0.f, 360.f, -180.f).Equals(FRotator(0.f, 0.f, 180.f)));
	EXPECT_FALSE(FRotator(0.f, 360.f, 0.f) == FRotator(0.f, 0.f, 0.f));
	EXPECT_FALSE(FRotator(0.f, 1.f, 0.f).Equals(FRotator::ZeroRotator));
	EXPECT_TRUE(FRotator(0.f, 720.f, 0.f).IsNearlyZero());
	// IsZero ignores whole turns too, unlike the equality operator, so the two cannot replace each
	// other.
	EXPECT_TRUE(FRotator(360.f, -720.f, 0.f).IsZero());
}

TEST(Rotator, UnrotateVectorUndoesRotateVector)
{
	const FVector V(3.f, -4.f, 5.f);
	for (const FRotator& R : SampleRotators)
	{
		EXPECT_TRUE(NearlyEqual(R.UnrotateVector(R.RotateVector(V)), V)) << ::testing::PrintToString(R);
		// The inverse of a combined rotation is not its three angles negated, since the order of
		// the turns is reversed as well. The samples with several angles set would reveal that
		// shortcut.
		EXPECT_TRUE(NearlyEqual(R.GetInverse().RotateVector(R.RotateVector(V)), V, 1e-3f)) << ::testing::PrintToString(R);
	}
}

TEST(Rotator, QuaternionAndMatrixAgreeAndRoundTrip)
{
	// Three different components, so a swapped axis or a wrong sign changes the result.
	const FVector Probe(1.f, 2.f, 3.f);
	for (const FRotator& R : SampleRotators)
	{
		const FQuat Q = R.Quaternion();
		const FMatrix M = FRotationMatrix(R);
		EXPECT_NEAR(Q.Size(), 1.f, 1e-6f);
		EXPECT_TRUE(NearlyEqual(Q.RotateVector(Probe), M.TransformVector(Probe))) << ::testing::PrintToString(R);
		// The tolerance here is in degrees, hence much wider than the one for quaternion
		// components.
		EXPECT_TRUE(NearlyEqual(Q.Rotator(), R, 1e-2f)) << ::testing::PrintToString(R);
		EXPECT_TRUE(NearlyEqual(M.Rotator(), R, 1e-2f)) << ::testing::PrintToString(R);
		EXPECT_TRUE(NearlyEqual(M.ToQuat(), Q, 1e-5f)) << ::testing::PrintToString(R);
		// A round trip through the vector form of the angles, which fails if the two functions
		// disagree on the order of the components.
		EXPECT_TRUE(NearlyEqual(FQuat::MakeFromEuler(R.Euler()), Q, 1e-6f));
	}
}

TEST(Rotator, StraightUpOrDownStillDescribesTheSameOrientation)
{
	const FVector Probe(1.f, 2.f, 3.f);
	// At a pitch of 90 or -90, yaw and roll turn about the same line, so only their combination
	// can be recovered. The test therefore compares a rotated vector and the pitch, but not yaw or
	// roll.
	for (const FRotator& R : {FRotator(90.f, 30.f, 0.f), FRotator(-90.f, -60.f, 20.f), FRotator(90.f, 0.f, 45.f)})
	{
		const FRotator Back = R.Quaternion().Rotator();
		EXPECT_TRUE(NearlyEqual(Back.RotateVector(Probe), R.RotateVector(Probe), 1e-3f)) << ::testing::PrintToString(R);
		EXPECT_FLOAT_EQ(FMath::Abs(Back.Pitch), 90.f);
	}
}

TEST(Quat, ProductAppliesTheRightOperandFirst)
{
	const FQuat Yaw = FRotator(0.f, 90.f, 0.f).Quaternion();
	const FQuat Pitch = FRotator(90.f, 0.f, 0.f).Quaternion();
	const FVector V = FVector::ForwardVector;
	EXPECT_TRUE(NearlyEqual((Yaw * Pitch).RotateVector(V), Yaw.RotateVector(Pitch.RotateVector(V))));
	// Pitch first lifts forward to up, and yaw then leaves up where it is.
	EXPECT_TRUE(NearlyEqual((Yaw * Pitch).RotateVector(V), FVector(0.f, 0.f, 1.f)));
	// With yaw first, forward becomes +Y, which is the axis that pitch turns about, so pitch does
	// not move it.
	EXPECT_TRUE(NearlyEqual((Pitch * Yaw).RotateVector(V), FVector(0.f, 1.f, 0.f)));
	EXPECT_TRUE(NearlyEqual(Yaw * Yaw.Inverse(), FQuat::Identity));
	EXPECT_TRUE(NearlyEqual(Yaw.UnrotateVector(Yaw.RotateVector(FVector(1.f, 2.f, 3.f))), FVector(1.f, 2.f, 3.f)));
}

TEST(Quat, AxesAngleAndEquality)
{
	const FQuat Q = FRotator(0.f, 90.f, 0.f).Quaternion();
	// A yaw of 90 moves X onto +Y and Y onto -X, while Z is the turning axis and stays put.
	EXPECT_TRUE(NearlyEqual(Q.GetAxisX(), FVector(0.f, 1.f, 0.f)));
	EXPECT_TRUE(NearlyEqual(Q.GetAxisY(), FVector(-1.f, 0.f, 0.f)));
	EXPECT_TRUE(NearlyEqual(Q.GetAxisZ(), FVector(0.f, 0.f, 1.f)));
	EXPECT_NEAR(Q.GetAngle(), HALF_PI, 1e-5f);
	EXPECT_TRUE(NearlyEqual(Q.GetRotationAxis(), FVector::UpVector));
	EXPECT_TRUE(Q.Equals(Q * -1.f)) << "q and -q are the same rotation";
	EXPECT_TRUE(FQuat::Identity.IsIdentity());
	FQuat Degenerate(0.f, 0.f, 0.f, 0.f);
	// A zero quaternion has no length to divide by, so normalizing falls back to the identity
	// instead of producing invalid numbers.
	Degenerate.Normalize();
	EXPECT_EQ(Degenerate, FQuat::Identity);
}

TEST(Quat, SlerpHalfwayBetweenTwoYawsIsTheMeanYaw)
{
	const FQuat A = FRotator(0.f, 10.f, 0.f).Quaternion();
	const FQuat B = FRotator(0.f, 70.f, 0.f).Quaternion();
	// Both turns share the Z axis, so the halfway rotation is simply (10 + 70) / 2 = 40.
	EXPECT_TRUE(NearlyEqual(FQuat::Slerp(A, B, 0.5f).Rotator(), FRotator(0.f, 40.f, 0.f), 1e-3f));
	EXPECT_TRUE(NearlyEqual(FQuat::Slerp(A, B, 0.f), A));
	EXPECT_TRUE(NearlyEqual(FQuat::Slerp(A, B, 1.f), B));
	// Across the wrap it takes the short way, whichever sign B carries.
	const FQuat C = FRotator(0.f, 170.f, 0.f).Quaternion();
	// -170 is the same heading as 190, so the short arc from 170 covers 20 degrees and its middle
	// is 180.
	const FQuat D = FRotator(0.f, -170.f, 0.f).Quaternion() * -1.f;
	EXPECT_TRUE(NearlyEqual(FQuat::Slerp(C, D, 0.5f).Rotator(), FRotator(0.f, 180.f, 0.f), 1e-3f));
}

TEST(Quat, FindBetweenTurnsOneDirectionOntoTheOther)
{
	struct FCase
	{
		FVector From, To;
	};
	// The lengths differ on purpose, since only direction may count. For opposite vectors the
	// cross product is zero and gives no axis, so they need a separate choice; for equal ones the
	// result has to be no turn at all.
	const FCase Cases[] = {
		{FVector(1.f, 0.f, 0.f), FVector(0.f, 1.f, 0.f)},
		{FVector(2.f, 0.f, 0.f), FVector(0.f, 0.f, 5.f)},
		{FVector(1.f, 2.f, 3.f), FVector(-3.f, 1.f, 0.5f)},
		{FVector(1.f, 0.f, 0.f), FVector(-1.f, 0.f, 0.f)}, // opposite: a half turn about some perpendicular axis
		{FVector(0.f, 0.f, 1.f), FVector(0.f, 0.f, -1.f)},
		{FVector(1.f, 1.f, 0.f), FVector(1.f, 1.f, 0.f)},
	};
	for (const FCase& Case : Cases)
	{
		const FQuat Q = FQuat::FindBetween(Case.From, Case.To);
		EXPECT_NEAR(Q.Size(), 1.f, 1e-5f);
		// Both sides are normalized because a rotation keeps length: (2, 0, 0) can never land on
		// (0, 0, 5) itself.
		EXPECT_TRUE(NearlyEqual(Q.RotateVector(Case.From.GetSafeNormal()), Case.To.GetSafeNormal()))
			<< ::testing::PrintToString(Case.From) << " -> " << ::testing::PrintToString(Case.To);
	}
}

TEST(RotationMatrix, MakeFromXPointsXAlongTheDirectionWithoutRoll)
{
	struct FCase
	{
		FVector Direction;
		FRotator Expected;
	};
	// Lengths vary here too, and the slanted last direction is compared with the vector's own
	// Rotation, so the two ways of getting there must agree.
	const FCase Cases[] = {
		{FVector(1.f, 1.f, 0.f), FRotator(0.f, 45.f, 0.f)},
		{FVector(-200.f, 0.f, 0.f), FRotator(0.f, 180.f, 0.f)},
		{FVector(0.f, -3.f, 0.f), FRotator(0.f, -90.f, 0.f)},
		{FVector(1.f, 0.f, 1.f), FRotator(45.f, 0.f, 0.f)},
		{FVector(3.f, -2.f, 1.f), FVector(3.f, -2.f, 1.f).Rotation()},
	};
	for (const FCase& Case : Cases)
	{
		const FMatrix M = FRotationMatrix::MakeFromX(Case.Direction);
		EXPECT_TRUE(NearlyEqual(M.Rotator(), Case.Expected, 1e-3f)) << ::testing::PrintToString(Case.Direction);
		EXPECT_TRUE(NearlyEqual(M.ToQuat().GetAxisX(), Case.Direction.GetSafeNormal()));
		EXPECT_NEAR(M.GetScaledAxis(EAxis::Y).Z, 0.f, 1e-6f) << "Y stays horizontal";
		// A determinant of 1 means three perpendicular unit axes without mirroring; -1 would mean
		// one axis points the wrong way.
		EXPECT_NEAR(M.RotDeterminant(), 1.f, 1e-5f);
	}
	// Straight up: the world X axis stands in as the reference.
	const FMatrix Up = FRotationMatrix::MakeFromX(FVector(0.f, 0.f, 10.f));
	EXPECT_TRUE(NearlyEqual(Up.GetScaledAxis(EAxis::X), FVector::UpVector));
	EXPECT_NEAR(Up.RotDeterminant(), 1.f, 1e-5f);
	// Only the pitch is compared, because yaw and roll cannot be told apart when looking straight
	// up.
	EXPECT_NEAR(Up.Rotator().Pitch, 90.f, 1e-3f);
	// Nothing to point along: the rotation reads as none.
	EXPECT_EQ(FRotationMatrix::MakeFromX(FVector::ZeroVector).Rotator(), FRotator::ZeroRotator);
	EXPECT_EQ(FRotationMatrix::MakeFromX(FVector::ZeroVector).ToQuat(), FQuat::Identity);
}

TEST(RotationMatrix, TwoAxisBuildersKeepTheFirstAxisAndAProperBasis)
{
	// A and B are not perpendicular, their dot product being 0.1 + 0.04 + 0.3 = 0.44, so the
	// second axis cannot simply be B. It has to be bent until it is square to A.
	const FVector A(1.f, 0.2f, 0.3f);
	const FVector B(0.1f, 0.2f, 1.f);
	using FMaker = FMatrix (*)(const FVector&, const FVector&);
	struct FCase
	{
		FMaker Make;
		EAxis::Type First, Second;
	};
	// Each builder is paired with the axis that must match its first argument exactly and the one
	// that only leans toward the second.
	const FCase Cases[] = {
		{&FRotationMatrix::MakeFromXZ, EAxis::X, EAxis::Z},
		{&FRotationMatrix::MakeFromXY, EAxis::X, EAxis::Y},
		{&FRotationMatrix::MakeFromYX, EAxis::Y, EAxis::X},
		{&FRotationMatrix::MakeFromYZ, EAxis::Y, EAxis::Z},
		{&FRotationMatrix::MakeFromZX, EAxis::Z, EAxis::X},
		{&FRotationMatrix::MakeFromZY, EAxis::Z, EAxis::Y},
	};
	for (const FCase& Case : Cases)
	{
		const FMatrix M = Case.Make(A, B);
		EXPECT_TRUE(NearlyEqual(M.GetScaledAxis(Case.First), A.GetSafeNormal())) << int(Case.First) << int(Case.Second);
		// The bar is the dot product, and a positive value means less than 90 degrees between the
		// axis and the hint.
		EXPECT_GT(M.GetScaledAxis(Case.Second) | B, 0.f) << "second axis leans toward the hint";
		// The order of the cross product differs from one axis pair to another, and getting it
		// wrong mirrors the basis, which shows as -1.
		EXPECT_NEAR(M.RotDeterminant(), 1.f, 1e-5f);
		EXPECT_NEAR(M.GetScaledAxis(EAxis::X) | M.GetScaledAxis(EAxis::Y), 0.f, 1e-5f);
		EXPECT_NEAR(M.GetScaledAxis(EAxis::Y) | M.GetScaledAxis(EAxis::Z), 0.f, 1e-5f);
	}
	// With a single axis given, the builder picks the other two itself. Up is tried as well, since
	// a reference parallel to the input would make the cross product vanish.
	for (FMatrix (*Make)(const FVector&) : {&FRotationMatrix::MakeFromY, &FRotationMatrix::MakeFromZ})
	{
		EXPECT_NEAR(Make(A).RotDeterminant(), 1.f, 1e-5f);
		EXPECT_NEAR(Make(FVector::UpVector).RotDeterminant(), 1.f, 1e-5f);
	}
	// An axis that already points its own way must give no rotation, so the reference choice may
	// not add a stray turn.
	EXPECT_TRUE(NearlyEqual(FRotationMatrix::MakeFromY(FVector::RightVector).Rotator(), FRotator::ZeroRotator));
	EXPECT_TRUE(NearlyEqual(FRotationMatrix::MakeFromZ(FVector::UpVector).Rotator(), FRotator::ZeroRotator));
}
