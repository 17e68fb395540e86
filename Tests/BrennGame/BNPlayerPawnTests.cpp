/*
 * Drives a possessed player pawn both by direct calls and through a simulated input feed, and
 * checks its aiming, movement, weapons, kill cam and death. The fixture builds the scene; script
 * overrides and listener objects then record what the pawn and its three weapons announce, and the
 * tests compare those records. Cursor tests go through a full frame, because the pawn takes the
 * cursor in during its tick. Many tests loop over a table of cases on one pawn, so each pass has
 * to undo what would disturb the next: bullets in flight, placed actors, recorded events.
 */
#include "AITestWorld.h"
#include "PlayerPawnTestTypes.h"
#include "Weapons/WeaponTestTypes.h"

#include "Camera/CameraComponent.h"
#include "Camera/CameraModifier_CameraShake.h"
#include "Camera/CameraShake.h"
#include "Camera/SpringArmComponent.h"
#include "Components/CapsuleComponent.h"
#include "Components/InputComponent.h"
#include "Engine/DamageEvents.h"
#include "GameFramework/PlayerCameraManager.h"
#include "Input/InputFeed.h"
#include "Input/ScriptedInput.h"
#include "Physics/CharacterMovementComponent.h"
#include "UObject/ParamBlock.h"
#include "VoxelMeshComponent.h"
#include "Weapons/WeaponComponent.h"
#include "Weapons/WeaponDefinition.h"

namespace
{
// The tolerance bounds each axis by itself, not the distance, and a failure shows which axis is
// off.
void ExpectNear(const FVector& Actual, const FVector& Expected, float Tolerance, const char* What)
{
	EXPECT_NEAR(Actual.X, Expected.X, Tolerance) << What;
	EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance) << What;
	EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance) << What;
}

// On a floor, a player controller reading the test's own input feed possesses a player pawn of the
// test data class BP_TestPlayerPawn (the test rifle as its primary weapon, the 60-damage test finisher
// with the test recoil shake, no secondary weapon, its camera 1200 cm up an arm pitched 60 degrees
// down), whose script logs the laser-sight and recoil events it receives. The pawn stands at the
// centre with its model aimed along +X. AI characters of these tests run test goals only.
class PlayerPawn : public FAITestWorld
{
protected:
	// The overrides must be on the class before the pawn is spawned from it, and the listeners
	// need the pawn's components. A failed ASSERT ends SetUp early and skips the test body, but
	// TearDown still runs, so it has to cope with null listeners.
	void SetUp() override
	{
		FAITestWorld::SetUp();
		MakeGoalClassesForEveryKind();
		WeaponEventLog().Reset();
		AddWall(FVector(0.f, 0.f, -50.f), FVector(6000.f, 6000.f, 50.f));
		Feed.SetViewportSize(1280, 720);
		Player = GetWorld()->SpawnActor<APlayerController>(APlayerController::StaticClass());
		ASSERT_NE(Player, nullptr);
		Player->SetInputFeed(&Feed);

		UClass* Data = LoadClass(ATestPlayerPawn::StaticClass(), TEXT("/Game/Characters/BP_TestPlayerPawn.BP_TestPlayerPawn_C"));
		ASSERT_NE(Data, nullptr);
		UClass* Script = MakeClass(Data, TEXT("ScriptedPlayerPawn"));
		Script->AddFunctionOverride(TEXT("ToggleLaserSight"),
			[this](UObject*, void* Parms) { Log.Add(*static_cast<bool*>(Parms) ? TEXT("Laser on") : TEXT("Laser off")); });
		Script->AddFunctionOverride(TEXT("UpdateLaserSight"),
			[this](UObject*, void* Parms)
			{
				// The parameters arrive as one raw block. TParmLayout gives the offset of each, so
				// its type list must keep the order of the event's parameters: the end point, then
				// the enemy flag.
				uint8* Block = static_cast<uint8*>(Parms);
				SightEnd = *reinterpret_cast<FVector*>(Block + TParmLayout<FVector, bool>::Offsets[0]);
				const bool bEnemy = *reinterpret_cast<bool*>(Block + TParmLayout<FVector, bool>::Offsets[1]);
				Log.Add(bEnemy ? TEXT("Sight on an enemy") : TEXT("Sight"));
			});
		// Logs, then lets the native body play the shake.
		Script->AddFunctionOverride(TEXT("OnRecoilEventReceived"),
			[this, Script](UObject* Self, void* Parms)
			{
				// An event without a shake class is logged as "Recoil none", which is what the
				// rifle's shots are expected to give.
				const UClass* Shake = static_cast<TSubclassOf<UCameraShake>*>(Parms)->Get();
				Log.Add(FString(TEXT("Recoil ")) + (Shake ? *Shake->GetName() : TEXT("none")));
				// The override stands in for the native body, so without this call no shake would
				// reach the camera and the recoil test would find none active.
				Script->FindSuperFunction(TEXT("OnRecoilEventReceived"))->Invoke(Self, Parms);
			});

		Pawn = Spawn<ATestPlayerPawn>(Script, FVector(0.f, 0.f, 88.f));
		ASSERT_NE(Pawn, nullptr);
		Player->Possess(Pawn);
		Listener = NewObject<UTestPawnListener>();
		// The fixture is no UObject and its pointers are plain, so the garbage collector does not
		// see them. Rooting keeps the listener alive, also through the explicit collection in the
		// pending kill test.
		Listener->AddToRoot();
		Listener->Listen(Pawn);
		Primary = Listen(Pawn->PrimaryWeaponComponent);
		Finisher = Listen(Pawn->FinisherWeaponComponent);
		Secondary = Listen(Pawn->SecondaryWeaponComponent);

		Tick(); // equips the weapons; the camera's first view
		// Straight ahead at the pawn's own height, so every test starts with the model at yaw 0.
		// The logs are emptied afterwards, leaving a test with the events it causes itself.
		AimAt(FVector(1000.f, 0.f, 88.f));
		Log.Empty();
		WeaponEventLog().Reset();
	}

