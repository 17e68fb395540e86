#pragma once

// Creating, finding, duplicating and collecting objects, and the object initializer that constructors
// receive. Nothing here needs the complete UClass, so Object.h can pull it in.

#include "CoreUObjectModule.h"
#include "UObject/Object.h"

#include <functional>

class UPackage;
class FReferenceCollector;

// Finds an object in any package: FindObject<UEnum>(ANY_PACKAGE, TEXT("EFlee")).
// NOTE: a sentinel outer that is only compared, never used: the address of storage of its own, so that
// it is a valid, aligned pointer (no object lives there) and passing it around is well defined.
alignas(16) COREUOBJECT_API extern unsigned char GAnyPackageSentinel[16];
#define ANY_PACKAGE (reinterpret_cast<UObject*>(GAnyPackageSentinel))

namespace EDuplicateMode
{
enum Type
{
	Normal,
	World,
	PIE,
};
}

struct FStaticConstructObjectParameters
{
	UClass* Class = nullptr;
	UObject* Outer = nullptr;
	FName Name;
	EObjectFlags SetFlags = RF_NoFlags;
	EInternalObjectFlags InternalSetFlags = EInternalObjectFlags::None;
	// Values are copied from it (and its subobjects instanced); the class default object when none.
	UObject* Template = nullptr;
	bool bCopyTransientsFromClassDefaults = false;
};

// Made by the object system around every construction; constructors take it as
// AMyThing(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer).
class COREUOBJECT_API FObjectInitializer
{
public:
	FObjectInitializer(const FObjectInitializer&) = delete;
	FObjectInitializer& operator=(const FObjectInitializer&) = delete;
	~FObjectInitializer();

	UObject* GetObj() const { return Obj; }
	UClass* GetClass() const { return Class; }
	UObject* GetArchetype() const { return Archetype; }

	// A required subobject of Outer (the object being built) named SubobjectName; the class may be
	// replaced by a subclass through SetDefaultSubobjectClass in a derived constructor.
	UObject* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, UClass* ReturnType, UClass* ClassToCreateByDefault,
		bool bIsRequired = true, bool bIsTransient = false) const;
	template <typename T>
	T* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const
	{
		return static_cast<T*>(CreateDefaultSubobject(Outer, SubobjectName, T::StaticClass(), T::StaticClass(), true, bTransient));
	}
	template <typename T, typename TDefault>
	T* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const
	{
		return static_cast<T*>(CreateDefaultSubobject(Outer, SubobjectName, T::StaticClass(), TDefault::StaticClass(), true, bTransient));
	}
	// May return nullptr when a derived constructor asked DoNotCreateDefaultSubobject.
	template <typename T>
	T* CreateOptionalDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const
	{
		return static_cast<T*>(CreateDefaultSubobject(Outer, SubobjectName, T::StaticClass(), T::StaticClass(), false, bTransient));
	}

	// For derived constructors, before the base constructor runs (in the Super(...) argument).
	const FObjectInitializer& SetDefaultSubobjectClass(FName SubobjectName, UClass* Class) const;
	template <typename T>
	const FObjectInitializer& SetDefaultSubobjectClass(FName SubobjectName) const
	{
		return SetDefaultSubobjectClass(SubobjectName, T::StaticClass());
	}
	const FObjectInitializer& DoNotCreateDefaultSubobject(FName SubobjectName) const;

	// The initializer of the innermost construction running now (fatal when none).
	static FObjectInitializer& Get();
	static FObjectInitializer* GetCurrent();

private:
	friend struct FObjectSystemInternals;
	friend class UObject;
	friend COREUOBJECT_API UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params);
	FObjectInitializer(UObject* InObj, const FStaticConstructObjectParameters& Params, UObject* InArchetype);
	void PostConstructInit();

	UObject* Obj = nullptr;
	UClass* Class = nullptr;
	UObject* Outer = nullptr;
	FName Name;
	EObjectFlags Flags = RF_NoFlags;
	EInternalObjectFlags InternalFlags = EInternalObjectFlags::None;
	UObject* Archetype = nullptr;
	bool bArchetypeIsExplicit = false;
	bool bCopyTransientsFromClassDefaults = false;
	FObjectInitializer* Previous = nullptr;
	struct FOverride
	{
		FName Name;
		UClass* Class; // nullptr: do not create
	};
	mutable TArray<FOverride> SubobjectOverrides;
	mutable TArray<UObject*> CreatedSubobjects;
};

// Construction
COREUOBJECT_API UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params);
COREUOBJECT_API UObject* StaticConstructObject(
	UClass* Class, UObject* Outer, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr);
COREUOBJECT_API void CheckNewObjectClass(const UClass* Class, const UClass* Expected);

// A new object of Class (T or a subclass) inside Outer (the transient package when null). Without a
// name the engine makes "Class_N". Inside a constructor use CreateDefaultSubobject instead (fatal).
template <typename T>
T* NewObject(UObject* Outer = nullptr)
{
	static_assert(TIsReflectedClass_V<T>, "NewObject<T>: T lacks GENERATED_CLASS(T, Super)");
	return static_cast<T*>(StaticConstructObject(T::StaticClass(), Outer));
}
template <typename T>
T* NewObject(UObject* Outer, UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr,
	bool bCopyTransientsFromClassDefaults = false)
{
	static_assert(TIsReflectedClass_V<T>, "NewObject<T>: T lacks GENERATED_CLASS(T, Super)");
	CheckNewObjectClass(Class, T::StaticClass());
	FStaticConstructObjectParameters Params;
	Params.Class = Class;
	Params.Outer = Outer;
	Params.Name = Name;
	Params.SetFlags = Flags;
	Params.Template = Template;
	Params.bCopyTransientsFromClassDefaults = bCopyTransientsFromClassDefaults;
	return static_cast<T*>(StaticConstructObject_Internal(Params));
}
template <typename T>
T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr)
{
	return NewObject<T>(Outer, T::StaticClass(), Name, Flags, Template);
}

