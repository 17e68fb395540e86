/*
 * Turns input and the cursor into the player's movement, facing and shooting. Each tick projects
 * the cursor onto the pawn's height, turns the model towards that point and refreshes the laser
 * sight while the finisher is aimed. The primary action starts and stops shooting; the secondary
 * action aims on press and fires the finisher on release. That release first judges whether the
 * shot would kill and stores the verdict, which OnWeaponFired, the handler shared by the three
 * weapons, uses up by raising the ranged kill cam. Death and the kill cam block new shooting.
 */
#include "BNPlayerPawn.h"

#include "AICharacter.h"
#include "Camera/CameraComponent.h"
#include "Camera/CameraShake.h"
#include "Camera/CameraTypes.h"
#include "Camera/SpringArmComponent.h"
#include "Components/InputComponent.h"
#include "Engine/World.h"
#include "GameFramework/PlayerCameraManager.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "Math/RotationMatrix.h"
#include "Physics/CharacterMovementComponent.h"
#include "Physics/CollisionQueryParams.h"
#include "Physics/HitResult.h"
#include "UObject/Reflection.h"
#include "VoxelMeshComponent.h"
#include "Weapons/BaseBullet.h"
#include "Weapons/WeaponComponent.h"
#include "Weapons/WeaponDefinition.h"

REGISTER_CLASS(ABNPlayerPawn, "/Script/BrennGame", CLASS_RequiredAPI)
{
	const EPropertyFlags Visible = CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
	Builder.Property(TEXT("PrimaryWeaponComponent"), &ABNPlayerPawn::PrimaryWeaponComponent, Visible);
	Builder.Property(TEXT("FinisherWeaponComponent"), &ABNPlayerPawn::FinisherWeaponComponent, Visible);
	Builder.Property(TEXT("SecondaryWeaponComponent"), &ABNPlayerPawn::SecondaryWeaponComponent, Visible);
	Builder.Property(TEXT("PlayerCameraSpringArm"), &ABNPlayerPawn::PlayerCameraSpringArm, Visible);
	Builder.Property(TEXT("PlayerCamera"), &ABNPlayerPawn::PlayerCamera, Visible);
	Builder.Property(TEXT("OnPlayerDeath"), &ABNPlayerPawn::OnPlayerDeath, CPF_BlueprintAssignable);
	Builder.Property(TEXT("OnRangedKillCamTriggered"), &ABNPlayerPawn::OnRangedKillCamTriggered, CPF_BlueprintAssignable);
	Builder.Property(
		TEXT("MouseTargetPoint"), &ABNPlayerPawn::MouseTargetPoint, CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Protected);

	// Dynamic delegates find their handler by function name, so the handlers given to AddDynamic
	// in the constructor have to be registered here.
	const EFunctionFlags Handler = FUNC_Native | FUNC_Protected | FUNC_Final;
	Builder.NativeEvent(TEXT("EquipWeapon"), &ABNPlayerPawn::EquipWeapon_Implementation, FUNC_Public | FUNC_BlueprintCallable,
		{TEXT("WeaponSlot"), TEXT("Weapon"), TEXT("PowerupTime")});
	Builder.Function(TEXT("MoveForward"), &ABNPlayerPawn::MoveForward, Handler, {TEXT("Val")});
	Builder.Function(TEXT("MoveRight"), &ABNPlayerPawn::MoveRight, Handler, {TEXT("Val")});
	Builder.Function(TEXT("OnPreFire"), &ABNPlayerPawn::OnPreFire, Handler);
	// The weapons' recoil events are bound to this name, so a script override receives them.
	Builder.NativeEvent(
		TEXT("OnRecoilEventReceived"), &ABNPlayerPawn::OnRecoilEventReceived_Implementation, FUNC_Protected, {TEXT("CameraShake")});
	Builder.Function(TEXT("OnWeaponFired"), &ABNPlayerPawn::OnWeaponFired, Handler, {TEXT("shot_bullet")});
	Builder.Function(TEXT("StartShooting"), &ABNPlayerPawn::StartShooting, Handler);
	Builder.Function(TEXT("StartShootingSecondary"), &ABNPlayerPawn::StartShootingSecondary, Handler);
	Builder.Function(TEXT("StopShooting"), &ABNPlayerPawn::StopShooting, Handler);
	Builder.Function(TEXT("StopShootingSecondary"), &ABNPlayerPawn::StopShootingSecondary, Handler);
	// The two laser sight events have no native body: showing the sight is left to scripts.
	Builder.ImplementableEvent<bool>(TEXT("ToggleLaserSight"), FUNC_Protected, {TEXT("Show")});
	Builder.ImplementableEvent<FVector, bool>(TEXT("UpdateLaserSight"), FUNC_Protected, {TEXT("TargetLocation"), TEXT("EnemyInSights")});
}

