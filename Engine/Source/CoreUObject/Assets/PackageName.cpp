/*
 * Takes object and package paths apart as text and maps package names to asset files.
 * TryConvertPackageNameToFileBase checks a name segment by segment and places it under the
 * project's or the engine's content folder; FindPackageFile adds the extensions, looks for an
 * existing file and passes a hit to CheckStaysInContentFolder. The text check comes first and the
 * link check second, because a link shows only on disk.
 */
#include "Assets/PackageName.h"

#include "Config/ProjectPaths.h"

#include <filesystem>
#include <system_error>

namespace
{
void SetError(FString* OutError, const FString& Message)
{
	if (OutError)
	{
		*OutError = Message;
	}
}

// The error code overload makes a missing or unreadable path plain false instead of an exception;
// a folder named like an asset file does not count either.
bool FileExists(const FString& Path)
{
	std::error_code Error;
	return std::filesystem::is_regular_file(std::filesystem::path(*Path), Error);
}

// The package names were checked segment by segment, but a link inside the folder can still point out.
bool ResolvesInside(const FString& Root, const FString& Filename)
{
	namespace fs = std::filesystem;
	std::error_code Error;
	// Resolves links in the part of the path that exists and accepts a tail that does not, so the
	// file itself need not exist.
	const fs::path RealRoot = fs::weakly_canonical(fs::path(*Root), Error);
	if (Error)
	{
		return false;
	}
	const fs::path RealFile = fs::weakly_canonical(fs::path(*Filename), Error);
	if (Error)
	{
		return false;
	}
	// With root /p/Content, a file there gives "Dir/A.json" and passes, while a link to
	// /p/Content2/A.json gives "../Content2/A.json" and is refused; a plain prefix comparison
	// would let it through. "." is the root itself, and an empty result means no relative path
	// exists, as between two drives.
	const fs::path Relative = RealFile.lexically_relative(RealRoot);
	return !Relative.empty() && *Relative.begin() != fs::path("..") && *Relative.begin() != fs::path(".");
}
}