// "Class_N" for the next N not used inside Outer.
COREUOBJECT_API FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName = NAME_None);

// Default objects
COREUOBJECT_API UObject* GetDefaultObjectOf(UClass* Class);
template <typename T>
const T* GetDefault()
{
	return static_cast<const T*>(GetDefaultObjectOf(T::StaticClass()));
}
template <typename T>
const T* GetDefault(UClass* Class)
{
	return static_cast<const T*>(GetDefaultObjectOf(Class));
}
template <typename T>
T* GetMutableDefault()
{
	return static_cast<T*>(GetDefaultObjectOf(T::StaticClass()));
}
template <typename T>
T* GetMutableDefault(UClass* Class)
{
	return static_cast<T*>(GetDefaultObjectOf(Class));
}

// Finding. Name is "Name", "Outer.Name" or a full path "/Script/Pkg.Name"; Outer may be ANY_PACKAGE.
COREUOBJECT_API UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool bExactClass = false);
COREUOBJECT_API UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool bExactClass = false);
COREUOBJECT_API UObject* StaticFindObjectChecked(UClass* Class, UObject* InOuter, const TCHAR* Name);
template <typename T>
T* FindObject(UObject* Outer, const TCHAR* Name, bool bExactClass = false)
{
	return static_cast<T*>(StaticFindObject(T::StaticClass(), Outer, Name, bExactClass));
}
template <typename T>
T* FindObjectFast(UObject* Outer, FName Name, bool bExactClass = false)
{
	return static_cast<T*>(StaticFindObjectFast(T::StaticClass(), Outer, Name, bExactClass));
}
template <typename T>
T* FindObjectChecked(UObject* Outer, const TCHAR* Name)
{
	return static_cast<T*>(StaticFindObjectChecked(T::StaticClass(), Outer, Name));
}
COREUOBJECT_API void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects = true);
COREUOBJECT_API void ForEachObjectWithOuter(
	const UObject* Outer, const std::function<void(UObject*)>& Operation, bool bIncludeNestedObjects = true);
COREUOBJECT_API UClass* FindClassByName(const TCHAR* ClassName); // "Actor" or "/Script/Engine.Actor"

// Packages
COREUOBJECT_API UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName);
COREUOBJECT_API UPackage* CreatePackage(UObject* InOuter, const TCHAR* PackageName); // finds it when it exists
COREUOBJECT_API UPackage* GetTransientPackage();

// Loading (bodies in the asset system): "/Game/Dir/Name.Name".
COREUOBJECT_API UObject* StaticLoadObject(
	UClass* Class, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = 0);
template <typename T>
T* LoadObject(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = 0)
{
	return static_cast<T*>(StaticLoadObject(T::StaticClass(), Outer, Name, Filename, LoadFlags));
}
COREUOBJECT_API UClass* StaticLoadClass(
	UClass* BaseClass, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = 0);
template <typename T>
UClass* LoadClass(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = 0)
{
	return StaticLoadClass(T::StaticClass(), Outer, Name, Filename, LoadFlags);
}

// Duplication: a copy of SourceObject inside DestOuter with the source's reflected values; objects
// inside the source are duplicated with it and references to them point at their copies; references to
// outside objects are kept. Unreflected members keep their constructor values.
COREUOBJECT_API UObject* StaticDuplicateObject(const UObject* SourceObject, UObject* DestOuter, FName DestName = NAME_None,
	EObjectFlags FlagMask = RF_AllFlags, UClass* DestClass = nullptr, EDuplicateMode::Type DuplicateMode = EDuplicateMode::Normal,
	EInternalObjectFlags InternalFlagsMask = EInternalObjectFlags::AllFlags);
template <typename T>
T* DuplicateObject(const T* SourceObject, UObject* Outer, FName Name = NAME_None)
{
	return static_cast<T*>(StaticDuplicateObject(SourceObject, Outer, Name));
}

// Garbage collection: marks from the roots (packages, classes and other reflection objects, default
// objects, rooted objects, objects with KeepFlags or RF_Standalone, and what root collectors add),
// following reflected references; destroys the rest and objects pending kill, clearing reflected
// references to them. Call between frames, never from inside a constructor.
COREUOBJECT_API void CollectGarbage(EObjectFlags KeepFlags = RF_NoFlags, bool bPerformFullPurge = true);
COREUOBJECT_API bool IsGarbageCollecting();
// Extra roots for CollectGarbage (the world adds its worlds and actors). Returns a handle for removal.
using FGCRootCollector = std::function<void(FReferenceCollector& Collector)>;
COREUOBJECT_API int32 AddGarbageCollectionRootCollector(FGCRootCollector Collector);
COREUOBJECT_API void RemoveGarbageCollectionRootCollector(int32 Handle);

// Start-up: builds every type registered so far by static records (packages, delegate signatures,
// structs and enums, classes, then default objects). The engine calls it once at start-up; calling
// it again processes only records added since (it is cheap when there are none).
COREUOBJECT_API void ProcessNewlyLoadedUObjects();

struct COREUOBJECT_API FCoreUObjectStartup
{
	static void Init() { ProcessNewlyLoadedUObjects(); }
};

// Number of live objects (for tests and statistics).
COREUOBJECT_API int32 GetNumLiveObjects();
