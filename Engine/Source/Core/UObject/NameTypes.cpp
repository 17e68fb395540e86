/*
 * Turns name texts into small integers and back. A text goes through Init, which may split off a
 * numeric suffix, and then to a process-wide pool that finds or adds the base text and returns its
 * index. The FName keeps only that index and the number, so printing it means asking the pool for
 * the text and appending the number. Searching and adding take the pool's lock, while fetching by
 * index relies on atomics. Index 0 must be the text "None", since a zeroed FName means None.
 */
#include "UObject/NameTypes.h"

#include <atomic>
#include <limits>
#include <mutex>
#include <shared_mutex>
#include <string_view>
#include <unordered_map>

namespace
{
// Folds case exactly as FCaseInsensitiveEqual does; if the two ever differed, texts that count as
// equal could land in different buckets and be stored twice.
struct FCaseInsensitiveHash
{
	SIZE_T operator()(std::string_view Text) const
	{
		uint64 Hash = 14695981039346656037ull;
		for (const TCHAR Char : Text)
		{
			Hash ^= static_cast<uint8>(FChar::ToLower(Char));
			Hash *= 1099511628211ull;
		}
		return static_cast<SIZE_T>(Hash);
	}
};

struct FCaseInsensitiveEqual
{
	bool operator()(std::string_view A, std::string_view B) const
	{
		if (A.size() != B.size())
		{
			return false;
		}
		for (SIZE_T Index = 0; Index < A.size(); ++Index)
		{
			if (FChar::ToLower(A[Index]) != FChar::ToLower(B[Index]))
			{
				return false;
			}
		}
		return true;
	}
};

// Entries live in fixed chunks that never move, so a reader can fetch an entry by index without the
// lock: an index only escapes after its entry was written under the lock.
class FNamePool
{
public:
	static constexpr int32 ChunkBits = 14;
	static constexpr int32 ChunkSize = 1 << ChunkBits;
	static constexpr int32 MaxChunks = 4096;

	FNamePool()
	{
		for (std::atomic<FString*>& Chunk : Chunks)
		{
			Chunk.store(nullptr, std::memory_order_relaxed);
		}
		const int32 NoneIndex = Store(std::string_view("None"));
		check(NoneIndex == NAME_None);
	}

	int32 FindOrAdd(std::string_view Text, EFindName FindType)
	{
		{
			std::shared_lock Lock(Mutex);
			auto It = Lookup.find(Text);
			if (It != Lookup.end())
			{
				return It->second;
			}
		}
		if (FindType == FNAME_Find)
		{
			return INDEX_NONE;
		}
		// Two threads can both miss under the shared lock, so the search is repeated under the
		// exclusive one; without it the same text could get two indices and equal names would
		// compare as different.
		std::unique_lock Lock(Mutex);
		auto It = Lookup.find(Text);
		if (It != Lookup.end())
		{
			return It->second;
		}
		return Store(Text);
	}

	const FString& Get(int32 Index) const
	{
		checkf(Index >= 0 && Index < Num.load(std::memory_order_acquire), "Invalid name index %d", Index);
		return Chunks[Index >> ChunkBits].load(std::memory_order_acquire)[Index & (ChunkSize - 1)];
	}

	int32 GetNum() const { return Num.load(std::memory_order_acquire); }

private:
	// Called with the lock held (or from the constructor).
	int32 Store(std::string_view Text)
	{
		const int32 Index = Num.load(std::memory_order_relaxed);
		const int32 ChunkIndex = Index >> ChunkBits;
		checkf(ChunkIndex < MaxChunks, "Name table is full");
		FString* Chunk = Chunks[ChunkIndex].load(std::memory_order_relaxed);
		if (!Chunk)
		{
			Chunk = new FString[ChunkSize];
			Chunks[ChunkIndex].store(Chunk, std::memory_order_release);
		}
		FString& Entry = Chunk[Index & (ChunkSize - 1)];
		Entry = FString(Text);
		// The map key is a view into the stored entry, not into the caller's text, so an entry
		// must never be changed once it is stored.
		Lookup.emplace(Entry.ToView(), Index);
		// Published last: Get and IsValid accept an index only below Num, so the entry and its
		// chunk are complete before a reader can pass that check.
		Num.store(Index + 1, std::memory_order_release);
		return Index;
	}

