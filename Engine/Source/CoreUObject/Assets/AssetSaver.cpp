/*
 * Turns an object and the objects inside it into one document and writes that to a file.
 * SaveObject derives the file name from the object path and hands over to SavePackage, which has
 * MakeDocument build the whole document before WriteFile is called, so a failed build writes no
 * file. MakeDocument walks the object tree through the recursive WriteObject, with a single
 * FSaveState carrying the asset, its target path, the format and the custom versions gathered on
 * the way. Errors travel up as text, gaining a subobject label at each level, and Report logs them
 * once.
 */
#include "Assets/AssetSaver.h"

#include "Assets/PackageName.h"
#include "Logging/LogMacros.h"
#include "Serialization/AssetArchive.h"
#include "Serialization/JsonPropertySerializer.h"
#include "UObject/Properties.h"

#include <filesystem>
#include <system_error>

DEFINE_LOG_CATEGORY_STATIC(LogAssetSaving, Log, All);

namespace
{
std::string ToStd(const FString& Text)
{
	return std::string(*Text, size_t(Text.Len()));
}

// The callback in Context holds a reference to this state, so the state must stay in place as long
// as the callback can run; MakeDocument keeps it as a local.
struct FSaveState
{
	UObject* Asset = nullptr;
	// Rebuilt from the parsed parts, so the short form /Game/Dir/Name is stored as
	// /Game/Dir/Name.Name.
	FString ObjectPath;
	EAssetFileFormat Format = EAssetFileFormat::Json;
	// Gathered from the archive of each object written, as the document has one version table for
	// the whole tree.
	FCustomVersionContainer Versions;
	FJsonWriteContext Context;
};

// The path a reference is saved as: inside the saved asset relative to ObjectPath, otherwise the
// object's own path, which must lie in a content or script package to load again.
bool PathOf(const FSaveState& State, const UObject* Object, FString& OutPath, FString& OutError)
{
	if (Object == State.Asset)
	{
		OutPath = State.ObjectPath;
		return true;
	}
	if (Object->IsIn(State.Asset))
	{
		// Built by hand because the asset's name and package in memory may differ from the path it
		// is saved at. For an asset saved as /Game/A/Sword.Sword, an object Tip inside Blade gives
		// "Blade.Tip" and then /Game/A/Sword.Sword:Blade.Tip.
		FString Relative = Object->GetName();
		for (const UObject* Outer = Object->GetOuter(); Outer && Outer != State.Asset; Outer = Outer->GetOuter())
		{
			Relative = Outer->GetName() + TEXT(".") + Relative;
		}
		OutPath = State.ObjectPath + TEXT(":") + Relative;
		return true;
	}
	const FString Path = Object->GetPathName();
	const FString PackageName = Object->GetOutermost() ? Object->GetOutermost()->GetName() : FString();
	if (FPackageName::IsContentPackage(PackageName) || FPackageName::IsScriptPackage(PackageName))
	{
		OutPath = Path;
		return true;
	}
	OutError = FString::Printf(
		TEXT("it refers to '%s', which is in no asset: expected a reference to an asset, a class or an object inside the saved asset"),
		*Path);
	return false;
}

// Fills Out with one object and, by recursion, its subobjects. After a false return Out may be
// half filled, so callers must drop it.
bool WriteObject(FSaveState& State, UObject* Object, bool bIsAsset, FAssetJson& Out, FString& OutError)
{
	const FString Label = bIsAsset ? FString() : FString::Printf(TEXT("subobject '%s': "), *Object->GetName());
	Out = FAssetJson::object();
	Out["Class"] = ToStd(Object->GetClass()->GetPathName());
	Out["Name"] = ToStd(Object->GetName()); // the asset's is replaced by the name its path gives

	// Differences are taken against an object of exactly the same class; a missing archetype or
	// one of another class is replaced by the class default.
	UObject* Archetype = Object->GetArchetype();
	if (!Archetype || Archetype->GetClass() != Object->GetClass())
	{
		Archetype = Object->GetClass()->GetDefaultObject();
	}
	FAssetJson Properties;
	FString Error;
	// An object that is its own archetype would show no differences from itself, so null is passed
	// for it.
	if (!FJsonPropertySerializer::WriteProperties(
			Object->GetClass(), Object, Archetype != Object ? Archetype : nullptr, Properties, State.Context, Error))
	{
		OutError = Label + Error;
		return false;
	}
	if (!Properties.empty())
	{
		Out["Properties"] = std::move(Properties);
	}

	// Each object gets its own archive, so NativeData holds the bytes of that object alone and not
	// those of its subobjects.
	FAssetArchive Archive([&State](const UObject* Referenced, FString& Path, FString& PathError)
		{ return PathOf(State, Referenced, Path, PathError); },
		State.ObjectPath);
	Object->Serialize(Archive);
	if (Archive.IsError())
	{
		OutError = Label + Archive.GetErrorText();
		return false;
	}
	for (const FCustomVersion& Version : Archive.GetCustomVersions().GetAllVersions())
	{
		State.Versions.SetVersion(Version.Key, Version.Version, Version.FriendlyName);
	}
	const std::vector<uint8>& Native = Archive.GetNativeData();
	if (!Native.empty())
	{
		// JSON has no type for raw bytes, so they become Base64 text there, while CBOR stores them
		// as they are.
		Out["NativeData"] = State.Format == EAssetFileFormat::Cbor ? FAssetJson::binary(Native)
																   : FAssetJson(FAssetDocument::EncodeBase64(Native.data(), Native.size()));
	}

	TArray<UObject*> Children;
	// Only direct children are asked for; the recursion reaches the deeper ones, which would
	// otherwise be written twice.
	GetObjectsWithOuter(Object, Children, false);
	FAssetJson Subobjects = FAssetJson::array();
	for (UObject* Child : Children)
	{
		// Skipping a child also leaves out everything inside it, as the recursion never enters it.
		if (!IsValid(Child) || Child->HasAnyFlags(RF_Transient) || Child->GetClass()->HasAnyClassFlags(CLASS_Transient))
		{
			continue;
		}
		FAssetJson ChildJson;
		if (!WriteObject(State, Child, false, ChildJson, OutError))
		{
			// Labels nest from the outside in: a failure in Tip reads "subobject 'Blade':
			// subobject 'Tip': ...".
			OutError = Label + OutError;
			return false;
		}
		Subobjects.push_back(std::move(ChildJson));
	}
	if (!Subobjects.empty())
	{
		Out["Subobjects"] = std::move(Subobjects);
	}
	return true;
}

// Returns false in every case, so a caller can log and fail in one statement.
bool Report(const FString& ObjectPath, const FString& Error, FString* OutError)
{
	UE_LOG(LogAssetSaving, Error, TEXT("Cannot save '%s': %s"), *ObjectPath, *Error);
	if (OutError)
	{
		*OutError = Error;
	}
	return false;
}
}

