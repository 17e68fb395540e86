#pragma once

// What a run left in a world, to tell two runs apart: every actor in world order with its class, name
// and exact transform (floats in hexadecimal, so that the last bit counts). Two runs with the same seed
// and input give the same text; a change that moves one actor by one bit or changes who is left shows.

#include "CoreMinimal.h"

class UWorld;

struct FWorldDigest
{
	// One line per actor: "Class Name X Y Z Pitch Yaw Roll".
	static FString DescribeActors(UWorld* World);
	// A 64-bit FNV-1a hash of the text, for a short figure to compare runs by.
	static uint64 Hash(const FString& Text);
};