	// Lets go of what would outlast the fixture: the rooted listeners and the hook on the engine.
	void TearDown() override
	{
		for (UObject* Rooted : {static_cast<UObject*>(Listener), static_cast<UObject*>(Primary), static_cast<UObject*>(Finisher),
				 static_cast<UObject*>(Secondary)})
		{
			if (Rooted)
			{
				Rooted->RemoveFromRoot();
			}
		}
		// A scripted hook is made with a pointer to Feed, which dies with this fixture, so it must
		// not stay installed.
		GetEngine()->ProcessInputHook = nullptr;
		FAITestWorld::TearDown();
	}

	// One listener per weapon, so its FiredBullets tells which weapon a shot came from. The caller
	// keeps the pointer, and TearDown has to unroot it.
	UTestWeaponListener* Listen(UWeaponComponent* Weapon)
	{
		UTestWeaponListener* WeaponListener = NewObject<UTestWeaponListener>();
		WeaponListener->AddToRoot();
		WeaponListener->Listen(Weapon);
		return WeaponListener;
	}

	// Puts the cursor on the pixel where Point shows and runs a frame, so the pawn takes it in.
	void AimAt(const FVector& Point)
	{
		FVector2D Pixel;
		// A failure here leaves this helper but not the calling test, which goes on with the
		// cursor where it was.
		ASSERT_TRUE(Player->ProjectWorldLocationToScreen(Point, Pixel));
		Feed.SetMousePosition(Pixel.X, Pixel.Y);
		Tick();
	}

	// Writes the health property directly instead of dealing damage, so an AI can start at any
	// health without passing through the damage code.
	ATestAICharacter* AddEnemy(const FVector& Location, float Health)
	{
		return AddAI(Location, [Health](ATestAICharacter& Character) { Member<float>(&Character, TEXT("CurrentHealth")) = Health; });
	}

	// Runs frames until no bullet is left in flight, then past the weapons' one-second burst cool-down.
	void LetTheShotsEnd()
	{
		// The cap of 600 frames turns a bullet that never goes away into a failed expectation
		// below instead of an endless loop. Triggers must be released first, or new bullets keep
		// coming.
		for (int32 Frame = 0; Frame < 600 && !GetActorsOf<ABaseBullet>().IsEmpty(); ++Frame)
		{
			Tick();
		}
		EXPECT_TRUE(GetActorsOf<ABaseBullet>().IsEmpty());
		Tick(61);
	}

	float ModelYaw() const { return Pawn->GetPivot()->GetComponentRotation().Yaw; }

	// The controller is given a pointer to this feed, so it is a member of the fixture and not a
	// local of SetUp.
	FInputFeed Feed;
	APlayerController* Player = nullptr;
	ATestPlayerPawn* Pawn = nullptr;
	UTestPawnListener* Listener = nullptr;
	UTestWeaponListener* Primary = nullptr;
	UTestWeaponListener* Finisher = nullptr;
	UTestWeaponListener* Secondary = nullptr;
	TArray<FString> Log; // the script's laser-sight and recoil events
	// The end point of the latest sight event; it keeps its old value while no event comes, so
	// check the log along with it.
	FVector SightEnd = FVector::ZeroVector;
};
} // namespace

TEST_F(PlayerPawn, ItCarriesThreeBoundWeaponsOnItsModelAndACameraOnAnArmForThePlayersSide)
{
	EXPECT_EQ(Pawn->GetConflictSide(), EConflictSide::Player);
	EXPECT_TRUE(Pawn->IsPlayerCharacter());
	EXPECT_EQ(Pawn->PlayerCameraSpringArm->GetAttachParent(), Pawn->GetCapsuleComponent());
	EXPECT_EQ(Pawn->PlayerCamera->GetAttachParent(), Pawn->PlayerCameraSpringArm);

	const FName Recoil(TEXT("OnRecoilEventReceived"));
	const FName Fired(TEXT("OnWeaponFired"));
	const FName PreFire(TEXT("OnPreFire"));
	// The expected bindings per weapon. The secondary has no recoil handler, which is why its
	// shots leave the recoil log empty in the test of every shot.
	const struct
	{
		const char* Name;
		UWeaponComponent* Weapon;
		bool bRecoil;
		bool bPreFire;
	} Cases[] = {
		{"primary", Pawn->PrimaryWeaponComponent, true, true},
		{"finisher", Pawn->FinisherWeaponComponent, true, false},
		{"secondary", Pawn->SecondaryWeaponComponent, false, false},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ASSERT_NE(Case.Weapon, nullptr);
		EXPECT_EQ(Case.Weapon->GetAttachParent(), Pawn->GetCharacterVoxelMesh());
		EXPECT_EQ(Case.Weapon->ConflictSide, EConflictSide::Player);
		EXPECT_TRUE(Case.Weapon->OnWeaponFired.Contains(Pawn, Fired)) << "bound to the spawned pawn, not its class's";
		EXPECT_EQ(Case.Weapon->OnRecoilEvent.Contains(Pawn, Recoil), Case.bRecoil);
		EXPECT_EQ(Case.Weapon->OnPreFire.Contains(Pawn, PreFire), Case.bPreFire);
	}
	EXPECT_EQ(Pawn->FinisherWeaponComponent->CurrentWeapon->GetName(), FString(TEXT("DA_TestFinisher")));

	// The project's input names, as Config/DefaultInput.ini maps them to keys.
	ASSERT_NE(Pawn->InputComponent, nullptr);
	TArray<FString> Axes;
	for (const FInputAxisBinding& Binding : Pawn->InputComponent->AxisBindings)
	{
		Axes.Add(Binding.AxisName.ToString());
	}
	// Comparing whole arrays also checks the order and that nothing else is bound.
	EXPECT_EQ(Axes, (TArray<FString>{TEXT("MoveForward"), TEXT("MoveRight"), TEXT("TurnForward"), TEXT("TurnRight")}));
	TArray<FString> Actions;
	for (int32 Index = 0; Index < Pawn->InputComponent->GetNumActionBindings(); ++Index)
	{
		const FInputActionBinding& Binding = Pawn->InputComponent->GetActionBinding(Index);
		Actions.Add(Binding.GetActionName().ToString() + (Binding.KeyEvent == IE_Pressed ? TEXT(" pressed") : TEXT(" released")));
		EXPECT_TRUE(Binding.bConsumeInput);
		EXPECT_FALSE(Binding.bExecuteWhenPaused);
	}
	EXPECT_EQ(Actions,
		(TArray<FString>{TEXT("PrimaryShootAction pressed"), TEXT("PrimaryShootAction released"), TEXT("SecondaryShootAction pressed"),
			TEXT("SecondaryShootAction released")}));
}

