/*
 * Provides the three-float value type used for points, directions and scales, with its arithmetic,
 * comparisons, measurements and plane geometry. Simple component work is constexpr and inline,
 * while anything that needs a complete rotation or four-component type is only declared here. Many
 * helpers are thin layers over the dot product and the squared length, so their preconditions come
 * from there: a method that takes a normal expects unit length. Tolerances are applied either per
 * component or to a squared length, depending on the method.
 */
#pragma once

#include "CoreModule.h"
#include "Math/IntVector.h"
#include "Math/MathUtility.h"
#include "Math/Vector2D.h"

// Declarations are enough for return types and reference parameters. Vector4.h includes this
// header, so including it here would make a cycle.
struct FRotator;
struct FQuat;
struct FVector4;

// A point or direction in 3-D space: X forward, Y right, Z up (left-handed), in units (cm).
struct CORE_API FVector
{
	float X = 0.f;
	float Y = 0.f;
	float Z = 0.f;

	// Only declared here because FVector is still incomplete inside its own body; the constexpr
	// definitions follow the struct.
	static const FVector ZeroVector;
	static const FVector OneVector;
	static const FVector UpVector;
	static const FVector ForwardVector;
	static const FVector RightVector;

	constexpr FVector() = default;
	// Explicit, so that a lone float never silently turns into a vector in a call or comparison.
	constexpr explicit FVector(float InF) : X(InF), Y(InF), Z(InF) {}
	constexpr FVector(float InX, float InY, float InZ) : X(InX), Y(InY), Z(InZ) {}
	constexpr FVector(const FVector2D V, float InZ) : X(V.X), Y(V.Y), Z(InZ) {}
	// Integers with a magnitude above 2^24 may be rounded, since a float cannot hold them all
	// exactly.
	constexpr explicit FVector(FIntVector V) : X(static_cast<float>(V.X)), Y(static_cast<float>(V.Y)), Z(static_cast<float>(V.Z)) {}
	constexpr explicit FVector(FIntPoint P) : X(static_cast<float>(P.X)), Y(static_cast<float>(P.Y)), Z(0.f) {}
	// Drops W.
	explicit FVector(const FVector4& V);

	// Cross product.
	constexpr FVector operator^(const FVector& V) const { return FVector(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X); }
	// Dot product.
	constexpr float operator|(const FVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }

	// The named forms avoid a precedence trap: ^ and | bind more loosely than comparisons and
	// arithmetic, so A | B > 0.f parses as A | (B > 0.f) and the operator forms need parentheses.
	static constexpr FVector CrossProduct(const FVector& A, const FVector& B) { return A ^ B; }
	static constexpr float DotProduct(const FVector& A, const FVector& B) { return A | B; }

	constexpr FVector operator+(const FVector& V) const { return FVector(X + V.X, Y + V.Y, Z + V.Z); }
	constexpr FVector operator-(const FVector& V) const { return FVector(X - V.X, Y - V.Y, Z - V.Z); }
	// Multiplies component by component, as for a non-uniform scale; it is neither the dot nor the
	// cross product.
	constexpr FVector operator*(const FVector& V) const { return FVector(X * V.X, Y * V.Y, Z * V.Z); }
	// Divisors are not checked for zero here, unlike in Reciprocal, so callers must supply
	// non-zero components.
	constexpr FVector operator/(const FVector& V) const { return FVector(X / V.X, Y / V.Y, Z / V.Z); }
	constexpr FVector operator+(float Bias) const { return FVector(X + Bias, Y + Bias, Z + Bias); }
	constexpr FVector operator-(float Bias) const { return FVector(X - Bias, Y - Bias, Z - Bias); }
	constexpr FVector operator*(float Scale) const { return FVector(X * Scale, Y * Scale, Z * Scale); }
	constexpr FVector operator/(float Scale) const { return FVector(X / Scale, Y / Scale, Z / Scale); }
	constexpr FVector operator-() const { return FVector(-X, -Y, -Z); }