bool FAssetSaver::MakeDocument(
	UObject* Asset, const FString& ObjectPath, EAssetFileFormat Format, FAssetJson& OutDocument, FString& OutError)
{
	FObjectPathParts Parts;
	// A malformed path is explained by SplitObjectPath. A null asset or a path with a subobject
	// part gets its message below, which needs OutError to be empty on entry.
	if (!Asset || !FPackageName::SplitObjectPath(ObjectPath, Parts, &OutError) || !Parts.SubobjectPath.IsEmpty())
	{
		if (OutError.IsEmpty())
		{
			OutError = Asset ? FString::Printf(TEXT("expected an asset path /Game/Dir/Name.Name, found '%s'"), *ObjectPath)
							 : FString(TEXT("no object to save"));
		}
		return false;
	}
	FSaveState State;
	State.Asset = Asset;
	State.ObjectPath = Parts.PackageName + TEXT(".") + Parts.AssetName;
	State.Format = Format;
	State.Context.Format = Format;
	State.Context.ReferenceToPath = [&State](const UObject* Object, FString& Path, FString& Error)
	{ return PathOf(State, Object, Path, Error); };

	FAssetJson Body;
	if (!WriteObject(State, Asset, true, Body, OutError))
	{
		return false;
	}
	Body["Name"] = ToStd(Parts.AssetName);

	// Header keys first, so files read from the top: Class, Name, CustomVersions, then the rest.
	OutDocument = FAssetJson::object();
	OutDocument["Class"] = Body["Class"];
	OutDocument["Name"] = Body["Name"];
	if (!State.Versions.GetAllVersions().IsEmpty())
	{
		FAssetJson Versions = FAssetJson::object();
		for (const FCustomVersion& Version : State.Versions.GetAllVersions())
		{
			// Keyed by friendly name, not by the version's key, so two versions sharing a name
			// would end up in one entry.
			Versions[ToStd(Version.FriendlyName.ToString())] = Version.Version;
		}
		OutDocument["CustomVersions"] = std::move(Versions);
	}
	for (auto It = Body.begin(); It != Body.end(); ++It)
	{
		if (It.key() != "Class" && It.key() != "Name")
		{
			// Moves the value out of Body, which is not read again.
			OutDocument[It.key()] = std::move(It.value());
		}
	}
	return true;
}

// ObjectPath decides only the names and references in the document; it is not compared with
// Filename.
bool FAssetSaver::SavePackage(UObject* Asset, const FString& ObjectPath, const FString& Filename, FString* OutError)
{
	FAssetJson Document;
	FString Error;
	if (!MakeDocument(Asset, ObjectPath, FAssetDocument::FormatForFilename(Filename), Document, Error) ||
		!FAssetDocument::WriteFile(Filename, Document, Error))
	{
		return Report(ObjectPath, Error, OutError);
	}
	return true;
}

bool FAssetSaver::SaveObject(UObject* Asset, const FString& ObjectPath, EAssetFileFormat Format, FString* OutError)
{
	FObjectPathParts Parts;
	FString Error;
	FString FileBase;
	if (!FPackageName::SplitObjectPath(ObjectPath, Parts, &Error) ||
		!FPackageName::TryConvertPackageNameToFileBase(Parts.PackageName, FileBase, Error))
	{
		return Report(ObjectPath, Error, OutError);
	}
	const bool bCbor = Format == EAssetFileFormat::Cbor;
	// SavePackage has already reported its failure, so it is not logged a second time.
	if (!SavePackage(Asset, ObjectPath, FileBase + (bCbor ? TEXT(".cbor") : TEXT(".json")), OutError))
	{
		return false;
	}
	std::error_code Ignored;
	// Runs only after a successful write, so a failed save keeps the old file. FindPackageFile
	// tries .json first, so a leftover .json would hide a new .cbor.
	std::filesystem::remove(std::filesystem::path(*(FileBase + (bCbor ? TEXT(".json") : TEXT(".cbor")))), Ignored);
	return true;
}
