#pragma once

#include "EngineModule.h"
#include "Engine/EngineBaseTypes.h"

// The tick functions of one world and the order they run in: tick group first, then registration
// order, with prerequisites run before the functions that need them. Owned by the world.
class ENGINE_API FTickTaskManager
{
public:
	FTickTaskManager() = default;
	~FTickTaskManager();
	FTickTaskManager(const FTickTaskManager&) = delete;
	FTickTaskManager& operator=(const FTickTaskManager&) = delete;

	void AddTickFunction(FTickFunction* Function);
	void RemoveTickFunction(FTickFunction* Function);

	// One frame: StartFrame, RunTickGroup for each group in order, EndFrame.
	void StartFrame(float InDeltaSeconds, ELevelTick InTickType);
	void RunTickGroup(ETickingGroup Group);
	void EndFrame();

	bool IsInFrame() const { return bInFrame; }
	int32 NumRegistered() const;
	// Tick functions run since the manager was made (for reports and tests).
	uint64 GetNumTicksExecuted() const { return NumTicksExecuted; }

private:
	void Execute(FTickFunction* Function, ETickingGroup Group, int32 Depth);
	ETickingGroup EffectiveGroup(const FTickFunction* Function, int32 Depth) const;
	void RunNewlySpawned();
	void Compact();

	TArray<FTickFunction*> TickFunctions; // registration order; null where one was removed, until compacted
	TArray<FTickFunction*> NewlySpawned;  // registered during this frame after their group had begun
	uint64 FrameCounter = 0;
	uint64 NumTicksExecuted = 0;
	float DeltaSeconds = 0.f;
	ELevelTick TickType = LEVELTICK_All;
	ETickingGroup CurrentGroup = TG_PrePhysics;
	bool bInFrame = false;
	int32 NumHoles = 0;
	bool bNeedsCompact = false;
};
