#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"

UENUM()
namespace EMaxConcurrentResolutionRule
{
enum Type : uint8
{
	PreventNew, // a sound over the limit is not started
	StopOldest, // the oldest playing one makes room
};
}

// How many sounds of one group may play at the same time.
USTRUCT()
struct ENGINE_API FSoundConcurrencySettings
{
	GENERATED_STRUCT(FSoundConcurrencySettings)

	UPROPERTY() int32 MaxCount = 16; // 0 or less: no limit
	TEnumAsByte<EMaxConcurrentResolutionRule::Type> ResolutionRule = EMaxConcurrentResolutionRule::StopOldest;
};

UCLASS()
class ENGINE_API USoundConcurrency : public UObject
{
	GENERATED_CLASS(USoundConcurrency, UObject)
public:
	USoundConcurrency();

	UPROPERTY() FSoundConcurrencySettings Concurrency;
};