TEST_F(PlayerPawn, TheModelTurnsInYawTowardsWhereTheCursorRayMeetsThePlaneAtThePawnsHeight)
{
	const float Z = Pawn->GetActorLocation().Z;
	// The pawn stands at X = Y = 0, so a point's own coordinates give its direction: the yaws are
	// 90, -135 and about 23.2 degrees.
	const FVector Points[] = {FVector(0.f, 800.f, Z), FVector(-300.f, -300.f, Z), FVector(700.f, 300.f, Z)};
	for (const FVector& Point : Points)
	{
		AimAt(Point);
		ExpectNear(Pawn->GetMouseTargetPoint(), Point, 0.5f, "target point");
		const FRotator Rotation = Pawn->GetPivot()->GetComponentRotation();
		EXPECT_NEAR(Rotation.Yaw, FMath::RadiansToDegrees(FMath::Atan2(Point.Y, Point.X)), 0.1f);
		EXPECT_NEAR(Rotation.Pitch, 0.f, 1e-3f);
		EXPECT_NEAR(Rotation.Roll, 0.f, 1e-3f);
	}

	// A target on the pawn's own location has no direction: the zero rotation.
	Pawn->SetMouseTargetPoint(Pawn->GetActorLocation());
	// Called directly, because a tick would read the cursor again and replace the target set
	// above.
	Pawn->UpdateMeshRotation();
	EXPECT_TRUE(Pawn->GetPivot()->GetComponentRotation().IsNearlyZero(1e-4f));
}

// Without a ray, or with one that never meets the plane, the cursor would turn the target point, the
// model and every muzzle NaN; the pawn keeps the last point instead.
TEST_F(PlayerPawn, ACursorRayThatFailsOrRunsParallelToThePlaneKeepsTheLastTargetPoint)
{
	const float Z = Pawn->GetActorLocation().Z;
	AimAt(FVector(0.f, 800.f, Z));
	FVector Kept = Pawn->GetMouseTargetPoint();
	const float KeptYaw = ModelYaw();

	Feed.Reset(); // the cursor left the window
	Tick();
	// Exact equality on purpose: the point has to be left alone, not worked out again to something
	// close.
	EXPECT_EQ(Pawn->GetMouseTargetPoint(), Kept) << "no cursor position";
	EXPECT_EQ(ModelYaw(), KeptYaw);

	// A level camera with the cursor on the middle row looks along the plane. (Actors deproject
	// through the view of the frame before.)
	AimAt(FVector(0.f, 800.f, Z));
	Pawn->PlayerCameraSpringArm->SetRelativeRotation(FRotator::ZeroRotator);
	// Turns the view level while the pawn still aims through the steep one. The point is kept
	// after this frame, so that the next frame is the first to use the level view.
	Tick();
	Kept = Pawn->GetMouseTargetPoint();
	// Row 360 is half of the 720-pixel viewport. The column is off centre to show that a sideways
	// ray is parallel too.
	Feed.SetMousePosition(300.f, 360.f);
	Tick();
	FVector Origin;
	FVector Direction;
	ASSERT_TRUE(Player->DeprojectMousePositionToWorld(Origin, Direction));
	ASSERT_EQ(Direction.Z, 0.f) << "the ray runs parallel to the plane";
	EXPECT_EQ(Pawn->GetMouseTargetPoint(), Kept) << "a parallel ray";
	EXPECT_FALSE(Pawn->GetPivot()->GetComponentRotation().ContainsNaN());
	EXPECT_FALSE(Pawn->PrimaryWeaponComponent->GetComponentTransform().ContainsNaN());

	// A ray rising away from the plane is not clamped: its line meets the plane behind the cursor.
	Pawn->PlayerCameraSpringArm->TargetOffset = FVector(0.f, 0.f, 1000.f);
	// Raised by 1000 cm and pitched 20 degrees up, the camera sits above the plane and looks away
	// from it.
	Pawn->PlayerCameraSpringArm->SetRelativeRotation(FRotator(20.f, 0.f, 0.f));
	Feed.SetMousePosition(640.f, 360.f);
	// Two frames: the first builds the new view, the second aims the pawn through it.
	Tick(2);
	ASSERT_TRUE(Player->DeprojectMousePositionToWorld(Origin, Direction));
	ASSERT_GT(Direction.Z, 0.f);
	ASSERT_GT(Origin.Z, Z);
	// Solves Origin.Z + Direction.Z * 10000 * T = Z for T. With an origin 500 cm above the plane
	// and Direction.Z at 0.342, for example, T is -500 / 3420, about -0.15: a negative T lies
	// behind the origin.
	const float T = (Z - Origin.Z) / (Direction.Z * 10000.f);
	ExpectNear(Pawn->GetMouseTargetPoint(), Origin + Direction * 10000.f * T, 0.5f, "behind the cursor's origin");
	EXPECT_LT(T, 0.f);
}

