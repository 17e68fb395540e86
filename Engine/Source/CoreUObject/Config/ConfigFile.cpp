/*
 * Parses ini text into sections of ordered key/value entries, applies layered overrides to them,
 * and writes the result back as text. CombineFromFile loads a file and hands its text to Combine,
 * which goes line by line and turns the operator before a key into one call on the current
 * section. Combine edits the sections already held, so layers have to be combined from lowest to
 * highest for the later ones to win. Entry order matters: Find returns the first match, and array
 * values are read in the order they stand.
 */
#include "Config/ConfigFile.h"

#include "Config/ProjectPaths.h"
#include "Misc/FileHelper.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace
{
// Strips '\r' at the end only, which lets lines with CRLF endings parse like LF ones. The result
// is a view into Text and must not outlive it.
std::string_view Trim(std::string_view Text)
{
	size_t Start = 0;
	while (Start < Text.size() && (Text[Start] == ' ' || Text[Start] == '\t'))
	{
		++Start;
	}
	size_t End = Text.size();
	while (End > Start && (Text[End - 1] == ' ' || Text[End - 1] == '\t' || Text[End - 1] == '\r'))
	{
		--End;
	}
	return Text.substr(Start, End - Start);
}

// The view need not end in a NUL, so it is copied into a std::string before c_str() is taken.
FString ToFString(std::string_view Text)
{
	return FString(std::string(Text).c_str());
}

// Removes the quotes of a value written as one quoted string; false when the closing quote is missing.
bool UnquoteValue(std::string_view Value, std::string& Out)
{
	Out.clear();
	// Index 0 is taken to be the opening quote without a check; the caller has to make sure of it.
	for (size_t Index = 1; Index < Value.size(); ++Index)
	{
		const char Char = Value[Index];
		if (Char == '"')
		{
			// The closing quote must be the last character: "a"b returns false, with Out already
			// holding a.
			return Index == Value.size() - 1;
		}
		if (Char == '\\' && Index + 1 < Value.size())
		{
			const char Next = Value[++Index];
			switch (Next)
			{
				case 'n':
					Out += '\n';
					break;
				case 't':
					Out += '\t';
					break;
				default:
					Out += Next;
					break; // \" and \\ and anything else stand for themselves
			}
			continue;
		}
		Out += Char;
	}
	return false;
}

// True when the value is exactly one quoted string, "like \"this\"".
bool IsSingleQuotedString(std::string_view Value)
{
	if (Value.size() < 2 || Value.front() != '"')
	{
		return false;
	}
	for (size_t Index = 1; Index < Value.size(); ++Index)
	{
		// Skipping the character after a backslash keeps an escaped quote from ending the string,
		// so "a\"b" passes. "A","B" does not, because its first string closes at index 2, before
		// the end.
		if (Value[Index] == '\\')
		{
			++Index;
		}
		else if (Value[Index] == '"')
		{
			return Index == Value.size() - 1;
		}
	}
	return false;
}

// Quotes a value that Combine would otherwise change on reading: outer blanks would be trimmed, a
// newline would split the line, and a value that is itself a quoted string would lose its quotes.
// The escapes mirror UnquoteValue, so "x" with its quotes is written as "\"x\"".
FString QuoteIfNeeded(const FString& Value)
{
	const std::string_view Text(*Value);
	const bool bNeedsQuotes = !Text.empty() &&
		(Text.front() == ' ' || Text.front() == '\t' || Text.back() == ' ' || Text.back() == '\t' ||
			Text.find('\n') != std::string_view::npos || IsSingleQuotedString(Text));
	if (!bNeedsQuotes)
	{
		return Value;
	}
	std::string Out = "\"";
	for (const char Char : Text)
	{
		switch (Char)
		{
			case '"':
				Out += "\\\"";
				break;
			case '\\':
				Out += "\\\\";
				break;
			case '\n':
				Out += "\\n";
				break;
			case '\t':
				Out += "\\t";
				break;
			default:
				Out += Char;
				break;
		}
	}
	Out += '"';
	return ToFString(Out);
}
}

// The pointer leads into Entries, so adding or removing entries can invalidate it.
const FConfigValue* FConfigSection::Find(FName Key) const
{
	for (const FEntry& Entry : Entries)
	{
		if (Entry.Key == Key)
		{
			return &Entry.Value;
		}
	}
	return nullptr;
}

// Appends to OutValues without clearing it first.
void FConfigSection::MultiFind(FName Key, TArray<FConfigValue>& OutValues) const
{
	for (const FEntry& Entry : Entries)
	{
		if (Entry.Key == Key)
		{
			OutValues.Add(Entry.Value);
		}
	}
}

