#pragma once

// Tags that pick a constructor: FBox Box(ForceInit) starts zeroed/empty, FVector V(NoInit) leaves the
// members uninitialised on purpose.
enum EForceInit
{
	ForceInit,
	ForceInitToZero,
};

enum ENoInit
{
	NoInit,
};

enum EInPlace
{
	InPlace,
};