TEST_F(PlayerPawn, MovementFollowsTheArmLevelWhileWalkingOrFallingAndTiltedOtherwise)
{
	// Yaw 90 points the arm along +Y while the pawn itself faces +X, so input taken from the
	// pawn's own axes would show up as wrong.
	Pawn->PlayerCameraSpringArm->SetRelativeRotation(FRotator(-60.f, 90.f, 0.f));
	const FVector ArmRight = FRotationMatrix(Pawn->PlayerCameraSpringArm->GetComponentRotation()).GetScaledAxis(EAxis::Y);
	const FVector TiltedForward = FRotator(-60.f, 90.f, 0.f).Vector();
	const struct
	{
		const char* Name;
		EMovementMode Mode;
		bool bForward; // MoveForward, else MoveRight
		float Val;
		// On the ground the arm's forward vector would keep a length of just cos 60 = 0.5, yet
		// walking expects the full 1, so the direction has to be levelled and made unit length
		// again. Flying expects the tilted vector itself, about (0, 0.5, -0.87).
		FVector Input;
	} Cases[] = {
		{"forward while walking: level, at full input", MOVE_Walking, true, 1.f, FVector(0.f, 1.f, 0.f)},
		{"backward while falling", MOVE_Falling, true, -0.5f, FVector(0.f, -0.5f, 0.f)},
		{"forward while flying keeps the arm's pitch", MOVE_Flying, true, 1.f, TiltedForward},
		{"right along the arm's Y axis", MOVE_Walking, false, 1.f, ArmRight},
		{"no input", MOVE_Walking, true, 0.f, FVector::ZeroVector},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Pawn->GetCharacterMovement()->SetMovementMode(Case.Mode);
		// Movement input adds up until it is consumed, so what is pending has to go before the
		// case adds its own.
		Pawn->ConsumeMovementInputVector();
		Case.bForward ? Pawn->MoveForward(Case.Val) : Pawn->MoveRight(Case.Val);
		ExpectNear(Pawn->GetPendingMovementInputVector(), Case.Input, 1e-4f, "movement input");
	}
	Pawn->ConsumeMovementInputVector();

	// Without a controller there is nobody to steer.
	Player->UnPossess();
	Pawn->MoveForward(1.f);
	Pawn->MoveRight(1.f);
	EXPECT_TRUE(Pawn->GetPendingMovementInputVector().IsZero());
}

TEST_F(PlayerPawn, TurnForwardTurnsTheControllersYawAndTurnRightItsPitch)
{
	const struct
	{
		const TCHAR* Stick;
		bool bYaw;
	} Cases[] = {
		{TEXT("Gamepad_RightX"), true},
		{TEXT("Gamepad_RightY"), false},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Stick);
		// Each case starts from zero, so the turn made by the case before does not count.
		Player->SetControlRotation(FRotator::ZeroRotator);
		Player->InputAxis(FKey(Case.Stick), 1.f, FixedStep, 1, true);
		Tick();
		// Centres the stick again, or it would go on turning the controller during the next case.
		Player->InputAxis(FKey(Case.Stick), 0.f, FixedStep, 1, true);
		const FRotator Control = Player->GetControlRotation();
		// Checks which axis turned, not how far or which way. NormalizeAxis makes 360 count as 0,
		// so a wrapped angle is not taken for a turn.
		EXPECT_EQ(FRotator::NormalizeAxis(Control.Yaw) != 0.f, Case.bYaw);
		EXPECT_EQ(FRotator::NormalizeAxis(Control.Pitch) != 0.f, !Case.bYaw);
	}
}

