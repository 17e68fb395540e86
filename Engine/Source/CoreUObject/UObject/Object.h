#pragma once

// UObject: the base of every object the object system owns. Objects are made with NewObject (or
// CreateDefaultSubobject inside a constructor) and freed by garbage collection; never delete one.

#include "CoreUObjectModule.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"

class FArchive;
class FReferenceCollector;
class UPackage;
class UWorld;

class COREUOBJECT_API UObject
{
	GENERATED_CLASS(UObject, UObject)

public:
	// Both constructors take their name, outer, class and flags from the object initializer that
	// NewObject places around the construction.
	UObject();
	UObject(const FObjectInitializer& ObjectInitializer);
	virtual ~UObject();

	UObject(const UObject&) = delete;
	UObject& operator=(const UObject&) = delete;

	// Identity
	FName GetFName() const { return NamePrivate; }
	FString GetName() const;
	// "/Script/Pkg.Class", "/Game/Dir/Asset.Asset:Sub" style: outers joined by '.', ':' after the
	// first non-package outer's child.
	FString GetPathName(const UObject* StopOuter = nullptr) const;
	FString GetFullName() const; // "ClassName PathName"
	UClass* GetClass() const { return ClassPrivate; }
	UObject* GetOuter() const { return OuterPrivate; }
	UPackage* GetOutermost() const;
	UPackage* GetPackage() const { return GetOutermost(); }
	UObject* GetTypedOuter(const UClass* Target) const;
	template <typename T>
	T* GetTypedOuter() const
	{
		return static_cast<T*>(GetTypedOuter(T::StaticClass()));
	}
	bool IsIn(const UObject* SomeOuter) const;          // somewhere in the outer chain, not the object itself
	int32 GetUniqueID() const { return InternalIndex; } // index in the object array; reused once the object is gone
	// Made objects count from 1 and are never renumbered: the order of creation, and an identity that
	// outlives the object (weak pointers compare it).
	int64 GetSerialNumber() const { return SerialNumber; }

	// Renames inside the current or a new outer; fails (returns false) when the name is taken.
	bool Rename(const TCHAR* NewName = nullptr, UObject* NewOuter = nullptr);

	// Class tests
	bool IsA(const UClass* SomeBase) const;
	template <typename T>
	bool IsA() const
	{
		return IsA(T::StaticClass());
	}