void FConfigSection::Set(FName Key, const FConfigValue& Value)
{
	// Keeps the key where it first stood, so sections list keys in the order the lowest layer gave them.
	int32 First = INDEX_NONE;
	// Walks backwards and drops the later match each time an earlier one turns up. With keys
	// A,B,A, index 2 is noted first; at index 0 the entry at 2 is removed and 0 is kept, giving
	// A,B. The removed index is above the current one, so the walk is not disturbed.
	for (int32 Index = Entries.Num() - 1; Index >= 0; --Index)
	{
		if (Entries[Index].Key == Key)
		{
			if (First != INDEX_NONE)
			{
				Entries.RemoveAt(First);
			}
			First = Index;
		}
	}
	if (First == INDEX_NONE)
	{
		Add(Key, Value);
	}
	else
	{
		Entries[First].Value = Value;
	}
}

void FConfigSection::Add(FName Key, const FConfigValue& Value)
{
	FEntry Entry;
	Entry.Key = Key;
	Entry.Value = Value;
	Entries.Add(Entry);
}

void FConfigSection::AddUnique(FName Key, const FConfigValue& Value)
{
	for (const FEntry& Entry : Entries)
	{
		// Only key and text are compared, so a repeated value keeps the source file and line of
		// its first appearance.
		if (Entry.Key == Key && Entry.Value.Value.Equals(Value.Value, ESearchCase::CaseSensitive))
		{
			return;
		}
	}
	Add(Key, Value);
}

void FConfigSection::RemoveValue(FName Key, const FString& Value)
{
	for (int32 Index = 0; Index < Entries.Num(); ++Index)
	{
		if (Entries[Index].Key == Key && Entries[Index].Value.Value.Equals(Value, ESearchCase::CaseSensitive))
		{
			// Takes out the first match only; a value added twice with ".Key=" is still there once
			// afterwards.
			Entries.RemoveAt(Index);
			return;
		}
	}
}

void FConfigSection::RemoveKey(FName Key)
{
	// Going backwards, a removal shifts only entries that were already checked.
	for (int32 Index = Entries.Num() - 1; Index >= 0; --Index)
	{
		if (Entries[Index].Key == Key)
		{
			Entries.RemoveAt(Index);
		}
	}
}

bool FConfigFile::Combine(const FString& Text, const FString& SourceFile, TArray<FString>* OutErrors)
{
	bool bOk = true;
	auto Fail = [&](int32 Line, const std::string& What)
	{
		bOk = false;
		if (OutErrors)
		{
			OutErrors->Add(FString::Printf(TEXT("%s:%d: %s"), *SourceFile, Line, What.c_str()));
		}
	};

	// Recorded before parsing, so a text with malformed lines is still listed as a source.
	SourceFiles.Add(SourceFile);
	std::string_view Remaining(*Text);
	// A UTF-8 byte order mark would otherwise stick to the first line and hide a '[' or ';' at its
	// start.
	if (Remaining.substr(0, 3) == "\xEF\xBB\xBF")
	{
		Remaining.remove_prefix(3);
	}

	// Kept as an index, not a pointer, because adding a section can move the array's elements.
	int32 SectionIndex = INDEX_NONE;
	int32 LineNumber = 0;
	while (!Remaining.empty())
	{
		const size_t LineEnd = Remaining.find('\n');
		const std::string_view RawLine = Remaining.substr(0, LineEnd);
		// A last line without '\n' leaves nothing remaining, which ends the loop.
		Remaining = LineEnd == std::string_view::npos ? std::string_view() : Remaining.substr(LineEnd + 1);
		++LineNumber;

		const std::string_view Line = Trim(RawLine);
		if (Line.empty() || Line.front() == ';' || Line.front() == '#')
		{
			continue;
		}
		if (Line.front() == '[')
		{
			if (Line.back() != ']')
			{
				Fail(LineNumber, "expected a section header '[Name]', found '" + std::string(Line) + "'");
				// Forgetting the section makes the keys below a bad header be reported and skipped
				// instead of landing in the previous section.
				SectionIndex = INDEX_NONE;
				continue;
			}
			// A lone "[" already failed the ']' test, so the line has at least two characters and
			// the length cannot wrap below zero.
			const std::string_view SectionName = Trim(Line.substr(1, Line.size() - 2));
			if (SectionName.empty())
			{
				Fail(LineNumber, "expected a section name between '[' and ']'");
				SectionIndex = INDEX_NONE;
				continue;
			}
			const FConfigSection* Section = &FindOrAddSection(ToFString(SectionName));
			SectionIndex = static_cast<int32>(Section - Sections.GetData());
			continue;
		}

		// Splits at the first '=', so "A=b=c" gives key A and value "b=c".
		const size_t Equals = Line.find('=');
		if (Equals == std::string_view::npos)
		{
			Fail(LineNumber, "expected 'Key=Value', found '" + std::string(Line) + "'");
			continue;
		}
		if (SectionIndex == INDEX_NONE)
		{
			Fail(LineNumber, "expected a '[Section]' header before 'Key=Value'");
			continue;
		}

		std::string_view Key = Trim(Line.substr(0, Equals));
		char Op = 0;
		// One operator character is taken off and blanks after it are dropped: "+ Paths=x" gives
		// '+' and Paths.
		if (!Key.empty() && (Key.front() == '+' || Key.front() == '-' || Key.front() == '.' || Key.front() == '!'))
		{
			Op = Key.front();
			Key = Trim(Key.substr(1));
		}
		if (Key.empty())
		{
			Fail(LineNumber, "expected a key name before '='");
			continue;
		}

		const std::string_view RawValue = Trim(Line.substr(Equals + 1));
		std::string Value(RawValue);
		if (!RawValue.empty() && RawValue.front() == '"')
		{
			if (IsSingleQuotedString(RawValue))
			{
				// The result can be ignored: IsSingleQuotedString has just found the closing quote
				// in last place.
				UnquoteValue(RawValue, Value);
			}
			else if (RawValue.find('"', 1) == std::string_view::npos)
			{
				// Reached only when no second quote follows. A value such as "A","B" passes both
				// tests and is stored as written, quotes included.
				Fail(LineNumber, "expected a closing '\"' in the value of '" + std::string(Key) + "'");
				continue;
			}
		}

		FConfigValue ConfigValue;
		ConfigValue.Value = ToFString(Value);
		ConfigValue.SourceFile = SourceFile;
		ConfigValue.Line = LineNumber;
		const FName KeyName(std::string(Key).c_str());
		FConfigSection& Section = Sections[SectionIndex];
		switch (Op)
		{
			case '+':
				Section.AddUnique(KeyName, ConfigValue);
				break;
			case '.':
				Section.Add(KeyName, ConfigValue);
				break;
			case '-':
				// Compares the unquoted text, so -Key="a b" matches what +Key="a b" stored.
				Section.RemoveValue(KeyName, ConfigValue.Value);
				break;
			case '!':
				// The value is ignored, but the line still needs its '='.
				Section.RemoveKey(KeyName);
				break;
			default:
				Section.Set(KeyName, ConfigValue);
				break;
		}
	}
	return bOk;
}

