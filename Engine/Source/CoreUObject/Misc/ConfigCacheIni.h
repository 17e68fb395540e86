#pragma once

#include "CoreUObjectModule.h"
#include "Config/ConfigFile.h"

// The config files of the running program, by name ("Engine", "Game", "Input" ...). Each name is the
// layering of <root>/Engine/Config/Base<Name>.ini and then <root>/Config/Default<Name>.ini; a file is
// read the first time its name is asked for, so the Get functions need no set-up.
class COREUOBJECT_API FConfigCacheIni
{
public:
	// Reads the Engine, Game and Input files now (engine start-up), reporting errors to the log.
	void InitializeConfigSystem();

	// Forgets every file; the next question reads them again (for example after FProjectPaths::SetRootDir).
	void Empty();

	// The layered file of that name, read on first use. Never null.
	FConfigFile* Find(const FString& Filename);
	// Replaces (or adds) the file of that name with already parsed contents (tests and tools).
	void SetFile(const FString& Filename, const FConfigFile& File);

	// Errors met while reading the files and applying their values so far, one "file:line: what was
	// expected" each.
	const TArray<FString>& GetErrors() const { return Errors; }
	// Logs an error about a config value and keeps it with the others.
	void ReportError(const FString& Error);

	bool GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename);
	bool GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename);
	bool GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Filename);
	bool GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value, const FString& Filename);
	// True, Yes, On and 1 are true; False, No, Off and 0 are false (any case). Anything else: false returned.
	bool GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename);
	// Every value of Key (the "+Key=" lines); returns how many.
	int32 GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& Values, const FString& Filename);
	// The section as "Key=Value" lines in order; false when the section does not exist.
	bool GetSection(const TCHAR* Section, TArray<FString>& Result, const FString& Filename);
	bool DoesSectionExist(const TCHAR* Section, const FString& Filename);

	void SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename);

	// The file paths that make up a config name, lowest layer first.
	static TArray<FString> GetLayerPaths(const FString& Filename);

private:
	struct FNamedFile
	{
		FString Name;
		FConfigFile File;
	};
	FNamedFile* FindLoaded(const FString& Filename);

	TArray<FNamedFile*> Files; // pointers so that FConfigFile* handed out stay valid
	TArray<FString> Errors;

public:
	FConfigCacheIni() = default;
	~FConfigCacheIni();
	FConfigCacheIni(const FConfigCacheIni&) = delete;
	FConfigCacheIni& operator=(const FConfigCacheIni&) = delete;
};

// The program's config cache (never null).
extern COREUOBJECT_API FConfigCacheIni* GConfig;

// The names of the three standard files, to pass as Filename: "Engine", "Game", "Input".
extern COREUOBJECT_API const FString GEngineIni;
extern COREUOBJECT_API const FString GGameIni;
extern COREUOBJECT_API const FString GInputIni;