// Its parameters name the pawn, the bullet and the AI character, so it registers where all three are known.
REGISTER_DELEGATE(FRangedKillCamTrigger, "/Script/BrennGame");

// These must match the registered event names, since the wrappers below look their functions up by
// them with FindFunctionChecked.
static const FName NAME_ABNPlayerPawn_EquipWeapon(TEXT("EquipWeapon"));
static const FName NAME_ABNPlayerPawn_OnRecoilEventReceived(TEXT("OnRecoilEventReceived"));
static const FName NAME_ABNPlayerPawn_ToggleLaserSight(TEXT("ToggleLaserSight"));
static const FName NAME_ABNPlayerPawn_UpdateLaserSight(TEXT("UpdateLaserSight"));

namespace
{
// The finisher's line of sight, cm.
constexpr float FinisherTraceLength = 3000.f;
// How far along the cursor ray its second point lies, cm.
constexpr float CursorRayLength = 10000.f;
} // namespace

ABNPlayerPawn::ABNPlayerPawn()
{
	bRangedKillCamPending = false;
	// Set before the weapons are created, because each of them copies the side below.
	ConflictSide = EConflictSide::Player;

	PrimaryWeaponComponent = CreateDefaultSubobject<UWeaponComponent>(TEXT("PrimaryWeaponComponent"));
	PrimaryWeaponComponent->SetupAttachment(CharacterVoxelMesh);
	PrimaryWeaponComponent->OnRecoilEvent.AddDynamic(this, &ABNPlayerPawn::OnRecoilEventReceived);
	PrimaryWeaponComponent->OnWeaponFired.AddDynamic(this, &ABNPlayerPawn::OnWeaponFired);
	PrimaryWeaponComponent->OnPreFire.AddDynamic(this, &ABNPlayerPawn::OnPreFire);
	PrimaryWeaponComponent->ConflictSide = ConflictSide;

	FinisherWeaponComponent = CreateDefaultSubobject<UWeaponComponent>(TEXT("FinisherWeaponComponent"));
	FinisherWeaponComponent->SetupAttachment(CharacterVoxelMesh);
	FinisherWeaponComponent->OnRecoilEvent.AddDynamic(this, &ABNPlayerPawn::OnRecoilEventReceived);
	FinisherWeaponComponent->OnWeaponFired.AddDynamic(this, &ABNPlayerPawn::OnWeaponFired);
	FinisherWeaponComponent->ConflictSide = ConflictSide;

	SecondaryWeaponComponent = CreateDefaultSubobject<UWeaponComponent>(TEXT("SecondaryWeaponComponent"));
	SecondaryWeaponComponent->SetupAttachment(CharacterVoxelMesh);
	// Only the shot itself is bound here, so this weapon's fire makes noise, while its recoil does
	// not reach the pawn's camera shake.
	SecondaryWeaponComponent->OnWeaponFired.AddDynamic(this, &ABNPlayerPawn::OnWeaponFired);
	SecondaryWeaponComponent->ConflictSide = ConflictSide;

	// Arm length, rotation, lag and the camera's settings come from data.
	PlayerCameraSpringArm = CreateDefaultSubobject<USpringArmComponent>(TEXT("PlayerCameraSpringArm"));
	PlayerCameraSpringArm->SetupAttachment(GetRootComponent());
	PlayerCamera = CreateDefaultSubobject<UCameraComponent>(TEXT("PlayerCamera"));
	PlayerCamera->SetupAttachment(PlayerCameraSpringArm);
}