bool FConfigFile::CombineFromFile(const FString& Path, TArray<FString>* OutErrors)
{
	std::error_code Ignored;
	if (!std::filesystem::exists(std::filesystem::path(*Path), Ignored))
	{
		return false;
	}
	const FString Shown = FProjectPaths::MakeRelativeToRoot(Path);
	FString Text;
	FString Error;
	if (!FFileHelper::LoadFileToString(Text, Path, Shown, Error))
	{
		if (OutErrors)
		{
			OutErrors->Add(Error);
		}
		return false;
	}
	// False here means that some lines were malformed; the valid ones have been merged all the
	// same.
	return Combine(Text, Shown, OutErrors);
}

// Section names match without regard to case, unlike the values in AddUnique and RemoveValue.
const FConfigSection* FConfigFile::FindSection(const FString& SectionName) const
{
	for (const FConfigSection& Section : Sections)
	{
		if (Section.GetName().Equals(SectionName, ESearchCase::IgnoreCase))
		{
			return &Section;
		}
	}
	return nullptr;
}

FConfigSection* FConfigFile::FindSection(const FString& SectionName)
{
	// Casting the const away is allowed because this overload runs on a non-const object.
	return const_cast<FConfigSection*>(static_cast<const FConfigFile*>(this)->FindSection(SectionName));
}

// The reference holds until another section is added, which can move the array.
FConfigSection& FConfigFile::FindOrAddSection(const FString& SectionName)
{
	if (FConfigSection* Existing = FindSection(SectionName))
	{
		return *Existing;
	}
	Sections.Add(FConfigSection(SectionName));
	return Sections.Last();
}

void FConfigFile::Empty()
{
	Sections.Empty();
	SourceFiles.Empty();
}

FString FConfigFile::ToString() const
{
	FString Out;
	for (const FConfigSection& Section : Sections)
	{
		Out += FString::Printf(TEXT("[%s]\n"), *Section.GetName());
		for (const FConfigSection::FEntry& Entry : Section.GetEntries())
		{
			// Counts the entry itself too, so a key with a single value gives 1 and is written
			// without an operator.
			int32 Count = 0;
			for (const FConfigSection::FEntry& Other : Section.GetEntries())
			{
				Count += Other.Key == Entry.Key ? 1 : 0;
			}
			// The '.' operator keeps duplicates when the text is read again, where a plain "Key="
			// would leave just the last value.
			Out += FString::Printf(TEXT("%s%s=%s\n"), Count > 1 ? "." : "", *Entry.Key.ToString(), *QuoteIfNeeded(Entry.Value.Value));
		}
		Out += TEXT("\n");
	}
	return Out;
}
