#pragma once

#include "Misc/AssertionMacros.h"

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

// The body of a virtual function that every subclass must override, while the class itself stays
// constructible (its default object is built like any other). Reaching the base body is a fatal error
// naming the function; the statement after it only gives the compiler a return value:
//   virtual EAIGoal GetType() PURE_VIRTUAL(UAIGoal::GetType, return EAIGoal::Num;);
#define PURE_VIRTUAL(Func, ...)                                                                                                            \
	{                                                                                                                                      \
		LowLevelFatalError(TEXT("Pure virtual not implemented (%s)"), TEXT(#Func));                                                        \
		__VA_ARGS__                                                                                                                        \
	}
