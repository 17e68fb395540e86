/*
 * Implements a growable string on one character array, Data, which is either empty or holds the
 * text followed by a zero terminator, so the length is one less than the array size. Text added at
 * the end passes through Append, and the inline substring and trim methods compute a clamped range
 * and hand it to KeepRange; both restore the terminator. Searching, splitting and replacing rest
 * on Find, which compares characters through RangeEquals. Several value-returning methods copy the
 * string and run their inline counterpart on the copy. Byte counts equal character counts here, so
 * sizes go to the memory functions unscaled.
 */
#include "Containers/String.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace
{
FORCEINLINE bool CharsEqual(TCHAR A, TCHAR B, ESearchCase::Type SearchCase)
{
	return SearchCase == ESearchCase::CaseSensitive ? A == B : FChar::ToLower(A) == FChar::ToLower(B);
}

// Both pointers must have Count readable characters, because nothing here stops at a terminator. A
// Count of 0 gives true, which is why an empty prefix, suffix or search text matches.
bool RangeEquals(const TCHAR* A, const TCHAR* B, int32 Count, ESearchCase::Type SearchCase)
{
	for (int32 Index = 0; Index < Count; ++Index)
	{
		if (!CharsEqual(A[Index], B[Index], SearchCase))
		{
			return false;
		}
	}
	return true;
}
}

FString::FString(const TCHAR* Str)
{
	Append(Str);
}

// Str needs no terminator, since Append copies exactly Count characters and writes its own. A
// Count of 0 or a null Str leaves the string without storage.
FString::FString(int32 Count, const TCHAR* Str)
{
	check(Count >= 0);
	Append(Str, Count);
}

FString::FString(std::string_view View)
{
	Append(View.data(), static_cast<int32>(View.size()));
}

FString& FString::operator=(const TCHAR* Str)
{
	// Resetting and refilling the buffer would overwrite the text being read, so a pointer into
	// this string is copied out first. Data.Num() counts the terminator, so a pointer to that last
	// slot is caught too.
	if (Str >= Data.GetData() && Str < Data.GetData() + Data.Num())
	{
		FString Copy(Str); // assigning a part of itself
		*this = MoveTemp(Copy);
		return *this;
	}
	Data.Reset();
	Append(Str);
	return *this;
}

FString& FString::Append(const TCHAR* Text, int32 Count)
{
	check(Count >= 0);
	if (Count == 0 || !Text)
	{
		return *this;
	}
	// Growing the array may move it and leave Text dangling, so text from this same buffer goes
	// through a temporary. The nested call then sees a foreign pointer and recurses no further.
	if (Text >= Data.GetData() && Text < Data.GetData() + Data.Num())
	{
		FString Copy(Count, Text);
		return Append(*Copy, Count);
	}
	// Read the length before resizing, because Len() follows the array size. Appending "cd" to
	// "ab" gives OldLen 2 and a new size of 5: the copy starts on the old terminator at 2, and the
	// new one lands at 4.
	const int32 OldLen = Len();
	Data.SetNumUninitialized(OldLen + Count + 1, false);
	FMemory::Memcpy(Data.GetData() + OldLen, Text, static_cast<SIZE_T>(Count));
	Data.GetData()[OldLen + Count] = 0;
	return *this;
}

void FString::AppendInt(int32 Value)
{
	// The longest value, -2147483648, takes 11 characters plus the terminator, so 16 is enough.
	TCHAR Buffer[16];
	const int Written = std::snprintf(Buffer, sizeof(Buffer), "%d", static_cast<int>(Value));
	Append(Buffer, Written);
}

