#pragma once

// A physics scene with bodies that belong to no component, for tests of the query layer.

#include "Physics/BodyInstance.h"
#include "Physics/CollisionProfiles.h"
#include "Physics/PhysScene.h"

#include <gtest/gtest.h>

#include <deque>

struct FPhysicsTestScene : public ::testing::Test
{
	FPhysScene Scene;
	std::deque<FBodyInstance> Bodies; // a deque keeps every body where it is

	FPhysicsTestScene() { FCollisionProfiles::Get().ResetToBuiltIn(); }
	~FPhysicsTestScene() override
	{
		Bodies.clear();
		FCollisionProfiles::Get().LoadProjectConfig();
	}

	FBodyInstance& AddShape(const FCollisionShape& Shape, const FVector& Location, const char* Profile = "BlockAll",
		const FQuat& Rotation = FQuat::Identity, const FVector& Scale = FVector(1.f, 1.f, 1.f))
	{
		FBodyInstance& Body = Bodies.emplace_back();
		Body.SetCollisionProfileName(FName(Profile));
		Body.InitBody(Shape, FTransform(Rotation, Location, Scale), nullptr, &Scene);
		return Body;
	}

	FBodyInstance& AddBox(const FVector& Location, float HalfSize = 50.f, const char* Profile = "BlockAll")
	{
		return AddShape(FCollisionShape::MakeBox(FVector(HalfSize, HalfSize, HalfSize)), Location, Profile);
	}
};

// Positions within a tenth of a millimetre or so: Bullet works in single precision in metres.
inline void ExpectNear(const FVector& Actual, const FVector& Expected, float Tolerance = 0.05f)
{
	EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
	EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
	EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
}
