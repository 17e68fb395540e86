#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"

UENUM()
namespace ECameraProjectionMode
{
enum Type : uint8
{
	Perspective,
	Orthographic,
};
}

// Where a camera shake's offsets are expressed.
UENUM()
namespace ECameraAnimPlaySpace
{
enum Type : uint8
{
	CameraLocal, // along the camera's own axes
	World,       // along the world axes
	UserDefined, // along the axes of a rotation given by the caller
};
}

// What a camera sees: where it is, where it looks and how it projects. FOV is horizontal, in degrees.
USTRUCT()
struct ENGINE_API FMinimalViewInfo
{
	GENERATED_STRUCT(FMinimalViewInfo)

	UPROPERTY() FVector Location = FVector(0.f, 0.f, 0.f);
	UPROPERTY() FRotator Rotation = FRotator(0.f, 0.f, 0.f);
	UPROPERTY() float FOV = 90.f;
	UPROPERTY() float OrthoWidth = 512.f;           // units across the view, orthographic only
	UPROPERTY() float AspectRatio = 1.33333333f;    // width / height, used when bConstrainAspectRatio
	UPROPERTY() bool bConstrainAspectRatio = false; // letterbox the viewport to AspectRatio
	TEnumAsByte<ECameraProjectionMode::Type> ProjectionMode = ECameraProjectionMode::Perspective;

	// Distance of the near plane, in units; the far plane is at infinity (as the renderer draws).
	static constexpr float NearClippingPlane = 10.f;

	bool Equals(const FMinimalViewInfo& Other) const;
	void BlendViewInfo(const FMinimalViewInfo& Other, float OtherWeight);

	// The pixels of a viewport this view fills: all of it, or a centred letterbox when the aspect
	// ratio is constrained. Returns the aspect ratio used (width / height).
	float CalcViewRect(const FIntPoint& ViewportSize, FIntPoint& OutMin, FIntPoint& OutSize) const;

	// The ray through a pixel (from the top left of the viewport): Origin on the near plane, Direction a
	// unit vector. False for an empty viewport or a point outside the view's pixels.
	bool DeprojectScreenToWorld(
		const FVector2D& ScreenPosition, const FIntPoint& ViewportSize, FVector& OutWorldOrigin, FVector& OutWorldDirection) const;
	// The pixel a world point appears at; false when it is behind the camera.
	bool ProjectWorldToScreen(const FVector& WorldLocation, const FIntPoint& ViewportSize, FVector2D& OutScreenPosition) const;
};
