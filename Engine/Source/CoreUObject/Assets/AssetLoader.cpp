/*
 * Loads JSON asset files into objects or runtime classes, together with what they refer to.
 * Requests to load or resolve go through RunLoad, which opens a session for the outermost load and
 * lets nested ones join it through GSession. FLoader resolves a path to an object in memory or
 * reads its file, creating objects before filling them so that circular references find them.
 * After success Finish runs PostLoad; after an error Rollback discards what the session created.
 * The session pointer and the last warnings are plain globals without a lock, so loads must run on
 * one thread at a time.
 */
#include "Assets/AssetLoader.h"

#include "Assets/DataClassComponentRules.h"
#include "Assets/PackageName.h"
#include "Config/ProjectPaths.h"
#include "Logging/LogMacros.h"
#include "Serialization/AssetArchive.h"
#include "Serialization/AssetDocument.h"
#include "Serialization/JsonPropertySerializer.h"
#include "UObject/ObjectSystemInternals.h"
#include "UObject/Properties.h"
#include "UObject/UObjectArray.h"
#include "UObject/UObjectIterator.h"

#include <memory>
#include <vector>

DEFINE_LOG_CATEGORY_STATIC(LogAssets, Log, All);

namespace
{
// Pairs an object with the JSON it is filled from. Node points into the package's Document, which
// has to stay in place and unchanged while entries are in use. It is null for component and
// inherited templates, whose entries exist only for Finish; ReadObject dereferences it and must
// not be given one of those.
struct FObjectEntry
{
	UObject* Object = nullptr;
	const FAssetJson* Node = nullptr; // the object's part of the document ("Properties", "NativeData")
	FString Label;                    // "" for the asset, "subobject 'Mesh'" for the others
};

struct FPendingPackage
{
	FString PackageName;
	FString ShownFile;
	FAssetJson Document;
	UPackage* Package = nullptr;
	UObject* Asset = nullptr;     // the object, or the class of a class asset; none while its parent class loads
	TArray<FObjectEntry> Objects; // the asset first, then its subobjects depth-first
	FCustomVersionContainer Versions;
};

// Everything one outermost load touches. Nested loads (references) join it, so a cycle of
// references finds the objects that are still loading, and a failure anywhere undoes all of it.
struct FLoadSession
{
	// Held by pointer because nested loads append to this vector while outer LoadPackage calls
	// still hold references to their own entries; packages stored by value would move when it
	// grows.
	std::vector<std::unique_ptr<FPendingPackage>> Packages;
	// In the order their reading ended, so a package loaded on behalf of another comes before it.
	// If A refers to B and B back to A, B ends first and Finish handles it first.
	TArray<FPendingPackage*> Completed;
	// In creation order, which Rollback walks backwards. Objects that existed before the load must
	// stay out of it, or a failed load would destroy them.
	TArray<UObject*> Created;
	TArray<FString> Warnings;
	FJsonReadContext ReadContext;
	// Set with FirstError when a nested RunLoad fails; the outermost RunLoad then refuses the
	// result even if the code in between ignored the error.
	bool bFailed = false;
	FString FirstError;

	FPendingPackage* Find(const FString& PackageName)
	{
		for (const std::unique_ptr<FPendingPackage>& Package : Packages)
		{
			if (Package->PackageName.Equals(PackageName, ESearchCase::IgnoreCase))
			{
				return Package.get();
			}
		}
		return nullptr;
	}
};

// The running session, or null between loads. It points at a local variable of the outermost
// RunLoad call, so that call has to clear it before returning.
FLoadSession* GSession = nullptr;
TArray<FString> GLastWarnings;

FString FromStd(const std::string& Text)
{
	return FString(std::string_view(Text));
}

UObject* Live(UObject* Object)
{
	return IsValid(Object) ? Object : nullptr;
}

// Treats an object marked for destruction as absent. Code that has to clear such an object out of
// the way looks it up with StaticFindObjectFast itself.
UObject* FindChild(UObject* Outer, const FString& Name)
{
	return Live(StaticFindObjectFast(UObject::StaticClass(), Outer, FName(*Name)));
}

// Walks down one outer at a time: "Arm.Mesh" finds Arm inside the asset and then Mesh inside Arm.
// A missing step gives null.
UObject* FindSubobjectPath(UObject* Asset, const FString& SubobjectPath)
{
	UObject* Current = Asset;
	TArray<FString> Parts;
	SubobjectPath.ParseIntoArray(Parts, TEXT("."), true);
	for (const FString& Part : Parts)
	{
		if (!Current)
		{
			return nullptr;
		}
		Current = FindChild(Current, Part);
	}
	return Current;
}

// Gives up an object by moving it to the transient package under a unique name, which frees its
// old name and path at once, without waiting for garbage collection. Rooted objects are moved but
// not marked for destruction.
void DiscardObject(UObject* Object)
{
	if (!Object || Object == GetTransientPackage())
	{
		return;
	}
	Object->ClearFlags(RF_Standalone | RF_Public);
	const FName Discarded = MakeUniqueObjectName(GetTransientPackage(), Object->GetClass(), FName(TEXT("DiscardedLoad")));
	Object->Rename(*Discarded.ToString(), GetTransientPackage());
	if (!Object->IsRooted())
	{
		Object->MarkPendingKill();
	}
}

// The object inside a package (in memory) that a path names; class assets answer to both their class
// name "Name_C" and their asset name "Name".
UObject* FindInPackage(UPackage* Package, const FObjectPathParts& Parts)
{
	if (!Package)
	{
		return nullptr;
	}
	UObject* Asset = FindChild(Package, Parts.AssetName);
	if (!Asset)
	{
		// A data class made from a file called Gun is stored as Gun_C, so a path ending in Gun is
		// tried again with the suffix. The cast keeps an ordinary object that happens to be called
		// Gun_C from being returned under the shorter name.
		UObject* AsClass = FindChild(Package, Parts.AssetName + TEXT("_C"));
		Asset = Cast<UClass>(AsClass) ? AsClass : nullptr;
	}
	if (!Asset || Parts.SubobjectPath.IsEmpty())
	{
		return Asset;
	}
	return FindSubobjectPath(Asset, Parts.SubobjectPath);
}

// The names of the live objects directly inside a package (default objects aside).
TArray<FString> HeldObjectNames(UPackage* Package)
{
	TArray<FString> Held;
	ForEachObjectWithOuter(
		Package,
		[&Held](UObject* Object)
		{
			if (IsValid(Object) && !Object->HasAnyFlags(RF_ClassDefaultObject))
			{
				Held.Add(FString::Printf(TEXT("'%s'"), *Object->GetName()));
			}
		},
		false);
	return Held;
}

// "Content/Dir/Name.json holds no object 'Namx_C' (it holds 'Name_C')": what a path names that the
// package in memory does not hold.
FString DescribeMissing(UPackage* Package, const FObjectPathParts& Parts)
{
	FString Shown = Parts.PackageName;
	FString Filename;
	FString Ignored;
	// The message shows the file when one can be found and the package name otherwise. The reason
	// for not finding it is dropped, because the complaint is about the object.
	if (FPackageName::FindPackageFile(Parts.PackageName, Filename, Ignored))
	{
		Shown = FProjectPaths::MakeRelativeToRoot(Filename);
	}
	const FString Missing = Parts.SubobjectPath.IsEmpty() ? Parts.AssetName : Parts.AssetName + TEXT(":") + Parts.SubobjectPath;
	const TArray<FString> Held = HeldObjectNames(Package);
	return FString::Printf(TEXT("%s holds no object '%s'%s"), *Shown, *Missing,
		Held.IsEmpty() ? TEXT("") : *FString::Printf(TEXT(" (it holds %s)"), *FString::Join(Held, TEXT(", "))));
}

// Does the reading for one session. It holds nothing but the session reference, so RunLoad can
// make a fresh loader for a nested call and still share all state. Its methods report failure by
// null or false with OutError filled, and leave half-made objects for Rollback.
class FLoader
{
public:
	explicit FLoader(FLoadSession& InSession) : Session(InSession) {}

