#pragma once

#include "EngineModule.h"
#include "UObject/ObjectMacros.h"

// Why an actor or a component leaves play.
namespace EEndPlayReason
{
enum Type : uint8
{
	Destroyed,       // Destroy() or DestroyActor, including an expired life span
	LevelTransition, // the map is being replaced by another one
	EndPlayInEditor,
	RemovedFromWorld, // the level holding it was removed while the world goes on
	Quit              // the engine is shutting down
};
}

// How a move treats the physics of what moves: TeleportPhysics resets velocities instead of deriving
// them from the jump.
enum class ETeleportType : uint8
{
	None,
	TeleportPhysics
};

namespace EComponentMobility
{
enum Type : uint8
{
	Static,
	Stationary,
	Movable
};
}
// The registered name of the enumeration (a namespaced enum cannot name itself in the registration).
using EComponentMobilityType = EComponentMobility::Type;
DECLARE_ENUM(EComponentMobilityType)

// What SpawnActor does when the new actor would start inside something that blocks it.
enum class ESpawnActorCollisionHandlingMethod : uint8
{
	Undefined,                      // use the actor's own SpawnCollisionHandlingMethod
	AlwaysSpawn,                    // spawn where asked, whatever is there
	AdjustIfPossibleButAlwaysSpawn, // move out of the way when possible, spawn anyway
	AdjustIfPossibleButDontSpawnIfColliding,
	DontSpawnIfColliding
};
DECLARE_ENUM(ESpawnActorCollisionHandlingMethod)

enum class EAttachmentRule : uint8
{
	KeepRelative, // the current relative transform becomes the one relative to the new parent
	KeepWorld,    // the world transform stays; the relative one is computed from the parent
	SnapToTarget  // relative transform reset to identity (scale keeps the world scale when asked)
};

struct ENGINE_API FAttachmentTransformRules
{
	EAttachmentRule LocationRule;
	EAttachmentRule RotationRule;
	EAttachmentRule ScaleRule;
	bool bWeldSimulatedBodies;

	FAttachmentTransformRules(EAttachmentRule InRule, bool bInWeldSimulatedBodies)
		: LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}

	FAttachmentTransformRules(
		EAttachmentRule InLocationRule, EAttachmentRule InRotationRule, EAttachmentRule InScaleRule, bool bInWeldSimulatedBodies)
		: LocationRule(InLocationRule), RotationRule(InRotationRule), ScaleRule(InScaleRule), bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}

	static const FAttachmentTransformRules KeepRelativeTransform;
	static const FAttachmentTransformRules KeepWorldTransform;
	static const FAttachmentTransformRules SnapToTargetNotIncludingScale;
	static const FAttachmentTransformRules SnapToTargetIncludingScale;
};

enum class EDetachmentRule : uint8
{
	KeepRelative,
	KeepWorld
};

struct ENGINE_API FDetachmentTransformRules
{
	EDetachmentRule LocationRule;
	EDetachmentRule RotationRule;
	EDetachmentRule ScaleRule;
	bool bCallModify;

	FDetachmentTransformRules(EDetachmentRule InRule, bool bInCallModify)
		: LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bCallModify(bInCallModify)
	{
	}

	static const FDetachmentTransformRules KeepRelativeTransform;
	static const FDetachmentTransformRules KeepWorldTransform;
};

// Which pawns get an AI controller of their own without being asked.
enum class EAutoPossessAI : uint8
{
	Disabled,
	PlacedInWorld, // pawns loaded with the map
	Spawned,       // pawns created by SpawnActor during play
	PlacedInWorldOrSpawned
};
DECLARE_ENUM(EAutoPossessAI)

// Which local player possesses a placed pawn when play starts.
namespace EAutoReceiveInput
{
enum Type : uint8
{
	Disabled,
	Player0
};
}

namespace EWorldType
{
enum Type : uint8
{
	None,
	Game, // the running game
	Inactive
};
}
