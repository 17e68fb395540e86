#include "QuickHullGeometry.h"

#include <array>

namespace QuickHullGeometry
{
namespace
{
inline void TwoSum(double A, double B, double& X, double& Y)
{
	X = A + B;
	const double BVirtual = X - A;
	const double AVirtual = X - BVirtual;
	Y = (A - AVirtual) + (B - BVirtual);
}

} // namespace

// Exact sign of ((B - A) x (C - A)) . (D - A) for float points, by summing the 24 terms of
// det | Ax Ay Az 1 ; Bx By Bz 1 ; Cx Cy Cz 1 ; Dx Dy Dz 1 | (minus that sign) as a floating-point
// expansion: a product of two floats is exact in double precision and fma gives the third factor's error.
int ExactOrientSign(const Vec& A, const Vec& B, const Vec& C, const Vec& D)
{
	const float* Rows[4] = {&A.X, &B.X, &C.X, &D.X};
	static constexpr int8 Perms[24][5] = {// the column of each row, then the permutation's sign
		{0, 1, 2, 3, 1}, {0, 1, 3, 2, -1}, {0, 2, 1, 3, -1}, {0, 2, 3, 1, 1}, {0, 3, 1, 2, 1}, {0, 3, 2, 1, -1}, {1, 0, 2, 3, -1},
		{1, 0, 3, 2, 1}, {1, 2, 0, 3, 1}, {1, 2, 3, 0, -1}, {1, 3, 0, 2, -1}, {1, 3, 2, 0, 1}, {2, 0, 1, 3, 1}, {2, 0, 3, 1, -1},
		{2, 1, 0, 3, -1}, {2, 1, 3, 0, 1}, {2, 3, 0, 1, 1}, {2, 3, 1, 0, -1}, {3, 0, 1, 2, -1}, {3, 0, 2, 1, 1}, {3, 1, 0, 2, 1},
		{3, 1, 2, 0, -1}, {3, 2, 0, 1, -1}, {3, 2, 1, 0, 1}};
	double Expansion[64]; // non-overlapping components, smallest first
	int32 Num = 0;
	const auto Grow = [&](double Term)
	{
		double Q = Term;
		int32 Out = 0;
		for (int32 I = 0; I < Num; ++I)
		{
			double H;
			TwoSum(Q, Expansion[I], Q, H);
			if (H != 0.0)
			{
				Expansion[Out++] = H;
			}
		}
		if (Q != 0.0)
		{
			Expansion[Out++] = Q;
		}
		Num = Out;
	};
	for (const auto& Perm : Perms)
	{
		double Pair = 1.0;
		int32 Factors = 0;
		for (int32 Row = 0; Row < 4; ++Row)
		{
			if (Perm[Row] == 3)
			{
				continue;
			}
			const double V = Rows[Row][Perm[Row]];
			if (Factors++ < 2)
			{
				Pair *= V;
			}
			else
			{
				const double Product = Pair * V;
				const double Error = std::fma(Pair, V, -Product);
				Grow(-Perm[4] * Product);
				Grow(-Perm[4] * Error);
			}
		}
	}
	for (int32 I = Num - 1; I >= 0; --I)
	{
		if (Expansion[I] != 0.0)
		{
			return Expansion[I] > 0.0 ? 1 : -1;
		}
	}
	return 0;
}

double TriangleDistanceSquared(const Vec& P, const Vec& A, const Vec& B, const Vec& C)
{
	const auto D = [](const Vec& U, const Vec& V) {
		return std::array<double, 3>{double(U.X) - V.X, double(U.Y) - V.Y, double(U.Z) - V.Z};
	};
	const auto DotD = [](const std::array<double, 3>& U, const std::array<double, 3>& V)
	{ return U[0] * V[0] + U[1] * V[1] + U[2] * V[2]; };
	const auto AB = D(B, A), AC = D(C, A), AP = D(P, A);
	const auto Closest = [&](double V, double W)
	{
		const std::array<double, 3> Q = {AP[0] - V * AB[0] - W * AC[0], AP[1] - V * AB[1] - W * AC[1], AP[2] - V * AB[2] - W * AC[2]};
		return DotD(Q, Q);
	};
	const double D1 = DotD(AB, AP), D2 = DotD(AC, AP);
	if (D1 <= 0.0 && D2 <= 0.0)
	{
		return Closest(0.0, 0.0);
	}
	const auto BP = D(P, B);
	const double D3 = DotD(AB, BP), D4 = DotD(AC, BP);
	if (D3 >= 0.0 && D4 <= D3)
	{
		return Closest(1.0, 0.0);
	}
	const double VC = D1 * D4 - D3 * D2;
	if (VC <= 0.0 && D1 >= 0.0 && D3 <= 0.0)
	{
		return Closest(D1 / (D1 - D3), 0.0);
	}
	const auto CP = D(P, C);
	const double D5 = DotD(AB, CP), D6 = DotD(AC, CP);
	if (D6 >= 0.0 && D5 <= D6)
	{
		return Closest(0.0, 1.0);
	}
	const double VB = D5 * D2 - D1 * D6;
	if (VB <= 0.0 && D2 >= 0.0 && D6 <= 0.0)
	{
		return Closest(0.0, D2 / (D2 - D6));
	}
	const double VA = D3 * D6 - D5 * D4;
	if (VA <= 0.0 && (D4 - D3) >= 0.0 && (D5 - D6) >= 0.0)
	{
		const double W = (D4 - D3) / ((D4 - D3) + (D5 - D6));
		return Closest(1.0 - W, W);
	}
	const double Denom = 1.0 / (VA + VB + VC);
	return Closest(VB * Denom, VC * Denom);
}

bool IsSliver(const Vec& C0, const Vec& C1, const Vec& C2, float Epsilon)
{
	const double E[3][3] = {{double(C1.X) - C0.X, double(C1.Y) - C0.Y, double(C1.Z) - C0.Z},
		{double(C2.X) - C0.X, double(C2.Y) - C0.Y, double(C2.Z) - C0.Z}, {double(C2.X) - C1.X, double(C2.Y) - C1.Y, double(C2.Z) - C1.Z}};
	const double NX = E[0][1] * E[1][2] - E[0][2] * E[1][1];
	const double NY = E[0][2] * E[1][0] - E[0][0] * E[1][2];
	const double NZ = E[0][0] * E[1][1] - E[0][1] * E[1][0];
	double Longest2 = 0.0;
	for (const auto& Edge : E)
	{
		const double L2 = Edge[0] * Edge[0] + Edge[1] * Edge[1] + Edge[2] * Edge[2];
		Longest2 = L2 > Longest2 ? L2 : Longest2;
	}
	// Twice the area over the longest side is the height onto that side.
	const double MinHeight = 0.01 * double(Epsilon);
	return !(NX * NX + NY * NY + NZ * NZ > MinHeight * MinHeight * Longest2);
}

} // namespace QuickHullGeometry