	// bAsReference: messages read "reference 'Path' does not resolve: why" (a property's value),
	// otherwise just why (the object asked for by LoadObject).
	UObject* Resolve(const FString& Path, UClass* RequiredClass, bool bWantClass, FString& OutError, bool bAsReference = true);

private:
	FPendingPackage* LoadPackage(const FString& PackageName, FString& OutError);
	bool LoadObjectAsset(FPendingPackage& Pending, FString& OutError);
	bool LoadClassAsset(FPendingPackage& Pending, FString& OutError);
	bool AddComponents(FPendingPackage& Pending, UClass* Class, const FAssetJson& List, FString& OutError);
	void FinishInheritedTemplates(FPendingPackage& Pending, UObject* Defaults);
	bool CreateSubobjects(FPendingPackage& Pending, UObject* Outer, const FAssetJson& Node, const FString& OuterLabel, FString& OutError);
	bool ReadVersions(FPendingPackage& Pending, FString& OutError);
	bool ReadObject(FPendingPackage& Pending, const FObjectEntry& Entry, FString& OutError);
	UPackage* MakePackage(const FString& PackageName);

	// With the label "subobject 'Mesh'" the result is the file and then the label, each followed
	// by a colon and a space; with an empty label it is the file alone.
	FString Prefix(const FPendingPackage& Pending, const FString& Label) const
	{
		return Label.IsEmpty() ? Pending.ShownFile + TEXT(": ") : Pending.ShownFile + TEXT(": ") + Label + TEXT(": ");
	}