	mutable std::shared_mutex Mutex;
	std::unordered_map<std::string_view, int32, FCaseInsensitiveHash, FCaseInsensitiveEqual> Lookup;
	std::atomic<FString*> Chunks[MaxChunks];
	std::atomic<int32> Num{0};
};

// NOTE: never destroyed, so names stay usable in other objects' exit-time destructors.
FNamePool& GetPool()
{
	static FNamePool* Pool = new FNamePool();
	return *Pool;
}

// Splits "Base_123" into its base length and external number; false when the text has no valid suffix.
bool SplitNumber(std::string_view Text, int32& OutBaseLen, int32& OutNumber)
{
	const int32 Len = static_cast<int32>(Text.size());
	int32 Digits = 0;
	while (Digits < Len && FChar::IsDigit(Text[Len - 1 - Digits]))
	{
		++Digits;
	}
	const int32 UnderscoreIndex = Len - 1 - Digits;
	// "Foo_3" has one digit and its underscore at 3, giving base length 3 and number 3.
	// UnderscoreIndex is tested before Text is read with it, because it is -1 for a text made only
	// of digits. The limit of ten digits keeps Value well inside int64.
	if (Digits == 0 || Digits > 10 || UnderscoreIndex < 1 || Text[UnderscoreIndex] != '_')
	{
		return false;
	}
	if (Digits > 1 && Text[UnderscoreIndex + 1] == '0')
	{
		return false;
	}
	int64 Value = 0;
	for (int32 Index = UnderscoreIndex + 1; Index < Len; ++Index)
	{
		Value = Value * 10 + (Text[Index] - '0');
	}
	// The stored number is one more, and must still fit.
	if (Value >= std::numeric_limits<int32>::max())
	{
		return false;
	}
	OutBaseLen = UnderscoreIndex;
	OutNumber = static_cast<int32>(Value);
	return true;
}
}

FName::FName(const TCHAR* Name, EFindName FindType)
{
	Init(Name, NAME_NO_NUMBER_INTERNAL, true, FindType);
}

FName::FName(const TCHAR* Name, int32 Number, EFindName FindType)
{
	checkf(Number >= NAME_NO_NUMBER, "Invalid name number %d", Number);
	Init(Name, NAME_EXTERNAL_TO_INTERNAL(Number), false, FindType);
}

void FName::Init(const TCHAR* Name, int32 InternalNumberIfGiven, bool bSplitNumber, EFindName FindType)
{
	std::string_view Text = Name ? std::string_view(Name) : std::string_view();
	int32 Internal = InternalNumberIfGiven;
	int32 BaseLen = 0;
	int32 Number = 0;
	if (bSplitNumber && SplitNumber(Text, BaseLen, Number))
	{
		Text = Text.substr(0, static_cast<SIZE_T>(BaseLen));
		Internal = NAME_EXTERNAL_TO_INTERNAL(Number);
	}
	// An empty text gives None and drops even an explicit number.
	if (Text.empty())
	{
		ComparisonIndex = NAME_None;
		InternalNumber = NAME_NO_NUMBER_INTERNAL;
		return;
	}
	const int32 Index = GetPool().FindOrAdd(Text, FindType);
	// Only a miss with FNAME_Find gets here; the number is dropped too, so that IsNone holds for
	// the result.
	if (Index == INDEX_NONE)
	{
		ComparisonIndex = NAME_None;
		InternalNumber = NAME_NO_NUMBER_INTERNAL;
		return;
	}
	ComparisonIndex = Index;
	InternalNumber = Internal;
}

FString FName::ToString() const
{
	FString Out;
	AppendString(Out);
	return Out;
}

void FName::ToString(FString& Out) const
{
	Out.Reset();
	AppendString(Out);
}

void FName::AppendString(FString& Out) const
{
	Out += GetPool().Get(ComparisonIndex);
	if (InternalNumber != NAME_NO_NUMBER_INTERNAL)
	{
		Out.AppendChar('_');
		Out.AppendInt(GetNumber());
	}
}

FString FName::GetPlainNameString() const
{
	return GetPool().Get(ComparisonIndex);
}

bool FName::IsValid() const
{
	return ComparisonIndex >= 0 && ComparisonIndex < GetPool().GetNum();
}

bool FName::operator==(const TCHAR* Other) const
{
	// None also equals null and the empty text, besides its own printed text "None".
	return FCString::Stricmp(*ToString(), Other ? Other : TEXT("")) == 0 || (IsNone() && (!Other || !Other[0]));
}

int32 FName::Compare(const FName& Other) const
{
	if (ComparisonIndex != Other.ComparisonIndex)
	{
		const int32 TextOrder = FCString::Stricmp(*GetPool().Get(ComparisonIndex), *GetPool().Get(Other.ComparisonIndex));
		if (TextOrder != 0)
		{
			return TextOrder;
		}
	}
	// Numbers are compared as integers, so "Foo_2" sorts before "Foo_10", which a plain text
	// comparison would reverse.
	return InternalNumber < Other.InternalNumber ? -1 : InternalNumber > Other.InternalNumber ? 1 : 0;
}

int32 FName::GetNameTableSize()
{
	return GetPool().GetNum();
}
