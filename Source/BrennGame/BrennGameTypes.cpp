#include "BrennGameTypes.h"

#include "Camera/CameraShake.h"
#include "UObject/Reflection.h"
#include "Weapons/BaseBullet.h"

REGISTER_ENUM(EAIGoal, "/Script/BrennGame", {"Idle", "Flee", "Hide", "Melee", "Ranged", "Cover", "BulletFinisher", "Die", "Num"});
REGISTER_ENUM(EActionMode, "/Script/BrennGame", {"Burst", "Continous"});
REGISTER_ENUM(EAnimation, "/Script/BrennGame",
	{"None", "Idle", "Fleeing", "Hiding_LowCover", "Running", "Attack_Melee", "Orbiting", "Orbiting_Shooting", "Shooting_Stand",
		"Shooting_Run", "BulletFinisher_Loop", "BulletFinisher_Hit", "Dead"});
REGISTER_ENUM(EConflictSide, "/Script/BrennGame", {"Player", "Enemy", "Neutral"});
REGISTER_ENUM(ECover, "/Script/BrennGame", {"Low"});
REGISTER_ENUM(ECoverState, "/Script/BrennGame", {"MovingIntoCover", "InCover"});
REGISTER_ENUM(EFlee, "/Script/BrennGame", {"None", "Normal", "Smart", "Cover"});
REGISTER_ENUM(ERangedState, "/Script/BrennGame", {"ClosingIn", "Following"});
REGISTER_ENUM(EWeaponSlot, "/Script/BrennGame", {"Primary", "Secondary", "Ultimate"});

REGISTER_DELEGATE(FPlayerDeath, "/Script/BrennGame");
REGISTER_DELEGATE(FRecoilEvent, "/Script/BrennGame");
REGISTER_DELEGATE(FWeaponChangeEvent, "/Script/BrennGame");
REGISTER_DELEGATE(FWeaponFiredEvent, "/Script/BrennGame");
REGISTER_DELEGATE(FWeaponPreFireEvent, "/Script/BrennGame");
// NOTE: FRangedKillCamTrigger is registered beside the player pawn: its parameters name the player
// pawn and AI character classes, which register there and in the AI character's file.