	FLoadSession& Session;
};

// Found must not be null. With bWantClass the object itself has to be a class that is
// RequiredClass or derives from it; otherwise it has to be an instance of RequiredClass. A null
// RequiredClass lifts that restriction, though bWantClass still refuses an object that is not a
// class.
UObject* CheckClass(UObject* Found, const FString& Path, UClass* RequiredClass, bool bWantClass, FString& OutError)
{
	if (bWantClass)
	{
		UClass* Class = Cast<UClass>(Found);
		if (!Class)
		{
			OutError = FString::Printf(TEXT("'%s' is a %s, expected a class"), *Path, *Found->GetClass()->GetName());
			return nullptr;
		}
		if (RequiredClass && !Class->IsChildOf(RequiredClass))
		{
			OutError = FString::Printf(TEXT("class '%s' is not a subclass of %s"), *Path, *RequiredClass->GetName());
			return nullptr;
		}
		return Class;
	}
	if (RequiredClass && !Found->IsA(RequiredClass))
	{
		OutError = FString::Printf(TEXT("'%s' is a %s, expected a %s"), *Path, *Found->GetClass()->GetName(), *RequiredClass->GetName());
		return nullptr;
	}
	return Found;
}

// The kind of package decides where to look. Script packages and other packages without content
// files are searched in memory only; content packages are looked for in this session, then in
// memory, and then read from disk. The session comes first so that a reference back to a package
// still being read gets the object under construction instead of starting a second read.
UObject* FLoader::Resolve(const FString& Path, UClass* RequiredClass, bool bWantClass, FString& OutError, bool bAsReference)
{
	const FString Lead = bAsReference ? FString::Printf(TEXT("reference '%s' does not resolve: "), *Path) : FString();
	FObjectPathParts Parts;
	if (!FPackageName::SplitObjectPath(Path, Parts, &OutError))
	{
		return nullptr;
	}
	if (FPackageName::IsScriptPackage(Parts.PackageName))
	{
		UObject* Found = FindInPackage(FindPackage(nullptr, *Parts.PackageName), Parts);
		if (!Found)
		{
			OutError = FString::Printf(TEXT("'%s' does not resolve: no %s of that name is registered in %s"), *Path,
				bWantClass ? TEXT("class") : TEXT("object"), *Parts.PackageName);
			return nullptr;
		}
		return CheckClass(Found, Path, RequiredClass, bWantClass, OutError);
	}
	if (!FPackageName::IsContentPackage(Parts.PackageName))
	{
		// Objects of other packages (the transient package, level objects) resolve when in memory.
		if (UObject* InMemory = FAssetLoader::FindObjectByPath(Path))
		{
			return CheckClass(InMemory, Path, RequiredClass, bWantClass, OutError);
		}
		FString FileBase;
		FString Why;
		FPackageName::TryConvertPackageNameToFileBase(Parts.PackageName, FileBase, Why); // explains the path
		OutError = Lead + Why;
		return nullptr;
	}

	FPendingPackage* Pending = Session.Find(Parts.PackageName);
	UObject* Found = nullptr;
	if (Pending)
	{
		// Asset is set only once the file's class or parent class has been resolved. Until then
		// there is no object to hand out, as when a data class names itself as its ParentClass.
		if (!Pending->Asset)
		{
			OutError = FString::Printf(TEXT("'%s' is needed to build itself (a data class cannot be its own ancestor)"), *Path);
			return nullptr;
		}
		Found = FindInPackage(Pending->Package, Parts);
	}
	else
	{
		UPackage* InMemory = FindPackage(nullptr, *Parts.PackageName);
		Found = IsValid(InMemory) ? FindInPackage(InMemory, Parts) : nullptr;
		if (!Found && IsValid(InMemory) && InMemory->IsFullyLoaded() && !HeldObjectNames(InMemory).IsEmpty())
		{
			// Reading the file again would only make its objects a second time.
			OutError = Lead + DescribeMissing(InMemory, Parts);
			return nullptr;
		}
		// A package that is in memory but not fully loaded, or that holds no live objects, gets
		// this far too: its file is read and MakePackage reuses the package.
		if (!Found)
		{
			FString LoadError;
			Pending = LoadPackage(Parts.PackageName, LoadError);
			if (!Pending)
			{
				OutError = Lead + LoadError;
				return nullptr;
			}
			Found = FindInPackage(Pending->Package, Parts);
		}
	}
	if (!Found)
	{
		OutError = Lead + DescribeMissing(Pending->Package, Parts);
		return nullptr;
	}
	return CheckClass(Found, Path, RequiredClass, bWantClass, OutError);
}

// Only a newly made package enters Created. One that was already live is reused, and a failed load
// must not discard it along with its other contents.
UPackage* FLoader::MakePackage(const FString& PackageName)
{
	UPackage* Existing = FindPackage(nullptr, *PackageName);
	if (Live(Existing))
	{
		return Existing;
	}
	UPackage* Package = CreatePackage(nullptr, *PackageName);
	Session.Created.Add(Package);
	return Package;
}

FPendingPackage* FLoader::LoadPackage(const FString& PackageName, FString& OutError)
{
	FString Filename;
	if (!FPackageName::FindPackageFile(PackageName, Filename, OutError))
	{
		return nullptr;
	}
	// Registered before the file is read, so that a reference met during the reading finds this
	// entry through Session.Find rather than loading the package again.
	Session.Packages.push_back(std::make_unique<FPendingPackage>());
	FPendingPackage& Pending = *Session.Packages.back();
	Pending.PackageName = PackageName;
	Pending.ShownFile = FProjectPaths::MakeRelativeToRoot(Filename);
	if (!FAssetDocument::ReadFile(Filename, Pending.Document, OutError))
	{
		return nullptr;
	}
	if (!ReadVersions(Pending, OutError))
	{
		return nullptr;
	}
	const bool bOk = Pending.Document.contains("ParentClass") ? LoadClassAsset(Pending, OutError) : LoadObjectAsset(Pending, OutError);
	if (!bOk)
	{
		return nullptr;
	}
	Session.Completed.Add(&Pending);
	return &Pending;
}

// Collects the versions that Serialize gets through the archive. The field is optional, and a
// version name that is not registered only causes a warning, while a malformed number fails the
// load.
bool FLoader::ReadVersions(FPendingPackage& Pending, FString& OutError)
{
	const auto Found = Pending.Document.find("CustomVersions");
	if (Found == Pending.Document.end())
	{
		return true;
	}
	if (!Found->is_object())
	{
		OutError = Prefix(Pending, FString()) +
			FString::Printf(
				TEXT("'CustomVersions': expected an object of version numbers by name, found %s"), FAssetDocument::DescribeType(*Found));
		return false;
	}
	for (auto It = Found->begin(); It != Found->end(); ++It)
	{
		const FString Name = FromStd(It.key());
		// The type is tested before the value is read. The upper bound is the largest int32, so
		// 2147483647 passes and 2147483648 is refused before the cast below could change it.
		if (!It.value().is_number_integer() || It.value().get<int64>() < 0 || It.value().get<int64>() > 0x7fffffff)
		{
			OutError = Prefix(Pending, FString()) +
				FString::Printf(TEXT("'CustomVersions': expected a whole number for '%s', found %s"), *Name, It.value().dump().c_str());
			return false;
		}
		const FCustomVersion* Registered = FCustomVersionContainer::GetRegistered().GetVersionByName(FName(*Name));
		if (!Registered)
		{
			Session.Warnings.Add(Prefix(Pending, FString()) + FString::Printf(TEXT("custom version '%s' is not known; ignored"), *Name));
			continue;
		}
		Pending.Versions.SetVersion(Registered->Key, int32(It.value().get<int64>()), Registered->FriendlyName);
	}
	return true;
}

// The order is fixed: resolve the class, make the asset, make the whole subobject tree, and only
// then read values. A property may name a sibling subobject or lead back to this asset through
// another package, and such a reference resolves only if the object already exists.
bool FLoader::LoadObjectAsset(FPendingPackage& Pending, FString& OutError)
{
	const FAssetJson& Document = Pending.Document;
	const auto ClassNode = Document.find("Class");
	if (ClassNode == Document.end() || !ClassNode->is_string())
	{
		OutError = Prefix(Pending, FString()) +
			TEXT("'Class': expected the class path of the asset (\"/Script/Package.Class\"), or 'ParentClass' for a data class, found ") +
			(ClassNode == Document.end() ? FString(TEXT("nothing")) : FString(FAssetDocument::DescribeType(*ClassNode)));
		return false;
	}
	FString Error;
	UClass* Class = Cast<UClass>(Resolve(FromStd(ClassNode->get<std::string>()), UObject::StaticClass(), true, Error));
	if (!Class)
	{
		OutError = Prefix(Pending, FString()) + TEXT("'Class': unknown class: ") + Error;
		return false;
	}
	if (Class->HasAnyClassFlags(CLASS_Abstract))
	{
		OutError = Prefix(Pending, FString()) +
			FString::Printf(TEXT("'Class': %s is abstract: expected a class that can have objects"), *Class->GetName());
		return false;
	}

	FString Name = FPackageName::GetShortName(Pending.PackageName);
	if (const auto NameNode = Document.find("Name"); NameNode != Document.end())
	{
		if (!NameNode->is_string() || NameNode->get_ref<const std::string&>().empty())
		{
			OutError = Prefix(Pending, FString()) + TEXT("'Name': expected the object's name as a string");
			return false;
		}
		Name = FromStd(NameNode->get<std::string>());
	}

	Pending.Package = MakePackage(Pending.PackageName);
	// Searched without the filter for live objects, because one awaiting collection still holds
	// the name. A dead object is moved away, whereas a live one is a conflict.
	if (UObject* Existing = StaticFindObjectFast(UObject::StaticClass(), Pending.Package, FName(*Name)))
	{
		if (IsValid(Existing))
		{
			OutError = Prefix(Pending, FString()) +
				FString::Printf(TEXT("'Name': %s already holds a loaded '%s'"), *Pending.PackageName, *Name);
			return false;
		}
		DiscardObject(Existing); // destroyed but not yet collected: its name is free again
	}
	UObject* Asset = StaticConstructObject(
		Class, Pending.Package, FName(*Name), RF_Public | RF_Standalone | RF_WasLoaded | RF_NeedPostLoad);
	Session.Created.Add(Asset);
	// Has to be set before values are read, since Resolve treats a session package without an
	// Asset as not yet usable.
	Pending.Asset = Asset;
	Pending.Objects.Add(FObjectEntry{Asset, &Document, FString()});

	if (!CreateSubobjects(Pending, Asset, Document, FString(), OutError))
	{
		return false;
	}
	for (const FObjectEntry& Entry : Pending.Objects)
	{
		if (!ReadObject(Pending, Entry, OutError))
		{
			return false;
		}
	}
	return true;
}

// Creates the tree depth-first, adding an object to Objects before its children. Finish goes
// through that array backwards, so children get PostLoad before the object that holds them. Labels
// grow with depth: a Mesh inside Arm is reported as "subobject 'Arm'.subobject 'Mesh'".
bool FLoader::CreateSubobjects(
	FPendingPackage& Pending, UObject* Outer, const FAssetJson& Node, const FString& OuterLabel, FString& OutError)
{
	const auto List = Node.find("Subobjects");
	if (List == Node.end())
	{
		return true;
	}
	const FString Where = OuterLabel.IsEmpty() ? FString(TEXT("'Subobjects'")) : OuterLabel + TEXT(": 'Subobjects'");
	if (!List->is_array())
	{
		OutError = Prefix(Pending, FString()) + Where +
			FString::Printf(TEXT(": expected an array of objects, found %s"), FAssetDocument::DescribeType(*List));
		return false;
	}
	for (const FAssetJson& Sub : *List)
	{
		const auto ClassNode = Sub.is_object() ? Sub.find("Class") : Sub.end();
		const auto NameNode = Sub.is_object() ? Sub.find("Name") : Sub.end();
		// The order of these tests matters: an iterator is dereferenced only after it is known not
		// to be the end.
		if (!Sub.is_object() || ClassNode == Sub.end() || !ClassNode->is_string() || NameNode == Sub.end() || !NameNode->is_string() ||
			NameNode->get_ref<const std::string&>().empty())
		{
			OutError = Prefix(Pending, FString()) + Where +
				TEXT(": expected each subobject to be an object with a \"Class\" path and a \"Name\"");
			return false;
		}
		const FString Name = FromStd(NameNode->get<std::string>());
		const FString Label = (OuterLabel.IsEmpty() ? FString() : OuterLabel + TEXT(".")) + TEXT("subobject '") + Name + TEXT("'");
		FString Error;
		UClass* Class = Cast<UClass>(Resolve(FromStd(ClassNode->get<std::string>()), UObject::StaticClass(), true, Error));
		if (!Class)
		{
			OutError = Prefix(Pending, Label) + TEXT("'Class': unknown class: ") + Error;
			return false;
		}
		UObject* Object = StaticFindObjectFast(UObject::StaticClass(), Outer, FName(*Name));
		if (Object && !IsValid(Object))
		{
			DiscardObject(Object);
			Object = nullptr;
		}
		if (Object)
		{
			// A default subobject the outer's constructor made: the file holds its values.
			if (Object->GetClass() != Class)
			{
				OutError = Prefix(Pending, Label) +
					FString::Printf(TEXT("'Class': the object's constructor made it a %s, the file says %s"),
						*Object->GetClass()->GetName(), *Class->GetName());
				return false;
			}
			// Not added to Created: the object lies inside the asset, which is listed, and
			// Rollback also destroys what a listed object contains.
			Object->SetFlags(RF_WasLoaded | RF_NeedPostLoad);
		}
		else
		{
			if (Class->HasAnyClassFlags(CLASS_Abstract))
			{
				OutError = Prefix(Pending, Label) +
					FString::Printf(TEXT("'Class': %s is abstract: expected a class that can have objects"), *Class->GetName());
				return false;
			}
			Object = StaticConstructObject(Class, Outer, FName(*Name), RF_WasLoaded | RF_NeedPostLoad);
			Session.Created.Add(Object);
		}
		Pending.Objects.Add(FObjectEntry{Object, &Sub, Label});
		if (!CreateSubobjects(Pending, Object, Sub, Label, OutError))
		{
			return false;
		}
	}
	return true;
}

// Fills one object, first from Properties and then through Serialize, which therefore sees the
// properties already set. Serialize is called even when there is no NativeData; it then gets an
// empty byte buffer.
bool FLoader::ReadObject(FPendingPackage& Pending, const FObjectEntry& Entry, FString& OutError)
{
	const FAssetJson& Node = *Entry.Node;
	if (const auto Properties = Node.find("Properties"); Properties != Node.end())
	{
		FString Error;
		const FJsonValuePath Root;
		const int32 FirstWarning = Session.Warnings.Num();
		const bool bRead = FJsonPropertySerializer::ReadProperties(
			Entry.Object->GetClass(), Entry.Object, *Properties, Session.ReadContext, Root, Error);
		// Warnings from before this object keep their text, and those from FirstWarning on get the
		// file and object put in front. With three already there and two new ones, indices 3 and 4
		// change.
		for (int32 Index = FirstWarning; Index < Session.Warnings.Num(); ++Index)
		{
			Session.Warnings[Index] = Prefix(Pending, Entry.Label) + Session.Warnings[Index];
		}
		if (!bRead)
		{
			OutError = Prefix(Pending, Entry.Label) + Error;
			return false;
		}
	}

	std::vector<uint8> NativeData;
	if (const auto Native = Node.find("NativeData"); Native != Node.end())
	{
		if (Native->is_binary())
		{
			NativeData = Native->get_binary();
		}
		else if (!Native->is_string() || !FAssetDocument::DecodeBase64(Native->get<std::string>(), NativeData))
		{
			OutError = Prefix(Pending, Entry.Label) + TEXT("'NativeData': expected base64 text or bytes");
			return false;
		}
	}
	// References read by the archive are resolved by this same loader, so packages they pull in
	// join the session. The archive holds the captured this pointer and is gone when the function
	// returns.
	FAssetArchive Archive(
		Pending.Versions, std::move(NativeData),
		[this](const FString& Path, FString& Error) { return Resolve(Path, UObject::StaticClass(), false, Error); }, Pending.ShownFile);
	Entry.Object->Serialize(Archive);
	if (Archive.IsError())
	{
		OutError = Prefix(Pending, Entry.Label) + Archive.GetErrorText();
		return false;
	}
	return true;
}

// Builds a runtime class in layers, later ones over earlier ones: what comes from the parent, then
// Defaults, SubobjectDefaults and Components, and configuration last. The caller must have checked
// that the document has ParentClass, since the lookup here takes it for granted. Values are read
// right here and not by ReadObject, so the entries added to Objects serve only Finish.
bool FLoader::LoadClassAsset(FPendingPackage& Pending, FString& OutError)
{
	const FAssetJson& Document = Pending.Document;
	const FAssetJson& ParentNode = Document["ParentClass"];
	if (!ParentNode.is_string())
	{
		OutError = Prefix(Pending, FString()) +
			FString::Printf(TEXT("'ParentClass': expected a class path, found %s"), FAssetDocument::DescribeType(ParentNode));
		return false;
	}
	FString Error;
	// The parent is resolved while Pending.Asset is still null. If A derives from B and B from A,
	// the chain comes back to A, finds no asset and ends in an error instead of endless recursion.
	UClass* Parent = Cast<UClass>(Resolve(FromStd(ParentNode.get<std::string>()), UObject::StaticClass(), true, Error));
	if (!Parent)
	{
		OutError = Prefix(Pending, FString()) + TEXT("'ParentClass': unknown class: ") + Error;
		return false;
	}

	Pending.Package = MakePackage(Pending.PackageName);
	const FString ClassName = FPackageName::GetShortName(Pending.PackageName) + TEXT("_C");
	if (UObject* Existing = StaticFindObjectFast(UObject::StaticClass(), Pending.Package, FName(*ClassName)))
	{
		if (IsValid(Existing))
		{
			OutError = Prefix(Pending, FString()) +
				FString::Printf(TEXT("%s already holds a loaded '%s'"), *Pending.PackageName, *ClassName);
			return false;
		}
		DiscardObject(Existing); // destroyed but not yet collected: its name is free again
	}
	UClass* Class = UClass::CreateRuntimeSubclass(Parent, FName(*ClassName), Pending.Package);
	if (!Class)
	{
		OutError = Prefix(Pending, FString()) + FString::Printf(TEXT("cannot make the class %s from %s"), *ClassName, *Parent->GetName());
		return false;
	}
	Session.Created.Add(Class);
	// Set before the default values are read, so that they may refer to the class itself, directly
	// or through another package.
	Pending.Asset = Class;

	UObject* Defaults = Class->GetDefaultObject();
	FinishInheritedTemplates(Pending, Defaults);
	if (const auto Values = Document.find("Defaults"); Values != Document.end())
	{
		const FJsonValuePath Root{nullptr, nullptr, INDEX_NONE};
		if (!FJsonPropertySerializer::ReadProperties(Class, Defaults, *Values, Session.ReadContext, Root, Error))
		{
			OutError = Prefix(Pending, TEXT("'Defaults'")) + Error;
			return false;
		}
	}
	if (const auto Subobjects = Document.find("SubobjectDefaults"); Subobjects != Document.end())
	{
		if (!Subobjects->is_object())
		{
			OutError = Prefix(Pending, FString()) + TEXT("'SubobjectDefaults': expected an object of default subobject names");
			return false;
		}
		for (auto It = Subobjects->begin(); It != Subobjects->end(); ++It)
		{
			const FString Name = FromStd(It.key());
			// The key may be a dotted path into nested subobjects. Components from this file do
			// not exist yet at this point, so their values belong in their own "Properties"
			// instead.
			UObject* Subobject = FindSubobjectPath(Defaults, Name);
			if (!Subobject)
			{
				TArray<UObject*> Known;
				Defaults->GetDefaultSubobjects(Known);
				TArray<FString> Names;
				for (UObject* Each : Known)
				{
					Names.Add(Each->GetName());
				}
				OutError = Prefix(Pending, FString()) +
					FString::Printf(TEXT("'SubobjectDefaults': %s has no default subobject '%s': expected one of %s"), *Parent->GetName(),
						*Name, Names.IsEmpty() ? TEXT("(none)") : *FString::Join(Names, TEXT(", ")));
				return false;
			}
			const FJsonValuePath Root{nullptr, nullptr, INDEX_NONE};
			if (!FJsonPropertySerializer::ReadProperties(Subobject->GetClass(), Subobject, It.value(), Session.ReadContext, Root, Error))
			{
				OutError = Prefix(Pending, FString::Printf(TEXT("'SubobjectDefaults' '%s'"), *Name)) + Error;
				return false;
			}
			// A template read from a file finishes its load like any loaded object (a collision profile
			// name brings the rest of its profile), once the whole load is in memory.
			Subobject->SetFlags(RF_NeedPostLoad);
			Pending.Objects.Add(FObjectEntry{Subobject, &It.value(), FString::Printf(TEXT("subobject '%s'"), *Name)});
		}
	}
	if (const auto Components = Document.find("Components"); Components != Document.end())
	{
		if (!AddComponents(Pending, Class, *Components, OutError))
		{
			return false;
		}
	}
	// A configured value beats the data class's default, as it beats a constructor's.
	Defaults->LoadConfig();
	return true;
}

// The default subobjects a parent made in this same load are not finished yet (PostLoad runs once
// everything is in memory), so the copies this class's default object took of them are not either:
// they finish after their templates, as if read from the file.
void FLoader::FinishInheritedTemplates(FPendingPackage& Pending, UObject* Defaults)
{
	TArray<UObject*> Subobjects;
	Defaults->GetDefaultSubobjects(Subobjects);
	for (UObject* Subobject : Subobjects)
	{
		const UObject* Template = FObjectSystemInternals::GetExplicitArchetype(Subobject);
		// Only a template still waiting for PostLoad matters. When the parent was loaded earlier,
		// its templates are already finished and the copies were taken from finished values.
		if (Template && Template->HasAnyFlags(RF_NeedPostLoad))
		{
			Subobject->SetFlags(RF_NeedPostLoad);
			Pending.Objects.Add(FObjectEntry{Subobject, nullptr, FString::Printf(TEXT("subobject '%s'"), *Subobject->GetName())});
		}
	}
}

// "Components": [{"Name": "Tracer", "Class": "/Script/Pkg.Class", "AttachTo": "Root", "Properties": {...}}]
// Each entry becomes a template inside the class's default object, a default subobject that every
// object of the class (and of classes derived from it) gets its own copy of.
bool FLoader::AddComponents(FPendingPackage& Pending, UClass* Class, const FAssetJson& List, FString& OutError)
{
	if (!List.is_array())
	{
		OutError = Prefix(Pending, FString()) +
			FString::Printf(TEXT("'Components': expected an array of components, found %s"), FAssetDocument::DescribeType(List));
		return false;
	}
	// Tested before the rules are fetched, so an empty list is accepted even when no module
	// provides any.
	if (List.empty())
	{
		return true;
	}
	const IDataClassComponentRules* Rules = IDataClassComponentRules::Get();
	// An empty answer means components are allowed. Beyond the return below Rules cannot be null,
	// because a missing one yields a text here.
	const FString WhyNone = Rules ? Rules->WhyNoComponents(Class->GetSuperClass())
								  : FString(TEXT("data classes cannot add components: no loaded module takes them"));
	if (!WhyNone.IsEmpty())
	{
		OutError = Prefix(Pending, FString()) + TEXT("'Components': ") + WhyNone;
		return false;
	}

	UObject* Defaults = Class->GetDefaultObject();
	// Entries and Labels run parallel to List, as a pass through the loop either adds one element
	// to both or returns. That is why an index into Entries, or the one in a refusal from Join,
	// can be shown as the position in the file.
	TArray<IDataClassComponentRules::FEntry> Entries;
	TArray<FString> Labels;
	for (int32 Index = 0; Index < int32(List.size()); ++Index)
	{
		const FAssetJson& Node = List[size_t(Index)];
		FString Label = FString::Printf(TEXT("'Components'[%d]"), Index);
		if (!Node.is_object())
		{
			OutError = Prefix(Pending, Label) +
				FString::Printf(TEXT("expected a component (an object with Name and Class), found %s"), FAssetDocument::DescribeType(Node));
			return false;
		}
		for (auto It = Node.begin(); It != Node.end(); ++It)
		{
			// Field names are matched exactly, so a misspelt or wrongly cased one such as
			// "attachTo" stops the load instead of being silently ignored.
			if (It.key() != "Name" && It.key() != "Class" && It.key() != "AttachTo" && It.key() != "Properties")
			{
				OutError = Prefix(Pending, Label) +
					FString::Printf(TEXT("'%s': unknown field (expected Name, Class, AttachTo or Properties)"), *FromStd(It.key()));
				return false;
			}
		}

		const auto NameNode = Node.find("Name");
		const FString Name = (NameNode != Node.end() && NameNode->is_string()) ? FromStd(NameNode->get<std::string>()) : FString();
		// The three characters act as separators in object paths, so a component with one of them
		// in its name could not be reached by path. None is refused because it stands for the
		// absence of a name.
		if (Name.IsEmpty() || Name.Contains(TEXT(".")) || Name.Contains(TEXT(":")) || Name.Contains(TEXT("/")) || FName(*Name).IsNone())
		{
			OutError = Prefix(Pending, Label) + TEXT("'Name': expected the component's name, a string without '.', ':' or '/'");
			return false;
		}
		Label += FString::Printf(TEXT(" '%s'"), *Name);
		for (int32 Earlier = 0; Earlier < Entries.Num(); ++Earlier)
		{
			// FName comparison ignores case, so "Tracer" and "TRACER" clash. This check comes
			// before the one on the default object, which would also find the earlier template but
			// blame the parent class for it.
			if (Entries[Earlier].Template->GetFName() == FName(*Name))
			{
				OutError = Prefix(Pending, Label) + FString::Printf(TEXT("'Name': 'Components'[%d] already has that name"), Earlier);
				return false;
			}
		}
		if (FindChild(Defaults, Name))
		{
			OutError = Prefix(Pending, Label) +
				FString::Printf(TEXT("'Name': %s already has a default subobject of that name (its values go in 'SubobjectDefaults')"),
					*Class->GetSuperClass()->GetName());
			return false;
		}

		const auto ClassNode = Node.find("Class");
		if (ClassNode == Node.end() || !ClassNode->is_string())
		{
			OutError = Prefix(Pending, Label) + TEXT("'Class': expected the component's class path (\"/Script/Package.Class\")");
			return false;
		}
		FString Error;
		UClass* ComponentClass = Cast<UClass>(Resolve(FromStd(ClassNode->get<std::string>()), UObject::StaticClass(), true, Error));
		if (!ComponentClass)
		{
			OutError = Prefix(Pending, Label) + TEXT("'Class': unknown class: ") + Error;
			return false;
		}
		if (ComponentClass->HasAnyClassFlags(CLASS_Abstract))
		{
			OutError = Prefix(Pending, Label) +
				FString::Printf(TEXT("'Class': %s is abstract: expected a class that can have objects"), *ComponentClass->GetName());
			return false;
		}
		if (const FString Why = Rules->WhyNotAComponent(Class, ComponentClass); !Why.IsEmpty())
		{
			OutError = Prefix(Pending, Label) + TEXT("'Class': ") + Why;
			return false;
		}

		IDataClassComponentRules::FEntry Entry;
		// The field is optional and only the form of the name is checked here. The name travels in
		// the entry to Join, which is called after all templates have been made.
		if (const auto AttachNode = Node.find("AttachTo"); AttachNode != Node.end())
		{
			const FString AttachTo = AttachNode->is_string() ? FromStd(AttachNode->get<std::string>()) : FString();
			if (AttachTo.IsEmpty() || FName(*AttachTo).IsNone())
			{
				OutError = Prefix(Pending, Label) + TEXT("'AttachTo': expected the name of a component of the class");
				return false;
			}
			Entry.AttachTo = FName(*AttachTo);
		}

		// Made as the default object's own subobjects are, so that objects of the class copy it.
		UObject* Template = StaticConstructObject(
			ComponentClass, Defaults, FName(*Name), RF_Public | RF_ArchetypeObject | RF_DefaultSubObject | RF_WasLoaded | RF_NeedPostLoad);
		Session.Created.Add(Template);
		Entry.Template = Template;
		Entries.Add(Entry);
		Labels.Add(Label);

		if (const auto Properties = Node.find("Properties"); Properties != Node.end())
		{
			const FJsonValuePath Root{nullptr, nullptr, INDEX_NONE};
			const int32 FirstWarning = Session.Warnings.Num();
			const bool bRead = FJsonPropertySerializer::ReadProperties(
				ComponentClass, Template, *Properties, Session.ReadContext, Root, Error);
			for (int32 Warning = FirstWarning; Warning < Session.Warnings.Num(); ++Warning)
			{
				Session.Warnings[Warning] = Prefix(Pending, Label) + Session.Warnings[Warning];
			}
			if (!bRead)
			{
				OutError = Prefix(Pending, Label) + TEXT("'Properties': ") + Error;
				return false;
			}
		}
		// Finishes its load (a collision profile name brings the rest of its profile) with the others.
		Pending.Objects.Add(FObjectEntry{Template, nullptr, Label});
	}

	// Join receives all entries at once. A refusal may point at an entry and a field: an index
	// outside the list falls back to the general label, and an empty Field leaves that part out of
	// the message.
	IDataClassComponentRules::FRefusal Refusal;
	if (!Rules->Join(Defaults, Entries, Refusal))
	{
		const FString Label = Labels.IsValidIndex(Refusal.Entry) ? Labels[Refusal.Entry] : FString(TEXT("'Components'"));
		OutError = Prefix(Pending, Label) + (Refusal.Field.IsEmpty() ? FString() : TEXT("'") + Refusal.Field + TEXT("': ")) + Refusal.Why;
		return false;
	}
	return true;
}

// Undoes a failed load from the newest object to the oldest, so of a package, its asset and a
// subobject, the subobject goes first and the package last. What a listed object contains is
// marked for destruction too, which covers default subobjects that constructors made and Created
// does not list. Entries that are already dead are skipped.
void Rollback(FLoadSession& Session)
{
	for (int32 Index = Session.Created.Num() - 1; Index >= 0; --Index)
	{
		UObject* Object = Session.Created[Index];
		if (!IsValid(Object))
		{
			continue;
		}
		TArray<UObject*> Inner;
		GetObjectsWithOuter(Object, Inner, true);
		for (UObject* Each : Inner)
		{
			Each->ClearFlags(RF_Standalone | RF_Public);
			Each->MarkPendingKill();
		}
		DiscardObject(Object);
	}
}

// Runs once the session's reading is over, so a PostLoad can rely on objects of the other packages
// having their values. Within a package the entries are visited backwards, subobjects before the
// asset.
void Finish(FLoadSession& Session)
{
	for (FPendingPackage* Pending : Session.Completed)
	{
		// From now on, while the package holds live objects, Resolve reports a name missing from
		// it instead of reading its file again.
		Pending->Package->MarkAsFullyLoaded();
		for (int32 Index = Pending->Objects.Num() - 1; Index >= 0; --Index)
		{
			UObject* Object = Pending->Objects[Index].Object;
			if (Object->HasAnyFlags(RF_NeedPostLoad))
			{
				// Cleared before the call, so an object with two entries gets PostLoad only once.
				// That happens to an inherited template that is also named in "SubobjectDefaults".
				Object->ClearFlags(RF_NeedPostLoad);
				Object->PostLoad();
			}
			Object->SetFlags(RF_LoadCompleted);
		}
	}
}

// Runs one reference resolution as its own load, or inside the load already running.
UObject* RunLoad(const FString& Path, UClass* RequiredClass, bool bWantClass, FString& OutError, bool bAsReference)
{
	// A nested request shares the session and leaves finishing or rolling back to the outermost
	// call. Only the first failure is kept, since later ones can be mere consequences of it.
	if (GSession)
	{
		UObject* Result = FLoader(*GSession).Resolve(Path, RequiredClass, bWantClass, OutError, bAsReference);
		if (!Result && !GSession->bFailed)
		{
			GSession->bFailed = true;
			GSession->FirstError = OutError;
		}
		return Result;
	}

	FLoadSession Session;
	GSession = &Session;
	Session.ReadContext.Warnings = &Session.Warnings;
	// Goes through RunLoad rather than straight to the loader, so that a property reference that
	// fails is recorded in bFailed.
	Session.ReadContext.ResolveReference = [](const FString& RefPath, UClass* Required, bool bClass, FString& Error)
	{ return RunLoad(RefPath, Required, bClass, Error, true); };
	UObject* Result = FLoader(Session).Resolve(Path, RequiredClass, bWantClass, OutError, bAsReference);
	// Cleared before Rollback and Finish, so that a load requested from a PostLoad opens its own
	// session instead of joining one whose reading is over.
	GSession = nullptr;

	if (Session.bFailed && Result)
	{
		// Something inside failed although the caller carried on (a Serialize override that tolerates a
		// missing reference, for example): the whole load is refused all the same.
		OutError = Session.FirstError;
		Result = nullptr;
	}
	// Replaced by each outermost run, including one that fails or finds its object in memory, so
	// the list never holds warnings of an earlier load.
	GLastWarnings = Session.Warnings;
	for (const FString& Warning : Session.Warnings)
	{
		UE_LOG(LogAssets, Warning, TEXT("%s"), *Warning);
	}
	if (!Result)
	{
		Rollback(Session);
		return nullptr;
	}
	Finish(Session);
	return Result;
}
}