TEST_F(PlayerPawn, AScriptedRunMovesThePawnAlongTheArmFiresAndFinishesAnAI)
{
	// The camera looks along +Y; the cursor sits ahead of the pawn, above the middle of the view.
	Pawn->PlayerCameraSpringArm->SetRelativeRotation(FRotator(-60.f, 90.f, 0.f));
	// Lets the turned arm reach the camera's view, through which AimAt projects its point.
	Tick();
	AimAt(FVector(0.f, 600.f, 88.f));
	// The rifle's hit takes the health from 60 to 35, which the finisher's 60 damage more than
	// covers, so the release below has a kill to find.
	ATestAICharacter* AI = AddEnemy(FVector(0.f, 1500.f, 88.f), 60.f);
	FVector2D Cursor;
	// The script gives the cursor in pixels. The camera travels with the pawn, so this fixed pixel
	// stays ahead of it during the walk and the model keeps facing +Y.
	ASSERT_TRUE(Player->ProjectWorldLocationToScreen(FVector(0.f, 600.f, 88.f), Cursor));

	FScriptedInput Script;
	FString Error;
	const FString Timeline = FString::Printf(TEXT("# walk forward, fire the rifle once, then aim and fire the finisher\n"
												  "0  mouse %.1f %.1f\n"
												  "0  down  W\n"
												  "5  tap   LeftMouseButton\n"
												  "30 up    W\n"
												  "60 down  RightMouseButton\n"
												  "64 up    RightMouseButton\n"),
		Cursor.X, Cursor.Y);
	ASSERT_TRUE(FScriptedInput::Parse(Timeline, TEXT("run.txt"), Script, Error)) << *Error;
	GetEngine()->ProcessInputHook = Script.MakeInputHook(&Feed);
	Tick(5);
	EXPECT_GT(Pawn->GetVelocity().Y, 0.f) << "W moves along the arm's yaw";
	EXPECT_NEAR(Pawn->GetVelocity().X, 0.f, 1e-3f);
	// 5 and 60 ticks make 65, enough for the script's last step on frame 64, the release that
	// fires the finisher.
	Tick(60);

	EXPECT_GT(Pawn->GetActorLocation().Y, 100.f);
	EXPECT_NEAR(Pawn->GetActorLocation().X, 0.f, 0.1f);
	EXPECT_NEAR(ModelYaw(), 90.f, 0.5f) << "the model faces the cursor ahead";
	EXPECT_EQ(Primary->FiredBullets.Num(), 1) << "a tap fires one shot of the burst";
	EXPECT_EQ(AI->GetHealth(), 35.f) << "the rifle's bullet hit";
	EXPECT_TRUE(Log.Contains(TEXT("Sight on an enemy"))) << "the held action showed the laser on the AI";
	ASSERT_EQ(Finisher->FiredBullets.Num(), 1);
	ASSERT_EQ(Listener->KillCams.size(), 1u);
	EXPECT_EQ(Listener->KillCams[0].Player, Pawn);
	EXPECT_EQ(Listener->KillCams[0].Bullet, Finisher->FiredBullets[0]);
	EXPECT_EQ(Listener->KillCams[0].Enemy, AI);
	// The kill cam comes with the shot, before the bullet lands; these frames give the bullet time
	// to arrive.
	Tick(60);
	EXPECT_TRUE(AI->IsDead()) << "the finisher's bullet killed it";
}

TEST_F(PlayerPawn, AHeldSecondaryActionShowsTheLaserWithWhereTheFinishersLineEnds)
{
	const struct
	{
		const char* Name;
		float EnemyAt; // cm ahead; 0: none
		bool bWall;    // a wall 800 cm ahead
		const TCHAR* Sight;
		// An AI stops the line at its near side, 1500 - 34 = 1466 cm ahead. Otherwise the line
		// runs its full 3000 cm, even past the wall at 800 cm: the wall keeps the AI from being
		// reported but does not shorten the sight.
		FVector End; // the sight's end, at the muzzle's height
	} Cases[] = {
		{"an AI in the line", 1500.f, false, TEXT("Sight on an enemy"), FVector(1500.f - 34.f, 0.f, 0.f)},
		{"nothing in the line", 0.f, false, TEXT("Sight"), FVector(3000.f, 0.f, 0.f)},
		{"a wall in the line", 1500.f, true, TEXT("Sight"), FVector(3000.f, 0.f, 0.f)},
		{"an AI beyond its reach", 3200.f, false, TEXT("Sight"), FVector(3000.f, 0.f, 0.f)},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestAICharacter* AI = Case.EnemyAt > 0.f ? AddEnemy(FVector(Case.EnemyAt, 0.f, 88.f), 100.f) : nullptr;
		ATestBlockActor* Wall = Case.bWall ? AddWall(FVector(800.f, 0.f, 100.f), FVector(20.f, 300.f, 200.f)) : nullptr;
		Log.Empty();
		Pawn->StartShootingSecondary();
		Tick(2);
		// Two frames give two pairs: both events are sent again every frame while the action is
		// held, not just on a change.
		EXPECT_EQ(Log, (TArray<FString>{TEXT("Laser on"), Case.Sight, TEXT("Laser on"), Case.Sight}));
		ExpectNear(
			SightEnd, Case.End + FVector(0.f, 0.f, Pawn->FinisherWeaponComponent->GetComponentLocation().Z), 0.5f, "the sight's end");

		// Entering the kill cam while aiming: that frame still reports the laser on, the next one off.
		Log.Empty();
		Pawn->SetIsInKillCam(true);
		Tick(2);
		// No sight event comes in either frame, not even in the one that still reports the laser
		// on.
		EXPECT_EQ(Log, (TArray<FString>{TEXT("Laser on"), TEXT("Laser off")}));
		EXPECT_FALSE(Pawn->IsAimingFinisher());
		Pawn->SetIsInKillCam(false);
		// Cases place an AI, a wall, both or neither. Whatever was placed must go, or it would
		// stand in the next case's line.
		for (AActor* Placed : {static_cast<AActor*>(AI), static_cast<AActor*>(Wall)})
		{
			if (Placed)
			{
				Placed->Destroy();
			}
		}
	}
	EXPECT_TRUE(Finisher->FiredBullets.IsEmpty()) << "the kill cam dropped the aim without a shot";
}

