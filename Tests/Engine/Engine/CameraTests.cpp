/*
 * Checks the view that a player sees through, from the projection arithmetic of a single
 * FMinimalViewInfo to the view that the camera manager caches for a pawn with a spring arm. The
 * fixture puts the arm into a known pose; a test then changes the arm, the pawn or the active
 * shakes, calls Tick and reads View(). The tick is essential, because the manager updates its view
 * at the end of a frame. Expected values are worked out from the arm length, the angles and a
 * frame length of 1/60 s.
 */
#include "InputTestFixture.h"

#include "Assets/AssetLoader.h"
#include "Camera/CameraModifier_CameraShake.h"
#include "Camera/CameraTypes.h"
#include "Sound/AudioDevice.h"
#include "TestProjectRoot.h"

namespace
{
// The tolerance applies to each axis by itself, not to the distance between the points.
void ExpectVectorNear(const FVector& Actual, const FVector& Expected, float Tolerance, const char* What)
{
	EXPECT_NEAR(Actual.X, Expected.X, Tolerance) << What;
	EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance) << What;
	EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance) << What;
}

class PlayerCamera : public FPlayerWorldFixture
{
protected:
	void SetUp() override
	{
		FPlayerWorldFixture::SetUp();
		// With a pitch of -30 and a length of 500 the camera sits 500 * cos 30 = 433 behind the
		// arm's origin and 500 * sin 30 = 250 above it.
		Pawn->CameraArm->SetRelativeRotation(FRotator(-30.f, 0.f, 0.f));
		Pawn->CameraArm->TargetArmLength = 500.f;
		Pawn->Camera->FieldOfView = 70.f;
	}

	// The cached view changes with a tick, so a test that compares before and after copies the
	// part it needs first.
	const FMinimalViewInfo& View() const { return Player->PlayerCameraManager->GetCameraCachePOV(); }
};

// The same with a project root of its own, whose content outlives the engine of the test.
class PlayerCameraWithContent : public PlayerCamera
{
protected:
	// As a member it is built before SetUp runs and destroyed after TearDown, which a local
	// variable of the test would not be.
	FTestProjectRoot Project{ETestRootConfig::Project};
};
} // namespace

TEST(MinimalViewInfo, DeprojectsThePixelsOfAKnownView)
{
	FMinimalViewInfo View;
	View.Location = FVector(100.f, 200.f, 300.f);
	View.Rotation = FRotator(0.f, 90.f, 0.f); // looking along +Y: right is -X
	View.FOV = 90.f;
	const FIntPoint Viewport(1280, 720);
	// The field of view of 90 is horizontal, where the tangent of its half is 1. The vertical one
	// follows from the shape of the viewport: 720 / 1280 = 0.5625.
	const float Up = 720.f / 1280.f; // tan of half the vertical field of view
	struct FCase
	{
		FVector2D Pixel;
		FVector Ray; // forward length 1
	};
	// Pixel Y grows downwards, so row 0 looks up and row 720 looks down. Pixel 960 is half way
	// from the centre to the right edge, which gives half the sideways slope: -0.5 along X.
	const FCase Cases[] = {
		{FVector2D(640.f, 360.f), FVector(0.f, 1.f, 0.f)},
		{FVector2D(1280.f, 360.f), FVector(-1.f, 1.f, 0.f)},
		{FVector2D(0.f, 360.f), FVector(1.f, 1.f, 0.f)},
		{FVector2D(640.f, 0.f), FVector(0.f, 1.f, Up)},
		{FVector2D(960.f, 720.f), FVector(-0.5f, 1.f, -Up)},
	};
	for (const FCase& Case : Cases)
	{
		FVector Origin;
		FVector Direction;
		ASSERT_TRUE(View.DeprojectScreenToWorld(Case.Pixel, Viewport, Origin, Direction));
		ExpectVectorNear(Direction, Case.Ray.GetSafeNormal(), 1e-4f, "direction");
		// The ray of forward length 1 is scaled here, not the unit direction: away from the centre
		// a unit direction reaches less far forward and would end short of the plane.
		ExpectVectorNear(Origin, View.Location + Case.Ray * FMinimalViewInfo::NearClippingPlane, 1e-3f, "origin on the near plane");
		FVector2D Back;
		// Projecting a point far along the ray has to lead back to the pixel it came from.
		ASSERT_TRUE(View.ProjectWorldToScreen(Origin + Direction * 5000.f, Viewport, Back));
		EXPECT_NEAR(Back.X, Case.Pixel.X, 1e-2f);
		EXPECT_NEAR(Back.Y, Case.Pixel.Y, 1e-2f);
	}
	FVector2D Behind;
	// The camera looks along +Y, so this point is 100 behind it and has no pixel.
	EXPECT_FALSE(View.ProjectWorldToScreen(View.Location - FVector(0.f, 100.f, 0.f), Viewport, Behind));

	// A 4:3 camera letterboxed into 16:9 fills 960 x 720 pixels in the middle.
	View.bConstrainAspectRatio = true;
	// The picture is 720 * 4 / 3 = 960 wide, which leaves bars of (1280 - 960) / 2 = 160. It runs
	// from pixel 160 to 1120: 100 is on the left bar, and 1120 has the ray that 1280 had before,
	// as the field of view now spans the picture.
	View.AspectRatio = 4.f / 3.f;
	FVector Origin;
	FVector Direction;
	EXPECT_FALSE(View.DeprojectScreenToWorld(FVector2D(100.f, 360.f), Viewport, Origin, Direction)) << "on the bar";
	ASSERT_TRUE(View.DeprojectScreenToWorld(FVector2D(1120.f, 360.f), Viewport, Origin, Direction));
	ExpectVectorNear(Direction, FVector(-1.f, 1.f, 0.f).GetSafeNormal(), 1e-4f, "the right edge of the picture");
}