	// Flags
	EObjectFlags GetFlags() const { return ObjectFlags; }
	EObjectFlags GetMaskedFlags(EObjectFlags Mask) const { return ObjectFlags & Mask; }
	void SetFlags(EObjectFlags NewFlags) { ObjectFlags |= NewFlags; }
	void ClearFlags(EObjectFlags Flags) { ObjectFlags &= ~Flags; }
	bool HasAnyFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) != RF_NoFlags; }
	bool HasAllFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) == Flags; }
	EInternalObjectFlags GetInternalFlags() const { return InternalFlags; }
	void SetInternalFlags(EInternalObjectFlags Flags) { InternalFlags |= Flags; }
	void ClearInternalFlags(EInternalObjectFlags Flags) { InternalFlags &= ~Flags; }
	bool HasAnyInternalFlags(EInternalObjectFlags Flags) const { return (InternalFlags & Flags) != EInternalObjectFlags::None; }

	// True for default objects, archetypes and every object inside one.
	bool IsTemplate(EObjectFlags TemplateTypes = RF_ArchetypeObject | RF_ClassDefaultObject) const;
	// The object this one was initialised from: the template given to NewObject, the matching default
	// subobject of the outer's archetype, or the class default object.
	UObject* GetArchetype() const;
	bool IsDefaultSubobject() const { return HasAnyFlags(RF_DefaultSubObject); }

	// Checks that this pointer names a live object of the object array (cheap; for asserts and tests).
	bool IsValidLowLevel() const;
	bool IsValidLowLevelFast(bool bRecursive = true) const
	{
		(void)bRecursive;
		return IsValidLowLevel();
	}

	// Destroyed explicitly: weak pointers read none at once; reflected references to it are cleared and
	// the object is freed by the next garbage collection.
	bool IsPendingKill() const { return HasAnyInternalFlags(EInternalObjectFlags::PendingKill); }
	void MarkPendingKill();
	void ClearPendingKill();
	bool IsUnreachable() const { return HasAnyInternalFlags(EInternalObjectFlags::Unreachable); }

	void AddToRoot();
	void RemoveFromRoot();
	bool IsRooted() const { return HasAnyInternalFlags(EInternalObjectFlags::RootSet); }

	// The world this object lives in: UObject's answer walks the outer chain; UWorld answers itself.
	virtual UWorld* GetWorld() const;

	// Life cycle hooks
	virtual void PostInitProperties() {}  // after the constructor and the archetype's values
	virtual void PostLoad() {}            // after loading the object and what it references
	virtual void Serialize(FArchive& Ar); // custom data after tagged properties; see Archive.h
	virtual void PostDuplicate(bool bDuplicateForPIE) { (void)bDuplicateForPIE; }
	virtual void BeginDestroy() {} // the object is about to be freed; references may be gone
	virtual void FinishDestroy() {}
	virtual bool Modify(bool bAlwaysMarkDirty = true)
	{
		(void)bAlwaysMarkDirty;
		return false;
	}
	virtual void PostCDOConstruct() {} // once, on a class's default object after it is built

	// Extra references that garbage collection should follow beyond reflected properties. Classes
	// hide it with their own static of the same form and call Super's.
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	// Functions and events
	UFunction* FindFunction(FName InName) const;        // most derived class first; nullptr if none
	UFunction* FindFunctionChecked(FName InName) const; // fatal when missing
	// Runs Function (dispatched by name to the most derived class's function) on this object with
	// the parameter block Parms (laid out in declaration order, return value last).
	virtual void ProcessEvent(UFunction* Function, void* Parms);

	// Config (bodies in Config/, owned by the config system)
	void LoadConfig(UClass* ConfigClass = nullptr, const TCHAR* Filename = nullptr);
	void SaveConfig(const TCHAR* Filename = nullptr);

	// Subobjects, only inside a constructor of this object (fatal otherwise).
	UObject* CreateDefaultSubobject(
		FName SubobjectName, UClass* ReturnType, UClass* ClassToCreateByDefault, bool bIsRequired = true, bool bIsTransient = false);
	template <typename T>
	T* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false)
	{
		return static_cast<T*>(CreateDefaultSubobject(SubobjectName, T::StaticClass(), T::StaticClass(), true, bTransient));
	}
	template <typename T, typename TDefault>
	T* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false)
	{
		return static_cast<T*>(CreateDefaultSubobject(SubobjectName, T::StaticClass(), TDefault::StaticClass(), true, bTransient));
	}
	UObject* GetDefaultSubobjectByName(FName ToFind) const;
	void GetDefaultSubobjects(TArray<UObject*>& OutDefaultSubobjects) const;

private:
	friend class FObjectInitializer;
	friend class FUObjectArray;
	friend struct FObjectSystemInternals;

	EObjectFlags ObjectFlags = RF_NoFlags;
	EInternalObjectFlags InternalFlags = EInternalObjectFlags::None;
	int32 InternalIndex = INDEX_NONE;
	int64 SerialNumber = 0;
	UClass* ClassPrivate = nullptr;
	FName NamePrivate;
	UObject* OuterPrivate = nullptr;
	UObject* ArchetypePrivate = nullptr;
};

// Live and not destroyed.
COREUOBJECT_API bool IsValid(const UObject* Test);

template <typename To, typename From>
FORCEINLINE To* Cast(From* Src)
{
	return (Src && Src->IsA(To::StaticClass())) ? static_cast<To*>(static_cast<UObject*>(Src)) : nullptr;
}
template <typename To, typename From>
FORCEINLINE const To* Cast(const From* Src)
{
	return (Src && Src->IsA(To::StaticClass())) ? static_cast<const To*>(static_cast<const UObject*>(Src)) : nullptr;
}
template <typename To, typename From>
FORCEINLINE To* CastChecked(From* Src)
{
	To* Result = Cast<To>(Src);
	checkf(Result, TEXT("CastChecked to %s failed"), "requested class");
	return Result;
}
template <typename To, typename From>
FORCEINLINE To* ExactCast(From* Src)
{
	return (Src && Src->GetClass() == To::StaticClass()) ? static_cast<To*>(static_cast<UObject*>(Src)) : nullptr;
}

// What a class declaration needs: the reflection types, object creation, weak pointers, class
// references and dynamic delegates.
#ifndef BRENN_REFLECTION_HEADER_OPEN
#include "UObject/Class.h" // which includes SubclassOf.h once UClass is complete
#endif
#include "UObject/UObjectGlobals.h"
#include "UObject/WeakObjectPtr.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/Delegates.h"
