/*
 * Construction and assignment narrow to uint8 and reads cast back, so a value outside 0 to 255
 * does not survive: 257 comes back as 1.
 */
#pragma once

#include "HAL/Platform.h"
#include "Templates/TypeHash.h"

// Stores an unscoped enumeration in one byte; converts to and from the enumeration implicitly.
template <typename TEnum>
class TEnumAsByte
{
public:
	using EnumType = TEnum;

	constexpr TEnumAsByte() = default;
	constexpr TEnumAsByte(TEnum InValue) : Value(static_cast<uint8>(InValue)) {}
	// Integers need an explicit construction, so a plain number does not turn into the enumeration
	// unnoticed.
	explicit constexpr TEnumAsByte(int32 InValue) : Value(static_cast<uint8>(InValue)) {}
	explicit constexpr TEnumAsByte(uint8 InValue) : Value(InValue) {}

	constexpr TEnumAsByte& operator=(TEnum InValue)
	{
		Value = static_cast<uint8>(InValue);
		return *this;
	}

	constexpr bool operator==(TEnum InValue) const { return static_cast<TEnum>(Value) == InValue; }
	constexpr bool operator==(TEnumAsByte Other) const { return Value == Other.Value; }
	constexpr bool operator!=(TEnum InValue) const { return !(*this == InValue); }
	constexpr bool operator!=(TEnumAsByte Other) const { return Value != Other.Value; }

	constexpr operator TEnum() const { return static_cast<TEnum>(Value); }
	constexpr TEnum GetValue() const { return static_cast<TEnum>(Value); }
	constexpr uint8 GetIntValue() const { return Value; }

	// The stored byte is the hash itself, so equal values hash alike and results lie in 0 to 255.
	friend constexpr uint32 GetTypeHash(TEnumAsByte Enum) { return Enum.Value; }

private:
	uint8 Value = 0;
};
