#pragma once

#include "EngineModule.h"
#include "Physics/CollisionChannel.h"
#include "UObject/ObjectMacros.h"

// One response per channel. A fresh container holds the project's default response of every channel
// (Block unless DefaultEngine.ini gives a channel another default). Reflected with one property per
// channel, named after it ("WorldStatic" ... "GameTraceChannel18").
USTRUCT()
struct ENGINE_API FCollisionResponseContainer
{
	GENERATED_STRUCT(FCollisionResponseContainer)

	ECollisionResponse EnumArray[ECC_MAX];

	FCollisionResponseContainer();
	explicit FCollisionResponseContainer(ECollisionResponse DefaultResponse);

	// Returns true when something changed.
	bool SetResponse(ECollisionChannel Channel, ECollisionResponse NewResponse);
	bool SetAllChannels(ECollisionResponse NewResponse);
	bool ReplaceChannels(ECollisionResponse OldResponse, ECollisionResponse NewResponse);

	ECollisionResponse GetResponse(ECollisionChannel Channel) const { return EnumArray[Channel]; }

	// Per channel, the weaker of the two responses.
	static FCollisionResponseContainer CreateMinContainer(const FCollisionResponseContainer& A, const FCollisionResponseContainer& B);

	// The project's defaults (the channel defaults of the collision profiles).
	static const FCollisionResponseContainer& GetDefaultResponseContainer();

	bool operator==(const FCollisionResponseContainer& Other) const;
	bool operator!=(const FCollisionResponseContainer& Other) const { return !(*this == Other); }
};