TEST_F(PlayerPawn, AFinisherReleaseThatWillKillItsTargetRaisesTheKillCamWithItsOwnBullet)
{
	const struct
	{
		const char* Name;
		float Health;
		bool bDead;
		bool bWall; // between the pawn and the AI
		float Distance;
		// The limit is inclusive: 60 damage against 60 health leaves 0 and is a kill, against 61
		// it leaves 1 and is none.
		bool bKillCam;
	} Cases[] = {
		{"health equal to the finisher's damage", 60.f, false, false, 600.f, true},
		{"health below it", 20.f, false, false, 600.f, true},
		{"more health than the damage", 61.f, false, false, 600.f, false},
		{"a dead AI", 20.f, true, false, 600.f, false},
		{"an AI behind a wall", 20.f, false, true, 600.f, false},
		{"an AI beyond the finisher's reach", 20.f, false, false, 3200.f, false},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestAICharacter* AI = AddEnemy(FVector(Case.Distance, 0.f, 88.f), Case.Health);
		if (Case.bDead)
		{
			// Damage is a negative change of health.
			AI->ModifyHealth(-1000.f);
			ASSERT_TRUE(AI->IsDead());
		}
		ATestBlockActor* Wall = Case.bWall ? AddWall(FVector(300.f, 0.f, 100.f), FVector(20.f, 300.f, 200.f)) : nullptr;
		Pawn->StartShootingSecondary();
		Tick();
		// The listeners' lists grow from case to case, so the checks below compare with the counts
		// from before the release.
		const int32 Shots = Finisher->FiredBullets.Num();
		const size_t KillCams = Listener->KillCams.size();

		// The release looks for a kill first and then fires. The shot hands its bullet to the kill
		// cam found just before and lets go of the trigger, so nothing is pending once the call
		// returns.
		Pawn->StopShootingSecondary();
		// All of this happened inside the release.
		ASSERT_EQ(Finisher->FiredBullets.Num(), Shots + 1) << "one shot per release";
		EXPECT_FALSE(Pawn->FinisherWeaponComponent->IsShooting()) << "its own shot released the finisher";
		EXPECT_FALSE(Pawn->IsKillCamPending());
		if (Case.bKillCam)
		{
			ASSERT_EQ(Listener->KillCams.size(), KillCams + 1);
			EXPECT_EQ(Listener->KillCams.back().Player, Pawn);
			EXPECT_EQ(Listener->KillCams.back().Bullet, Finisher->FiredBullets.Last());
			EXPECT_EQ(Listener->KillCams.back().Enemy, AI);
		}
		else
		{
			EXPECT_EQ(Listener->KillCams.size(), KillCams);
		}
		// The bullet and the burst cool-down have to be over, or the next case's release might not
		// fire.
		LetTheShotsEnd();
		AI->Destroy();
		if (Wall)
		{
			Wall->Destroy();
		}
	}
}

TEST_F(PlayerPawn, AKillFoundWithoutAFinisherShotWaitsForTheNextShotOfAnyWeapon)
{
	enum class EMeanwhile
	{
		Nothing,
		ReleaseAtNothing, // a later release while no AI is in the sights
		// The AI goes but no second release follows, so the kill stays pending without its enemy.
		EnemyRemoved,
	};
	const struct
	{
		const char* Name;
		bool bAiming;
		int32 FinisherAmmo;
		EMeanwhile Meanwhile;
		bool bKillCam;
	} Cases[] = {
		{"released without aiming", false, 50, EMeanwhile::Nothing, true},
		{"a finisher without ammunition stays pressed", true, 0, EMeanwhile::Nothing, true},
		{"a later release that finds no kill clears it", false, 50, EMeanwhile::ReleaseAtNothing, false},
		{"the enemy removed meanwhile is carried as none", false, 50, EMeanwhile::EnemyRemoved, true},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestAICharacter* AI = AddEnemy(FVector(600.f, 0.f, 88.f), 20.f);
		// With no ammunition the press is accepted but no bullet leaves, so the kill that the
		// release finds has no shot to go with.
		Pawn->FinisherWeaponComponent->Ammo = Case.FinisherAmmo;
		if (Case.bAiming)
		{
			Pawn->StartShootingSecondary();
			Tick();
		}
		Pawn->StopShootingSecondary();
		EXPECT_TRUE(Finisher->FiredBullets.IsEmpty());
		EXPECT_TRUE(Pawn->IsKillCamPending());
		EXPECT_TRUE(Listener->KillCams.empty());
		EXPECT_EQ(Pawn->FinisherWeaponComponent->IsShooting(), Case.bAiming);

		if (Case.Meanwhile != EMeanwhile::Nothing)
		{
			AI->Destroy();
			// This null is also the expected value further down: once the object is collected, the
			// kill cam has to carry no enemy instead of a stale pointer.
			AI = nullptr;
			CollectGarbageNow();
		}
		if (Case.Meanwhile == EMeanwhile::ReleaseAtNothing)
		{
			Pawn->StopShootingSecondary();
			EXPECT_FALSE(Pawn->IsKillCamPending());
		}

		// The rifle fires inside this call, and that shot takes up whatever kill is pending and
		// releases the finisher.
		Pawn->StartShooting();
		ASSERT_EQ(Primary->FiredBullets.Num(), 1);
		EXPECT_FALSE(Pawn->FinisherWeaponComponent->IsShooting()) << "the primary's shot released the finisher";
		EXPECT_FALSE(Pawn->IsKillCamPending());
		if (Case.bKillCam)
		{
			ASSERT_EQ(Listener->KillCams.size(), 1u);
			EXPECT_EQ(Listener->KillCams[0].Bullet, Primary->FiredBullets[0]) << "the shot that came next";
			EXPECT_EQ(Listener->KillCams[0].Enemy, AI);
		}
		else
		{
			EXPECT_TRUE(Listener->KillCams.empty());
		}

		Pawn->StopShooting();
		LetTheShotsEnd();
		if (AI)
		{
			AI->Destroy();
		}
		// The next case expects exactly one shot and at most one kill cam, so both lists start
		// empty again.
		Primary->FiredBullets.Empty();
		Listener->KillCams.clear();
	}
}