FString& FString::PathAppend(const TCHAR* Text, int32 Count)
{
	// Returning early keeps an empty part from adding a trailing slash, and makes reading Text[0]
	// below valid.
	if (Count == 0)
	{
		return *this;
	}
	// A backslash on the left also counts as a separator, so "a\" and "b" join without a further
	// slash. For "a/" and "/b" the leading slash of the right part is skipped instead.
	const bool bLeftEndsWithSlash = !IsEmpty() && (Data[Len() - 1] == '/' || Data[Len() - 1] == '\\');
	if (!IsEmpty() && !bLeftEndsWithSlash && Text[0] != '/')
	{
		AppendChar('/');
	}
	else if (bLeftEndsWithSlash && Text[0] == '/')
	{
		++Text;
		--Count;
	}
	return Append(Text, Count);
}

void FString::InsertAt(int32 Index, TCHAR Char)
{
	InsertAt(Index, FString(1, &Char));
}

void FString::InsertAt(int32 Index, const FString& Text)
{
	// Index may equal Len(): that is the terminator's slot, so inserting there pushes the
	// terminator back and extends the text.
	checkf(Index >= 0 && Index <= Len(), "InsertAt(%d) into a string of length %d", Index, Len());
	if (Text.IsEmpty())
	{
		return;
	}
	// An empty string may hold no terminator, and inserting bare characters into it would leave
	// the text unterminated. Assigning the whole string brings the terminator along.
	if (IsEmpty())
	{
		*this = Text;
		return;
	}
	Data.Insert(Text.Data.GetData(), Text.Len(), Index);
}

// Unlike the substring methods, this one checks its range rather than clamping it.
void FString::RemoveAt(int32 Index, int32 Count, bool bAllowShrinking)
{
	checkf(Index >= 0 && Count >= 0 && Index + Count <= Len(), "RemoveAt(%d, %d) from a string of length %d", Index, Count, Len());
	// Removing the whole text empties the array, terminator included, instead of leaving a lone
	// terminator behind. Without shrinking, the current capacity is requested again so that later
	// appends can reuse it.
	if (Count == Len())
	{
		Data.Empty(bAllowShrinking ? 0 : Data.Max());
		return;
	}
	Data.RemoveAt(Index, Count, bAllowShrinking);
}

bool FString::RemoveFromStart(const FString& Prefix, ESearchCase::Type SearchCase)
{
	if (Prefix.IsEmpty() || !StartsWith(Prefix, SearchCase))
	{
		return false;
	}
	RemoveAt(0, Prefix.Len());
	return true;
}

bool FString::RemoveFromEnd(const FString& Suffix, ESearchCase::Type SearchCase)
{
	if (Suffix.IsEmpty() || !EndsWith(Suffix, SearchCase))
	{
		return false;
	}
	// The suffix may match with different case, but its length is the same, so the cut position
	// follows from the lengths alone.
	RemoveAt(Len() - Suffix.Len(), Suffix.Len());
	return true;
}

bool FString::Equals(const FString& Other, ESearchCase::Type SearchCase) const
{
	return Len() == Other.Len() && RangeEquals(**this, *Other, Len(), SearchCase);
}

int32 FString::Compare(const FString& Other, ESearchCase::Type SearchCase) const
{
	return SearchCase == ESearchCase::CaseSensitive ? FCString::Strcmp(**this, *Other) : FCString::Stricmp(**this, *Other);
}

FString FString::Left(int32 Count) const
{
	return FString(std::clamp(Count, 0, Len()), **this);
}

FString FString::LeftChop(int32 Count) const
{
	// A negative Count clamps to the full length and gives the whole text; a Count beyond the
	// length gives the empty string.
	return FString(std::clamp(Len() - Count, 0, Len()), **this);
}

FString FString::Right(int32 Count) const
{
	const int32 Keep = std::clamp(Count, 0, Len());
	return FString(Keep, **this + Len() - Keep);
}

FString FString::RightChop(int32 Count) const
{
	const int32 Skip = std::clamp(Count, 0, Len());
	return FString(Len() - Skip, **this + Skip);
}

