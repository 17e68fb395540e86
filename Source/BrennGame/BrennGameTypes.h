#pragma once

// The game's enumerations and event types, shared by the characters, weapons, goals and scripts.

#include "BrennGameModule.h"
#include "UObject/Delegates.h"
#include "UObject/SubclassOf.h"

class AAICharacter;
class ABaseBullet;
class ABNPlayerPawn;
class UCameraShake;

// The goal kinds: the key of an AI character's goal table. Num means no goal.
UENUM(BlueprintType)
enum class EAIGoal : uint8
{
	Idle,
	Flee,
	Hide,
	Melee,
	Ranged,
	Cover,
	BulletFinisher,
	Die,
	Num
};
DECLARE_ENUM(EAIGoal)

// A weapon's fire mode. NOTE: "Continous" is spelled as saved weapon definitions store it.
UENUM(BlueprintType)
enum class EActionMode : int32
{
	Burst,
	Continous
};
DECLARE_ENUM(EActionMode)

// Animation states that the anim instances map to voxel animations.
UENUM()
enum class EAnimation : uint8
{
	None,
	Idle,
	Fleeing,
	Hiding_LowCover,
	Running,
	Attack_Melee,
	Orbiting,
	Orbiting_Shooting,
	Shooting_Stand,
	Shooting_Run,
	BulletFinisher_Loop,
	BulletFinisher_Hit,
	Dead
};
DECLARE_ENUM(EAnimation)

// The side of a character, a weapon and a bullet: bullets hurt only characters of another side.
UENUM(BlueprintType)
enum class EConflictSide : uint8
{
	Player,
	Enemy,
	Neutral
};
DECLARE_ENUM(EConflictSide)

// Registered for scripts; nothing stores it.
UENUM()
enum class ECover : uint8
{
	Low
};
DECLARE_ENUM(ECover)

UENUM()
enum class ECoverState : uint8
{
	MovingIntoCover,
	InCover
};
DECLARE_ENUM(ECoverState)

UENUM()
enum class EFlee : uint8
{
	None,
	Normal,
	Smart,
	Cover
};
DECLARE_ENUM(EFlee)

UENUM()
enum class ERangedState : uint8
{
	ClosingIn,
	Following
};
DECLARE_ENUM(ERangedState)

// The slot named when the player pawn equips a weapon.
UENUM(BlueprintType)
enum class EWeaponSlot : uint8
{
	Primary,
	Secondary,
	Ultimate
};
DECLARE_ENUM(EWeaponSlot)

// Events for the project's scripts; the parameter names are what scripts bind to.
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FPlayerDeath);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FRangedKillCamTrigger, ABNPlayerPawn*, Player, ABaseBullet*, Bullet, AAICharacter*, Enemy);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FRecoilEvent, TSubclassOf<UCameraShake>, CameraShake);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FWeaponChangeEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FWeaponFiredEvent, ABaseBullet*, ShotBullet);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FWeaponPreFireEvent);
