#pragma once

#include "CoreUObjectModule.h"

// Object paths and where their files live.
//   "/Game/Dir/Name.Name"          the asset Name of the package /Game/Dir/Name, in <root>/Content/Dir/Name.json|.cbor
//   "/Game/Dir/Name.Name:Sub.Deep" a subobject inside that asset (':' after the asset, '.' below it)
//   "/Engine/Dir/Name.Name"        the same under <root>/Engine/Content
//   "/Script/Package.Class"        a compiled-in class (no file)
struct COREUOBJECT_API FObjectPathParts
{
	FString PackageName;   // "/Game/Dir/Name"
	FString AssetName;     // "Name"
	FString SubobjectPath; // "Sub.Deep", empty for the asset itself
};

class COREUOBJECT_API FPackageName
{
public:
	// Splits an object path; a path without '.' names the asset after its package's last segment.
	// Fails on an empty path or one with an empty part ("/Game/X.", "/Game/X.X:").
	static bool SplitObjectPath(const FString& ObjectPath, FObjectPathParts& OutParts, FString* OutError = nullptr);

	// True for package names below a content root: "/Game/..." and "/Engine/...".
	static bool IsContentPackage(const FString& PackageName);
	static bool IsScriptPackage(const FString& PackageName); // "/Script/..."

	// Maps a content package to its file path without extension, refusing anything that could leave the
	// content folder: "." or ".." segments, backslashes, drive letters or other ':', empty segments,
	// control characters, or a root other than /Game and /Engine. The error says which rule failed.
	static bool TryConvertPackageNameToFileBase(const FString& PackageName, FString& OutFileBase, FString& OutError);

	// The existing file of a content package: <base>.json, else <base>.cbor. Fails with the paths tried,
	// or when the file found is a link (or lies below a linked folder) that leads out of the content folder.
	static bool FindPackageFile(const FString& PackageName, FString& OutFilename, FString& OutError);

	// Fails, saying so, when Filename (a file of the content package, existing or not) resolves through a
	// symbolic link to somewhere outside that package's content folder.
	static bool CheckStaysInContentFolder(const FString& PackageName, const FString& Filename, FString& OutError);

	// "/Game/Dir/Name" -> "Name"
	static FString GetShortName(const FString& PackageName);
};