// Count is measured from the unclamped Start, so a negative Start uses up part of it: Mid(-2, 5)
// on "abcdef" has First 0 and End 3 and gives "abc".
FString FString::Mid(int32 Start, int32 Count) const
{
	const int32 First = std::clamp(Start, 0, Len());
	// The sum is taken in 64 bits because the default Count of 0x7fffffff plus a positive Start
	// would overflow int32.
	const int64 End = std::clamp<int64>(static_cast<int64>(Start) + std::max(Count, 0), First, Len());
	return FString(static_cast<int32>(End - First), **this + First);
}

void FString::KeepRange(int32 Start, int32 Count, bool bAllowShrinking)
{
	// With a range already clamped to the text, a Count equal to the length implies Start 0, so
	// there is nothing to move. This also covers the empty string, whose array may have no storage
	// to write to.
	if (Count == Len())
	{
		return;
	}
	if (Count == 0)
	{
		Data.Empty(bAllowShrinking ? 0 : Data.Max());
		return;
	}
	TCHAR* Chars = Data.GetData();
	// Source and destination can overlap, hence Memmove. The terminator is written before the
	// array is cut to Count + 1, which keeps that slot as its last element.
	FMemory::Memmove(Chars, Chars + Start, static_cast<SIZE_T>(Count));
	Chars[Count] = 0;
	Data.SetNumUninitialized(Count + 1, bAllowShrinking);
}

void FString::LeftInline(int32 Count, bool bAllowShrinking)
{
	KeepRange(0, std::clamp(Count, 0, Len()), bAllowShrinking);
}

void FString::LeftChopInline(int32 Count, bool bAllowShrinking)
{
	KeepRange(0, std::clamp(Len() - Count, 0, Len()), bAllowShrinking);
}

void FString::RightInline(int32 Count, bool bAllowShrinking)
{
	const int32 Keep = std::clamp(Count, 0, Len());
	KeepRange(Len() - Keep, Keep, bAllowShrinking);
}

void FString::RightChopInline(int32 Count, bool bAllowShrinking)
{
	const int32 Skip = std::clamp(Count, 0, Len());
	KeepRange(Skip, Len() - Skip, bAllowShrinking);
}

// Uses the same clamping as Mid, so a change to one must be made in the other for both to select
// the same text.
void FString::MidInline(int32 Start, int32 Count, bool bAllowShrinking)
{
	const int32 First = std::clamp(Start, 0, Len());
	const int64 End = std::clamp<int64>(static_cast<int64>(Start) + std::max(Count, 0), First, Len());
	KeepRange(First, static_cast<int32>(End - First), bAllowShrinking);
}

