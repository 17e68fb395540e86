#pragma once

#include "QuickHull3D.h"

#include <cmath>

// Geometry of the quick-hull builder on float triples: normals in double precision and the exact
// orientation test that decides what a point sees.
namespace QuickHullGeometry
{
using Vec = QuickHullVector;

// Unit vector along V, the reciprocal square root taken in double precision.
inline Vec Normalized(const Vec& V)
{
	const double Inv = 1.0 / std::sqrt(double(V.X * V.X + V.Y * V.Y + V.Z * V.Z));
	return {float(V.X * Inv), float(V.Y * Inv), float(V.Z * Inv)};
}

// Unit normal of the triangle C0, C1, C2, along (C1 - C0) x (C2 - C0), worked out in double precision:
// in single precision a thin face loses its normal to rounding.
inline Vec UnitNormal(const Vec& C0, const Vec& C1, const Vec& C2)
{
	const double UX = double(C1.X) - C0.X, UY = double(C1.Y) - C0.Y, UZ = double(C1.Z) - C0.Z;
	const double VX = double(C2.X) - C0.X, VY = double(C2.Y) - C0.Y, VZ = double(C2.Z) - C0.Z;
	const double NX = UY * VZ - UZ * VY, NY = UZ * VX - UX * VZ, NZ = UX * VY - UY * VX;
	const double Inv = 1.0 / std::sqrt(NX * NX + NY * NY + NZ * NZ);
	return {float(NX * Inv), float(NY * Inv), float(NZ * Inv)};
}

// Exact sign of ((B - A) x (C - A)) . (D - A), whatever the rounding.
int ExactOrientSign(const Vec& A, const Vec& B, const Vec& C, const Vec& D);

// Sign of ((B - A) x (C - A)) . (D - A): positive when D lies above the plane of the counter-clockwise
// triangle A, B, C. A double-precision evaluation decides whenever its error bound allows.
inline int OrientSign(const Vec& A, const Vec& B, const Vec& C, const Vec& D)
{
	const double ADX = double(A.X) - D.X, ADY = double(A.Y) - D.Y, ADZ = double(A.Z) - D.Z;
	const double BDX = double(B.X) - D.X, BDY = double(B.Y) - D.Y, BDZ = double(B.Z) - D.Z;
	const double CDX = double(C.X) - D.X, CDY = double(C.Y) - D.Y, CDZ = double(C.Z) - D.Z;
	const double Det = ADX * (BDY * CDZ - BDZ * CDY) + BDX * (CDY * ADZ - CDZ * ADY) + CDX * (ADY * BDZ - ADZ * BDY);
	const double Permanent = std::fabs(ADX) * (std::fabs(BDY * CDZ) + std::fabs(BDZ * CDY)) +
		std::fabs(BDX) * (std::fabs(CDY * ADZ) + std::fabs(CDZ * ADY)) + std::fabs(CDX) * (std::fabs(ADY * BDZ) + std::fabs(ADZ * BDY));
	const double Bound = 1e-15 * Permanent;
	if (Det > Bound)
	{
		return -1; // Det is the orientation with the opposite sign
	}
	if (Det < -Bound)
	{
		return 1;
	}
	return ExactOrientSign(A, B, C, D);
}

// Squared distance from P to the triangle A, B, C, in double precision.
double TriangleDistanceSquared(const Vec& P, const Vec& A, const Vec& B, const Vec& C);

// Whether triangle C0, C1, C2 is flatter than a hundredth of the tolerance: such a face is made of
// rounding noise and its normal means nothing.
bool IsSliver(const Vec& C0, const Vec& C1, const Vec& C2, float Epsilon);
} // namespace QuickHullGeometry