// Looks in memory only and never reads a file. A malformed path gives null just as a missing
// object does, with no error text to tell them apart.
UObject* FAssetLoader::FindObjectByPath(const FString& Path)
{
	FObjectPathParts Parts;
	if (!FPackageName::SplitObjectPath(Path, Parts))
	{
		return nullptr;
	}
	UPackage* Package = FindPackage(nullptr, *Parts.PackageName);
	return Live(Package) ? FindInPackage(Package, Parts) : nullptr;
}

// The error goes back through OutError only, without the log entry that LoadObject writes. When
// called during a load it joins that load, and a failure here then makes the whole load fail.
UObject* FAssetLoader::ResolveReference(const FString& Path, UClass* RequiredClass, FString& OutError)
{
	return RunLoad(Path, RequiredClass, false, OutError, true);
}

UClass* FAssetLoader::ResolveClassReference(const FString& Path, UClass* MetaClass, FString& OutError)
{
	return Cast<UClass>(RunLoad(Path, MetaClass, true, OutError, true));
}

// Logs a failure in addition to returning null. OutError may be null, and it is left untouched on
// success.
UObject* FAssetLoader::LoadObject(UClass* Class, const FString& ObjectPath, FString* OutError)
{
	FString Error;
	UObject* Result = RunLoad(ObjectPath, Class, false, Error, false);
	if (!Result)
	{
		UE_LOG(LogAssets, Error, TEXT("Failed to load '%s': %s"), *ObjectPath, *Error);
		if (OutError)
		{
			*OutError = Error;
		}
	}
	return Result;
}

