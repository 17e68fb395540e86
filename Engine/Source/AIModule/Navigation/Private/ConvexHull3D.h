#pragma once

#include "CoreMinimal.h"

// Module-internal. The surface of the convex hull of Points as triangles (index triples into Points),
// each facing outwards: (B - A) ^ (C - A) points out of the hull. False when the points span no volume.
// Incremental; meant for collision hulls of tens to a few hundred points.
namespace NavConvexHull
{
bool Build(const TArray<FVector>& Points, TArray<int32>& OutTriangles);
}
