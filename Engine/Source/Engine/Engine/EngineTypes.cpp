/*
 * Registers the names of three enumerations for reflection and defines the shared presets for
 * attaching and detaching. The presets are objects with constructors, so initializers of globals
 * in other source files cannot count on them being ready.
 */
#include "Engine/EngineTypes.h"

#include "UObject/Reflection.h"

REGISTER_ENUM(ESpawnActorCollisionHandlingMethod, "/Script/Engine",
	{"Undefined", "AlwaysSpawn", "AdjustIfPossibleButAlwaysSpawn", "AdjustIfPossibleButDontSpawnIfColliding", "DontSpawnIfColliding"});
REGISTER_ENUM(EComponentMobilityType, "/Script/Engine", {"Static", "Stationary", "Movable"});
REGISTER_ENUM(EAutoPossessAI, "/Script/Engine", {"Disabled", "PlacedInWorld", "Spawned", "PlacedInWorldOrSpawned"});

const FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform(EAttachmentRule::KeepRelative, false);
const FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(EAttachmentRule::KeepWorld, false);
// Location and rotation snap to the parent while the scale keeps its world value; the constructor
// with a single rule cannot express that mix.
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale(
	EAttachmentRule::SnapToTarget, EAttachmentRule::SnapToTarget, EAttachmentRule::KeepWorld, false);
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetIncludingScale(EAttachmentRule::SnapToTarget, false);

const FDetachmentTransformRules FDetachmentTransformRules::KeepRelativeTransform(EDetachmentRule::KeepRelative, true);
const FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform(EDetachmentRule::KeepWorld, true);
