/*
 * Turns a camera description into matrices and frustum planes, then uses them to map between world
 * points and pixels and to cull bounds. The constructor computes everything once, and the queries
 * only read it. Vectors are rows multiplied from the left, so matrix products apply left to right.
 */
#include "Rendering/SceneView.h"
#include "Rendering/SceneInterface.h"
#include "Rendering/SceneViewFamily.h"
#include "Math/RotationMatrix.h"
#include "Math/TranslationMatrix.h"
#include "RHI/DynamicRHI.h"

namespace
{
// Camera axes (X forward, Y right, Z up) to view axes (X right, Y up, Z forward).
const FMatrix ViewAxesSwizzle(
	FPlane(0.f, 0.f, 1.f, 0.f), FPlane(1.f, 0.f, 0.f, 0.f), FPlane(0.f, 1.f, 0.f, 0.f), FPlane(0.f, 0.f, 0.f, 1.f));

// The plane where clip coordinate A + B >= 0 stops holding, as an FPlane whose PlaneDot is negative
// inside and whose normal is unit length.
FPlane MakeOutwardPlane(const FMatrix& M, int32 ColumnA, int32 ColumnB, float SignA)
{
	// Clip coordinate A of a point is its dot product with column A, so adding two columns gives
	// the plane for A + B.
	const float X = SignA * M.M[0][ColumnA] + M.M[0][ColumnB];
	const float Y = SignA * M.M[1][ColumnA] + M.M[1][ColumnB];
	const float Z = SignA * M.M[2][ColumnA] + M.M[2][ColumnB];
	const float W = SignA * M.M[3][ColumnA] + M.M[3][ColumnB];
	const float Length = FMath::Sqrt(X * X + Y * Y + Z * Z);
	const float Scale = Length > SMALL_NUMBER ? 1.f / Length : 1.f;
	// PlaneDot subtracts W, so negating only the normal negates the whole sum. With the near plane
	// at 10, a point at depth 4 has z + w = -12 and length 2, giving 6: outside by 6 units.
	return FPlane(-X * Scale, -Y * Scale, -Z * Scale, W * Scale);
}
} // namespace

// The clamps keep the projection finite and invertible: the tangent stays away from zero and
// infinity, the aspect ratio never divides by zero, and the near distance stays above zero.
FSceneView::FSceneView(const FSceneViewFamily* InFamily, const FSceneViewInitOptions& Options)
	: Family(InFamily), ViewLocation(Options.ViewLocation), ViewRotation(Options.ViewRotation), FOV(FMath::Clamp(Options.FOV, 1.f, 170.f)),
	  NearClippingDistance(FMath::Max(Options.NearClippingPlane, 0.01f)), ViewRectMin(Options.ViewRectMin),
	  ViewRectSize(FIntPoint(FMath::Max(Options.ViewRectSize.X, 1), FMath::Max(Options.ViewRectSize.Y, 1))), ViewActor(Options.ViewActor)
{
	const FMatrix ViewRotationMatrix = FRotationMatrix(ViewRotation).GetTransposed() * ViewAxesSwizzle;

	const float HalfFOV = FMath::DegreesToRadians(FOV) * 0.5f;
	const float XScale = 1.f / FMath::Tan(HalfFOV);
	// FOV is horizontal. At 90 degrees and 1280 x 720, XScale is 1 and YScale about 1.78.
	const float YScale = XScale * float(ViewRectSize.X) / float(ViewRectSize.Y);
	// Depth d gives clip z = d - 2 * near and w = d, so z / w is -1 at the near plane, 0 at twice
	// that distance, and approaches 1 at infinity.
	ProjectionMatrix = FMatrix(FPlane(XScale, 0.f, 0.f, 0.f), FPlane(0.f, YScale, 0.f, 0.f), FPlane(0.f, 0.f, 1.f, 1.f),
		FPlane(0.f, 0.f, -2.f * NearClippingDistance, 0.f));

	ViewMatrix = FTranslationMatrix(-ViewLocation) * ViewRotationMatrix;
	// Leaves out the camera's translation, so its inverse yields points relative to ViewLocation,
	// which DeprojectPixel adds back.
	TranslatedViewProjectionMatrix = ViewRotationMatrix * ProjectionMatrix;
	ViewProjectionMatrix = FTranslationMatrix(-ViewLocation) * TranslatedViewProjectionMatrix;
	InvTranslatedViewProjectionMatrix = TranslatedViewProjectionMatrix.Inverse();

	// Clip x, y within +-w and z >= -w; no far plane.
	ViewFrustum.Add(MakeOutwardPlane(ViewProjectionMatrix, 0, 3, 1.f));  // left:   x + w >= 0
	ViewFrustum.Add(MakeOutwardPlane(ViewProjectionMatrix, 0, 3, -1.f)); // right: -x + w >= 0
	ViewFrustum.Add(MakeOutwardPlane(ViewProjectionMatrix, 1, 3, 1.f));  // bottom
	ViewFrustum.Add(MakeOutwardPlane(ViewProjectionMatrix, 1, 3, -1.f)); // top
	ViewFrustum.Add(MakeOutwardPlane(ViewProjectionMatrix, 2, 3, 1.f));  // near:   z + w >= 0
}

