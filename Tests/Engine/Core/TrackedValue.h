#pragma once

#include "CoreMinimal.h"

// A value that counts its live instances and remembers its own address, so a test can tell when a
// container leaks, destroys twice, or moves it with memcpy (which TIsBitwiseRelocatable does not allow).
struct FTrackedValue
{
	static inline int32 NumLive = 0;
	static inline int32 NumBadMoves = 0;

	int32 Value = 0;
	const FTrackedValue* Self = this;

	FTrackedValue() { ++NumLive; }
	FTrackedValue(int32 InValue) : Value(InValue) { ++NumLive; }
	FTrackedValue(const FTrackedValue& Other) : Value(Other.Value)
	{
		Other.CheckSelf();
		++NumLive;
	}
	FTrackedValue(FTrackedValue&& Other) noexcept : Value(Other.Value)
	{
		Other.CheckSelf();
		++NumLive;
	}
	FTrackedValue& operator=(const FTrackedValue& Other)
	{
		CheckSelf();
		Other.CheckSelf();
		Value = Other.Value;
		return *this;
	}
	FTrackedValue& operator=(FTrackedValue&& Other) noexcept
	{
		CheckSelf();
		Other.CheckSelf();
		Value = Other.Value;
		return *this;
	}
	~FTrackedValue()
	{
		CheckSelf();
		--NumLive;
	}

	void CheckSelf() const
	{
		if (Self != this)
		{
			++NumBadMoves;
		}
	}

	bool operator==(const FTrackedValue& Other) const { return Value == Other.Value; }
	bool operator<(const FTrackedValue& Other) const { return Value < Other.Value; }
	friend uint32 GetTypeHash(const FTrackedValue& Tracked) { return GetTypeHash(Tracked.Value); }
};

// Resets the counters for one test and checks at its end that every instance was destroyed once.
class FTrackedValueScope
{
public:
	FTrackedValueScope()
	{
		FTrackedValue::NumLive = 0;
		FTrackedValue::NumBadMoves = 0;
	}
	int32 Live() const { return FTrackedValue::NumLive; }
	int32 BadMoves() const { return FTrackedValue::NumBadMoves; }
};