TEST_F(PlayerCamera, TheCameraManagerProducesTheViewOfTheSpringArmedCamera)
{
	Pawn->CameraArm->SocketOffset = FVector(0.f, 40.f, 0.f);
	Tick(1);
	// 500 back along a 30 degree downward pitch from the pawn, then the socket offset.
	const FVector Expected(-500.f * FMath::Cos(FMath::DegreesToRadians(30.f)), 40.f, 100.f + 250.f);
	ExpectVectorNear(View().Location, Expected, 0.05f, "camera location");
	EXPECT_NEAR(View().Rotation.Pitch, -30.f, 1e-3f);
	EXPECT_NEAR(View().Rotation.Yaw, 0.f, 1e-3f);
	EXPECT_EQ(View().FOV, 70.f);
	ExpectVectorNear(Player->PlayerCameraManager->GetCameraLocation(), Expected, 0.05f, "the manager's location");
	ExpectVectorNear(FAudioDevice::GetMainDevice().GetListenerLocation(), Expected, 0.05f, "the listener is the camera");

	// The cursor in the middle of the viewport looks along the camera.
	Feed.SetMousePosition(640.f, 360.f);
	FVector Origin;
	FVector Direction;
	ASSERT_TRUE(Player->DeprojectMousePositionToWorld(Origin, Direction));
	const FVector Forward = FRotator(-30.f, 0.f, 0.f).Vector();
	ExpectVectorNear(Direction, Forward, 1e-4f, "cursor ray");
	// The ray starts 10 in front of the camera, not at the camera itself.
	ExpectVectorNear(Origin, Expected + Forward * 10.f, 0.05f, "cursor ray origin");

	// The camera follows the pawn.
	Pawn->AddActorWorldOffset(FVector(200.f, 0.f, 0.f));
	Tick(1);
	ExpectVectorNear(View().Location, Expected + FVector(200.f, 0.f, 0.f), 0.05f, "after the pawn moved");
}

TEST_F(PlayerCamera, WithoutACursorPositionTheMouseHasNoRay)
{
	Tick(1);
	// Both start with non-zero values, so the checks below show that the refused call clears them.
	FVector Origin(1.f, 2.f, 3.f);
	FVector Direction(1.f, 0.f, 0.f);
	EXPECT_FALSE(Player->DeprojectMousePositionToWorld(Origin, Direction));
	EXPECT_TRUE(Origin.IsZero());
	EXPECT_TRUE(Direction.IsZero());
}

