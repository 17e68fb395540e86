#include "QuickHull3D.h"
#include "QuickHullGeometry.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
using namespace QuickHullGeometry;

inline Vec Sub(const Vec& A, const Vec& B)
{
	return {A.X - B.X, A.Y - B.Y, A.Z - B.Z};
}
inline Vec Add(const Vec& A, const Vec& B)
{
	return {A.X + B.X, A.Y + B.Y, A.Z + B.Z};
}
inline Vec Scale(const Vec& A, float S)
{
	return {A.X * S, A.Y * S, A.Z * S};
}
inline float Dot(const Vec& A, const Vec& B)
{
	return A.X * B.X + A.Y * B.Y + A.Z * B.Z;
}
inline Vec Cross(const Vec& A, const Vec& B)
{
	return {A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
}
inline float SizeSquared(const Vec& A)
{
	return Dot(A, A);
}

constexpr int32 InitialOutsideCapacity = 128;

struct HullFace
{
	Vec Normal;
	float Offset; // Normal . Centroid
	Vec Centroid;
	int32* Outside; // point indices; allocated when the first point joins
	int32 NumOutside;
	int32 MaxOutside;
	uint32 VisitStamp; // the step whose horizon walk last reached this face; Visits counts from then
	uint8 Visits;      // half-edges walked, 0-3
	bool bValid;
};

// Half-edge k of face f is element 3f + k: its next is 3f + (k + 1) % 3, its previous 3f + (k + 2) % 3
// and its face f, so only the twin and the point it runs to are stored.
struct HalfEdge
{
	int32 Twin;
	int32 Point;
};

inline int32 PrevEdge(int32 E)
{
	return E % 3 == 0 ? E + 2 : E - 1;
}
inline int32 EdgeFace(int32 E)
{
	return E / 3;
}

// How a point within the tolerance of a face is treated.
enum class ENearPoints : uint8
{
	MoveOut, // moved outward by the tolerance and taken as outside (the fourth point too)
	Settle,  // outside only when truly outside the hull by more than the tolerance; nothing moves
};

struct QuickHullContext
{
	Vec* Points = nullptr;
	int32 NumPoints = 0;
	HullFace* Faces = nullptr;
	int32 NumFaces = 0;
	int64 MaxFaces = 0;
	HalfEdge* Edges = nullptr;
	int32* FaceStack = nullptr;
	int32 NumFaceStack = 0;
	int32* VisitStack = nullptr; // visible faces still to walk, then the faces just created
	int32* Horizon = nullptr;
	int32* Deleted = nullptr; // faces deleted by the current step
	Vec* Original = nullptr;  // the points before any was moved (MoveOut only)
	float Epsilon = 0.f;
	ENearPoints NearPoints = ENearPoints::MoveOut;
	uint32 Stamp = 0;
	bool bOutOfMemory = false;

	QuickHullContext() = default;
	QuickHullContext(const QuickHullContext&) = delete;
	QuickHullContext& operator=(const QuickHullContext&) = delete;

	~QuickHullContext()
	{
		for (int32 F = 0; F < NumFaces; ++F)
		{
			std::free(Faces[F].Outside);
		}
		std::free(Points);
		std::free(Faces);
		std::free(Edges);
		std::free(FaceStack);
		std::free(VisitStack);
		std::free(Horizon);
		std::free(Deleted);
		std::free(Original);
	}

	int32 EdgeStart(int32 E) const { return Edges[PrevEdge(E)].Point; }
	int32 EdgeEnd(int32 E) const { return Edges[E].Point; }

	bool IsCorner(int32 F, int32 P) const { return Edges[3 * F].Point == P || Edges[3 * F + 1].Point == P || Edges[3 * F + 2].Point == P; }

	// Whether P lies strictly above the plane through face F's corners, decided exactly.
	bool Sees(int32 F, const Vec& P) const
	{
		return OrientSign(Points[Edges[3 * F].Point], Points[Edges[3 * F + 1].Point], Points[Edges[3 * F + 2].Point], P) > 0;
	}

	// A face whose half-edges run A -> B -> C -> A; its corners in half-edge order are (B, C, A).
	int32 MakeFace(int32 A, int32 B, int32 C)
	{
		const int32 F = NumFaces++;
		Edges[3 * F] = {-1, B};
		Edges[3 * F + 1] = {-1, C};
		Edges[3 * F + 2] = {-1, A};
		Refresh(F);
		HullFace& Face = Faces[F];
		Face.Outside = nullptr;
		Face.NumOutside = 0;
		Face.MaxOutside = InitialOutsideCapacity;
		Face.VisitStamp = 0;
		Face.Visits = 0;
		Face.bValid = true;
		return F;
	}

	// Normal, centroid and offset of face F from its corners.
	void Refresh(int32 F)
	{
		const Vec& C0 = Points[Edges[3 * F].Point];
		const Vec& C1 = Points[Edges[3 * F + 1].Point];
		const Vec& C2 = Points[Edges[3 * F + 2].Point];
		HullFace& Face = Faces[F];
		Face.Normal = UnitNormal(C0, C1, C2);
		Face.Centroid = Scale(Add(Add(C0, C1), C2), 0.33333334f);
		Face.Offset = Dot(Face.Normal, Face.Centroid);
	}

	void Link(int32 E0, int32 E1)
	{
		Edges[E0].Twin = E1;
		Edges[E1].Twin = E0;
	}

	void AddOutside(HullFace& Face, int32 P)
	{
		if (!Face.Outside)
		{
			Face.Outside = static_cast<int32*>(std::malloc(sizeof(int32) * size_t(Face.MaxOutside)));
			if (!Face.Outside)
			{
				bOutOfMemory = true;
				return;
			}
		}
		else if (Face.NumOutside + 1 >= Face.MaxOutside)
		{
			int32* Grown = static_cast<int32*>(std::realloc(Face.Outside, sizeof(int32) * 2 * size_t(Face.MaxOutside)));
			if (!Grown)
			{
				bOutOfMemory = true;
				return;
			}
			Face.Outside = Grown;
			Face.MaxOutside *= 2;
		}
		Face.Outside[Face.NumOutside++] = P;
	}

	// Gives point P to the first candidate face it lies outside of, or within the tolerance of (in
	// MoveOut, moving it outward first); returns false when it joins none. A corner of a candidate
	// skips it, except in the initial assignment under MoveOut, where the fourth point is moved by the
	// first side face and then joins nothing.
	bool Assign(int32 P, const int32* Candidates, int32 NumCandidates, bool bInitial)
	{
		const bool bMove = NearPoints == ENearPoints::MoveOut;
		for (int32 I = 0; I < NumCandidates; ++I)
		{
			const int32 F = Candidates[I];
			HullFace& Face = Faces[F];
			const float S = Dot(Face.Normal, Sub(Points[P], Face.Centroid));
			if (!(S > Epsilon || (bMove && std::fabs(S) <= Epsilon)))
			{
				continue;
			}
			const bool bCorner = IsCorner(F, P);
			if (bCorner && !(bInitial && bMove))
			{
				continue;
			}
			if (S <= Epsilon)
			{
				Points[P] = Add(Points[P], Scale(Face.Normal, Epsilon));
			}
			if (bCorner)
			{
				return false;
			}
			AddOutside(Face, P);
			return true;
		}
		if (bMove)
		{
			return false;
		}
		// Within the tolerance of every candidate's plane: the point still lies outside when it sees
		// a candidate whose triangle is farther away than the tolerance (a point beside a flat face).
		const double Eps2 = double(Epsilon) * Epsilon;
		for (int32 I = 0; I < NumCandidates; ++I)
		{
			const int32 F = Candidates[I];
			if (!IsCorner(F, P) && Sees(F, Points[P]) &&
				TriangleDistanceSquared(
					Points[P], Points[Edges[3 * F].Point], Points[Edges[3 * F + 1].Point], Points[Edges[3 * F + 2].Point]) > Eps2)
			{
				AddOutside(Faces[F], P);
				return true;
			}
		}
		return false;
	}

	// One step of the build: the eye point of face Top replaces the faces it sees.
	void AddEyePoint(int32 Top);

	QuickHullMesh Output() const;

	// Whether the hull built by moving points is sound: no face is a sliver, and every point that was
	// moved still lies within the tolerance of every face from where it started. Every moved point ends
	// on or inside the hull, so only one moved farther than the tolerance in all can fail the second.
	bool IsSoundAfterMoves(const Vec* Original)
	{
		int32 NumValid = 0;
		int32* const ValidFaces = Deleted;
		for (int32 F = 0; F < NumFaces; ++F)
		{
			if (!Faces[F].bValid)
			{
				continue;
			}
			if (IsSliver(Points[Edges[3 * F].Point], Points[Edges[3 * F + 1].Point], Points[Edges[3 * F + 2].Point], Epsilon))
			{
				return false;
			}
			ValidFaces[NumValid++] = F;
		}
		const double Tolerance = 1.001 * double(Epsilon);
		for (int32 P = 0; P < NumPoints; ++P)
		{
			const Vec& O = Original[P];
			const double DX = double(Points[P].X) - O.X, DY = double(Points[P].Y) - O.Y, DZ = double(Points[P].Z) - O.Z;
			if (DX * DX + DY * DY + DZ * DZ <= Tolerance * Tolerance)
			{
				continue;
			}
			for (int32 I = 0; I < NumValid; ++I)
			{
				const int32 F = ValidFaces[I];
				const Vec& N = Faces[F].Normal;
				const Vec& C0 = Points[Edges[3 * F].Point];
				const double S = N.X * (double(O.X) - C0.X) + N.Y * (double(O.Y) - C0.Y) + N.Z * (double(O.Z) - C0.Z);
				if (S > Tolerance)
				{
					return false;
				}
			}
		}
		return true;
	}
};

void QuickHullContext::AddEyePoint(int32 Top)
{
	int32 Eye = -1;
	int32 EyeSlot = 0;
	{
		const HullFace& Face = Faces[Top];
		float Best = -1.f;
		for (int32 I = 0; I < Face.NumOutside; ++I)
		{
			const int32 P = Face.Outside[I];
			const float D = std::fabs(Dot(Face.Normal, Points[P]) - Face.Offset);
			if (D > Best)
			{
				Best = D;
				Eye = P;
				EyeSlot = I;
			}
		}
	}
	const Vec EyePoint = Points[Eye];

	int32 Start = Top;
	if (!Sees(Top, EyePoint))
	{
		// NOTE: a point moved onto its face's plane does not see that face after all: the walk starts
		// from a face the point does see, and a point that sees none lies on the hull already.
		HullFace& Face = Faces[Top];
		Face.Outside[EyeSlot] = Face.Outside[--Face.NumOutside];
		if (Face.NumOutside > 0)
		{
			FaceStack[NumFaceStack++] = Top;
		}
		Start = -1;
		for (int32 F = 0; F < NumFaces && Start < 0; ++F)
		{
			if (Faces[F].bValid && Sees(F, EyePoint))
			{
				Start = F;
			}
		}
		if (Start < 0)
		{
			return;
		}
	}

	// Walk the faces the eye sees; their edges towards faces it does not see form the horizon.
	// Visibility is decided exactly, so the faces seen form a disc whose border is one simple loop.
	++Stamp;
	int32 NumVisit = 0;
	int32 NumHorizon = 0;
	int32 NumDeleted = 0;
	VisitStack[NumVisit++] = Start;
	while (NumVisit > 0)
	{
		const int32 F = VisitStack[--NumVisit];
		HullFace& Face = Faces[F];
		if (Face.VisitStamp != Stamp)
		{
			Face.VisitStamp = Stamp;
			Face.Visits = 0;
		}
		if (Face.Visits == 3)
		{
			Face.bValid = false;
			continue;
		}
		for (; Face.Visits < 3; ++Face.Visits)
		{
			const int32 E = 3 * F + Face.Visits;
			const int32 G = EdgeFace(Edges[E].Twin);
			if (!Faces[G].bValid)
			{
				continue;
			}
			if (Sees(G, EyePoint))
			{
				Face.bValid = false;
				VisitStack[NumVisit++] = G;
			}
			else
			{
				Horizon[NumHorizon++] = E;
			}
		}
		Face.bValid = false;
		Deleted[NumDeleted++] = F;
	}

	// Order the horizon into a loop, each half-edge followed by the one leaving its end.
	for (int32 I = 0; I + 1 < NumHorizon; ++I)
	{
		const int32 End = EdgeEnd(Horizon[I]);
		for (int32 J = I + 1; J < NumHorizon; ++J)
		{
			if (EdgeStart(Horizon[J]) == End)
			{
				const int32 T = Horizon[I + 1];
				Horizon[I + 1] = Horizon[J];
				Horizon[J] = T;
				break;
			}
		}
	}

	// One new face per horizon edge through the eye, wound like the deleted face it replaces along
	// that edge, so that it faces outward; it shares the horizon edge with the face that stays and
	// its sides with its neighbours in the loop.
	if (NumFaces + int64(NumHorizon) > MaxFaces)
	{
		bOutOfMemory = true;
		return;
	}
	int32* const NewFaces = VisitStack;
	for (int32 K = 0; K < NumHorizon; ++K)
	{
		const int32 E = Horizon[K];
		const int32 F = MakeFace(EdgeStart(E), EdgeEnd(E), Eye);
		Link(3 * F, Edges[E].Twin);
		NewFaces[K] = F;
	}
	for (int32 K = 0; K < NumHorizon; ++K)
	{
		Link(3 * NewFaces[K] + 1, 3 * NewFaces[(K + 1) % NumHorizon] + 2);
	}

	// Hand the points of the deleted faces to the new ones, deleted faces in face-array order.
	for (int32 I = 1; I < NumDeleted; ++I)
	{
		const int32 V = Deleted[I];
		int32 J = I;
		for (; J > 0 && Deleted[J - 1] > V; --J)
		{
			Deleted[J] = Deleted[J - 1];
		}
		Deleted[J] = V;
	}
	for (int32 I = 0; I < NumDeleted; ++I)
	{
		HullFace& Face = Faces[Deleted[I]];
		for (int32 K = 0; K < Face.NumOutside; ++K)
		{
			Assign(Face.Outside[K], NewFaces, NumHorizon, false);
		}
		Face.NumOutside = 0;
		std::free(Face.Outside);
		Face.Outside = nullptr;
	}
	for (int32 K = 0; K < NumHorizon; ++K)
	{
		if (Faces[NewFaces[K]].NumOutside > 0)
		{
			FaceStack[NumFaceStack++] = NewFaces[K];
		}
	}
}

QuickHullMesh QuickHullContext::Output() const
{
	uint32 NumValid = 0;
	for (int32 F = 0; F < NumFaces; ++F)
	{
		NumValid += Faces[F].bValid ? 1 : 0;
	}
	QuickHullMesh Mesh;
	Mesh.Corners = static_cast<Vec*>(std::malloc(sizeof(Vec) * 3 * size_t(NumValid)));
	Mesh.Normals = static_cast<Vec*>(std::malloc(sizeof(Vec) * size_t(NumValid)));
	Mesh.Indices = static_cast<uint32*>(std::malloc(sizeof(uint32) * 3 * size_t(NumValid)));
	Mesh.NormalIndices = static_cast<uint32*>(std::malloc(sizeof(uint32) * size_t(NumValid)));
	if (!Mesh.Corners || !Mesh.Normals || !Mesh.Indices || !Mesh.NormalIndices)
	{
		QuickHullFree(Mesh);
		Mesh.Result = EQuickHullResult::OutOfMemory;
		return Mesh;
	}
	uint32 Out = 0;
	for (int32 F = 0; F < NumFaces; ++F)
	{
		const HullFace& Face = Faces[F];
		if (!Face.bValid)
		{
			continue;
		}
		for (int32 K = 0; K < 3; ++K)
		{
			Mesh.Corners[3 * Out + K] = Points[Edges[3 * F + K].Point];
			Mesh.Indices[3 * Out + K] = 3 * Out + K;
		}
		Mesh.Normals[Out] = Face.Normal;
		Mesh.NormalIndices[Out] = Out;
		++Out;
	}
	Mesh.NumCorners = 3 * NumValid;
	Mesh.NumIndices = 3 * NumValid;
	Mesh.NumNormals = NumValid;
	return Mesh;
}

inline bool WithinTolerance(const Vec& P, const Vec& Q, float Epsilon)
{
	// Differences in single precision, compared in double.
	return double(std::fabs(Q.X - P.X)) <= double(Epsilon) && double(std::fabs(Q.Y - P.Y)) <= double(Epsilon) &&
		double(std::fabs(Q.Z - P.Z)) <= double(Epsilon);
}

inline void PositiveZeros(Vec& P)
{
	P.X = P.X == 0.f ? 0.f : P.X;
	P.Y = P.Y == 0.f ? 0.f : P.Y;
	P.Z = P.Z == 0.f ? 0.f : P.Z;
}

// Removes, for each point in order, every later point within Epsilon of it on all three axes, keeping
// the order of the rest: a point stays exactly when no earlier point that stays lies that close.
// Returns the number of points kept, or -1 when out of memory.
int32 RemoveDuplicates(Vec* Points, int32 Count, float Epsilon)
{
	constexpr int32 BruteForceLimit = 48;
	if (Count <= BruteForceLimit || !(Epsilon > 0.f))
	{
		int32 Num = 0;
		for (int32 K = 0; K < Count; ++K)
		{
			bool bDuplicate = false;
			for (int32 I = 0; I < Num && !bDuplicate; ++I)
			{
				bDuplicate = WithinTolerance(Points[I], Points[K], Epsilon);
			}
			if (!bDuplicate)
			{
				Points[Num] = Points[K];
				PositiveZeros(Points[Num++]);
			}
		}
		return Num;
	}

	// Kept points are hashed by cells four tolerances wide.
	int32 NumSlots = 1;
	while (NumSlots < 2 * Count)
	{
		NumSlots *= 2;
	}
	int32* Heads = static_cast<int32*>(std::malloc(sizeof(int32) * size_t(NumSlots)));
	int32* Next = static_cast<int32*>(std::malloc(sizeof(int32) * size_t(Count)));
	if (!Heads || !Next)
	{
		std::free(Heads);
		std::free(Next);
		return -1;
	}
	std::memset(Heads, 0xff, sizeof(int32) * size_t(NumSlots));
	const double InvCell = 1.0 / (4.0 * double(Epsilon));
	const auto CellOf = [InvCell](float V, int64& Cell)
	{
		double C = double(V) * InvCell;
		C = C < -1e15 ? -1e15 : (C > 1e15 ? 1e15 : C);
		Cell = int64(C); // truncation, then down to the floor
		Cell -= double(Cell) > C ? 1 : 0;
		return C - double(Cell); // position inside the cell, 0 to 1
	};
	const auto Slot = [NumSlots](int64 X, int64 Y, int64 Z)
	{
		const uint64 H = uint64(X) * 0x9E3779B97F4A7C15ull ^ uint64(Y) * 0xC2B2AE3D27D4EB4Full ^ uint64(Z) * 0x165667B19E3779F9ull;
		return int32((H ^ (H >> 29)) & uint64(NumSlots - 1));
	};

	int32 Num = 0;
	for (int32 K = 0; K < Count; ++K)
	{
		const Vec Q = Points[K];
		const float Coords[3] = {Q.X, Q.Y, Q.Z};
		// Per axis, the cells a point within the tolerance can lie in: its own, and a neighbour only
		// when it lies within a quarter cell (the tolerance) of that side, with a margin for rounding.
		int64 Cell[3];
		int64 First[3];
		int64 Last[3];
		for (int32 A = 0; A < 3; ++A)
		{
			const double Inside = CellOf(Coords[A], Cell[A]);
			First[A] = Cell[A] - (Inside < 0.26 ? 1 : 0);
			Last[A] = Cell[A] + (Inside > 0.74 ? 1 : 0);
		}
		bool bDuplicate = false;
		for (int64 X = First[0]; X <= Last[0] && !bDuplicate; ++X)
		{
			for (int64 Y = First[1]; Y <= Last[1] && !bDuplicate; ++Y)
			{
				for (int64 Z = First[2]; Z <= Last[2] && !bDuplicate; ++Z)
				{
					for (int32 I = Heads[Slot(X, Y, Z)]; I >= 0; I = Next[I])
					{
						if (WithinTolerance(Points[I], Q, Epsilon))
						{
							bDuplicate = true;
							break;
						}
					}
				}
			}
		}
		if (!bDuplicate)
		{
			Points[Num] = Q;
			PositiveZeros(Points[Num]);
			const int32 S = Slot(Cell[0], Cell[1], Cell[2]);
			Next[Num] = Heads[S];
			Heads[S] = Num;
			++Num;
		}
	}
	std::free(Heads);
	std::free(Next);
	return Num;
}

inline float SegmentDistanceSquared(const Vec& P, const Vec& From, const Vec& To)
{
	const Vec Seg = Sub(To, From);
	const float Len2 = SizeSquared(Seg);
	Vec Nearest = To;
	if (Len2 > 0.f)
	{
		float T = Dot(Sub(P, From), Seg) / Len2;
		T = T < 0.f ? 0.f : (T > 1.f ? 1.f : T);
		Nearest = Add(From, Scale(Seg, T));
	}
	return SizeSquared(Sub(P, Nearest));
}

QuickHullMesh Fail(EQuickHullResult Result)
{
	QuickHullMesh Mesh;
	Mesh.Result = Result;
	return Mesh;
}

// One build under the given rule for near points. Under MoveOut, bUnsound reports a hull that
// IsSoundAfterMoves rejects, and no triangles are returned.
QuickHullMesh Build(const Vec* InPoints, int32 Count, float Epsilon, ENearPoints NearPoints, bool& bUnsound)
{
	bUnsound = false;
	QuickHullContext Ctx;
	Ctx.Epsilon = Epsilon;
	Ctx.NearPoints = NearPoints;
	const float Eps = Epsilon;

	Ctx.Points = static_cast<Vec*>(std::malloc(sizeof(Vec) * size_t(Count)));
	if (!Ctx.Points)
	{
		return Fail(EQuickHullResult::OutOfMemory);
	}
	std::memcpy(Ctx.Points, InPoints, sizeof(Vec) * size_t(Count));
	const int32 NumPoints = RemoveDuplicates(Ctx.Points, Count, Eps);
	if (NumPoints < 0)
	{
		return Fail(EQuickHullResult::OutOfMemory);
	}
	Ctx.NumPoints = NumPoints;
	Vec* const Points = Ctx.Points;
	if (NumPoints < 4)
	{
		return Fail(EQuickHullResult::TooFewPoints);
	}
	if (NumPoints > QuickHullMaxPoints)
	{
		return Fail(EQuickHullResult::TooLarge);
	}

	// Extreme points: smallest z, y, x, then largest z, y, x; the first point wins a tie.
	int32 Slots[6] = {0, 0, 0, 0, 0, 0};
	{
		float MinV[3] = {1e37f, 1e37f, 1e37f};
		float MaxV[3] = {-1e37f, -1e37f, -1e37f};
		for (int32 I = 0; I < NumPoints; ++I)
		{
			const float C[3] = {Points[I].Z, Points[I].Y, Points[I].X};
			for (int32 A = 0; A < 3; ++A)
			{
				if (C[A] < MinV[A])
				{
					MinV[A] = C[A];
					Slots[A] = I;
				}
				if (C[A] > MaxV[A])
				{
					MaxV[A] = C[A];
					Slots[3 + A] = I;
				}
			}
		}
	}

	// The base edge: the two extreme points farthest apart.
	int32 SlotI = 0;
	int32 SlotJ = 1;
	{
		float Best = -1e37f;
		for (int32 I = 0; I < 6; ++I)
		{
			for (int32 J = 0; J < 6; ++J)
			{
				if (J == I)
				{
					continue;
				}
				const float D2 = SizeSquared(Sub(Points[Slots[I]], Points[Slots[J]]));
				if (D2 > Best)
				{
					Best = D2;
					SlotI = I;
					SlotJ = J;
				}
			}
		}
	}
	const int32 PI = Slots[SlotI];
	const int32 PJ = Slots[SlotJ];

	// The third point: the other extreme point farthest from the base edge.
	int32 Third = -1;
	{
		float Best = -1e37f;
		for (int32 S = 0; S < 6; ++S)
		{
			if (S == SlotI || S == SlotJ)
			{
				continue;
			}
			const float D2 = SegmentDistanceSquared(Points[Slots[S]], Points[PJ], Points[PI]);
			if (D2 > Best)
			{
				Best = D2;
				Third = Slots[S];
			}
		}
	}
	{
		// NOTE: the other extreme points can all lie on the base edge's line (a cube's corners in some
		// orders): the third point then comes from all points, the farthest from that line.
		const Vec& From = Points[PJ];
		const Vec Axis = Sub(Points[PI], From);
		const double Len2 = SizeSquared(Axis);
		const double Eps2 = double(Eps) * Eps;
		const auto LineDistanceSquared = [&](const Vec& P) { return SizeSquared(Cross(Sub(P, From), Axis)) / Len2; };
		if (!(LineDistanceSquared(Points[Third]) > Eps2))
		{
			double Best = -1.0;
			for (int32 I = 0; I < NumPoints; ++I)
			{
				const double D2 = LineDistanceSquared(Points[I]);
				if (D2 > Best)
				{
					Best = D2;
					Third = I;
				}
			}
			if (!(Best > Eps2))
			{
				return Fail(EQuickHullResult::Collinear);
			}
		}
	}

	// The fourth point: the point farthest from the base plane, which the base face turns away from.
	int32 C = PI;
	int32 A = PJ;
	int32 B = Third;
	int32 Fourth = 0;
	{
		const Vec N = Normalized(Cross(Sub(Points[A], Points[C]), Sub(Points[B], Points[C])));
		const Vec M = Scale(Add(Add(Points[A], Points[B]), Points[C]), 0.33333334f);
		const float NM = Dot(N, M);
		float Best = -1.f;
		for (int32 I = 0; I < NumPoints; ++I)
		{
			const float D = std::fabs(Dot(N, Points[I]) - NM);
			if (D > Best)
			{
				Best = D;
				Fourth = I;
			}
		}
		if (!(Best > Eps))
		{
			return Fail(EQuickHullResult::Coplanar);
		}
		if (Dot(N, Sub(Points[Fourth], M)) > 0.f)
		{
			const int32 T = A;
			A = B;
			B = T;
		}
	}

	Vec* Original = nullptr;
	if (NearPoints == ENearPoints::MoveOut)
	{
		Original = static_cast<Vec*>(std::malloc(sizeof(Vec) * size_t(NumPoints)));
		if (!Original)
		{
			return Fail(EQuickHullResult::OutOfMemory);
		}
		std::memcpy(Original, Points, sizeof(Vec) * size_t(NumPoints));
		Ctx.Original = Original;
	}

	// Room for every face a build can make: each step turns one point into a corner and adds one
	// face per horizon edge, at most one per corner of the hull so far, so after the tetrahedron's four
	// faces step k (from 0) adds at most 4 + k. This is about half of P (P - 1) and keeps the working
	// state of up to about a thousand points below the size the C run time hands to the kernel.
	const int64 Steps = int64(NumPoints) - 4;
	const int64 MaxFaces = 4 + 4 * Steps + Steps * (Steps - 1) / 2;
	Ctx.MaxFaces = MaxFaces;
	Ctx.Faces = static_cast<HullFace*>(std::malloc(sizeof(HullFace) * size_t(MaxFaces)));
	Ctx.Edges = static_cast<HalfEdge*>(std::malloc(sizeof(HalfEdge) * 3 * size_t(MaxFaces)));
	Ctx.FaceStack = static_cast<int32*>(std::malloc(sizeof(int32) * size_t(MaxFaces)));
	// A step walks at most the hull's 2P - 4 faces, each pushing at most its three neighbours.
	const int64 MaxVisits = MaxFaces > 6 * int64(NumPoints) ? MaxFaces : 6 * int64(NumPoints);
	Ctx.VisitStack = static_cast<int32*>(std::malloc(sizeof(int32) * size_t(MaxVisits)));
	Ctx.Horizon = static_cast<int32*>(std::malloc(sizeof(int32) * 3 * size_t(MaxFaces)));
	Ctx.Deleted = static_cast<int32*>(std::malloc(sizeof(int32) * size_t(MaxFaces)));
	if (!Ctx.Faces || !Ctx.Edges || !Ctx.FaceStack || !Ctx.VisitStack || !Ctx.Horizon || !Ctx.Deleted)
	{
		return Fail(EQuickHullResult::OutOfMemory);
	}

	// The tetrahedron: the base face, then one face per base edge through the fourth point.
	const int32 Base = Ctx.MakeFace(C, A, B);
	for (int32 K = 0; K < 3; ++K)
	{
		const int32 E = 3 * Base + K;
		Ctx.Link(E, 3 * Ctx.MakeFace(Ctx.EdgeEnd(E), Ctx.EdgeStart(E), Fourth));
	}
	for (int32 K = 0; K < 3; ++K)
	{
		// Side face K + 1 runs end -> start -> fourth point; its edge into the fourth point meets the
		// edge out of it of the side face of the previous base edge.
		Ctx.Link(3 * (1 + K) + 1, 3 * (1 + (K + 2) % 3) + 2);
	}

	const Vec FourthPoint = Points[Fourth];
	{
		const int32 First[4] = {0, 1, 2, 3};
		for (int32 P = 0; P < NumPoints && !Ctx.bOutOfMemory; ++P)
		{
			if (P != C && P != A && P != B)
			{
				Ctx.Assign(P, First, 4, true);
			}
		}
	}
	if (std::memcmp(&FourthPoint, &Points[Fourth], sizeof(Vec)) != 0)
	{
		if (Ctx.Sees(Base, Points[Fourth]) || OrientSign(Points[A], Points[B], Points[C], Points[Fourth]) == 0)
		{
			Points[Fourth] = FourthPoint; // moving it would flatten the tetrahedron
		}
		else
		{
			Ctx.Refresh(1);
			Ctx.Refresh(2);
			Ctx.Refresh(3);
		}
	}
	for (int32 F = 0; F < 4; ++F)
	{
		Ctx.FaceStack[Ctx.NumFaceStack++] = F;
	}

	while (Ctx.NumFaceStack > 0 && !Ctx.bOutOfMemory)
	{
		const int32 Top = Ctx.FaceStack[--Ctx.NumFaceStack];
		if (Ctx.Faces[Top].bValid && Ctx.Faces[Top].NumOutside > 0)
		{
			Ctx.AddEyePoint(Top);
		}
	}
	if (Ctx.bOutOfMemory)
	{
		return Fail(EQuickHullResult::OutOfMemory);
	}
	if (Original && !Ctx.IsSoundAfterMoves(Original))
	{
		bUnsound = true;
		return Fail(EQuickHullResult::Built);
	}
	return Ctx.Output();
}

} // namespace