// Splits text only: "/Game/Dir/A.A:B.C" gives package /Game/Dir/A, asset A and subobject B.C.
// Prefix and characters are not checked here, and after a failure OutParts may be partly filled.
bool FPackageName::SplitObjectPath(const FString& ObjectPath, FObjectPathParts& OutParts, FString* OutError)
{
	OutParts = FObjectPathParts();
	if (ObjectPath.IsEmpty())
	{
		SetError(OutError, TEXT("expected an object path such as /Game/Dir/Name.Name, found an empty path"));
		return false;
	}
	// The asset part starts at the first '.' after the last '/', so "/Game/../X.X" keeps its ".." for
	// the checks of the package name.
	const int32 LastSlash = ObjectPath.Find(TEXT("/"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	const int32 Dot = ObjectPath.Find(
		TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromStart, LastSlash == INDEX_NONE ? 0 : LastSlash + 1);
	if (Dot == INDEX_NONE)
	{
		// The short form /Game/Dir/Name means the asset Name in that package. A ':' is not split
		// off here; it stays in the package name, where TryConvertPackageNameToFileBase refuses
		// it.
		OutParts.PackageName = ObjectPath;
		OutParts.AssetName = GetShortName(ObjectPath);
	}
	else
	{
		OutParts.PackageName = ObjectPath.Left(Dot);
		const FString Rest = ObjectPath.RightChop(Dot + 1);
		const int32 Colon = Rest.Find(TEXT(":"), ESearchCase::CaseSensitive, ESearchDir::FromStart);
		if (Colon == INDEX_NONE)
		{
			OutParts.AssetName = Rest;
		}
		else
		{
			OutParts.AssetName = Rest.Left(Colon);
			OutParts.SubobjectPath = Rest.RightChop(Colon + 1);
			if (OutParts.SubobjectPath.IsEmpty())
			{
				SetError(OutError, FString::Printf(TEXT("expected a subobject name after ':' in '%s'"), *ObjectPath));
				return false;
			}
		}
	}
	// Catches a path such as "/Game/Dir/", whose short name is empty, and "/Game/Dir/A." with
	// nothing after the dot.
	if (OutParts.PackageName.IsEmpty() || OutParts.AssetName.IsEmpty())
	{
		SetError(OutError, FString::Printf(TEXT("expected an object path such as /Game/Dir/Name.Name, found '%s'"), *ObjectPath));
		return false;
	}
	return true;
}

bool FPackageName::IsContentPackage(const FString& PackageName)
{
	return PackageName.StartsWith(TEXT("/Game/"), ESearchCase::CaseSensitive) ||
		PackageName.StartsWith(TEXT("/Engine/"), ESearchCase::CaseSensitive);
}

bool FPackageName::IsScriptPackage(const FString& PackageName)
{
	return PackageName.StartsWith(TEXT("/Script/"), ESearchCase::CaseSensitive);
}

// The result has no extension, and OutFileBase is set only on success.
bool FPackageName::TryConvertPackageNameToFileBase(const FString& PackageName, FString& OutFileBase, FString& OutError)
{
	FString Root;
	FString Rest;
	if (PackageName.StartsWith(TEXT("/Game/"), ESearchCase::CaseSensitive))
	{
		Root = FProjectPaths::ProjectContentDir();
		// Cuts off the 6 characters of "/Game/", so "/Game/Dir/A" leaves "Dir/A"; the engine
		// prefix below has 8.
		Rest = PackageName.RightChop(6);
	}
	else if (PackageName.StartsWith(TEXT("/Engine/"), ESearchCase::CaseSensitive))
	{
		Root = FProjectPaths::EngineContentDir();
		Rest = PackageName.RightChop(8);
	}
	else
	{
		OutError = FString::Printf(
			TEXT("path '%s' is not in a content folder: expected it to start with /Game/ or /Engine/"), *PackageName);
		return false;
	}

	const char* Text = *Rest;
	const int32 Length = Rest.Len();
	int32 SegmentStart = 0;
	// Runs one step past the end, where a '/' is supplied, so the last segment gets the same
	// checks. For "Dir/A" the slash at 3 checks "Dir" and the supplied one at 5 checks "A"; an
	// empty Rest fails at once as an empty segment.
	for (int32 Index = 0; Index <= Length; ++Index)
	{
		const char Char = Index < Length ? Text[Index] : '/';
		// The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 names, would
		// be negative and count as control characters.
		if (Char == '\\' || Char == ':' || static_cast<unsigned char>(Char) < 0x20 || Char == '*' || Char == '?' || Char == '"' ||
			Char == '<' || Char == '>' || Char == '|')
		{
			OutError = FString::Printf(
				TEXT("path '%s' leaves the content folder or is not a valid package name: character '%c' is not allowed"), *PackageName,
				Char < 0x20 ? '?' : Char);
			return false;
		}
		if (Char == '/')
		{
			const FString Segment = Rest.Mid(SegmentStart, Index - SegmentStart);
			if (Segment.IsEmpty())
			{
				OutError = FString::Printf(TEXT("path '%s' is not a valid package name: it has an empty folder name"), *PackageName);
				return false;
			}
			// Only whole segments are refused; a name like "a..b" passes.
			if (Segment.Equals(TEXT("."), ESearchCase::CaseSensitive) || Segment.Equals(TEXT(".."), ESearchCase::CaseSensitive))
			{
				OutError = FString::Printf(TEXT("path '%s' leaves the content folder: '.' and '..' are not allowed"), *PackageName);
				return false;
			}
			SegmentStart = Index + 1;
		}
	}
	OutFileBase = Root + TEXT("/") + Rest;
	return true;
}

bool FPackageName::FindPackageFile(const FString& PackageName, FString& OutFilename, FString& OutError)
{
	FString Base;
	if (!TryConvertPackageNameToFileBase(PackageName, Base, OutError))
	{
		return false;
	}
	// The order decides which file wins when both exist: .json.
	for (const TCHAR* Extension : {TEXT(".json"), TEXT(".cbor")})
	{
		const FString Candidate = Base + Extension;
		if (FileExists(Candidate))
		{
			// A hit that leads outside ends the search with an error; the other extension is not
			// tried.
			if (!CheckStaysInContentFolder(PackageName, Candidate, OutError))
			{
				return false;
			}
			OutFilename = Candidate;
			return true;
		}
	}
	const FString Shown = FProjectPaths::MakeRelativeToRoot(Base);
	OutError = FString::Printf(TEXT("no asset file for '%s': expected %s.json or %s.cbor"), *PackageName, *Shown, *Shown);
	return false;
}

bool FPackageName::CheckStaysInContentFolder(const FString& PackageName, const FString& Filename, FString& OutError)
{
	// Any name without the /Engine/ prefix is measured against the project's folder, so callers
	// should pass a content package name.
	const bool bEngine = PackageName.StartsWith(TEXT("/Engine/"), ESearchCase::CaseSensitive);
	const FString Root = bEngine ? FProjectPaths::EngineContentDir() : FProjectPaths::ProjectContentDir();
	if (ResolvesInside(Root, Filename))
	{
		return true;
	}
	OutError = FString::Printf(TEXT("path '%s' leaves the content folder: %s is a link to a place outside %s"), *PackageName,
		*FProjectPaths::MakeRelativeToRoot(Filename), *FProjectPaths::MakeRelativeToRoot(Root));
	return false;
}

// Without a slash the whole name comes back; with a slash at the end the result is empty, which
// SplitObjectPath relies on to refuse such paths.
FString FPackageName::GetShortName(const FString& PackageName)
{
	const int32 Slash = PackageName.Find(TEXT("/"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	return Slash == INDEX_NONE ? PackageName : PackageName.RightChop(Slash + 1);
}