TEST_F(PlayerCamera, BeforeTheCamerasFirstViewNoPixelIsProjected)
{
	// The camera manager updates at the end of a frame, so the first frame's actors find no view yet.
	Feed.SetMousePosition(200.f, 100.f);
	FVector Origin(1.f, 2.f, 3.f);
	FVector Direction(1.f, 0.f, 0.f);
	EXPECT_FALSE(Player->PlayerCameraManager->HasCameraView());
	EXPECT_FALSE(Player->DeprojectMousePositionToWorld(Origin, Direction));
	EXPECT_TRUE(Origin.IsZero());
	EXPECT_TRUE(Direction.IsZero());
	FVector2D Pixel;
	EXPECT_FALSE(Player->ProjectWorldLocationToScreen(FVector(1000.f, 0.f, 0.f), Pixel));

	// One finished frame gives the manager its first view, and the same cursor position then
	// yields a ray.
	Tick(1);
	EXPECT_TRUE(Player->PlayerCameraManager->HasCameraView());
	EXPECT_TRUE(Player->DeprojectMousePositionToWorld(Origin, Direction));
	EXPECT_NEAR(Direction.Size(), 1.f, 1e-4f);
}

TEST_F(PlayerCamera, ASpringArmFollowsOnlyTheRotationItInherits)
{
	struct FCase
	{
		const char* Name;
		bool bInheritYaw;
		bool bUsePawnControlRotation;
		float ExpectedYaw;
		float ExpectedPitch;
	};
	// The last row takes its parts from two sources: the pitch of -10 from the control rotation,
	// the yaw of 0 from the arm.
	const FCase Cases[] = {
		{"inherits the pawn's yaw", true, false, 90.f, -30.f},
		{"keeps its own yaw", false, false, 0.f, -30.f},
		{"follows the control rotation", true, true, 45.f, -10.f},
		{"control rotation but its own yaw", false, true, 0.f, -10.f},
	};
	// The pawn's yaw of 90, the control rotation's -10 and 45, and the arm's own -30 and 0 all
	// differ, so the resulting angles tell which rotation was used.
	Pawn->SetActorRotation(FRotator(0.f, 90.f, 0.f));
	Player->SetControlRotation(FRotator(-10.f, 45.f, 0.f));
	for (const FCase& Case : Cases)
	{
		Pawn->CameraArm->bInheritYaw = Case.bInheritYaw;
		Pawn->CameraArm->bUsePawnControlRotation = Case.bUsePawnControlRotation;
		Tick(1);
		// Brings the yaw into the half turn either side of 0, so that an equal angle a full turn
		// away still matches.
		EXPECT_NEAR(FRotator::NormalizeAxis(View().Rotation.Yaw), Case.ExpectedYaw, 1e-2f) << Case.Name;
		EXPECT_NEAR(View().Rotation.Pitch, Case.ExpectedPitch, 1e-2f) << Case.Name;
		// Whatever the rotation, the camera stays 500 behind the arm's origin along its own line
		// of sight.
		ExpectVectorNear(View().Location, FVector(0.f, 0.f, 100.f) - View().Rotation.Vector() * 500.f, 0.1f, Case.Name);
	}
}

TEST_F(PlayerCamera, CameraLagTrailsTheArmOriginThenCatchesUp)
{
	Pawn->CameraArm->bEnableCameraLag = true;
	Pawn->CameraArm->CameraLagSpeed = 10.f;
	// A frame before the move gives the lag its starting position.
	Tick(1);
	const FVector Start = View().Location;
	Pawn->AddActorWorldOffset(FVector(1000.f, 0.f, 0.f));
	Tick(1);
	const float Moved = View().Location.X - Start.X;
	EXPECT_GT(Moved, 0.f);
	// Speed 10 over 1/60 s closes 10 / 60 of the gap, about 167 of the 1000.
	EXPECT_LT(Moved, 500.f) << "one frame of lag at speed 10 covers a sixth of the way";
	// Three seconds. With a sixth of the gap closed per frame, what is left of the 1000 is far
	// below the tolerance.
	Tick(180);
	EXPECT_NEAR(View().Location.X - Start.X, 1000.f, 0.5f);
}