void ABNPlayerPawn::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
	PlayerInputComponent->BindAxis(TEXT("MoveForward"), this, &ABNPlayerPawn::MoveForward);
	PlayerInputComponent->BindAxis(TEXT("MoveRight"), this, &ABNPlayerPawn::MoveRight);
	// NOTE: "TurnForward" turns the yaw and "TurnRight" the pitch, as the input names were laid out.
	PlayerInputComponent->BindAxis(TEXT("TurnForward"), this, &APawn::AddControllerYawInput);
	PlayerInputComponent->BindAxis(TEXT("TurnRight"), this, &APawn::AddControllerPitchInput);

	// Binds one press or release of a named action to a handler of this pawn that takes no
	// arguments.
	const auto BindAction = [this, PlayerInputComponent](const TCHAR* ActionName, EInputEvent KeyEvent, void (ABNPlayerPawn::*Handler)())
	{
		FInputActionBinding Binding(FName(ActionName), KeyEvent);
		Binding.ActionDelegate.BindDelegate(this, Handler);
		PlayerInputComponent->AddActionBinding(Binding);
	};
	BindAction(TEXT("PrimaryShootAction"), IE_Pressed, &ABNPlayerPawn::StartShooting);
	BindAction(TEXT("PrimaryShootAction"), IE_Released, &ABNPlayerPawn::StopShooting);
	// Pressing only raises the aim; the finisher's shot belongs to the release.
	BindAction(TEXT("SecondaryShootAction"), IE_Pressed, &ABNPlayerPawn::StartShootingSecondary);
	BindAction(TEXT("SecondaryShootAction"), IE_Released, &ABNPlayerPawn::StopShootingSecondary);
}

void ABNPlayerPawn::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	// The point has to be refreshed before the rotation, or the model would face the cursor
	// position of the frame before.
	UpdateMouseTargetPoint();
	UpdateMeshRotation();
	// The flag as it stood before this frame's check: leaving the aim is reported by the next frame.
	ToggleLaserSight(bAimingFinisher);
	if (bAimingFinisher)
	{
		// Death or a kill cam drops the aim without a shot: the later release finds
		// bAimingFinisher false and does not start the finisher.
		if (IsAlive() && !IsInKillCam)
		{
			FVector SightEnd;
			AAICharacter* Enemy = TraceFinisherTarget(SightEnd);
			UpdateLaserSight(SightEnd, Enemy != nullptr);
		}
		else
		{
			bAimingFinisher = false;
		}
	}
	if (!IsAlive())
	{
		// MoveForward and MoveRight refuse input only for themselves once the pawn is dead; this
		// also discards movement input added by other callers.
		ConsumeMovementInputVector();
	}
}

void ABNPlayerPawn::UpdateMouseTargetPoint()
{
	// The cursor belongs to a player controller. While the pawn has none, MouseTargetPoint keeps
	// its last value.
	APlayerController* Player = Cast<APlayerController>(GetController());
	if (!Player)
	{
		return;
	}
	// Without a cursor or a camera view (headless, the first frame) there is no ray, and a ray parallel
	// to the plane never meets it: the model keeps facing the last point rather than turning NaN.
	if (!Player->DeprojectMousePositionToWorld(MouseWorldOrigin, MouseWorldDirection))
	{
		return;
	}
	// Two points on the cursor ray are enough to intersect it with the horizontal plane at the
	// pawn's height.
	const FVector Origin = MouseWorldOrigin;
	const FVector Far = Origin + MouseWorldDirection * CursorRayLength;
	const float Rise = Far.Z - Origin.Z;
	if (Rise == 0.f)
	{
		return;
	}
	// NOTE: t is not clamped: a ray rising away from the plane gives the point behind the cursor's origin.
	const float T = (GetActorLocation().Z - Origin.Z) / Rise;
	// Example: an origin at height 1000 and a far point at -7000 give a rise of -8000. For a pawn
	// at height 200, T is (200 - 1000) / -8000 = 0.1, so the point lies 1000 cm along the ray.
	const FVector Point = Origin + (Far - Origin) * T;
	// A NaN rise passes the test for zero, and a tiny one can overflow T, so the result is checked
	// before it replaces the last good point.
	if (!FMath::IsFinite(T) || Point.ContainsNaN())
	{
		return;
	}
	MouseTargetPoint = Point;
}

void ABNPlayerPawn::UpdateMeshRotation()
{
	// The point lies at the pawn's height, so this is a turn in yaw; on the pawn's own location it is zero.
	const FVector Direction = MouseTargetPoint - GetActorLocation();
	// Only the pivot turns. The actor keeps its own rotation, and so do the spring arm and camera,
	// which hang on the root.
	MeshRotationPivot->SetWorldRotation(FRotationMatrix::MakeFromX(Direction).Rotator());
}

void ABNPlayerPawn::MoveForward(float Val)
{
	if (!IsAlive() || !Controller || Val == 0.f)
	{
		return;
	}
	FRotator Rotation = PlayerCameraSpringArm->GetComponentRotation();
	const UCharacterMovementComponent* Movement = GetCharacterMovement();
	if (Movement && (Movement->IsMovingOnGround() || Movement->IsFalling()))
	{
		// Walking and falling movement is horizontal, so the camera's tilt is removed. With a
		// pitch of -60 degrees the forward axis would keep only half its length along the ground.
		Rotation.Pitch = 0.f;
	}
	AddMovementInput(FRotationMatrix(Rotation).GetScaledAxis(EAxis::X), Val);
}

