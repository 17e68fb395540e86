#include "Engine/TickTaskManager.h"

// Prerequisite chains deeper than this are treated as a cycle and cut.
static constexpr int32 MaxPrerequisiteDepth = 32;

FTickTaskManager::~FTickTaskManager()
{
	for (FTickFunction* Function : TickFunctions)
	{
		if (Function)
		{
			Function->Manager = nullptr;
			Function->ManagerSlot = INDEX_NONE;
		}
	}
}

void FTickTaskManager::AddTickFunction(FTickFunction* Function)
{
	Function->ManagerSlot = TickFunctions.Add(Function);
	// A function registered while its group has already begun still runs this frame, after the
	// current group (an actor spawned during a tick ticks in the frame it was spawned).
	if (bInFrame && EffectiveGroup(Function, 0) <= CurrentGroup)
	{
		NewlySpawned.Add(Function);
	}
}

void FTickTaskManager::RemoveTickFunction(FTickFunction* Function)
{
	const int32 Slot = Function->ManagerSlot;
	if (TickFunctions.IsValidIndex(Slot) && TickFunctions[Slot] == Function)
	{
		// A hole keeps the slots of the others (and of a running frame's loop) valid.
		TickFunctions[Slot] = nullptr;
		++NumHoles;
		bNeedsCompact = true;
		// Outside a frame the holes are closed once they outnumber the functions, so that taking a
		// world of many actors apart stays linear.
		if (!bInFrame && NumHoles * 2 > TickFunctions.Num())
		{
			Compact();
		}
	}
	Function->ManagerSlot = INDEX_NONE;
	NewlySpawned.Remove(Function);
}

int32 FTickTaskManager::NumRegistered() const
{
	return TickFunctions.Num() - NumHoles;
}

void FTickTaskManager::StartFrame(float InDeltaSeconds, ELevelTick InTickType)
{
	++FrameCounter;
	DeltaSeconds = InDeltaSeconds;
	TickType = InTickType;
	CurrentGroup = TG_PrePhysics;
	bInFrame = true;
	NewlySpawned.Reset();
}

ETickingGroup FTickTaskManager::EffectiveGroup(const FTickFunction* Function, int32 Depth) const
{
	ETickingGroup Group = Function->TickGroup;
	if (Depth >= MaxPrerequisiteDepth)
	{
		return Group;
	}
	for (const FTickPrerequisite& Prerequisite : Function->Prerequisites)
	{
		const FTickFunction* Other = Prerequisite.Get();
		if (Other && Other->Manager == this && Other->bTickEnabled)
		{
			const ETickingGroup OtherGroup = EffectiveGroup(Other, Depth + 1);
			if (OtherGroup > Group)
			{
				Group = OtherGroup;
			}
		}
	}
	return Group;
}

void FTickTaskManager::Execute(FTickFunction* Function, ETickingGroup Group, int32 Depth)
{
	if (!Function || Function->LastTickedFrame == FrameCounter || !Function->bTickEnabled)
	{
		return;
	}
	if (TickType == LEVELTICK_PauseTick && !Function->bTickEvenWhenPaused)
	{
		return;
	}
	// Marked first so that a cycle of prerequisites cannot recurse forever.
	Function->LastTickedFrame = FrameCounter;
	if (Depth < MaxPrerequisiteDepth)
	{
		for (const FTickPrerequisite& Prerequisite : Function->Prerequisites)
		{
			FTickFunction* Other = Prerequisite.Get();
			if (Other && Other->Manager == this && EffectiveGroup(Other, 0) == Group)
			{
				Execute(Other, Group, Depth + 1);
			}
		}
	}

	float Delta = DeltaSeconds;
	if (Function->TickInterval > 0.f)
	{
		if (Function->TimeSinceLastTick >= 0.f)
		{
			Function->TimeSinceLastTick += DeltaSeconds;
			if (Function->TimeSinceLastTick < Function->TickInterval)
			{
				return;
			}
			Delta = Function->TimeSinceLastTick;
		}
		Function->TimeSinceLastTick = 0.f;
	}
	++NumTicksExecuted;
	Function->ExecuteTick(Delta, TickType);
}

void FTickTaskManager::RunTickGroup(ETickingGroup Group)
{
	CurrentGroup = Group;
	// Functions added while this group runs are handled by RunNewlySpawned, not by this loop.
	const int32 Count = TickFunctions.Num();
	for (int32 Index = 0; Index < Count; ++Index)
	{
		FTickFunction* Function = TickFunctions[Index];
		// Execute turns away what already ran this frame or is disabled, and no prerequisite puts a
		// function in a group before its own: those are passed over before their prerequisites are read.
		if (Function && Function->LastTickedFrame != FrameCounter && Function->bTickEnabled && Function->TickGroup <= Group &&
			EffectiveGroup(Function, 0) == Group)
		{
			Execute(Function, Group, 0);
		}
	}
	RunNewlySpawned();
}

void FTickTaskManager::RunNewlySpawned()
{
	while (NewlySpawned.Num() > 0)
	{
		TArray<FTickFunction*> Batch = MoveTemp(NewlySpawned);
		NewlySpawned.Reset();
		for (FTickFunction* Function : Batch)
		{
			if (Function && Function->Manager == this)
			{
				Execute(Function, EffectiveGroup(Function, 0), 0);
			}
		}
	}
}

void FTickTaskManager::EndFrame()
{
	bInFrame = false;
	NewlySpawned.Reset();
	Compact();
}

void FTickTaskManager::Compact()
{
	if (bNeedsCompact)
	{
		TickFunctions.RemoveAll([](const FTickFunction* Function) { return Function == nullptr; });
		for (int32 Slot = 0; Slot < TickFunctions.Num(); ++Slot)
		{
			TickFunctions[Slot]->ManagerSlot = Slot;
		}
		NumHoles = 0;
		bNeedsCompact = false;
	}
}
