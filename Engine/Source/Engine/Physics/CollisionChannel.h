#pragma once

#include "EngineModule.h"
#include "UObject/ObjectMacros.h"

// Collision channels: every primitive has one of them as its object type, and every query runs on one.
// Numbers are stored in assets and config, so they never change.
enum ECollisionChannel : uint8
{
	ECC_WorldStatic = 0,
	ECC_WorldDynamic = 1,
	ECC_Pawn = 2,
	ECC_Visibility = 3,
	ECC_Camera = 4,
	ECC_PhysicsBody = 5,
	ECC_Vehicle = 6,
	ECC_Destructible = 7,

	// Reserved for the engine; never named by config.
	ECC_EngineTraceChannel1 = 8,
	ECC_EngineTraceChannel2 = 9,
	ECC_EngineTraceChannel3 = 10,
	ECC_EngineTraceChannel4 = 11,
	ECC_EngineTraceChannel5 = 12,
	ECC_EngineTraceChannel6 = 13,

	// The project's own channels, named in DefaultEngine.ini.
	ECC_GameTraceChannel1 = 14,
	ECC_GameTraceChannel2,
	ECC_GameTraceChannel3,
	ECC_GameTraceChannel4,
	ECC_GameTraceChannel5,
	ECC_GameTraceChannel6,
	ECC_GameTraceChannel7,
	ECC_GameTraceChannel8,
	ECC_GameTraceChannel9,
	ECC_GameTraceChannel10,
	ECC_GameTraceChannel11,
	ECC_GameTraceChannel12,
	ECC_GameTraceChannel13,
	ECC_GameTraceChannel14,
	ECC_GameTraceChannel15,
	ECC_GameTraceChannel16,
	ECC_GameTraceChannel17,
	ECC_GameTraceChannel18,

	ECC_MAX // 32: the number of channels
};
DECLARE_ENUM(ECollisionChannel)

// How a primitive answers a query or an object of a given channel. Ordered: the weaker of two
// answers (the lower value) is the one that counts.
enum ECollisionResponse : uint8
{
	ECR_Ignore = 0,
	ECR_Overlap = 1,
	ECR_Block = 2,
	ECR_MAX
};
DECLARE_ENUM(ECollisionResponse)

namespace ECollisionEnabled
{
enum Type : uint8
{
	NoCollision,
	QueryOnly,   // traces, sweeps and overlaps only
	PhysicsOnly, // simulation only: invisible to queries
	QueryAndPhysics
};
}
// The registered name of the enumeration (a namespaced enum cannot name itself in the registration).
using ECollisionEnabledType = ECollisionEnabled::Type;
DECLARE_ENUM(ECollisionEnabledType)

ENGINE_API bool CollisionEnabledHasQuery(ECollisionEnabled::Type Enabled);
ENGINE_API bool CollisionEnabledHasPhysics(ECollisionEnabled::Type Enabled);