	constexpr FVector& operator+=(const FVector& V)
	{
		X += V.X;
		Y += V.Y;
		Z += V.Z;
		return *this;
	}
	constexpr FVector& operator-=(const FVector& V)
	{
		X -= V.X;
		Y -= V.Y;
		Z -= V.Z;
		return *this;
	}
	constexpr FVector& operator*=(const FVector& V)
	{
		X *= V.X;
		Y *= V.Y;
		Z *= V.Z;
		return *this;
	}
	constexpr FVector& operator/=(const FVector& V)
	{
		X /= V.X;
		Y /= V.Y;
		Z /= V.Z;
		return *this;
	}
	constexpr FVector& operator*=(float Scale)
	{
		X *= Scale;
		Y *= Scale;
		Z *= Scale;
		return *this;
	}
	constexpr FVector& operator/=(float V)
	{
		X /= V;
		Y /= V;
		Z /= V;
		return *this;
	}

	// Exact comparison with no tolerance: 0 equals -0, and a vector holding a NaN is not equal
	// even to itself. Use Equals for computed values.
	constexpr bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
	constexpr bool operator!=(const FVector& V) const { return X != V.X || Y != V.Y || Z != V.Z; }

	// Valid indices are 0 to 2. There is no range check: whatever is not 0 or 1 selects Z.
	constexpr float& operator[](int32 Index) { return Index == 0 ? X : (Index == 1 ? Y : Z); }
	constexpr float operator[](int32 Index) const { return Index == 0 ? X : (Index == 1 ? Y : Z); }
	constexpr float& Component(int32 Index) { return (*this)[Index]; }
	constexpr float Component(int32 Index) const { return (*this)[Index]; }

	constexpr void Set(float InX, float InY, float InZ)
	{
		X = InX;
		Y = InY;
		Z = InZ;
	}

