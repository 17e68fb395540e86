#pragma once

// The boundary between the engine's units (centimetres) and Bullet's (metres). Only physics sources
// include this: nothing outside Physics/ sees a Bullet type.

#include "CoreMinimal.h"

#include <btBulletCollisionCommon.h>

namespace BulletUnits
{
inline constexpr float MetresPerCm = 0.01f;
inline constexpr float CmPerMetre = 100.f;

// Margins, in metres: Bullet pads convex shapes by their margin, so it is kept far below what a
// game can see (Bullet's own default, 4 cm, would inflate a bullet-sized sphere's targets visibly).
inline constexpr btScalar ConvexMargin = btScalar(0.0001);
inline constexpr btScalar BoxMarginMax = btScalar(0.004);
}

inline btVector3 ToBtPosition(const FVector& V)
{
	return btVector3(V.X * BulletUnits::MetresPerCm, V.Y * BulletUnits::MetresPerCm, V.Z * BulletUnits::MetresPerCm);
}

inline btVector3 ToBtDirection(const FVector& V)
{
	return btVector3(V.X, V.Y, V.Z);
}

inline btQuaternion ToBtQuat(const FQuat& Q)
{
	return btQuaternion(Q.X, Q.Y, Q.Z, Q.W);
}

inline btTransform ToBtTransform(const FVector& Location, const FQuat& Rotation)
{
	return btTransform(ToBtQuat(Rotation), ToBtPosition(Location));
}

inline FVector FromBtPosition(const btVector3& V)
{
	return FVector(float(V.x()) * BulletUnits::CmPerMetre, float(V.y()) * BulletUnits::CmPerMetre, float(V.z()) * BulletUnits::CmPerMetre);
}

inline FVector FromBtDirection(const btVector3& V)
{
	return FVector(float(V.x()), float(V.y()), float(V.z()));
}

inline FQuat FromBtQuat(const btQuaternion& Q)
{
	return FQuat(float(Q.x()), float(Q.y()), float(Q.z()), float(Q.w()));
}