bool FSceneView::WorldToPixel(const FVector& WorldPoint, FVector2D& OutPixel) const
{
	const FVector4 Clip = ViewProjectionMatrix.TransformFVector4(FVector4(WorldPoint, 1.f));
	// W is the depth in front of the camera. Points at or behind it fail and leave OutPixel
	// untouched; points outside the rectangle still succeed.
	if (Clip.W <= SMALL_NUMBER)
	{
		return false;
	}
	const float NdcX = Clip.X / Clip.W;
	const float NdcY = Clip.Y / Clip.W;
	// Pixel Y grows downward, hence the flip: NDC (0.5, 0.5) in a 1280 x 720 view at (0, 0) lands
	// on (960, 180).
	OutPixel = FVector2D(float(ViewRectMin.X) + (NdcX * 0.5f + 0.5f) * float(ViewRectSize.X),
		float(ViewRectMin.Y) + (0.5f - NdcY * 0.5f) * float(ViewRectSize.Y));
	return true;
}

void FSceneView::DeprojectPixel(const FVector2D& Pixel, FVector& OutOrigin, FVector& OutDirection) const
{
	const float NdcX = ((Pixel.X - float(ViewRectMin.X)) / float(ViewRectSize.X)) * 2.f - 1.f;
	const float NdcY = 1.f - ((Pixel.Y - float(ViewRectMin.Y)) / float(ViewRectSize.Y)) * 2.f;
	// Points on the near plane (clip z = -w) and half way to infinity (z = 0) fix the ray.
	const FVector4 Near = InvTranslatedViewProjectionMatrix.TransformFVector4(FVector4(NdcX, NdcY, -1.f, 1.f));
	const FVector4 Mid = InvTranslatedViewProjectionMatrix.TransformFVector4(FVector4(NdcX, NdcY, 0.f, 1.f));
	const FVector NearPoint = FVector(Near.X, Near.Y, Near.Z) / Near.W;
	const FVector MidPoint = FVector(Mid.X, Mid.Y, Mid.Z) / Mid.W;
	// The ray starts on the near plane, not at the camera.
	OutOrigin = NearPoint + ViewLocation;
	OutDirection = (MidPoint - NearPoint).GetSafeNormal();
}

bool FSceneView::ProjectWorldToScreen(const FSceneViewInitOptions& Options, const FVector& WorldPoint, FVector2D& OutPixel)
{
	// Builds a whole view for each call; for many points, keep one FSceneView and call
	// WorldToPixel.
	return FSceneView(nullptr, Options).WorldToPixel(WorldPoint, OutPixel);
}

void FSceneView::DeprojectScreenToWorld(
	const FSceneViewInitOptions& Options, const FVector2D& Pixel, FVector& OutOrigin, FVector& OutDirection)
{
	FSceneView(nullptr, Options).DeprojectPixel(Pixel, OutOrigin, OutDirection);
}

// Conservative: a sphere just outside a frustum corner can pass, because no single plane rejects
// it. Touching a plane counts as inside.
bool FSceneView::IntersectsSphere(const FVector& Origin, float Radius) const
{
	for (const FPlane& Plane : ViewFrustum)
	{
		if (Plane.PlaneDot(Origin) > Radius)
		{
			return false;
		}
	}
	return true;
}

bool FSceneView::IntersectsBox(const FVector& Origin, const FVector& Extent) const
{
	for (const FPlane& Plane : ViewFrustum)
	{
		// The box's reach along the plane normal.
		const float PushOut = FMath::Abs(Plane.X * Extent.X) + FMath::Abs(Plane.Y * Extent.Y) + FMath::Abs(Plane.Z * Extent.Z);
		// For normal (0.6, 0.8, 0) and extent (10, 5, 20) the reach is 6 + 4 + 0 = 10, so the box
		// is rejected only when its centre lies more than 10 outside.
		if (Plane.PlaneDot(Origin) > PushOut)
		{
			return false;
		}
	}
	return true;
}

ERHIFeatureLevel::Type FSceneView::GetFeatureLevel() const
{
	// Views built by the static helpers have no family and use the global level.
	return Family ? Family->GetFeatureLevel() : GMaxRHIFeatureLevel;
}