TEST_F(PlayerCamera, ACameraShakeOffsetsTheViewUntilItEnds)
{
	Tick(1);
	const FRotator Base = View().Rotation;
	APlayerCameraManager* Camera = Player->PlayerCameraManager;
	// No class means no shake, and the call returns null.
	EXPECT_EQ(Camera->PlayCameraShake(nullptr, 1.f), nullptr);
	EXPECT_EQ(Camera->PlayCameraShake(UTestCameraShake::StaticClass(), 0.f), nullptr) << "no shake at scale 0";
	UCameraShake* Shake = Camera->PlayCameraShake(
		UTestCameraShake::StaticClass(), 1.f, ECameraAnimPlaySpace::CameraLocal, FRotator::ZeroRotator);
	ASSERT_NE(Shake, nullptr);
	ASSERT_NE(Camera->CachedCameraShakeMod, nullptr);

	float Largest = 0.f;
	int32 Frames = 0;
	// The limit of 120 frames ends the loop even if the shake never finishes.
	while (Camera->CachedCameraShakeMod->ActiveShakes.Num() > 0 && Frames < 120)
	{
		Tick(1);
		++Frames;
		Largest = FMath::Max(Largest, FMath::Abs(View().Rotation.Pitch - Base.Pitch));
		EXPECT_LE(FMath::Abs(View().Rotation.Pitch - Base.Pitch), 5.001f) << "never beyond the amplitude";
		EXPECT_NEAR(View().Rotation.Yaw, Base.Yaw, 1e-3f) << "a pitch shake leaves the yaw";
	}
	// The upper bound alone would also hold for a shake that does nothing, so a visible swing is
	// required too.
	EXPECT_GT(Largest, 2.f);
	// Half a second is 30 frames; two frames either way are allowed.
	EXPECT_NEAR(float(Frames) / 60.f, 0.5f, 2.f / 60.f) << "the shake lasts its duration";
	EXPECT_TRUE(Shake->IsFinished());
	Tick(1);
	EXPECT_TRUE(View().Rotation.Equals(Base, 1e-4f)) << "the view is back once the shake has ended";
}

TEST_F(PlayerCamera, ShakesPlayedAgainStackUnlessSingleInstance)
{
	Tick(1);
	APlayerCameraManager* Camera = Player->PlayerCameraManager;
	Camera->PlayCameraShake(UTestCameraShake::StaticClass(), 1.f);
	Camera->PlayCameraShake(UTestCameraShake::StaticClass(), 1.f);
	EXPECT_EQ(Camera->CachedCameraShakeMod->ActiveShakes.Num(), 2);
	// With true the shakes are gone at once, without a tick in between.
	Camera->StopAllCameraShakes(true);
	EXPECT_EQ(Camera->CachedCameraShakeMod->ActiveShakes.Num(), 0);

	UTestCameraShake* Default = GetMutableDefault<UTestCameraShake>();
	// New shakes take this flag from the class default object, which is shared. It is set back
	// right after the second play, ahead of the checks, so that later shakes stack again.
	Default->bSingleInstance = true;
	UCameraShake* First = Camera->PlayCameraShake(UTestCameraShake::StaticClass(), 1.f);
	// A third of a second passes, which leaves about 0.17 of the 0.5 s. Finding 0.5 again below
	// therefore proves the restart.
	Tick(20);
	UCameraShake* Second = Camera->PlayCameraShake(UTestCameraShake::StaticClass(), 1.f);
	Default->bSingleInstance = false;
	EXPECT_EQ(First, Second);
	EXPECT_EQ(Camera->CachedCameraShakeMod->ActiveShakes.Num(), 1);
	EXPECT_NEAR(First->OscillatorTimeRemaining, 0.5f, 1e-4f) << "restarted from the beginning";
}

