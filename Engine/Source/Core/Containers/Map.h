#pragma once

#include "Containers/Array.h"
#include "Containers/Set.h"
#include "Misc/AssertionMacros.h"
#include "Templates/Tuple.h"
#include "Templates/TemplateUtilities.h"

#include <initializer_list>

// A map from unique keys to values, stored as a TSet of TPair<Key, Value>: it iterates in the set's
// order (insertion order, a removed pair's slot reused by the next addition, most recently freed first).
// Adding a key that is already there replaces its pair in place, so the order does not change.
template <typename InKeyType, typename InValueType>
class TMap
{
	struct FKeyFuncs
	{
		using KeyType = InKeyType;
		static FORCEINLINE const KeyType& GetSetKey(const TPair<InKeyType, InValueType>& Element) { return Element.Key; }
		static FORCEINLINE bool Matches(const KeyType& A, const KeyType& B) { return A == B; }
		static FORCEINLINE uint32 GetKeyHash(const KeyType& Key) { return GetTypeHash(Key); }
	};

public:
	using KeyType = InKeyType;
	using ValueType = InValueType;
	using ElementType = TPair<KeyType, ValueType>;
	using ElementSetType = TSet<ElementType, FKeyFuncs>;

	TMap() = default;
	TMap(std::initializer_list<ElementType> Init)
	{
		Reserve(static_cast<int32>(Init.size()));
		for (const ElementType& Pair : Init)
		{
			Add(Pair.Key, Pair.Value);
		}
	}

	FORCEINLINE int32 Num() const { return Pairs.Num(); }
	FORCEINLINE bool IsEmpty() const { return Pairs.IsEmpty(); }
	SIZE_T GetAllocatedSize() const { return Pairs.GetAllocatedSize(); }

	// Destroys every pair; keeps storage for ExpectedNumElements (0 releases it).
	void Empty(int32 ExpectedNumElements = 0) { Pairs.Empty(ExpectedNumElements); }
	// Destroys every pair and keeps the storage.
	void Reset() { Pairs.Reset(); }
	void Reserve(int32 Number) { Pairs.Reserve(Number); }
	void Shrink() { Pairs.Shrink(); }
	void Compact() { Pairs.Compact(); }
	void CompactStable() { Pairs.CompactStable(); }

	// Sets the value of Key (replacing the pair if the key is there) and returns it.
	template <typename KeyArg, typename ValueArg>
	ValueType& Add(KeyArg&& Key, ValueArg&& Value)
	{
		const FSetElementId Id = Pairs.Emplace(ElementType(Forward<KeyArg>(Key), Forward<ValueArg>(Value)));
		return Pairs[Id].Value;
	}

	// Sets the value of Key to a value-initialised one.
	template <typename KeyArg>
	ValueType& Add(KeyArg&& Key)
	{
		return Add(Forward<KeyArg>(Key), ValueType());
	}

	// Builds the value from Args.
	template <typename KeyArg, typename... ValueArgs>
	ValueType& Emplace(KeyArg&& Key, ValueArgs&&... Args)
	{
		return Add(Forward<KeyArg>(Key), ValueType(Forward<ValueArgs>(Args)...));
	}

	ValueType& FindOrAdd(const KeyType& Key)
	{
		if (ValueType* Found = Find(Key))
		{
			return *Found;
		}
		return Add(Key, ValueType());
	}

	template <typename ValueArg>
	ValueType& FindOrAdd(const KeyType& Key, ValueArg&& Value)
	{
		if (ValueType* Found = Find(Key))
		{
			return *Found;
		}
		return Add(Key, Forward<ValueArg>(Value));
	}

	ValueType* Find(const KeyType& Key)
	{
		ElementType* Pair = Pairs.Find(Key);
		return Pair ? &Pair->Value : nullptr;
	}
	const ValueType* Find(const KeyType& Key) const
	{
		const ElementType* Pair = Pairs.Find(Key);
		return Pair ? &Pair->Value : nullptr;
	}

	// A copy of the value, or a value-initialised one when the key is not there.
	ValueType FindRef(const KeyType& Key) const
	{
		const ValueType* Found = Find(Key);
		return Found ? *Found : ValueType();
	}

	ValueType& FindChecked(const KeyType& Key)
	{
		ValueType* Found = Find(Key);
		checkf(Found != nullptr, "Key not found in map");
		return *Found;
	}
	const ValueType& FindChecked(const KeyType& Key) const
	{
		const ValueType* Found = Find(Key);
		checkf(Found != nullptr, "Key not found in map");
		return *Found;
	}

	ValueType& operator[](const KeyType& Key) { return FindChecked(Key); }
	const ValueType& operator[](const KeyType& Key) const { return FindChecked(Key); }

	// The key of the first pair (in iteration order) whose value equals Value, or nullptr.
	const KeyType* FindKey(const ValueType& Value) const
	{
		for (const ElementType& Pair : Pairs)
		{
			if (Pair.Value == Value)
			{
				return &Pair.Key;
			}
		}
		return nullptr;
	}

