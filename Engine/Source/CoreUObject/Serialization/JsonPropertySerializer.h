#pragma once

// Property values <-> asset documents. Forms, by property kind:
//   bool                      true / false
//   integers, float, double   numbers (integers range-checked on load)
//   enums (and enum bytes)    the short value name "Continous" (the scoped name and the number load too)
//   FName, FString            strings
//   structs                   {"Member": value, ...} with the members that differ from the value the
//                             reader starts from; structs of numbers only (FVector, FColor ...) as
//                             [x, y, z] in member order (both forms load)
//   TArray, TSet              [a, b, c]; byte arrays as base64 text in JSON (above 32 bytes) and as a
//                             byte string in CBOR (numbers load too)
//   TMap                      {"Key": value} when keys are names, strings or enums, else [[key, value], ...]
//   object, class, weak refs  "/Game/Dir/Name.Name", "/Game/Dir/Name.Name:Sub", "/Script/Pkg.Class" or null
//   delegates                 not saved; a string "Object.Function" loads
// Loading is tagged: members missing from a document keep their current values, unknown ones are
// skipped with a warning.

#include "CoreUObjectModule.h"
#include "Serialization/AssetDocument.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class UClass;
class UObject;
class UProperty;
class UStruct;

struct FJsonWriteContext
{
	EAssetFileFormat Format = EAssetFileFormat::Json;
	// The path to write for a reference; false (with a message) when the object cannot be referenced.
	std::function<bool(const UObject* Object, FString& OutPath, FString& OutError)> ReferenceToPath;
};

// What a property's value is, worked out once per property so that large arrays read fast.
enum class EJsonValueKind : uint8
{
	Enum,
	Number,
	Bool,
	Name,
	String,
	NumericStruct, // a struct of numbers only: [x, y, z] or an object
	Struct,
	Array,
	Set,
	Map,
	Object,
	Class,
	Other, // read from its text form
};

struct FJsonReadContext
{
	struct FMember
	{
		std::string Name;
		UProperty* Property = nullptr;
		EJsonValueKind Kind = EJsonValueKind::Other;
	};

	// Resolves a reference for a property whose objects are of RequiredClass; nullptr with a message
	// when it does not resolve. For class properties RequiredClass is the meta class and the result a UClass.
	std::function<UObject*(const FString& Path, UClass* RequiredClass, bool bWantClass, FString& OutError)> ResolveReference;
	TArray<FString>* Warnings = nullptr;

	// Member look-up tables per struct, built on first use within one load.
	std::unordered_map<const UStruct*, std::vector<FMember>> MemberCache;
	const FMember* FindMember(const UStruct* Struct, const std::string& Name);
};

// The location of a value in a document, formatted only when a message needs it: "Sections[2].Position".
struct FJsonValuePath
{
	const FJsonValuePath* Parent = nullptr;
	const TCHAR* Name = nullptr; // member or property name
	int32 Index = INDEX_NONE;    // array element
	FString ToString() const;
};

class COREUOBJECT_API FJsonPropertySerializer
{
public:
	// Defaults (optional) is the value the reader starts from: struct members equal to it are left out.
	static bool WriteValue(const UProperty* Property, const void* Value, FAssetJson& Out, const FJsonWriteContext& Context,
		FString& OutError, const void* Defaults = nullptr);
	static bool ReadValue(const UProperty* Property, void* Value, const FAssetJson& In, FJsonReadContext& Context,
		const FJsonValuePath& Where, FString& OutError);
	static bool ReadValue(const UProperty* Property, EJsonValueKind Kind, void* Value, const FAssetJson& In, FJsonReadContext& Context,
		const FJsonValuePath& Where, FString& OutError);
	static EJsonValueKind Classify(const UProperty* Property);

	// Every saved property of Struct in Container as a JSON object; with Defaults (a container of the
	// same layout) only those that differ from it.
	static bool WriteProperties(const UStruct* Struct, const void* Container, const void* Defaults, FAssetJson& OutObject,
		const FJsonWriteContext& Context, FString& OutError);
	static bool ReadProperties(const UStruct* Struct, void* Container, const FAssetJson& Object, FJsonReadContext& Context,
		const FJsonValuePath& Where, FString& OutError);

	// Properties that assets never hold: transient ones and delegates.
	static bool IsSaved(const UProperty* Property);
};