int32 FString::Find(const TCHAR* SubStr, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir, int32 StartPosition) const
{
	const int32 SubLen = FCString::Strlen(SubStr);
	const int32 MyLen = Len();
	const TCHAR* Chars = **this;
	if (SearchDir == ESearchDir::FromStart)
	{
		// A start beyond the text clamps to its end, where just an empty SubStr can still match.
		const int32 First = StartPosition == INDEX_NONE ? 0 : std::clamp(StartPosition, 0, MyLen);
		for (int32 Index = First; Index + SubLen <= MyLen; ++Index)
		{
			if (RangeEquals(Chars + Index, SubStr, SubLen, SearchCase))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	// EndLimit bounds the end of the match, not its start. Searching "a/b/c" backwards for "/"
	// with StartPosition 3 begins at index 2 and finds the slash at 1, since the one at 3 would
	// end at 4.
	const int32 EndLimit = (StartPosition == INDEX_NONE || StartPosition > MyLen) ? MyLen : std::max(StartPosition, 0);
	for (int32 Index = EndLimit - SubLen; Index >= 0; --Index)
	{
		if (RangeEquals(Chars + Index, SubStr, SubLen, SearchCase))
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

// Compares exactly, without the case option that Find has. Index is written on failure too, as
// INDEX_NONE.
bool FString::FindChar(TCHAR Char, int32& Index) const
{
	for (int32 i = 0; i < Len(); ++i)
	{
		if (Data.GetData()[i] == Char)
		{
			Index = i;
			return true;
		}
	}
	Index = INDEX_NONE;
	return false;
}

bool FString::FindLastChar(TCHAR Char, int32& Index) const
{
	for (int32 i = Len() - 1; i >= 0; --i)
	{
		if (Data.GetData()[i] == Char)
		{
			Index = i;
			return true;
		}
	}
	Index = INDEX_NONE;
	return false;
}

bool FString::StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase) const
{
	const int32 PrefixLen = FCString::Strlen(Prefix);
	return PrefixLen <= Len() && RangeEquals(**this, Prefix, PrefixLen, SearchCase);
}

bool FString::StartsWith(const FString& Prefix, ESearchCase::Type SearchCase) const
{
	return Prefix.Len() <= Len() && RangeEquals(**this, *Prefix, Prefix.Len(), SearchCase);
}

bool FString::EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase) const
{
	const int32 SuffixLen = FCString::Strlen(Suffix);
	// The length test must come first: with a longer suffix, the start pointer would fall before
	// the text.
	return SuffixLen <= Len() && RangeEquals(**this + Len() - SuffixLen, Suffix, SuffixLen, SearchCase);
}

bool FString::EndsWith(const FString& Suffix, ESearchCase::Type SearchCase) const
{
	return Suffix.Len() <= Len() && RangeEquals(**this + Len() - Suffix.Len(), *Suffix, Suffix.Len(), SearchCase);
}

FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase) const
{
	FString Result(*this);
	Result.ReplaceInline(From, To, SearchCase);
	return Result;
}

int32 FString::ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase)
{
	const int32 FromLen = FCString::Strlen(From);
	// An empty From matches at the cursor without advancing it, so the loop below would not end.
	if (FromLen == 0 || IsEmpty())
	{
		return 0;
	}
	// This string stays unmodified until the final move, so the positions from Find remain valid
	// and From is read intact throughout.
	const FString ToCopy(To); // To may point into this string
	FString Result;
	int32 Count = 0;
	int32 Cursor = 0;
	for (int32 Found = Find(From, SearchCase, ESearchDir::FromStart, 0); Found != INDEX_NONE;
		 Found = Find(From, SearchCase, ESearchDir::FromStart, Cursor))
	{
		Result.Append(**this + Cursor, Found - Cursor);
		Result.Append(ToCopy);
		// Continuing after the match, not one character on, rules out overlaps: replacing "aa" by
		// "b" in "aaa" gives "ba" and a count of 1.
		Cursor = Found + FromLen;
		++Count;
	}
	if (Count)
	{
		Result.Append(**this + Cursor, Len() - Cursor);
		*this = MoveTemp(Result);
	}
	return Count;
}

FString FString::ToUpper() const
{
	FString Result(*this);
	Result.ToUpperInline();
	return Result;
}

FString FString::ToLower() const
{
	FString Result(*this);
	Result.ToLowerInline();
	return Result;
}

void FString::ToUpperInline()
{
	for (int32 Index = 0; Index < Len(); ++Index)
	{
		Data.GetData()[Index] = FChar::ToUpper(Data.GetData()[Index]);
	}
}

void FString::ToLowerInline()
{
	for (int32 Index = 0; Index < Len(); ++Index)
	{
		Data.GetData()[Index] = FChar::ToLower(Data.GetData()[Index]);
	}
}

FString FString::TrimStart() const
{
	FString Result(*this);
	Result.TrimStartInline();
	return Result;
}

FString FString::TrimEnd() const
{
	FString Result(*this);
	Result.TrimEndInline();
	return Result;
}

FString FString::TrimStartAndEnd() const
{
	FString Result(*this);
	Result.TrimStartAndEndInline();
	return Result;
}

