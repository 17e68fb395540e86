#pragma once

// Loading assets. An asset file holds one object and the subobjects inside it (see AssetSaver.h for
// the document), or a data class:
//   {"ParentClass": "/Script/BrennGame.BNPlayerPawn", "Defaults": {...}, "SubobjectDefaults": {"Mesh": {...}},
//    "Components": [{"Name": "Tracer", "Class": "/Script/Voxels.VoxelMeshComponent", "AttachTo": "Mesh",
//                    "Properties": {...}}]}
// whose class is "/Game/Dir/Name.Name_C". "Defaults" holds values of the class, "SubobjectDefaults"
// values of the default subobjects it inherits (native or added by a parent data class), and
// "Components" adds components: each becomes a default subobject that every object of the class gets
// its own copy of, in the same forms ("Properties"); "AttachTo" names the component it hangs from (the
// root when left out). What may be added and how it attaches are the engine's rules
// (DataClassComponentRules.h). References between assets are loaded with the asset that
// needs them (cycles are fine); PostLoad runs once everything of one load is in memory, referenced
// assets first. A load either succeeds whole or leaves nothing behind: on any error no object of it
// can be found, and the error names the file, the property and what was expected.

#include "CoreUObjectModule.h"

class UClass;
class UObject;

class COREUOBJECT_API FAssetLoader
{
public:
	// The object at ObjectPath, loading its file if it is not in memory; it must be a Class (or a
	// subclass). nullptr on failure, with the message logged as an error and copied to OutError.
	static UObject* LoadObject(UClass* Class, const FString& ObjectPath, FString* OutError = nullptr);
	// A class by path: "/Script/Pkg.Class" or a data class "/Game/Dir/Name.Name_C" (".Name" also
	// works); it must be BaseClass or a subclass.
	static UClass* LoadClass(UClass* BaseClass, const FString& ClassPath, FString* OutError = nullptr);

	// The object at Path if it is in memory (no loading): packages' objects, subobjects after ':',
	// classes of script packages.
	static UObject* FindObjectByPath(const FString& Path);

	// Finds or loads the object a reference names, checked against RequiredClass; the message says why
	// it does not resolve. Inside a load, references join that load.
	static UObject* ResolveReference(const FString& Path, UClass* RequiredClass, FString& OutError);
	static UClass* ResolveClassReference(const FString& Path, UClass* MetaClass, FString& OutError);

	// Makes every object of a loaded package unreachable and unfindable (the next garbage collection
	// frees them), so the next load reads the file again. For tools, tests and benchmarks.
	static void UnloadPackage(const FString& PackageName);
	// UnloadPackage for every asset package in memory, e.g. before the project root changes.
	static void UnloadAllContentPackages();

	// Warnings of the last finished load (unknown properties skipped ...), also written to the log.
	static const TArray<FString>& GetLastWarnings();
};