QuickHullMesh QuickHull3D(const QuickHullVector* Points, int32 Count)
{
	if (!Points || Count < 4)
	{
		return Fail(EQuickHullResult::TooFewPoints);
	}
	float MaxX = -1e37f;
	float MaxY = -1e37f;
	for (int32 I = 0; I < Count; ++I)
	{
		const Vec& P = Points[I];
		if (!std::isfinite(P.X) || !std::isfinite(P.Y) || !std::isfinite(P.Z))
		{
			return Fail(EQuickHullResult::NotFinite);
		}
		MaxX = std::fabs(P.X) > MaxX ? std::fabs(P.X) : MaxX;
		MaxY = std::fabs(P.Y) > MaxY ? std::fabs(P.Y) : MaxY;
	}
	const float Epsilon = (MaxX + MaxY) * 2.f * 0.00001f;

	bool bUnsound = false;
	QuickHullMesh Mesh = Build(Points, Count, Epsilon, ENearPoints::MoveOut, bUnsound);
	if (bUnsound)
	{
		// NOTE: moving points outward by the tolerance keeps near-coplanar points (every lattice, every
		// voxel mesh) near-coplanar down to rounding noise, and can move a point out of its place on a
		// rim; such inputs are built again with no point moved.
		Mesh = Build(Points, Count, Epsilon, ENearPoints::Settle, bUnsound);
	}
	return Mesh;
}

void QuickHullFree(QuickHullMesh& Mesh)
{
	std::free(Mesh.Corners);
	std::free(Mesh.Normals);
	std::free(Mesh.Indices);
	std::free(Mesh.NormalIndices);
	Mesh.Corners = nullptr;
	Mesh.Normals = nullptr;
	Mesh.Indices = nullptr;
	Mesh.NormalIndices = nullptr;
	Mesh.NumIndices = 0;
	Mesh.NumCorners = 0;
	Mesh.NumNormals = 0;
}
