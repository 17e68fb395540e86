#pragma once

// Property checks for convex hulls given as triangle lists (three corners per triangle).

#include "QuickHull3D.h"

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace HullChecks
{
struct FTriangle
{
	QuickHullVector C[3];
	QuickHullVector Normal; // as stored, or the corners' own when the source stores none
};

inline std::vector<FTriangle> Triangles(const QuickHullMesh& Mesh)
{
	std::vector<FTriangle> Result;
	for (uint32 F = 0; F < Mesh.NumNormals; ++F)
	{
		Result.push_back({{Mesh.Corners[3 * F], Mesh.Corners[3 * F + 1], Mesh.Corners[3 * F + 2]}, Mesh.Normals[F]});
	}
	return Result;
}

// The tolerance QuickHull3D works with for these points.
inline float Tolerance(const std::vector<QuickHullVector>& Points)
{
	float MaxX = -1e37f;
	float MaxY = -1e37f;
	for (const QuickHullVector& P : Points)
	{
		MaxX = std::fmax(MaxX, std::fabs(P.X));
		MaxY = std::fmax(MaxY, std::fabs(P.Y));
	}
	return (MaxX + MaxY) * 2.f * 0.00001f;
}

// An empty string when the triangles form a sound hull of Points: closed and two-manifold (every
// directed edge once, its reverse once, Euler characteristic 2), every triangle of non-zero area wound
// along its normal, and every point (input points and corners) at most Slack above every face plane.
inline std::string Verify(const std::vector<FTriangle>& Faces, const std::vector<QuickHullVector>& Points, double Slack)
{
	if (Faces.size() < 4)
	{
		return "fewer than four triangles";
	}
	std::map<std::tuple<float, float, float>, int> Ids;
	const auto Id = [&Ids](const QuickHullVector& V)
	{
		const auto Key = std::make_tuple(V.X, V.Y, V.Z);
		const auto Found = Ids.find(Key);
		return Found != Ids.end() ? Found->second : (Ids[Key] = int(Ids.size()));
	};
	std::map<std::pair<int, int>, int> Edges;
	for (const FTriangle& T : Faces)
	{
		const double UX = double(T.C[1].X) - T.C[0].X, UY = double(T.C[1].Y) - T.C[0].Y, UZ = double(T.C[1].Z) - T.C[0].Z;
		const double VX = double(T.C[2].X) - T.C[0].X, VY = double(T.C[2].Y) - T.C[0].Y, VZ = double(T.C[2].Z) - T.C[0].Z;
		const double NX = UY * VZ - UZ * VY, NY = UZ * VX - UX * VZ, NZ = UX * VY - UY * VX;
		const double Length = std::sqrt(NX * NX + NY * NY + NZ * NZ);
		if (!(Length > 1e-12))
		{
			return "a triangle of zero area";
		}
		const double NormalLength = std::sqrt(
			double(T.Normal.X) * T.Normal.X + double(T.Normal.Y) * T.Normal.Y + double(T.Normal.Z) * T.Normal.Z);
		if (!(std::fabs(NormalLength - 1.0) < 1e-4))
		{
			return "a normal that is not a unit vector";
		}
		if (!((NX * T.Normal.X + NY * T.Normal.Y + NZ * T.Normal.Z) / Length > 0.999))
		{
			return "a triangle wound against its normal";
		}
		const int A = Id(T.C[0]), B = Id(T.C[1]), C = Id(T.C[2]);
		++Edges[{A, B}];
		++Edges[{B, C}];
		++Edges[{C, A}];
	}
	for (const auto& [Edge, Uses] : Edges)
	{
		if (Uses != 1)
		{
			return "an edge used twice in one direction";
		}
		if (!Edges.count({Edge.second, Edge.first}))
		{
			return "an open edge";
		}
	}
	if (long(Ids.size()) - long(Edges.size() / 2) + long(Faces.size()) != 2)
	{
		return "not a sphere (Euler characteristic)";
	}
	std::vector<QuickHullVector> All = Points;
	for (const FTriangle& T : Faces)
	{
		All.insert(All.end(), T.C, T.C + 3);
	}
	for (const FTriangle& T : Faces)
	{
		for (const QuickHullVector& P : All)
		{
			const double S = T.Normal.X * (double(P.X) - T.C[0].X) + T.Normal.Y * (double(P.Y) - T.C[0].Y) +
				T.Normal.Z * (double(P.Z) - T.C[0].Z);
			if (S > Slack)
			{
				return "a point above a face by " + std::to_string(S);
			}
		}
	}
	return "";
}

// The slack within which QuickHull3D holds its input: a removed duplicate lies up to the tolerance off
// its kept twin on each axis, and a kept point within the tolerance of a face may stay outside it.
inline double Slack(const std::vector<QuickHullVector>& Points)
{
	return (1.0 + std::sqrt(3.0)) * Tolerance(Points) * 1.001;
}
} // namespace HullChecks