// Works as LoadObject does, except that the path has to name a class. The cast loses nothing,
// because CheckClass lets only a class through when one is wanted.
UClass* FAssetLoader::LoadClass(UClass* BaseClass, const FString& ClassPath, FString* OutError)
{
	FString Error;
	UClass* Result = Cast<UClass>(RunLoad(ClassPath, BaseClass, true, Error, false));
	if (!Result)
	{
		UE_LOG(LogAssets, Error, TEXT("Failed to load class '%s': %s"), *ClassPath, *Error);
		if (OutError)
		{
			*OutError = Error;
		}
	}
	return Result;
}

// Marks what a content package holds for destruction and moves the package away under another
// name, so the next load of the same path makes a fresh one. Rooted objects lose their flags but
// are not marked. Code that keeps pointers to the objects has to test them with IsValid
// afterwards.
void FAssetLoader::UnloadPackage(const FString& PackageName)
{
	UPackage* Package = FindPackage(nullptr, *PackageName);
	if (!Live(Package) || Package == GetTransientPackage() || !FPackageName::IsContentPackage(PackageName))
	{
		return; // only asset packages are unloaded: never script packages or the transient one
	}
	TArray<UObject*> Inner;
	GetObjectsWithOuter(Package, Inner, true);
	for (UObject* Object : Inner)
	{
		Object->ClearFlags(RF_Standalone | RF_Public);
		if (!Object->IsRooted())
		{
			Object->MarkPendingKill();
		}
	}
	DiscardObject(Package);
}