TEST_F(PlayerPawn, EveryShotOfEachWeaponIsHeardFromThePawnAndReleasesTheFinisher)
{
	// Stands to the side at +Y, out of the line of fire along +X, and records the noises it hears.
	ATestFighter* Hearer = AddFighter(EConflictSide::Enemy, FVector(0.f, 800.f, 88.f));
	UWeaponDefinition* Hose = Load<UWeaponDefinition>(TEXT("/Game/Weapons/DA_TestHose.DA_TestHose"));
	ASSERT_NE(Hose, nullptr);
	const struct
	{
		const char* Name;
		// Each weapon is fired by its own route: the finisher on release, the secondary straight
		// through its component after it has been given a weapon.
		std::function<void()> Fire;
		bool bFinisherPressed;  // beforehand, without ammunition: it stays pressed until some weapon fires
		TArray<FString> Recoil; // what the script's recoil handler received
	} Cases[] = {
		{"primary", [this] { Pawn->StartShooting(); }, true, {TEXT("Recoil none")}},
		{"finisher",
			[this]
			{
				Pawn->StartShootingSecondary();
				Pawn->StopShootingSecondary();
			},
			false, {TEXT("Recoil BP_TestRecoil_C")}},
		{"secondary",
			[this, Hose]
			{
				Pawn->SecondaryWeaponComponent->EquipPowerupWeapon(Hose, 100.f);
				Pawn->SecondaryWeaponComponent->StartShooting();
			},
			true, {}},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		if (Case.bFinisherPressed)
		{
			// Empty, the finisher can be pressed without a shot of its own, so a release seen
			// later comes from the other weapon. The ammunition is put back for the cases that
			// follow.
			Pawn->FinisherWeaponComponent->Ammo = 0;
			Pawn->FinisherWeaponComponent->StartShooting();
			ASSERT_TRUE(Pawn->FinisherWeaponComponent->IsShooting());
			Pawn->FinisherWeaponComponent->Ammo = 50;
		}
		Hearer->Heard.clear();
		Log.Empty();

		Case.Fire();
		ASSERT_EQ(Hearer->Heard.size(), 1u) << "one noise per shot";
		EXPECT_EQ(Hearer->Heard[0].Maker, Pawn);
		EXPECT_EQ(Hearer->Heard[0].Location, Pawn->GetActorLocation());
		EXPECT_FALSE(Pawn->FinisherWeaponComponent->IsShooting());
		EXPECT_EQ(Log, Case.Recoil);

		// A trigger still held would keep firing, and the wait for the last bullet would never see
		// the air empty.
		Pawn->StopShooting();
		Pawn->SecondaryWeaponComponent->StopShooting();
		LetTheShotsEnd();
	}

	// The finisher's recoil played its shake on the player's camera, in camera space.
	APlayerCameraManager* Camera = Player->PlayerCameraManager;
	ASSERT_NE(Camera->CachedCameraShakeMod, nullptr);
	Pawn->StartShootingSecondary();
	Pawn->StopShootingSecondary();
	// Read straight after the release, with no frame in between that could advance or end the
	// shake.
	ASSERT_EQ(Camera->CachedCameraShakeMod->ActiveShakes.Num(), 1);
	const UCameraShake* Shake = Camera->CachedCameraShakeMod->ActiveShakes[0];
	EXPECT_EQ(Shake->GetClass()->GetName(), FString(TEXT("BP_TestRecoil_C")));
	EXPECT_EQ(Shake->GetPlaySpace(), ECameraAnimPlaySpace::CameraLocal);
	EXPECT_EQ(Shake->ShakeScale, 1.f);
}

TEST_F(PlayerPawn, EquippingInAnySlotChangesThePrimaryAndSecondaryWeaponsOnly)
{
	UWeaponDefinition* Hose = Load<UWeaponDefinition>(TEXT("/Game/Weapons/DA_TestHose.DA_TestHose"));
	ASSERT_NE(Hose, nullptr);
	UWeaponDefinition* Rifle = Pawn->PrimaryWeaponComponent->CurrentWeapon;
	UWeaponDefinition* FinisherWeapon = Pawn->FinisherWeaponComponent->CurrentWeapon;
	// The slot makes no difference to the outcome: the same expectations hold for all three
	// values.
	for (EWeaponSlot Slot : {EWeaponSlot::Primary, EWeaponSlot::Secondary, EWeaponSlot::Ultimate})
	{
		SCOPED_TRACE(int32(Slot));
		Pawn->EquipWeapon(Slot, Hose, 5.f);
		EXPECT_EQ(Pawn->PrimaryWeaponComponent->CurrentWeapon, Hose);
		EXPECT_EQ(Pawn->SecondaryWeaponComponent->CurrentWeapon, Hose);
		EXPECT_EQ(Pawn->SecondaryWeaponComponent->PowerupTimeRemaining, 5.f);
		EXPECT_EQ(Pawn->FinisherWeaponComponent->CurrentWeapon, FinisherWeapon);
		EXPECT_FALSE(Pawn->SecondaryWeaponComponent->IsShooting());
		// Takes the power-up away again, so the next slot has to equip it anew and cannot pass on
		// leftovers.
		Pawn->PrimaryWeaponComponent->ChangeWeapon(Rifle);
		Pawn->SecondaryWeaponComponent->ChangeWeapon(nullptr);
	}

	// With the primary trigger held the secondary starts firing its power-up too.
	Pawn->StartShooting();
	ASSERT_TRUE(Pawn->IsShooting());
	Pawn->EquipWeapon(EWeaponSlot::Primary, Hose, 5.f);
	EXPECT_TRUE(Pawn->PrimaryWeaponComponent->IsShooting());
	EXPECT_TRUE(Pawn->SecondaryWeaponComponent->IsShooting());
	// The first bullet leaves inside EquipWeapon itself, since no tick has run.
	EXPECT_EQ(Secondary->FiredBullets.Num(), 1);
}

