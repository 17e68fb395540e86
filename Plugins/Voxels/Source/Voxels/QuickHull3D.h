#pragma once

#include "Voxels.h"
#include "HAL/Platform.h"

// The quick-hull builder works on plain float triples and knows no engine types; UQuickHullAlgorithm
// is the driver that feeds it mesh vertices and copies the result into a convex element.

struct QuickHullVector
{
	float X;
	float Y;
	float Z;
};

// Why a build produced no triangles (Built when it did).
enum class EQuickHullResult : uint8
{
	Built,
	TooFewPoints, // fewer than four distinct points
	Collinear,    // all points on one line, within the build's tolerance
	Coplanar,     // all points on one plane, within the build's tolerance
	NotFinite,    // a coordinate is infinite or not a number
	TooLarge,     // more distinct points than QuickHullMaxPoints
	OutOfMemory,  // the working state could not be allocated
};

// The working state grows with the square of the distinct point count; past this it is refused.
constexpr int32 QuickHullMaxPoints = 8192;

// Result of QuickHull3D. The four arrays are allocated with malloc; release them with
// QuickHullFree (or free each one). Corners are not shared: triangle k is Corners[3k .. 3k+2], wound
// so that (c1 - c0) x (c2 - c0) points along Normals[k], away from the hull's interior.
struct QuickHullMesh
{
	QuickHullVector* Corners = nullptr;
	QuickHullVector* Normals = nullptr;
	uint32* Indices = nullptr;       // 0, 1, 2, ... NumIndices - 1
	uint32* NormalIndices = nullptr; // 0, 1, ... NumNormals - 1
	uint32 NumIndices = 0;
	uint32 NumCorners = 0;
	uint32 NumNormals = 0;
	EQuickHullResult Result = EQuickHullResult::Built;
};

// Builds the convex hull of Count points. Points within the build's tolerance of a face may come out
// moved outward by that tolerance (about 2e-5 of the points' largest |x| plus largest |y|), so the hull
// holds every input point. Inputs without four non-coplanar distinct points yield no triangles.
VOXELS_API QuickHullMesh QuickHull3D(const QuickHullVector* Points, int32 Count);

// Releases the arrays of a result and zeroes its counts.
VOXELS_API void QuickHullFree(QuickHullMesh& Mesh);