void FString::TrimStartInline()
{
	int32 Skip = 0;
	while (Skip < Len() && FChar::IsWhitespace(Data.GetData()[Skip]))
	{
		++Skip;
	}
	// Passing false keeps the storage, so trimming does not ask the array to shrink. The other
	// trim does the same.
	KeepRange(Skip, Len() - Skip, false);
}

void FString::TrimEndInline()
{
	int32 Keep = Len();
	while (Keep > 0 && FChar::IsWhitespace(Data.GetData()[Keep - 1]))
	{
		--Keep;
	}
	KeepRange(0, Keep, false);
}

void FString::TrimStartAndEndInline()
{
	// Trimming the end first leaves fewer characters for the start trim to move. Text made up of
	// whitespace is already empty after this call.
	TrimEndInline();
	TrimStartInline();
}

FString FString::TrimQuotes(bool* bQuotesRemoved) const
{
	// The length test keeps a lone quote from counting as both the opening and the closing one.
	const bool bQuoted = Len() >= 2 && Data[0] == '"' && Data[Len() - 1] == '"';
	if (bQuotesRemoved)
	{
		*bQuotesRemoved = bQuoted;
	}
	return bQuoted ? Mid(1, Len() - 2) : *this;
}

bool FString::Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir) const
{
	const int32 Index = Find(InS, SearchCase, SearchDir);
	// Find reports a match for an empty separator, so that case is rejected separately. Otherwise
	// "a=b=c" split at "=" from the end has Index 3 and gives "a=b" and "c".
	if (Index == INDEX_NONE || InS.IsEmpty())
	{
		return false;
	}
	// Build both parts before assigning: an output may be this string.
	FString LeftPart = Left(Index);
	FString RightPart = Mid(Index + InS.Len());
	if (LeftS)
	{
		*LeftS = MoveTemp(LeftPart);
	}
	if (RightS)
	{
		*RightS = MoveTemp(RightPart);
	}
	return true;
}

int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool bCullEmpty) const
{
	const FString Source(*this); // OutArray may hold this string
	OutArray.Reset();
	const int32 DelimLen = FCString::Strlen(Delim);
	if (DelimLen == 0)
	{
		if (!Source.IsEmpty() || !bCullEmpty)
		{
			OutArray.Add(Source);
		}
		return OutArray.Num();
	}
	int32 Cursor = 0;
	for (;;)
	{
		const int32 Found = Source.Find(Delim, ESearchCase::CaseSensitive, ESearchDir::FromStart, Cursor);
		const int32 PieceEnd = Found == INDEX_NONE ? Source.Len() : Found;
		// Without culling, adjacent or trailing delimiters yield empty pieces: "a,,b" gives three
		// pieces, or two with culling, and an empty source gives one.
		if (PieceEnd > Cursor || !bCullEmpty)
		{
			OutArray.Emplace(PieceEnd - Cursor, *Source + Cursor);
		}
		// Tested after adding the piece, so that the text behind the last delimiter is included.
		if (Found == INDEX_NONE)
		{
			break;
		}
		Cursor = Found + DelimLen;
	}
	return OutArray.Num();
}

int32 FString::ParseIntoArrayWS(TArray<FString>& OutArray) const
{
	const FString Source(*this);
	OutArray.Reset();
	int32 Cursor = 0;
	while (Cursor < Source.Len())
	{
		while (Cursor < Source.Len() && FChar::IsWhitespace(Source[Cursor]))
		{
			++Cursor;
		}
		const int32 Start = Cursor;
		while (Cursor < Source.Len() && !FChar::IsWhitespace(Source[Cursor]))
		{
			++Cursor;
		}
		// Trailing whitespace ends the text with Start equal to Cursor, and this test keeps it
		// from adding an empty piece.
		if (Cursor > Start)
		{
			OutArray.Emplace(Cursor - Start, *Source + Start);
		}
	}
	return OutArray.Num();
}