void FAssetLoader::UnloadAllContentPackages()
{
	// The names are collected first because unloading renames and kills packages, which must not
	// happen under a running object iterator.
	TArray<FString> Loaded;
	for (TObjectIterator<UPackage> It; It; ++It)
	{
		if (IsValid(*It) && FPackageName::IsContentPackage(It->GetName()))
		{
			Loaded.Add(It->GetName());
		}
	}
	for (const FString& PackageName : Loaded)
	{
		UnloadPackage(PackageName);
	}
}

// Returns a reference to the global list, whose contents the next outermost load replaces; copy it
// to keep the warnings.
const TArray<FString>& FAssetLoader::GetLastWarnings()
{
	return GLastWarnings;
}

namespace
{
// Builds a full path from an outer and a relative name. For the name "Mesh", a package or a nested
// subobject as the outer adds ".Mesh" to its own path, while an asset directly inside a package
// adds ":Mesh". A name starting with '/' is already complete and is returned as it is, as is any
// name without an outer; a null name gives an empty path.
FString JoinOuterPath(UObject* Outer, const TCHAR* Name)
{
	if (!Outer || !Name || Name[0] == '/')
	{
		return FString(Name ? Name : TEXT(""));
	}
	const bool bOuterIsPackage = Outer->IsA<UPackage>();
	const bool bOuterIsAsset = !bOuterIsPackage && Outer->GetOuter() && Outer->GetOuter()->IsA<UPackage>();
	return Outer->GetPathName() + (bOuterIsPackage ? TEXT(".") : bOuterIsAsset ? TEXT(":") : TEXT(".")) + Name;
}
}

// Filename and LoadFlags have no effect here; the path alone decides what is loaded. A failure
// shows up as null and a log entry, since no error string is passed on.
UObject* StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename, uint32 LoadFlags)
{
	(void)Filename;
	(void)LoadFlags;
	return FAssetLoader::LoadObject(Class, JoinOuterPath(InOuter, Name));
}

UClass* StaticLoadClass(UClass* BaseClass, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename, uint32 LoadFlags)
{
	(void)Filename;
	(void)LoadFlags;
	return FAssetLoader::LoadClass(BaseClass, JoinOuterPath(InOuter, Name));
}
