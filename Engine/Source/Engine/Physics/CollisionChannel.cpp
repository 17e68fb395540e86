/*
 * Registers the collision enumerations with reflection under /Script/Engine, defines the physics
 * log category, and answers which halves of collision, queries or simulation, an enabled setting
 * turns on.
 */
#include "Physics/CollisionChannel.h"
#include "Physics/PhysicsLog.h"
#include "UObject/Reflection.h"

DEFINE_LOG_CATEGORY(LogPhysics);

// The names stand in enumerator order, from ECC_WorldStatic (0) to ECC_GameTraceChannel18 (31);
// ECC_MAX is left out.
REGISTER_ENUM(ECollisionChannel, "/Script/Engine",
	{"ECC_WorldStatic", "ECC_WorldDynamic", "ECC_Pawn", "ECC_Visibility", "ECC_Camera", "ECC_PhysicsBody", "ECC_Vehicle",
		"ECC_Destructible", "ECC_EngineTraceChannel1", "ECC_EngineTraceChannel2", "ECC_EngineTraceChannel3", "ECC_EngineTraceChannel4",
		"ECC_EngineTraceChannel5", "ECC_EngineTraceChannel6", "ECC_GameTraceChannel1", "ECC_GameTraceChannel2", "ECC_GameTraceChannel3",
		"ECC_GameTraceChannel4", "ECC_GameTraceChannel5", "ECC_GameTraceChannel6", "ECC_GameTraceChannel7", "ECC_GameTraceChannel8",
		"ECC_GameTraceChannel9", "ECC_GameTraceChannel10", "ECC_GameTraceChannel11", "ECC_GameTraceChannel12", "ECC_GameTraceChannel13",
		"ECC_GameTraceChannel14", "ECC_GameTraceChannel15", "ECC_GameTraceChannel16", "ECC_GameTraceChannel17", "ECC_GameTraceChannel18"});

REGISTER_ENUM(ECollisionResponse, "/Script/Engine", {"ECR_Ignore", "ECR_Overlap", "ECR_Block"});

REGISTER_ENUM(ECollisionEnabledType, "/Script/Engine", {"NoCollision", "QueryOnly", "PhysicsOnly", "QueryAndPhysics"});

// Both this and CollisionEnabledHasPhysics are true for QueryAndPhysics and false for NoCollision,
// so neither result excludes the other.
bool CollisionEnabledHasQuery(ECollisionEnabled::Type Enabled)
{
	return Enabled == ECollisionEnabled::QueryOnly || Enabled == ECollisionEnabled::QueryAndPhysics;
}

bool CollisionEnabledHasPhysics(ECollisionEnabled::Type Enabled)
{
	return Enabled == ECollisionEnabled::PhysicsOnly || Enabled == ECollisionEnabled::QueryAndPhysics;
}
