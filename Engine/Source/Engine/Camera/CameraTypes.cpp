/*
 * Compares and blends camera views and converts between viewport pixels and world positions. Both
 * conversions call CalcViewRect first, so they agree on which pixels the view fills and which
 * aspect ratio applies. They then go through coordinates from -1 to 1 across that rectangle, one
 * direction undoing the other. Nothing is cached, so each result follows the current fields.
 */
#include "Camera/CameraTypes.h"

#include "UObject/Reflection.h"

REGISTER_STRUCT(FMinimalViewInfo, "/Script/Engine")
{
	Builder.Property("Location", &FMinimalViewInfo::Location, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("Rotation", &FMinimalViewInfo::Rotation, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("FOV", &FMinimalViewInfo::FOV, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("OrthoWidth", &FMinimalViewInfo::OrthoWidth, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("AspectRatio", &FMinimalViewInfo::AspectRatio, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bConstrainAspectRatio", &FMinimalViewInfo::bConstrainAspectRatio, CPF_Edit | CPF_BlueprintVisible);
}

bool FMinimalViewInfo::Equals(const FMinimalViewInfo& Other) const
{
	// The float settings are compared exactly, so the smallest change makes two views differ.
	return Location == Other.Location && Rotation == Other.Rotation && FOV == Other.FOV && OrthoWidth == Other.OrthoWidth &&
		AspectRatio == Other.AspectRatio && bConstrainAspectRatio == Other.bConstrainAspectRatio && ProjectionMode == Other.ProjectionMode;
}

void FMinimalViewInfo::BlendViewInfo(const FMinimalViewInfo& Other, float OtherWeight)
{
	Location = FMath::Lerp(Location, Other.Location, OtherWeight);
	// Takes the shorter way round. From yaw 170 to -170 the raw difference of -340 becomes 20, so
	// a weight of 0.5 gives 180 and not 0.
	const FRotator DeltaAng = (Other.Rotation - Rotation).GetNormalized();
	Rotation = Rotation + DeltaAng * OtherWeight;
	FOV = FMath::Lerp(FOV, Other.FOV, OtherWeight);
	OrthoWidth = FMath::Lerp(OrthoWidth, Other.OrthoWidth, OtherWeight);
	AspectRatio = FMath::Lerp(AspectRatio, Other.AspectRatio, OtherWeight);
	// A flag cannot be mixed, so it turns on if either view has it, whatever the weight.
	// ProjectionMode stays that of this view.
	bConstrainAspectRatio |= Other.bConstrainAspectRatio;
}

float FMinimalViewInfo::CalcViewRect(const FIntPoint& ViewportSize, FIntPoint& OutMin, FIntPoint& OutSize) const
{
	OutMin = FIntPoint(0, 0);
	OutSize = ViewportSize;
	// Guards the division below. The size handed back is still empty, and callers test it before
	// dividing by it.
	if (ViewportSize.X <= 0 || ViewportSize.Y <= 0)
	{
		return 1.f;
	}
	const float ViewportAspect = float(ViewportSize.X) / float(ViewportSize.Y);
	if (!bConstrainAspectRatio || AspectRatio <= 0.f || FMath::IsNearlyEqual(ViewportAspect, AspectRatio, KINDA_SMALL_NUMBER))
	{
		return ViewportAspect;
	}
	// A 1920 by 1200 viewport has ratio 1.6. With AspectRatio 1.777778 the view is 1080 high and
	// starts at Y 60.
	if (AspectRatio > ViewportAspect)
	{
		// Wider than the viewport: bars above and below.
		OutSize.Y = FMath::Max(1, FMath::RoundToInt(float(ViewportSize.X) / AspectRatio));
		OutMin.Y = (ViewportSize.Y - OutSize.Y) / 2;
	}
	else
	{
		// A 2000 by 1000 viewport with AspectRatio 1.5 gives a view 1500 wide, starting at X 250.
		// The minimum of one pixel keeps an extreme ratio from leaving an empty rectangle.
		OutSize.X = FMath::Max(1, FMath::RoundToInt(float(ViewportSize.Y) * AspectRatio));
		OutMin.X = (ViewportSize.X - OutSize.X) / 2;
	}
	return AspectRatio;
}

bool FMinimalViewInfo::DeprojectScreenToWorld(
	const FVector2D& ScreenPosition, const FIntPoint& ViewportSize, FVector& OutWorldOrigin, FVector& OutWorldDirection) const
{
	FIntPoint RectMin;
	FIntPoint RectSize;
	const float Aspect = CalcViewRect(ViewportSize, RectMin, RectSize);
	if (RectSize.X <= 0 || RectSize.Y <= 0)
	{
		return false;
	}
	const float LocalX = ScreenPosition.X - float(RectMin.X);
	const float LocalY = ScreenPosition.Y - float(RectMin.Y);
	// Points on the bars are refused, while both edges of the view count as inside.
	if (LocalX < 0.f || LocalY < 0.f || LocalX > float(RectSize.X) || LocalY > float(RectSize.Y))
	{
		return false;
	}
	// Normalised device coordinates: -1 at the left and bottom edges, +1 at the right and top.
	const float NX = LocalX / float(RectSize.X) * 2.f - 1.f;
	// Flipped because pixels count downwards. In a 1920 by 1080 view, local pixel (480, 270) gives
	// NX -0.5 and NY 0.5.
	const float NY = 1.f - LocalY / float(RectSize.Y) * 2.f;

	const FRotationMatrix Axes(Rotation);
	const FVector Forward = Axes.GetScaledAxis(EAxis::X);
	const FVector Right = Axes.GetScaledAxis(EAxis::Y);
	const FVector Up = Axes.GetScaledAxis(EAxis::Z);
	if (ProjectionMode == ECameraProjectionMode::Orthographic)
	{
		// Parallel rays share the Forward direction, so the pixel moves the origin instead.
		// OrthoWidth 512 reaches 256 units to each side.
		const float HalfWidth = OrthoWidth * 0.5f;
		const float HalfHeight = HalfWidth / Aspect;
		OutWorldOrigin = Location + Right * (NX * HalfWidth) + Up * (NY * HalfHeight);
		OutWorldDirection = Forward;
		return true;
	}
	// The clamp keeps the tangent above zero and finite. At FOV 90 it is 1, so the view's edge
	// lies one unit aside for each unit ahead.
	const float TanHalfX = FMath::Tan(FMath::DegreesToRadians(FMath::Clamp(FOV, 0.001f, 179.9f) * 0.5f));
	const float TanHalfY = TanHalfX / Aspect;
	const FVector Ray = Forward + Right * (NX * TanHalfX) + Up * (NY * TanHalfY); // forward length 1
	// Scaled before normalising: with a forward part of 1, each pixel's origin lies on the flat
	// near plane. A unit ray would put the origins on a sphere.
	OutWorldOrigin = Location + Ray * NearClippingPlane;
	OutWorldDirection = Ray.GetSafeNormal();
	return true;
}

bool FMinimalViewInfo::ProjectWorldToScreen(const FVector& WorldLocation, const FIntPoint& ViewportSize, FVector2D& OutScreenPosition) const
{
	FIntPoint RectMin;
	FIntPoint RectSize;
	const float Aspect = CalcViewRect(ViewportSize, RectMin, RectSize);
	if (RectSize.X <= 0 || RectSize.Y <= 0)
	{
		return false;
	}
	const FRotationMatrix Axes(Rotation);
	const FVector Offset = WorldLocation - Location;
	// The dot products split the offset into distances along the camera's own axes.
	const float Depth = Offset | Axes.GetScaledAxis(EAxis::X);
	const float Side = Offset | Axes.GetScaledAxis(EAxis::Y);
	const float Height = Offset | Axes.GetScaledAxis(EAxis::Z);
	float NX = 0.f;
	float NY = 0.f;
	if (ProjectionMode == ECameraProjectionMode::Orthographic)
	{
		const float HalfWidth = OrthoWidth * 0.5f;
		NX = Side / HalfWidth;
		NY = Height / (HalfWidth / Aspect);
	}
	else
	{
		// The division below needs a positive depth: 0 would divide by zero, and a negative one
		// would mirror the point.
		if (Depth <= 0.f)
		{
			return false;
		}
		const float TanHalfX = FMath::Tan(FMath::DegreesToRadians(FMath::Clamp(FOV, 0.001f, 179.9f) * 0.5f));
		const float TanHalfY = TanHalfX / Aspect;
		NX = Side / (Depth * TanHalfX);
		NY = Height / (Depth * TanHalfY);
	}
	// Undoes the mapping in DeprojectScreenToWorld: NX -0.5 in a view 1920 wide gives 480 from its
	// left edge. The result is not clipped, so a point outside the view still returns true with a
	// pixel beyond the rectangle.
	OutScreenPosition.X = float(RectMin.X) + (NX + 1.f) * 0.5f * float(RectSize.X);
	OutScreenPosition.Y = float(RectMin.Y) + (1.f - NY) * 0.5f * float(RectSize.Y);
	return true;
}
