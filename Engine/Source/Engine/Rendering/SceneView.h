#pragma once

#include "EngineModule.h"
#include "Math/IntPoint.h"
#include "Math/Matrix.h"
#include "Math/Plane.h"
#include "Math/Rotator.h"
#include "Math/Vector2D.h"
#include "RHI/RHIDefinitions.h"

class FSceneViewFamily;
class FSceneInterface;
class AActor;

// What the game thread asks to be seen: where the camera is, where it looks and the pixels it fills.
struct FSceneViewInitOptions
{
	FVector ViewLocation = FVector(0.f, 0.f, 0.f);
	FRotator ViewRotation = FRotator(0.f, 0.f, 0.f);
	float FOV = 90.f;                        // horizontal, degrees
	float NearClippingPlane = 10.f;          // units; the far plane is at infinity
	FIntPoint ViewRectMin = FIntPoint(0, 0); // pixels, top left
	FIntPoint ViewRectSize = FIntPoint(1280, 720);
	const AActor* ViewActor = nullptr; // for owner-only / owner-hidden primitives
};

// One view of a scene, fixed for a frame: its matrices and frustum. Engine axes are X forward, Y right,
// Z up; view space is X right, Y up, Z forward; clip space is OpenGL's (-1..1 depth, infinite far).
class ENGINE_API FSceneView
{
public:
	FSceneView(const FSceneViewFamily* InFamily, const FSceneViewInitOptions& Options);

	const FSceneViewFamily* Family;
	FVector ViewLocation;
	FRotator ViewRotation;
	float FOV;
	float NearClippingDistance;
	FIntPoint ViewRectMin;
	FIntPoint ViewRectSize;
	const AActor* ViewActor;

	FMatrix ViewMatrix;                     // world to view
	FMatrix ProjectionMatrix;               // view to clip
	FMatrix ViewProjectionMatrix;           // world to clip
	FMatrix TranslatedViewProjectionMatrix; // (world - ViewLocation) to clip
	FMatrix InvTranslatedViewProjectionMatrix;
	// Planes bounding the view, normals pointing out: left, right, bottom, top, near.
	TArray<FPlane> ViewFrustum;
	bool bReverseCulling = false;

	// Pixel position (from the top left of the whole target) of a world point; false when the point is
	// behind the camera.
	bool WorldToPixel(const FVector& WorldPoint, FVector2D& OutPixel) const;
	// The ray through a pixel: origin on the near plane and unit direction, in world space.
	void DeprojectPixel(const FVector2D& Pixel, FVector& OutOrigin, FVector& OutDirection) const;
	// Both for a view described only by its options (no family), on any thread.
	static bool ProjectWorldToScreen(const FSceneViewInitOptions& Options, const FVector& WorldPoint, FVector2D& OutPixel);
	static void DeprojectScreenToWorld(
		const FSceneViewInitOptions& Options, const FVector2D& Pixel, FVector& OutOrigin, FVector& OutDirection);

	// True when a sphere at Origin of Radius, or a box of the extent around it, is (partly) inside.
	bool IntersectsSphere(const FVector& Origin, float Radius) const;
	bool IntersectsBox(const FVector& Origin, const FVector& Extent) const;
	ERHIFeatureLevel::Type GetFeatureLevel() const;
};