TEST_F(PlayerPawn, PressesWhileDeadOrInTheKillCamDoNothingAndTheReleaseAlwaysStopsAllThree)
{
	// Presses the components themselves, past the pawn's own checks, which refuse a press while it
	// is dead or in the kill cam. The secondary carries nothing by default, so it borrows the
	// rifle first.
	const auto PressAllThree = [this]
	{
		Pawn->PrimaryWeaponComponent->StartShooting();
		Pawn->FinisherWeaponComponent->StartShooting();
		Pawn->SecondaryWeaponComponent->ChangeWeapon(Pawn->PrimaryWeaponComponent->CurrentWeapon);
		Pawn->SecondaryWeaponComponent->StartShooting();
	};
	const auto ExpectAllReleased = [this]
	{
		EXPECT_FALSE(Pawn->PrimaryWeaponComponent->IsShooting());
		EXPECT_FALSE(Pawn->FinisherWeaponComponent->IsShooting());
		EXPECT_FALSE(Pawn->SecondaryWeaponComponent->IsShooting());
	};
	const struct
	{
		const char* Name;
		bool bKillCam;
		bool bDead;
	} Cases[] = {
		{"in the kill cam", true, false},
		{"dead", false, true},
	};
	// The dead case has to come last, because nothing here brings the pawn back to life.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		LetTheShotsEnd();
		Primary->FiredBullets.Empty();
		Pawn->SetIsInKillCam(Case.bKillCam);
		if (Case.bDead)
		{
			Pawn->ModifyHealth(-1000.f);
		}
		Pawn->StartShooting();
		Pawn->StartShootingSecondary();
		EXPECT_FALSE(Pawn->IsShooting());
		EXPECT_FALSE(Pawn->IsAimingFinisher());
		EXPECT_TRUE(Primary->FiredBullets.IsEmpty());

		// Ends the kill cam before the triggers are pressed. In the second case the pawn is still
		// dead, and its release has to work all the same.
		Pawn->SetIsInKillCam(false);
		PressAllThree();
		Pawn->StopShooting();
		ExpectAllReleased();
	}
}

TEST_F(PlayerPawn, DeathIsAnnouncedOnceStopsTheWeaponsAndDiscardsAllMovementInput)
{
	Pawn->StartShooting();
	Pawn->SecondaryWeaponComponent->ChangeWeapon(Pawn->PrimaryWeaponComponent->CurrentWeapon);
	Pawn->SecondaryWeaponComponent->StartShooting();
	// The finisher is pressed last and without ammunition: a shot from any weapon would release
	// it, and the test needs all three triggers held at the moment of death.
	Pawn->FinisherWeaponComponent->Ammo = 0;
	Pawn->FinisherWeaponComponent->StartShooting();
	// Gives death some pending input to discard; otherwise the zero check below would prove
	// nothing.
	Pawn->AddMovementInput(FVector(1.f, 0.f, 0.f), 1.f);

	// Damage is passed as a negative number and returned as applied. The pawn starts with 100
	// health, so this takes it exactly to 0.
	EXPECT_EQ(Pawn->TakeDamage(-100.f, FDamageEvent(), nullptr, nullptr), -100.f);
	EXPECT_FALSE(Pawn->IsAlive());
	EXPECT_EQ(Listener->Deaths, 1);
	EXPECT_FALSE(Pawn->PrimaryWeaponComponent->IsShooting());
	EXPECT_FALSE(Pawn->SecondaryWeaponComponent->IsShooting());
	EXPECT_FALSE(Pawn->FinisherWeaponComponent->IsShooting());
	EXPECT_TRUE(Pawn->GetPendingMovementInputVector().IsZero());

	// From then on nothing moves it, while its model still follows the cursor.
	const FVector Where = Pawn->GetActorLocation();
	// Input comes both from the key and from the direct calls in the loop, and neither may move
	// the dead pawn.
	Feed.KeyDown(EKeys::W);
	for (int32 Frame = 0; Frame < 30; ++Frame)
	{
		Pawn->AddMovementInput(FVector(0.f, 1.f, 0.f), 1.f);
		Tick();
	}
	ExpectNear(Pawn->GetActorLocation(), Where, 0.01f, "a dead pawn stays");
	AimAt(FVector(0.f, -800.f, 88.f));
	EXPECT_NEAR(ModelYaw(), -90.f, 0.1f);
	Pawn->TakeDamage(-10.f, FDamageEvent(), nullptr, nullptr);
	EXPECT_EQ(Listener->Deaths, 1);
}

TEST_F(PlayerPawn, DamageIsIgnoredDuringTheKillCam)
{
	Pawn->SetIsInKillCam(true);
	// The return value is the change that was applied, so 0 says the hit was dropped. The same hit
	// after the kill cam takes 100 to 70.
	EXPECT_EQ(Pawn->TakeDamage(-30.f, FDamageEvent(), nullptr, nullptr), 0.f);
	EXPECT_EQ(Pawn->GetHealth(), 100.f);
	Pawn->SetIsInKillCam(false);
	EXPECT_EQ(Pawn->TakeDamage(-30.f, FDamageEvent(), nullptr, nullptr), -30.f);
	EXPECT_EQ(Pawn->GetHealth(), 70.f);
}