	// The tolerance applies to each axis separately and is inclusive, so the accepted region is a
	// box rather than a sphere; the distance between two equal vectors can exceed Tolerance.
	constexpr bool Equals(const FVector& V, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
	}
	constexpr bool AllComponentsEqual(float Tolerance = KINDA_SMALL_NUMBER) const
	{
		// All three pairs are needed because closeness does not carry over: for (0, 1, 2) with
		// Tolerance 1, X-Y and Y-Z pass but X-Z differs by 2 and fails.
		return FMath::Abs(X - Y) <= Tolerance && FMath::Abs(X - Z) <= Tolerance && FMath::Abs(Y - Z) <= Tolerance;
	}
	constexpr bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
	}
	constexpr bool IsZero() const { return X == 0.f && Y == 0.f && Z == 0.f; }
	// Testing the squared length against 1 avoids a square root.
	bool IsNormalized() const { return FMath::Abs(1.f - SizeSquared()) < THRESH_VECTOR_NORMALIZED; }
	constexpr bool IsUniform(float Tolerance = KINDA_SMALL_NUMBER) const { return AllComponentsEqual(Tolerance); }
	bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z); }

	constexpr float GetMax() const { return FMath::Max(FMath::Max(X, Y), Z); }
	constexpr float GetAbsMax() const { return FMath::Max(FMath::Max(FMath::Abs(X), FMath::Abs(Y)), FMath::Abs(Z)); }
	constexpr float GetMin() const { return FMath::Min(FMath::Min(X, Y), Z); }
	constexpr float GetAbsMin() const { return FMath::Min(FMath::Min(FMath::Abs(X), FMath::Abs(Y)), FMath::Abs(Z)); }
	constexpr FVector GetAbs() const { return FVector(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
	// Picks per axis, so the result may match neither input: (1, 5, 2) and (3, 4, 2) give (1, 4,
	// 2). With ComponentMax this is how a bounding box can be grown.
	constexpr FVector ComponentMin(const FVector& Other) const
	{
		return FVector(FMath::Min(X, Other.X), FMath::Min(Y, Other.Y), FMath::Min(Z, Other.Z));
	}
	constexpr FVector ComponentMax(const FVector& Other) const
	{
		return FVector(FMath::Max(X, Other.X), FMath::Max(Y, Other.Y), FMath::Max(Z, Other.Z));
	}
	// 1 for components at or above 0, -1 below.
	constexpr FVector GetSignVector() const
	{
		return FVector(FMath::FloatSelect(X, 1.f, -1.f), FMath::FloatSelect(Y, 1.f, -1.f), FMath::FloatSelect(Z, 1.f, -1.f));
	}
	// 1 / each component; components of 0 give the large number instead of infinity.
	FVector Reciprocal() const;

	float Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z); }
	// Cheaper than Size for comparisons, provided the other side is squared too.
	constexpr float SizeSquared() const { return X * X + Y * Y + Z * Z; }
	float Size2D() const { return FMath::Sqrt(X * X + Y * Y); }
	constexpr float SizeSquared2D() const { return X * X + Y * Y; }

	// Unit copy. A squared length of exactly 1 is returned unchanged, one below Tolerance gives the
	// zero vector; anything else is divided by its length.
	FVector GetSafeNormal(float Tolerance = SMALL_NUMBER) const
	{
		const float SquareSum = X * X + Y * Y + Z * Z;
		// Tested before the tolerance, so a vector that is already unit length comes back without
		// any rounding, even if Tolerance is above 1.
		if (SquareSum == 1.f)
		{
			return *this;
		}
		// Tolerance bounds the squared length: a value of 0.01 rejects vectors shorter than 0.1.
		if (SquareSum < Tolerance)
		{
			return FVector(0.f, 0.f, 0.f);
		}
		const float Length = FMath::Sqrt(SquareSum);
		return FVector(X / Length, Y / Length, Z / Length);
	}
	// GetSafeNormal of (X, Y, 0).
	FVector GetSafeNormal2D(float Tolerance = SMALL_NUMBER) const
	{
		const float SquareSum = X * X + Y * Y;
		if (SquareSum == 1.f)
		{
			return FVector(X, Y, 0.f);
		}
		if (SquareSum < Tolerance)
		{
			return FVector(0.f, 0.f, 0.f);
		}
		const float Length = FMath::Sqrt(SquareSum);
		return FVector(X / Length, Y / Length, 0.f);
	}
	// Has no zero check, so the caller must already know that the length is not zero; use
	// GetSafeNormal otherwise.
	FVector GetUnsafeNormal() const
	{
		const float Scale = FMath::InvSqrt(X * X + Y * Y + Z * Z);
		return FVector(X * Scale, Y * Scale, Z * Scale);
	}
	// Normalises in place and returns true when the squared length exceeds Tolerance; else leaves the vector as it is.
	bool Normalize(float Tolerance = SMALL_NUMBER)
	{
		const float SquareSum = X * X + Y * Y + Z * Z;
		// Strictly greater, so a squared length equal to Tolerance is left alone here, while
		// GetSafeNormal would still normalise it.
		if (SquareSum > Tolerance)
		{
			const float Scale = FMath::InvSqrt(SquareSum);
			X *= Scale;
			Y *= Scale;
			Z *= Scale;
			return true;
		}
		return false;
	}
	// Gives both results for a single square root.
	void ToDirectionAndLength(FVector& OutDir, float& OutLength) const;

	// Min and Max bound the length, not the components; the 2D variants bound the length of (X, Y)
	// and keep Z.
	FVector GetClampedToSize(float Min, float Max) const;
	FVector GetClampedToMaxSize(float MaxSize) const;
	FVector GetClampedToSize2D(float Min, float Max) const;
	FVector GetClampedToMaxSize2D(float MaxSize) const;
	FVector BoundToCube(float Radius) const;
	FVector GridSnap(float GridSz) const;

	// Projection onto A, which need not be normalised.
	FVector ProjectOnTo(const FVector& A) const { return A * ((*this | A) / (A | A)); }
	// Projection onto a unit vector.
	FVector ProjectOnToNormal(const FVector& Normal) const { return Normal * (*this | Normal); }
	// Removes the part along the normal twice, which flips it: (1, -2, 0) with the unit normal (0,
	// 1, 0) has dot -2 and becomes (1, 2, 0). MirrorNormal must be unit length.
	FVector MirrorByVector(const FVector& MirrorNormal) const { return *this - MirrorNormal * (2.f * (*this | MirrorNormal)); }
	// Radians of (X, Y) from the X axis.
	float HeadingAngle() const;

	// Orientation whose X axis points along this vector: yaw from atan2(Y, X), pitch from the height, no roll.
	FRotator Rotation() const;
	FRotator ToOrientationRotator() const;
	FQuat ToOrientationQuat() const;
	// Turned by AngleDeg degrees about the unit vector Axis (right-hand rule in the formula's frame).
	FVector RotateAngleAxis(float AngleDeg, const FVector& Axis) const;

	static float Dist(const FVector& V1, const FVector& V2) { return FMath::Sqrt(DistSquared(V1, V2)); }
	static float Distance(const FVector& V1, const FVector& V2) { return Dist(V1, V2); }
	// Leaves out the root, so compare it with a squared radius.
	static constexpr float DistSquared(const FVector& V1, const FVector& V2)
	{
		return FMath::Square(V2.X - V1.X) + FMath::Square(V2.Y - V1.Y) + FMath::Square(V2.Z - V1.Z);
	}
	// Ignores height: (0, 0, 0) and (3, 4, 9) are 5 apart.
	static float Dist2D(const FVector& V1, const FVector& V2) { return FMath::Sqrt(DistSquared2D(V1, V2)); }
	static float DistXY(const FVector& V1, const FVector& V2) { return Dist2D(V1, V2); }
	static constexpr float DistSquared2D(const FVector& V1, const FVector& V2)
	{
		return FMath::Square(V2.X - V1.X) + FMath::Square(V2.Y - V1.Y);
	}
	static constexpr float DistSquaredXY(const FVector& V1, const FVector& V2) { return DistSquared2D(V1, V2); }
	// Signed distance of Point from the plane through PlaneBase with unit PlaneNormal.
	static constexpr float PointPlaneDist(const FVector& Point, const FVector& PlaneBase, const FVector& PlaneNormal)
	{
		return (Point - PlaneBase) | PlaneNormal;
	}
	// Steps back along the normal by the signed distance, so it works from both sides of the
	// plane. Point (2, 3, 9) with base (0, 0, 4) and normal (0, 0, 1) is 5 away and lands on (2,
	// 3, 4).
	static FVector PointPlaneProject(const FVector& Point, const FVector& PlaneBase, const FVector& PlaneNormal)
	{
		return Point - PlaneNormal * PointPlaneDist(Point, PlaneBase, PlaneNormal);
	}
	// Takes no base point because V is a direction; only its part along the unit normal is
	// removed.
	static FVector VectorPlaneProject(const FVector& V, const FVector& PlaneNormal) { return V - V.ProjectOnToNormal(PlaneNormal); }
	static bool Parallel(const FVector& Normal1, const FVector& Normal2, float ParallelCosineThreshold = THRESH_NORMALS_ARE_PARALLEL)
	{
		// The dot product is the cosine of the angle only for unit inputs. Taking its absolute
		// value makes opposite directions count as parallel as well.
		return FMath::Abs(Normal1 | Normal2) >= ParallelCosineThreshold;
	}
	static bool Orthogonal(const FVector& Normal1, const FVector& Normal2, float OrthogonalCosineThreshold = THRESH_NORMALS_ARE_ORTHOGONAL)
	{
		// Both inputs must be unit length here too, or the threshold no longer describes an angle.
		return FMath::Abs(Normal1 | Normal2) <= OrthogonalCosineThreshold;
	}
	static FVector RadiansToDegrees(const FVector& RadVector) { return RadVector * (180.f / PI); }
	static FVector DegreesToRadians(const FVector& DegVector) { return DegVector * (PI / 180.f); }

	friend uint32 GetTypeHash(const FVector& Vector)
	{
		uint32 Bits[3];
		// Copies the raw float bits without breaking aliasing rules; this relies on X, Y and Z
		// lying next to each other.
		std::memcpy(Bits, &Vector.X, sizeof(Bits));
		// Hashes exact bits, so vectors that are merely close under Equals usually hash
		// differently. Both multipliers are odd, which makes each step reversible modulo 2^32: two
		// vectors whose bits differ in just one component get different hashes.
		uint32 Hash = Bits[0] * 0x9E3779B1u;
		Hash = (Hash ^ Bits[1]) * 0x85EBCA77u;
		return Hash ^ Bits[2];
	}
};

// Lets the scalar stand on the left, as in 2.f * V.
constexpr FVector operator*(float Scale, const FVector& V)
{
	return V * Scale;
}

// Defined once the type is complete. Being inline, they can sit in a header included by many
// source files without duplicate definitions, and being constexpr they need no start-up
// initialisation.
inline constexpr FVector FVector::ZeroVector(0.f, 0.f, 0.f);
inline constexpr FVector FVector::OneVector(1.f, 1.f, 1.f);
inline constexpr FVector FVector::UpVector(0.f, 0.f, 1.f);
inline constexpr FVector FVector::ForwardVector(1.f, 0.f, 0.f);
inline constexpr FVector FVector::RightVector(0.f, 1.f, 0.f);
