#pragma once

// Reflection types: UField, UStruct, UScriptStruct, UFunction, UEnum, UClass (and UPackage).

#include "CoreUObjectModule.h"
#include "UObject/Object.h"
#include "UObject/Field.h"
#include "UObject/Struct.h"
#include "UObject/ScriptStruct.h"
#include "UObject/Function.h"
#include "UObject/Enum.h"
#include "UObject/Package.h"
#include "Containers/Map.h"

#include <functional>

// A reflected class: native (registered with REGISTER_CLASS) or made at run time from a parent
// (CreateRuntimeSubclass: data classes and script-style subclasses that override events).
class COREUOBJECT_API UClass : public UStruct
{
	GENERATED_CLASS(UClass, UStruct)

public:
	using FConstructorFn = void (*)(void* Memory, const FObjectInitializer& ObjectInitializer);
	using FAddReferencedObjectsFn = void (*)(UObject* InThis, FReferenceCollector& Collector);

	UClass() = default;

	UClass* GetSuperClass() const { return static_cast<UClass*>(GetSuperStruct()); }

	EClassFlags ClassFlags = CLASS_None;
	bool HasAnyClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) != CLASS_None; }
	bool HasAllClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) == Flags; }
	EClassFlags GetClassFlags() const { return ClassFlags; }
	bool IsNative() const { return HasAnyClassFlags(CLASS_Native); }

	// Config file name: "Engine" unless the class or a base names another ("Game").
	FName ClassConfigName;
	FName GetConfigName() const { return ClassConfigName; }
	// Names the config file of this class and its subclasses and sets the Config flag.
	void SetConfigName(FName ConfigName);
	// Names the config file that this class and its subclasses report, without making it a Config class.
	void SetConfigFileName(FName ConfigName);
	// Objects of this class may only live inside an object of ClassWithin (UObject: anywhere).
	UClass* ClassWithin = nullptr;

	FConstructorFn ClassConstructor = nullptr;
	FAddReferencedObjectsFn ClassAddReferencedObjects = nullptr;

	// The default object, built once (its constructor, then the base's config values, then config).
	UObject* GetDefaultObject(bool bCreateIfNeeded = true);
	UObject* GetDefaultObjectIfExists() const { return ClassDefaultObject; }
	FName GetDefaultObjectName() const; // "Default__ClassName"
	template <typename T>
	T* GetDefaultObject()
	{
		return static_cast<T*>(GetDefaultObject());
	}

	// Functions by name: this class's own, or the nearest base's when IncludeSuper.
	UFunction* FindFunctionByName(FName InName, bool bIncludeSuper = true) const;
	void AddFunctionToFunctionMap(UFunction* Function, FName FuncName);
	const TMap<FName, UFunction*>& GetFunctionMap() const { return FuncMap; }

	// Native prefix of the class's C++ name ('A' for actors, 'U' otherwise).
	const TCHAR* GetPrefixCPP() const;

	// Run-time classes
	// A class made now: a child of Parent (native or run-time) named Name inside Package (the transient
	// package when none). Objects of it are built by the nearest native class's constructor and then
	// take the run-time class's default values; it has the parent's properties and may override its
	// functions and events.
	static UClass* CreateRuntimeSubclass(UClass* Parent, FName Name, UPackage* Package = nullptr);
	// Gives this run-time class its own body for the function Name of a base class (same parameters):
	// ProcessEvent on its objects runs Body instead of the base's. Returns the new function.
	UFunction* AddFunctionOverride(FName Name, UFunction::FNativeFuncPtr Body);
	// The parent's function of that name, so an override can call it when it wants to.
	UFunction* FindSuperFunction(FName Name) const;
	bool IsRuntimeGenerated() const { return HasAnyClassFlags(CLASS_CompiledFromBlueprint); }
	// The nearest native class in the chain (this one when native).
	UClass* GetNativeClass() const;

	// Properties that need the default object's values copied into every new instance (config).
	bool HasConfigProperties() const;

	void Link() override;
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

private:
	friend struct FObjectSystemInternals;
	friend class FObjectInitializer;

	TMap<FName, UFunction*> FuncMap;
	UObject* ClassDefaultObject = nullptr;
	const TCHAR* PrefixCPP = TEXT("U");
	bool bCreatingDefaultObject = false;
	bool bConfigNameSet = false; // named here, not inherited
};

// Hook signatures the rest of the engine can register (config loads into default objects here).
struct COREUOBJECT_API FCoreUObjectDelegates
{
	using FDefaultObjectHook = std::function<void(UObject* DefaultObject)>;
	// Called for each default object right after it is built and initialised from its base's.
	static void AddDefaultObjectCreatedHook(FDefaultObjectHook Hook);
	static void BroadcastDefaultObjectCreated(UObject* DefaultObject);
};

// Needs the complete UClass.
#include "UObject/SubclassOf.h"
