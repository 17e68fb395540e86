/*
 * Keeps one merged config file per name and answers typed lookups from it. Each lookup goes
 * through Find, which reads the layers from disk the first time a name is asked for and serves the
 * copy in memory after that. Files are held by pointer, so a pointer from Find stays good while
 * more files are added, until Empty or the destructor deletes them. Setters change memory only.
 */
#include "Misc/ConfigCacheIni.h"

#include "Config/ProjectPaths.h"
#include "Logging/LogMacros.h"

#include <cerrno>
#include <cstdlib>

DEFINE_LOG_CATEGORY_STATIC(LogConfig, Log, All);

namespace
{
// A function-local static is built on the first call, so the cache exists by the time GConfig
// receives its address.
FConfigCacheIni& TheConfigCache()
{
	static FConfigCacheIni Cache;
	return Cache;
}
}

FConfigCacheIni* GConfig = &TheConfigCache();
const FString GEngineIni(TEXT("Engine"));
const FString GGameIni(TEXT("Game"));
const FString GInputIni(TEXT("Input"));

FConfigCacheIni::~FConfigCacheIni()
{
	for (FNamedFile* File : Files)
	{
		delete File;
	}
}

// The order is the priority: Find combines the paths in turn, so the project layer overrides the
// engine layer. "Engine" gives <root>/Engine/Config/BaseEngine.ini, then
// <root>/Config/DefaultEngine.ini.
TArray<FString> FConfigCacheIni::GetLayerPaths(const FString& Filename)
{
	TArray<FString> Paths;
	Paths.Add(FProjectPaths::EngineConfigDir() + TEXT("/Base") + Filename + TEXT(".ini"));
	Paths.Add(FProjectPaths::ProjectConfigDir() + TEXT("/Default") + Filename + TEXT(".ini"));
	return Paths;
}

// Loads the standard files up front, so their errors are reported here and not at some later
// lookup. A name that is already cached is not read again.
void FConfigCacheIni::InitializeConfigSystem()
{
	Find(GEngineIni);
	Find(GGameIni);
	Find(GInputIni);
}

// Pointers obtained from Find dangle after this. The next Find of a name reads its layers from
// disk again.
void FConfigCacheIni::Empty()
{
	for (FNamedFile* File : Files)
	{
		delete File;
	}
	Files.Empty();
	Errors.Empty();
}

FConfigCacheIni::FNamedFile* FConfigCacheIni::FindLoaded(const FString& Filename)
{
	for (FNamedFile* File : Files)
	{
		if (File->Name.Equals(Filename, ESearchCase::IgnoreCase))
		{
			return File;
		}
	}
	return nullptr;
}

// Does not return null: a name without files on disk gets an empty entry, and that entry is cached
// too, so a file created later is not noticed until Empty.
FConfigFile* FConfigCacheIni::Find(const FString& Filename)
{
	if (FNamedFile* Loaded = FindLoaded(Filename))
	{
		return &Loaded->File;
	}
	FNamedFile* NewFile = new FNamedFile;
	NewFile->Name = Filename;
	Files.Add(NewFile);
	for (const FString& Path : GetLayerPaths(Filename))
	{
		TArray<FString> FileErrors;
		// The return value is ignored because a missing layer is normal; real problems arrive
		// through FileErrors.
		NewFile->File.CombineFromFile(Path, &FileErrors);
		for (const FString& Error : FileErrors)
		{
			ReportError(Error);
		}
	}
	return &NewFile->File;
}

void FConfigCacheIni::ReportError(const FString& Error)
{
	UE_LOG(LogConfig, Error, TEXT("%s"), *Error);
	Errors.Add(Error);
}

void FConfigCacheIni::SetFile(const FString& Filename, const FConfigFile& File)
{
	if (FNamedFile* Loaded = FindLoaded(Filename))
	{
		// Assigns into the existing entry, so pointers from Find stay valid and see the new
		// contents, while pointers to its old sections do not survive.
		Loaded->File = File;
		return;
	}
	FNamedFile* NewFile = new FNamedFile;
	NewFile->Name = Filename;
	NewFile->File = File;
	// Once stored here, Find treats the name as loaded and does not read its layers from disk.
	Files.Add(NewFile);
}

// Value is left untouched when the section or key is missing, so a caller can preset a default;
// the numeric getters behave the same way. For a key with several values the first one is
// returned.
bool FConfigCacheIni::GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename)
{
	const FConfigSection* Found = Find(Filename)->FindSection(Section);
	const FConfigValue* Entry = Found ? Found->Find(FName(Key)) : nullptr;
	if (!Entry)
	{
		return false;
	}
	Value = Entry->Value;
	return true;
}

bool FConfigCacheIni::GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	// The return value tells whether the key exists, not whether its text is a number.
	Value = FCString::Atoi(*Text);
	return true;
}

bool FConfigCacheIni::GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	Value = static_cast<float>(FCString::Atof(*Text));
	return true;
}

bool FConfigCacheIni::GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	Value = std::strtod(*Text, nullptr);
	return true;
}

bool FConfigCacheIni::GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	// A value written in quotes can still carry outer blanks, which are dropped before comparing.
	Text = Text.TrimStartAndEnd();
	if (Text == TEXT("True") || Text == TEXT("Yes") || Text == TEXT("On") || Text == TEXT("1"))
	{
		Value = true;
		return true;
	}
	if (Text == TEXT("False") || Text == TEXT("No") || Text == TEXT("Off") || Text == TEXT("0"))
	{
		Value = false;
		return true;
	}
	// Unrecognized text such as "2" looks like a missing key to the caller: false, with Value
	// unchanged.
	return false;
}

// Values is emptied first, so a missing section or key gives an empty array and 0.
int32 FConfigCacheIni::GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& Values, const FString& Filename)
{
	Values.Reset();
	if (const FConfigSection* Found = Find(Filename)->FindSection(Section))
	{
		TArray<FConfigValue> Entries;
		Found->MultiFind(FName(Key), Entries);
		for (const FConfigValue& Entry : Entries)
		{
			Values.Add(Entry.Value);
		}
	}
	return Values.Num();
}

bool FConfigCacheIni::GetSection(const TCHAR* Section, TArray<FString>& Result, const FString& Filename)
{
	Result.Reset();
	const FConfigSection* Found = Find(Filename)->FindSection(Section);
	if (!Found)
	{
		return false;
	}
	for (const FConfigSection::FEntry& Entry : Found->GetEntries())
	{
		// The key is written without its operator, so an array of three values gives three lines
		// with the same key.
		Result.Add(Entry.Key.ToString() + TEXT("=") + Entry.Value.Value);
	}
	return true;
}

bool FConfigCacheIni::DoesSectionExist(const TCHAR* Section, const FString& Filename)
{
	return Find(Filename)->FindSection(Section) != nullptr;
}

// Creates the file entry and section when needed and replaces all values of the key. Line stays 0,
// since the value comes from no file.
void FConfigCacheIni::SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename)
{
	FConfigValue Entry;
	Entry.Value = Value;
	Entry.SourceFile = TEXT("(set at run time)");
	Find(Filename)->FindOrAddSection(Section).Set(FName(Key), Entry);
}
