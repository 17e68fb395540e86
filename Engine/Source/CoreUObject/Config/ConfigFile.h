#pragma once

#include "CoreUObjectModule.h"

// One value of a config key, with where it came from so that a bad value can be reported by file and line.
struct FConfigValue
{
	FString Value;
	FString SourceFile; // as given to FConfigFile::Combine (usually relative to the project root)
	int32 Line = 0;
};

// One [Section] of an ini file: keys in file order; a key can hold several values, which is how arrays
// are written ("+Key=" lines).
class COREUOBJECT_API FConfigSection
{
public:
	struct FEntry
	{
		FName Key;
		FConfigValue Value;
	};

	explicit FConfigSection(const FString& InName = FString()) : Name(InName) {}

	const FString& GetName() const { return Name; }
	const TArray<FEntry>& GetEntries() const { return Entries; }
	int32 Num() const { return Entries.Num(); }

	// The first value of Key, or nullptr.
	const FConfigValue* Find(FName Key) const;
	// Every value of Key in order.
	void MultiFind(FName Key, TArray<FConfigValue>& OutValues) const;
	bool Contains(FName Key) const { return Find(Key) != nullptr; }

	void Set(FName Key, const FConfigValue& Value);       // "Key=": replaces every value of Key
	void Add(FName Key, const FConfigValue& Value);       // ".Key=": appends, duplicates allowed
	void AddUnique(FName Key, const FConfigValue& Value); // "+Key=": appends unless the value is there
	void RemoveValue(FName Key, const FString& Value);    // "-Key=": removes that exact value
	void RemoveKey(FName Key);                            // "!Key=": clears the key

private:
	FString Name;
	TArray<FEntry> Entries;
};

// The contents of one or more layered ini files. Syntax, one statement a line:
//   [SectionName]        a section; later lines belong to it until the next one
//   Key=Value            sets Key (replacing the values earlier layers gave it)
//   +Key=Value           appends Value to the array Key unless it is already there
//   .Key=Value           appends Value even when it is already there
//   -Key=Value           removes Value from the array Key
//   !Key=                clears Key
//   ; text  or  # text   a comment (whole lines only: ';' inside a value is part of it)
// A value written in double quotes may hold leading or trailing blanks and the escapes \" \\ \n \t;
// the quotes are removed. Values inside parentheses keep their quotes (they are property text).
class COREUOBJECT_API FConfigFile
{
public:
	// Parses Text and merges it into this file's sections. SourceFile names the text in messages.
	// A malformed line is skipped and reported in OutErrors as "SourceFile:Line: what was expected";
	// the other lines still apply. Returns true when there was no error.
	bool Combine(const FString& Text, const FString& SourceFile, TArray<FString>* OutErrors = nullptr);

	// Reads and combines a file from disk. A missing file is not an error: it returns false and adds
	// nothing (OutErrors unchanged), so optional layers can be tried freely. A file that cannot be read,
	// or that holds a NUL byte, adds nothing either and is reported in OutErrors with its line.
	bool CombineFromFile(const FString& Path, TArray<FString>* OutErrors = nullptr);

	const FConfigSection* FindSection(const FString& SectionName) const;
	FConfigSection* FindSection(const FString& SectionName);
	FConfigSection& FindOrAddSection(const FString& SectionName);
	const TArray<FConfigSection>& GetSections() const { return Sections; }

	// Files that contributed, in load order.
	const TArray<FString>& GetSourceFiles() const { return SourceFiles; }

	void Empty();

	// Writes the sections back in ini form (arrays as "+Key=" lines), for tools and tests.
	FString ToString() const;

private:
	TArray<FConfigSection> Sections;
	TArray<FString> SourceFiles;
};