void ABNPlayerPawn::MoveRight(float Val)
{
	if (!IsAlive() || !Controller || Val == 0.f)
	{
		return;
	}
	// No pitch needs removing here: without roll, the right axis of a rotation is level whatever
	// its pitch.
	AddMovementInput(FRotationMatrix(PlayerCameraSpringArm->GetComponentRotation()).GetScaledAxis(EAxis::Y), Val);
}

void ABNPlayerPawn::StartShooting()
{
	if (IsAlive() && !IsInKillCam)
	{
		PrimaryWeaponComponent->StartShooting();
	}
}

void ABNPlayerPawn::StartShootingSecondary()
{
	if (IsAlive() && !IsInKillCam)
	{
		// Nothing is fired yet. The flag makes Tick draw the sight and lets the release fire.
		bAimingFinisher = true;
	}
}

// Has no check for life or kill cam, so a release always gets through. The secondary weapon is
// included because EquipWeapon_Implementation may have started it alongside the primary.
void ABNPlayerPawn::StopShooting()
{
	PrimaryWeaponComponent->StopShooting();
	FinisherWeaponComponent->StopShooting();
	SecondaryWeaponComponent->StopShooting();
}

void ABNPlayerPawn::StopShootingSecondary()
{
	// Judged on every release, aiming or not: a release that finds no kill clears an earlier one.
	bRangedKillCamPending = CanTriggerRangedKillCam();
	// The verdict above must be stored before the shot, because OnWeaponFired reads and clears it
	// while StartShooting is still running.
	if (bAimingFinisher)
	{
		// Its first shot leaves at once and reaches OnWeaponFired before this returns.
		FinisherWeaponComponent->StartShooting();
	}
	bAimingFinisher = false;
}

// Follows the finisher's forward direction to the first blocking hit and returns the AI character
// there, or null. OutLocation is set in either case. The laser sight and the kill cam test both
// use it, so they judge by the same line.
AAICharacter* ABNPlayerPawn::TraceFinisherTarget(FVector& OutLocation)
{
	const FVector Start = FinisherWeaponComponent->GetComponentLocation();
	const FVector End = Start + FinisherWeaponComponent->GetForwardVector() * FinisherTraceLength;
	// Traces against complex collision (true) and ignores the pawn itself, since the line starts
	// at a weapon attached to its own model.
	FCollisionQueryParams Params(FName(TEXT("RV_Trace")), true, this);
	Params.bTraceAsyncScene = true;
	Params.bReturnPhysicalMaterial = false;
	FHitResult Hit;
	UWorld* World = GetWorld();
	if (World && World->LineTraceSingleByChannel(Hit, Start, End, ECC_Pawn, Params))
	{
		// Only the first blocker counts, so an enemy standing behind a wall is not returned.
		if (AAICharacter* Enemy = Cast<AAICharacter>(Hit.GetActor()))
		{
			OutLocation = Hit.ImpactPoint;
			return Enemy;
		}
	}
	// Nothing, or a wall: the sight runs its full length.
	OutLocation = End;
	return nullptr;
}

bool ABNPlayerPawn::CanTriggerRangedKillCam()
{
	FVector SightEnd;
	AAICharacter* Enemy = TraceFinisherTarget(SightEnd);
	const UWeaponDefinition* Finisher = FinisherWeaponComponent->CurrentWeapon;
	if (!Enemy || !Finisher)
	{
		return false;
	}
	const float HorizontalDistance = FVector::Dist2D(GetActorLocation(), Enemy->GetActorLocation());
	// The finisher's Damage is subtracted as a positive amount: 40 health against 50 damage leaves
	// -10 and qualifies, 60 health leaves 10 and does not. An enemy exactly above or below the
	// pawn, at horizontal distance 0, is refused.
	if (Enemy->IsAlive() && Enemy->GetCurrentHealth() - Finisher->Damage <= 0.f && HorizontalDistance > 0.f)
	{
		// Stored only with a positive verdict. After a negative one an older enemy may remain
		// here, but OnWeaponFired reads it only while the pending flag is set.
		KillCamEnemy = Enemy;
		return true;
	}
	return false;
}

