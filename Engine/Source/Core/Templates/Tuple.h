/*
 * Groups values of different types: TPair with named members, TTuple by position on top of
 * std::tuple. Both read through Get<Index>(). A pair takes its comparison, hash and relocatability
 * from its two members, so each is available only as far as both members support it.
 */
#pragma once

#include "Templates/TypeHash.h"
#include "Templates/TemplateUtilities.h"

#include <tuple>

// A key and a value: the element of TMap.
template <typename KeyType, typename ValueType>
struct TPair
{
	KeyType Key;
	ValueType Value;

	// Members of plain types stay uninitialised in `TPair<int32, int32> P;`, while adding {}
	// zeroes them.
	TPair() = default;

	template <typename KeyArg, typename ValueArg>
	TPair(KeyArg&& InKey, ValueArg&& InValue) : Key(Forward<KeyArg>(InKey)), Value(Forward<ValueArg>(InValue))
	{
	}

	bool operator==(const TPair& Other) const { return Key == Other.Key && Value == Other.Value; }
	bool operator!=(const TPair& Other) const { return !(*this == Other); }
	// The key decides first, so (1, 9) < (2, 0); the value counts only when neither key is less,
	// as in (1, 2) < (1, 3).
	bool operator<(const TPair& Other) const { return Key < Other.Key || (!(Other.Key < Key) && Value < Other.Value); }

	template <int32 Index>
	auto& Get()
	{
		static_assert(Index == 0 || Index == 1, "TPair has two members");
		// if constexpr discards the other return; otherwise auto& would have to fit two different
		// types.
		if constexpr (Index == 0)
		{
			return Key;
		}
		else
		{
			return Value;
		}
	}
	template <int32 Index>
	const auto& Get() const
	{
		static_assert(Index == 0 || Index == 1, "TPair has two members");
		if constexpr (Index == 0)
		{
			return Key;
		}
		else
		{
			return Value;
		}
	}
};

template <typename KeyType, typename ValueType>
FORCEINLINE uint32 GetTypeHash(const TPair<KeyType, ValueType>& Pair)
{
	return HashCombine(GetTypeHash(Pair.Key), GetTypeHash(Pair.Value));
}

// Makes a TPair, not a TTuple. Decay stores values instead of references, and turns arrays into
// pointers.
template <typename KeyType, typename ValueType>
FORCEINLINE TPair<std::decay_t<KeyType>, std::decay_t<ValueType>> MakeTuple(KeyType&& Key, ValueType&& Value)
{
	return {Forward<KeyType>(Key), Forward<ValueType>(Value)};
}

template <typename KeyType, typename ValueType>
struct TIsBitwiseRelocatable<TPair<KeyType, ValueType>>
{
	// One member that cannot be relocated with memcpy rules out the whole pair.
	static constexpr bool Value = TIsBitwiseRelocatable<KeyType>::Value && TIsBitwiseRelocatable<ValueType>::Value;
};

// Any number of values; Get<I>() reads the I-th.
template <typename... Types>
struct TTuple : public std::tuple<Types...>
{
	using std::tuple<Types...>::tuple;

	template <int32 Index>
	auto& Get()
	{
		return std::get<Index>(static_cast<std::tuple<Types...>&>(*this));
	}
	template <int32 Index>
	const auto& Get() const
	{
		return std::get<Index>(static_cast<const std::tuple<Types...>&>(*this));
	}

	static constexpr int32 Num() { return sizeof...(Types); }
};