int32 FString::ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty) const
{
	// "\r\n" must be unified before the lone "\r"; in the other order it would turn into two line
	// ends and produce a false blank line.
	FString Unified = Replace(TEXT("\r\n"), TEXT("\n"), ESearchCase::CaseSensitive);
	Unified.ReplaceInline(TEXT("\r"), TEXT("\n"), ESearchCase::CaseSensitive);
	return Unified.ParseIntoArray(OutArray, TEXT("\n"), bCullEmpty);
}

FString FString::Reverse() const
{
	FString Result(*this);
	std::reverse(Result.Data.GetData(), Result.Data.GetData() + Result.Len());
	return Result;
}

FString FString::Printf(const TCHAR* Format, ...)
{
	TCHAR Small[256];
	va_list Args;
	va_start(Args, Format);
	va_list ArgsCopy;
	// The first formatting pass consumes Args, so a second pass needs its own copy. Each return
	// path below must end that copy.
	va_copy(ArgsCopy, Args);
	const int Needed = std::vsnprintf(Small, sizeof(Small), Format, Args);
	va_end(Args);
	FString Result;
	if (Needed < 0)
	{
		va_end(ArgsCopy);
		return Result;
	}
	// Needed excludes the terminator: 255 characters still fit the stack buffer, while 256 take
	// the second pass.
	if (Needed < static_cast<int>(sizeof(Small)))
	{
		va_end(ArgsCopy);
		Result.Append(Small, Needed);
		return Result;
	}
	// The extra element holds the terminator, which vsnprintf writes itself, so the array ends up
	// in its usual form.
	Result.Data.SetNumUninitialized(Needed + 1);
	std::vsnprintf(Result.Data.GetData(), static_cast<SIZE_T>(Needed) + 1, Format, ArgsCopy);
	va_end(ArgsCopy);
	return Result;
}

FString FString::FromInt(int32 Value)
{
	FString Result;
	Result.AppendInt(Value);
	return Result;
}

FString FString::SanitizeFloat(double Value)
{
	FString Result = Printf("%f", Value);
	int32 Dot = INDEX_NONE;
	if (!Result.FindChar('.', Dot))
	{
		return Result; // inf and nan have no point
	}
	int32 Keep = Result.Len();
	// Stops at Dot + 2 to keep one digit after the point. For 0.25 the text is "0.250000" with Dot
	// 1, and Keep falls from 8 to 4, where the 5 ends the loop.
	while (Keep > Dot + 2 && Result[Keep - 1] == '0')
	{
		--Keep;
	}
	Result.LeftInline(Keep, false);
	return Result;
}

FString FString::Chr(TCHAR Char)
{
	return FString(1, &Char);
}

FString FString::ChrN(int32 Count, TCHAR Char)
{
	FString Result;
	// A zero or negative Count gives the empty string without storage.
	if (Count > 0)
	{
		Result.Data.SetNumUninitialized(Count + 1);
		FMemory::Memset(Result.Data.GetData(), static_cast<uint8>(Char), static_cast<SIZE_T>(Count));
		Result.Data.GetData()[Count] = 0;
	}
	return Result;
}

FString FString::Concat(const TCHAR* A, int32 LenA, const TCHAR* B, int32 LenB)
{
	FString Result;
	// Reserving the joint length up front lets both appends share one allocation.
	Result.Reserve(LenA + LenB);
	Result.Append(A, LenA);
	Result.Append(B, LenB);
	return Result;
}

// Strings that compare equal with == must hash alike, so "Path" and "path" have to give the same
// value. Changing the case rule in one place requires changing it in the other.
uint32 GetTypeHash(const FString& String)
{
	// FNV-1a over the lower-cased bytes.
	uint32 Hash = 2166136261u;
	for (const TCHAR Char : String)
	{
		// The cast keeps a byte above 127 from being sign-extended into the upper bits of the hash
		// where TCHAR is signed.
		Hash ^= static_cast<uint8>(FChar::ToLower(Char));
		Hash *= 16777619u;
	}
	return Hash;
}