TEST_F(PlayerCamera, ShakeOffsetsAreExpressedInTheirPlaySpace)
{
	// Looking along +Y separates the spaces: an offset along the view moves Y, one along the
	// world's axis moves X.
	Pawn->CameraArm->SetRelativeRotation(FRotator(0.f, 90.f, 0.f)); // the camera looks along +Y
	struct FCase
	{
		const char* Name;
		ECameraAnimPlaySpace::Type Space;
		FRotator UserRotation;
		FVector Axis;
	};
	const FCase Cases[] = {
		{"camera local: along the view", ECameraAnimPlaySpace::CameraLocal, FRotator::ZeroRotator, FVector(0.f, 1.f, 0.f)},
		{"world: along world X", ECameraAnimPlaySpace::World, FRotator::ZeroRotator, FVector(1.f, 0.f, 0.f)},
		{"user: along the given yaw", ECameraAnimPlaySpace::UserDefined, FRotator(0.f, 180.f, 0.f), FVector(-1.f, 0.f, 0.f)},
	};
	APlayerCameraManager* Camera = Player->PlayerCameraManager;
	for (const FCase& Case : Cases)
	{
		// Yields a view without a shake, from which the row measures its offset.
		Tick(1);
		const FVector Base = View().Location;
		ASSERT_NE(Camera->PlayCameraShake(UTestLocationShake::StaticClass(), 1.f, Case.Space, Case.UserRotation), nullptr);
		Tick(1);
		// One frame of a 10 cm, 1 Hz wave that starts at phase 0.
		const float Offset = 10.f * FMath::Sin(2.f * PI / 60.f);
		ExpectVectorNear(View().Location - Base, Case.Axis * Offset, 1e-3f, Case.Name);
		Camera->StopAllCameraShakes(true);
	}
}

TEST_F(PlayerCameraWithContent, AShakeDataClassSetsItsOscillationsAndPlays)
{
	// A weapon's recoil shake as the game's data describes it: a class asset over UCameraShake.
	Project.Write("Content/Shakes/Recoil.json", R"({"ParentClass": "/Script/Engine.CameraShake", "Defaults": {
		"OscillationDuration": 0.25, "OscillationBlendInTime": 0.0, "OscillationBlendOutTime": 0.05,
		"RotOscillation": {"Yaw": {"Amplitude": 2.0, "Frequency": 20.0, "InitialOffset": "EOO_OffsetZero"}}}})");
	FString Error;
	// The class is addressed as Recoil_C inside the asset Recoil. Naming UCameraShake as the base
	// matches the asset's ParentClass.
	UClass* Recoil = FAssetLoader::LoadClass(UCameraShake::StaticClass(), TEXT("/Game/Shakes/Recoil.Recoil_C"), &Error);
	ASSERT_NE(Recoil, nullptr) << *Error;

	// The default object shows what was read from the JSON before a shake is played.
	const UCameraShake* Defaults = GetDefault<UCameraShake>(Recoil);
	EXPECT_EQ(Defaults->OscillationDuration, 0.25f);
	EXPECT_EQ(Defaults->RotOscillation.Yaw.Amplitude, 2.f);
	EXPECT_EQ(Defaults->RotOscillation.Yaw.InitialOffset, EOO_OffsetZero);

	Pawn->CameraArm->SetRelativeRotation(FRotator::ZeroRotator); // level, so local yaw is world yaw
	Tick(1);
	const float BaseYaw = View().Rotation.Yaw;
	UCameraShake* Shake = Player->PlayerCameraManager->PlayCameraShake(
		Recoil, 1.f, ECameraAnimPlaySpace::CameraLocal, FRotator::ZeroRotator);
	ASSERT_NE(Shake, nullptr);
	EXPECT_EQ(Shake->GetClass(), Recoil);
	Tick(1);
	// 20 Hz for 1/60 s is a third of a turn: 2 * sin(120 degrees) is about 1.73 degrees. The
	// blend-in time of 0 means full strength from the first frame.
	EXPECT_NEAR(View().Rotation.Yaw - BaseYaw, 2.f * FMath::Sin(2.f * PI * 20.f / 60.f), 1e-3f);
	// 21 frames in total are 0.35 s, past the duration of 0.25 s.
	Tick(20);
	EXPECT_TRUE(Shake->IsFinished());
	EXPECT_NEAR(View().Rotation.Yaw, BaseYaw, 1e-4f);
}
