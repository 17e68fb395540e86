/*
 * Grows a hull from a tetrahedron of four far-apart points, then takes the other points one at a
 * time: the faces that see a point are retired, and the hole they leave is closed with triangles
 * to that point. Build returns false with OutTriangles empty when the points give no such
 * tetrahedron. Winding matters throughout, since a face sees a point only along its outward
 * normal.
 */
#include "Navigation/Private/ConvexHull3D.h"

namespace
{
struct FFace
{
	int32 A, B, C;
	FVector Normal; // unit, outwards
	float Offset;   // Normal | point on the plane
	bool bAlive = true;
};

// Fails, leaving Out alone, when the corners coincide or lie on a line. For (0,0,3), (2,0,3),
// (0,2,3) the cross product is (0,0,4), so Normal is (0,0,1) and Offset is 3.
bool MakeFace(const TArray<FVector>& P, int32 A, int32 B, int32 C, FFace& Out)
{
	const FVector N = (P[B] - P[A]) ^ (P[C] - P[A]);
	const float Length = N.Size();
	if (Length <= 0.f)
	{
		return false;
	}
	Out = FFace{A, B, C, N / Length, (N / Length) | P[A]};
	return true;
}
}

bool NavConvexHull::Build(const TArray<FVector>& Points, TArray<int32>& OutTriangles)
{
	OutTriangles.Reset();
	const int32 N = Points.Num();
	if (N < 4)
	{
		return false;
	}
	FBox Bounds(Points.GetData(), N);
	// Scales with the widest side: 0.005 for 500, but at least 0.0001.
	const float Epsilon = FMath::Max(Bounds.GetSize().GetMax() * 1e-5f, 1e-4f);

	// A first tetrahedron from points far apart in every direction.
	int32 I0 = 0, I1 = -1, I2 = -1, I3 = -1;
	for (int32 I = 1; I < N; ++I)
	{
		if (Points[I].X < Points[I0].X)
		{
			I0 = I;
		}
	}
	float Best = Epsilon;
	for (int32 I = 0; I < N; ++I)
	{
		const float D = FVector::Dist(Points[I], Points[I0]);
		if (D > Best)
		{
			Best = D;
			I1 = I;
		}
	}
	if (I1 < 0)
	{
		return false;
	}
	Best = Epsilon;
	const FVector Axis = (Points[I1] - Points[I0]).GetSafeNormal();
	for (int32 I = 0; I < N; ++I)
	{
		const FVector Offset = Points[I] - Points[I0];
		// Distance from the line I0-I1: the part of Offset along Axis is taken off.
		const float D = (Offset - Axis * (Offset | Axis)).Size();
		if (D > Best)
		{
			Best = D;
			I2 = I;
		}
	}
	if (I2 < 0)
	{
		return false;
	}
	const FVector PlaneNormal = ((Points[I1] - Points[I0]) ^ (Points[I2] - Points[I0])).GetSafeNormal();
	Best = Epsilon;
	for (int32 I = 0; I < N; ++I)
	{
		const float D = FMath::Abs((Points[I] - Points[I0]) | PlaneNormal);
		if (D > Best)
		{
			Best = D;
			I3 = I;
		}
	}
	if (I3 < 0)
	{
		return false;
	}

	TArray<FFace> Faces;
	const FVector Inside = (Points[I0] + Points[I1] + Points[I2] + Points[I3]) * 0.25f;
	auto AddOriented = [&](int32 A, int32 B, int32 C)
	{
		FFace Face;
		if (!MakeFace(Points, A, B, C, Face))
		{
			return;
		}
		// Inside lies behind every outward face, so a plane that has it in front gets its winding
		// swapped.
		if ((Face.Normal | Inside) > Face.Offset)
		{
			MakeFace(Points, A, C, B, Face);
		}
		Faces.Add(Face);
	};
	AddOriented(I0, I1, I2);
	AddOriented(I0, I1, I3);
	AddOriented(I0, I2, I3);
	AddOriented(I1, I2, I3);

	TArray<int32> Visible;
	TArray<TPair<int32, int32>> Edges;
	for (int32 P = 0; P < N; ++P)
	{
		if (P == I0 || P == I1 || P == I2 || P == I3)
		{
			continue;
		}
		Visible.Reset();
		for (int32 F = 0; F < Faces.Num(); ++F)
		{
			if (Faces[F].bAlive && (Faces[F].Normal | Points[P]) - Faces[F].Offset > Epsilon)
			{
				Visible.Add(F);
			}
		}
		if (Visible.IsEmpty())
		{
			continue;
		}
		// The horizon: edges of visible faces whose reverse belongs to no visible face.
		Edges.Reset();
		for (int32 F : Visible)
		{
			const FFace& Face = Faces[F];
			Edges.Add({Face.A, Face.B});
			Edges.Add({Face.B, Face.C});
			Edges.Add({Face.C, Face.A});
		}
		const int32 NumEdges = Edges.Num();
		// Visible faces (0,1,2) and (0,2,3) share the edge 2-0, which cancels; 0-1, 1-2, 2-3 and
		// 3-0 remain. New faces keep these directions, so they face outwards without a test.
		for (int32 E = 0; E < NumEdges; ++E)
		{
			bool bShared = false;
			for (int32 O = 0; O < NumEdges && !bShared; ++O)
			{
				bShared = Edges[O].Key == Edges[E].Value && Edges[O].Value == Edges[E].Key;
			}
			if (!bShared)
			{
				FFace Face;
				if (MakeFace(Points, Edges[E].Key, Edges[E].Value, P, Face))
				{
					Faces.Add(Face);
				}
			}
		}
		// Marked, not removed, so the indices in Visible stay good.
		for (int32 F : Visible)
		{
			Faces[F].bAlive = false;
		}
	}

	for (const FFace& Face : Faces)
	{
		if (Face.bAlive)
		{
			OutTriangles.Append({Face.A, Face.B, Face.C});
		}
	}
	return !OutTriangles.IsEmpty();
}