	bool Contains(const KeyType& Key) const { return Pairs.Contains(Key); }

	// Returns the number of pairs removed (0 or 1).
	int32 Remove(const KeyType& Key) { return Pairs.Remove(Key); }

	bool RemoveAndCopyValue(const KeyType& Key, ValueType& OutRemovedValue)
	{
		const FSetElementId Id = Pairs.FindId(Key);
		if (!Id.IsValidId())
		{
			return false;
		}
		OutRemovedValue = MoveTemp(Pairs[Id].Value);
		Pairs.Remove(Id);
		return true;
	}

	ValueType FindAndRemoveChecked(const KeyType& Key)
	{
		const FSetElementId Id = Pairs.FindId(Key);
		checkf(Id.IsValidId(), "Key not found in map");
		ValueType Result = MoveTemp(Pairs[Id].Value);
		Pairs.Remove(Id);
		return Result;
	}

	// Fills OutArray (emptied first) with the keys in iteration order; returns their number.
	int32 GenerateKeyArray(TArray<KeyType>& OutArray) const
	{
		OutArray.Empty(Pairs.Num());
		for (const ElementType& Pair : Pairs)
		{
			OutArray.Add(Pair.Key);
		}
		return OutArray.Num();
	}

	int32 GenerateValueArray(TArray<ValueType>& OutArray) const
	{
		OutArray.Empty(Pairs.Num());
		for (const ElementType& Pair : Pairs)
		{
			OutArray.Add(Pair.Value);
		}
		return OutArray.Num();
	}

	// Appends the keys to OutKeys (not emptied first); returns the map's number of pairs.
	int32 GetKeys(TArray<KeyType>& OutKeys) const
	{
		for (const ElementType& Pair : Pairs)
		{
			OutKeys.Add(Pair.Key);
		}
		return Pairs.Num();
	}

	int32 GetKeys(TSet<KeyType>& OutKeys) const
	{
		for (const ElementType& Pair : Pairs)
		{
			OutKeys.Add(Pair.Key);
		}
		return Pairs.Num();
	}

	void Append(const TMap& Other)
	{
		if (&Other == this)
		{
			return;
		}
		Reserve(Num() + Other.Num());
		for (const ElementType& Pair : Other)
		{
			Add(Pair.Key, Pair.Value);
		}
	}

	template <typename Predicate>
	void KeySort(const Predicate& Pred)
	{
		Pairs.Sort([&Pred](const ElementType& A, const ElementType& B) { return Pred(A.Key, B.Key); });
	}

	template <typename Predicate>
	void ValueSort(const Predicate& Pred)
	{
		Pairs.Sort([&Pred](const ElementType& A, const ElementType& B) { return Pred(A.Value, B.Value); });
	}

	// Same keys with equal values, whatever the order.
	bool OrderIndependentCompareEqual(const TMap& Other) const
	{
		if (Num() != Other.Num())
		{
			return false;
		}
		for (const ElementType& Pair : Pairs)
		{
			const ValueType* OtherValue = Other.Find(Pair.Key);
			if (!OtherValue || !(*OtherValue == Pair.Value))
			{
				return false;
			}
		}
		return true;
	}

	template <bool bConst>
	class TBaseIterator
	{
		using SetIteratorType = std::conditional_t<bConst, typename ElementSetType::TConstIterator, typename ElementSetType::TIterator>;
		using ItElementType = std::conditional_t<bConst, const ElementType, ElementType>;
		using ItValueType = std::conditional_t<bConst, const ValueType, ValueType>;

	public:
		explicit TBaseIterator(const SetIteratorType& InIt) : It(InIt) {}

		TBaseIterator& operator++()
		{
			++It;
			return *this;
		}
		explicit operator bool() const { return static_cast<bool>(It); }
		ItElementType& operator*() const { return *It; }
		ItElementType* operator->() const { return &*It; }
		const KeyType& Key() const { return It->Key; }
		ItValueType& Value() const { return It->Value; }
		FSetElementId GetId() const { return It.GetId(); }
		bool operator==(const TBaseIterator& Other) const { return It == Other.It; }
		bool operator!=(const TBaseIterator& Other) const { return It != Other.It; }

		// Removes the current pair; the next ++ moves on to the pair after it.
		void RemoveCurrent() requires(!bConst) { It.RemoveCurrent(); }

	private:
		SetIteratorType It;
	};

	using TIterator = TBaseIterator<false>;
	using TConstIterator = TBaseIterator<true>;

	TIterator CreateIterator() { return TIterator(Pairs.CreateIterator()); }
	TConstIterator CreateConstIterator() const { return TConstIterator(Pairs.CreateConstIterator()); }

	auto begin() { return Pairs.begin(); }
	auto end() { return Pairs.end(); }
	auto begin() const { return Pairs.begin(); }
	auto end() const { return Pairs.end(); }

private:
	ElementSetType Pairs;
};

template <typename KeyType, typename ValueType>
struct TIsBitwiseRelocatable<TMap<KeyType, ValueType>>
{
	static constexpr bool Value = true;
};