void ABNPlayerPawn::OnWeaponFired(ABaseBullet* shot_bullet)
{
	// Every shot from any of the three weapons can be heard, measured from the pawn and not from
	// the muzzle or the impact.
	MakeNoise(GetActorLocation());
	if (bRangedKillCamPending)
	{
		// An enemy removed while the kill cam waited for this shot is carried as none.
		OnRangedKillCamTriggered.Broadcast(this, shot_bullet, KillCamEnemy.Get());
		// Flag and enemy are cleared together after the broadcast, so one verdict raises the kill
		// cam once.
		bRangedKillCamPending = false;
		KillCamEnemy.Reset();
	}
	// Holds the finisher to a single shot for each release, since it was started by a button going
	// up and has no later release of its own to stop it.
	FinisherWeaponComponent->StopShooting();
}

void ABNPlayerPawn::OnPreFire()
{
}

void ABNPlayerPawn::OnRecoilEventReceived(TSubclassOf<UCameraShake> CameraShake)
{
	// The block carries the arguments in the order of the event's signature, because ProcessEvent
	// receives them as plain memory.
	TParmBlock<TSubclassOf<UCameraShake>> Parms(CameraShake);
	ProcessEvent(FindFunctionChecked(NAME_ABNPlayerPawn_OnRecoilEventReceived), Parms.GetData());
}

void ABNPlayerPawn::OnRecoilEventReceived_Implementation(TSubclassOf<UCameraShake> CameraShake)
{
	// Player index 0 is the first local player. Without a camera manager the shake is skipped.
	if (APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(this, 0))
	{
		Camera->PlayCameraShake(CameraShake, 1.f, ECameraAnimPlaySpace::CameraLocal, FRotator::ZeroRotator);
	}
}

void ABNPlayerPawn::EquipWeapon(EWeaponSlot WeaponSlot, UWeaponDefinition* Weapon, float PowerupTime)
{
	// Slot, weapon and time must keep the order and types of EquipWeapon_Implementation's
	// parameters.
	TParmBlock<EWeaponSlot, UWeaponDefinition*, float> Parms(WeaponSlot, Weapon, PowerupTime);
	ProcessEvent(FindFunctionChecked(NAME_ABNPlayerPawn_EquipWeapon), Parms.GetData());
}

void ABNPlayerPawn::EquipWeapon_Implementation(EWeaponSlot WeaponSlot, UWeaponDefinition* Weapon, float PowerupTime)
{
	(void)WeaponSlot;
	// The slot is not consulted: primary and secondary both receive the weapon for the same time,
	// and the finisher keeps its own.
	PrimaryWeaponComponent->EquipPowerupWeapon(Weapon, PowerupTime);
	SecondaryWeaponComponent->EquipPowerupWeapon(Weapon, PowerupTime);
	// If the primary is already shooting, the secondary joins in at once instead of waiting for
	// another press; StopShooting later ends both.
	if (PrimaryWeaponComponent->IsShooting())
	{
		SecondaryWeaponComponent->StartShooting();
	}
}

bool ABNPlayerPawn::IsShooting()
{
	return PrimaryWeaponComponent && PrimaryWeaponComponent->IsShooting();
}

void ABNPlayerPawn::ToggleLaserSight(bool Show)
{
	TParmBlock<bool> Parms(Show);
	ProcessEvent(FindFunctionChecked(NAME_ABNPlayerPawn_ToggleLaserSight), Parms.GetData());
}

void ABNPlayerPawn::UpdateLaserSight(FVector TargetLocation, bool EnemyInSights)
{
	TParmBlock<FVector, bool> Parms(TargetLocation, EnemyInSights);
	ProcessEvent(FindFunctionChecked(NAME_ABNPlayerPawn_UpdateLaserSight), Parms.GetData());
}

void ABNPlayerPawn::Die_Implementation()
{
	// The base body runs first and clears bIsAlive, so listeners to OnPlayerDeath already find the
	// pawn dead.
	Super::Die_Implementation();
	OnPlayerDeath.Broadcast();
	ConsumeMovementInputVector();
	// Weapons started before the death would otherwise go on shooting, as IsAlive is checked only
	// when shooting starts.
	PrimaryWeaponComponent->StopShooting();
	SecondaryWeaponComponent->StopShooting();
	FinisherWeaponComponent->StopShooting();
}

float ABNPlayerPawn::TakeDamage(float DamageAmount, FDamageEvent const& DamageEvent, AController* EventInstigator, AActor* DamageCauser)
{
	// During a kill cam the hit ends here: no health changes, the engine's damage events are not
	// raised, and the caller is told 0.
	if (IsInKillCam)
	{
		return 0.f;
	}
	return Super::TakeDamage(DamageAmount, DamageEvent, EventInstigator, DamageCauser);
}
