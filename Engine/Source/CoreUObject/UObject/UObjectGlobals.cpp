/*
 * Builds, names and looks up objects. Construction runs through StaticConstructObject_Internal,
 * which settles outer, name and archetype, allocates zeroed memory, runs the class constructor
 * with an FObjectInitializer and then has PostConstructInit bring in the archetype's values.
 * Initializers form a per-thread stack, so constructions can nest: CreateDefaultSubobject
 * re-enters the same path for the subobject it makes. Lookups go through FUObjectArray, either by
 * outer and name or by name alone.
 */
#include "UObject/UObjectGlobals.h"

#include "UObject/GarbageCollection.h"
#include "UObject/ObjectSystemInternals.h"
#include "UObject/UObjectArray.h"
#include "UObject/Properties.h"

#include <unordered_map>

namespace
{
// Innermost initializer of this thread; the Previous links lead to those of the enclosing
// constructions. Each is a local of StaticConstructObject_Internal, so they unwind in reverse
// order of creation.
thread_local FObjectInitializer* GInitializerTop = nullptr;
// Counts class constructors now running on this thread, not initializers: a subobject built in the
// constructor of an outermost object runs its own at depth 2.
thread_local int32 GConstructorDepth = 0;
} // namespace

COREUOBJECT_API void EnsureRegistrationProcessed(); // Registration.cpp

alignas(16) unsigned char GAnyPackageSentinel[16] = {};

FObjectInitializer::FObjectInitializer(UObject* InObj, const FStaticConstructObjectParameters& Params, UObject* InArchetype)
	: Obj(InObj), Class(Params.Class), Outer(Params.Outer), Name(Params.Name), Flags(Params.SetFlags),
	  InternalFlags(Params.InternalSetFlags), Archetype(InArchetype), bArchetypeIsExplicit(Params.Template != nullptr),
	  bCopyTransientsFromClassDefaults(Params.bCopyTransientsFromClassDefaults), Previous(GInitializerTop)
{
	GInitializerTop = this;
}

FObjectInitializer::~FObjectInitializer()
{
	GInitializerTop = Previous;
}

FObjectInitializer& FObjectInitializer::Get()
{
	checkf(GInitializerTop, TEXT("FObjectInitializer::Get() is only valid inside an object's constructor"));
	return *GInitializerTop;
}

FObjectInitializer* FObjectInitializer::GetCurrent()
{
	return GInitializerTop;
}

bool FObjectSystemInternals::IsInsideConstructor()
{
	return GConstructorDepth > 0;
}

const FObjectInitializer& FObjectInitializer::SetDefaultSubobjectClass(FName SubobjectName, UClass* InClass) const
{
	SubobjectOverrides.Add(FOverride{SubobjectName, InClass});
	return *this;
}

const FObjectInitializer& FObjectInitializer::DoNotCreateDefaultSubobject(FName SubobjectName) const
{
	SubobjectOverrides.Add(FOverride{SubobjectName, nullptr});
	return *this;
}

// Picks the class, looks for a template and builds the subobject through the normal construction
// path. Returns null when the chosen class is null, as after DoNotCreateDefaultSubobject on an
// optional subobject.
UObject* FObjectInitializer::CreateDefaultSubobject(
	UObject* InOuter, FName SubobjectName, UClass* ReturnType, UClass* ClassToCreateByDefault, bool bIsRequired, bool bIsTransient) const
{
	// The depth test covers the time after an outermost object's constructor has returned, when
	// PostConstructInit runs and this initializer is still on top.
	if (GInitializerTop != this || InOuter != Obj || GConstructorDepth == 0)
	{
		LowLevelFatalError(TEXT("CreateDefaultSubobject(%s) can only be called inside the constructor of the object it belongs to"),
			*SubobjectName.ToString());
	}
	checkf(!SubobjectName.IsNone(), TEXT("CreateDefaultSubobject needs a name"));
	UClass* ClassToCreate = ClassToCreateByDefault;
	for (const FOverride& Override : SubobjectOverrides)
	{
		if (Override.Name == SubobjectName)
		{
			if (!Override.Class && bIsRequired)
			{
				continue; // a required subobject is made whatever a subclass asked
			}
			ClassToCreate = Override.Class;
		}
	}
	if (!ClassToCreate)
	{
		return nullptr;
	}
	checkf(ClassToCreate->IsChildOf(ReturnType), TEXT("Subobject %s: class %s is not a %s"), *SubobjectName.ToString(),
		*ClassToCreate->GetName(), *ReturnType->GetName());

	// The archetype's subobject of the same name is this one's template (when its class still fits).
	UObject* Template = nullptr;
	if (Archetype)
	{
		// The class must match exactly. If the archetype holds this subobject as a base class and
		// an override asks for a subclass here, the template is dropped and
		// StaticConstructObject_Internal chooses an archetype from the subclass's own default
		// object.
		Template = FUObjectArray::Get().FindByOuterAndName(Archetype, SubobjectName);
		if (Template && Template->GetClass() != ClassToCreate)
		{
			Template = nullptr;
		}
	}

	FStaticConstructObjectParameters Params;
	Params.Class = ClassToCreate;
	Params.Outer = InOuter;
	Params.Name = SubobjectName;
	Params.SetFlags = InOuter->GetMaskedFlags(RF_Public | RF_ArchetypeObject | RF_Transactional | RF_Transient) | RF_DefaultSubObject;
	// Subobjects of a default object serve as templates for the same-named subobjects of later
	// instances, so they are marked as archetypes too.
	if (InOuter->HasAnyFlags(RF_ClassDefaultObject))
	{
		Params.SetFlags |= RF_ArchetypeObject;
	}
	if (bIsTransient)
	{
		Params.SetFlags |= RF_Transient;
	}
	Params.Template = Template;
	UObject* Result = StaticConstructObject_Internal(Params);
	CreatedSubobjects.Add(Result);
	return Result;
}

// Lists everything inside Outer at any depth, each object ahead of its own inners.
static void CollectInnersRecursive(const UObject* Outer, TArray<UObject*>& Out)
{
	if (const FObjectList* Inners = FUObjectArray::Get().FindInners(Outer))
	{
		const std::vector<UObject*> Copy = Inners->ToVector();
		for (UObject* Inner : Copy)
		{
			Out.Add(Inner);
			CollectInnersRecursive(Inner, Out);
		}
	}
}

// Order matters here. InstanceAddedSubobjects runs before Inside is collected, so objects it puts
// into Obj are covered by the later passes. Values are copied before references are redirected,
// because a copied reference may still point into the archetype's tree. Without an archetype the
// constructor's values stand.
void FObjectInitializer::PostConstructInit()
{
	if (Archetype)
	{
		FObjectSystemInternals::InstanceAddedSubobjects(Obj, Archetype);
		FObjectSystemInternals::InitPropertiesFromArchetype(Obj, Archetype, bCopyTransientsFromClassDefaults);
		// References of this object and of everything made inside it that lead into the archetype's
		// tree now lead to the matching objects of this one.
		TArray<UObject*> Inside;
		CollectInnersRecursive(Obj, Inside);
		if (FObjectSystemInternals::TakesAllValuesFromArchetype(Obj, Archetype))
		{
			// The archetype's subobject values win over what the native constructor set on them.
			for (UObject* Inner : Inside)
			{
				if (UObject* InnerArchetype = FObjectSystemInternals::GetExplicitArchetype(Inner))
				{
					FObjectSystemInternals::InitPropertiesFromArchetype(Inner, InnerArchetype, bCopyTransientsFromClassDefaults);
				}
			}
		}
		FObjectSystemInternals::InstanceReferences(Obj, Archetype, Obj);
		for (UObject* Inner : Inside)
		{
			FObjectSystemInternals::InstanceReferences(Inner, Archetype, Obj);
		}
	}
	// FObjectIterator skips objects that carry this flag, so from here on it can yield this one.
	// Clearing it first means PostInitProperties already sees an initialized object.
	Obj->ClearFlags(RF_NeedInitialization);
	if (!Obj->HasAnyFlags(RF_NeedLoad))
	{
		Obj->PostInitProperties();
	}
	if (Flags & RF_MarkAsRootSet)
	{
		Obj->AddToRoot();
	}
}

void* FObjectSystemInternals::AllocateObjectMemory(int32 Size, int32 Alignment)
{
	// The larger of the class's alignment, UObject's and the allocator's default is used. With a
	// default of 16, say, a request for 8 is raised to 16 and one for 32 stays 32.
	const uint32 Align = uint32(Alignment < int32(alignof(UObject)) ? int32(alignof(UObject)) : Alignment);
	void* Memory = FMemory::Malloc(SIZE_T(Size), Align < FMemory::DefaultAlignment ? FMemory::DefaultAlignment : Align);
	FMemory::Memzero(Memory, SIZE_T(Size));
	return Memory;
}

void FObjectSystemInternals::DestroyObjectMemory(UObject* Object)
{
	// Read before the destructor runs, since the class pointer lives in the object itself. The
	// allocator's default is applied as the lower bound, as it was on allocation.
	const int32 Alignment = Object->GetClass() ? Object->GetClass()->GetMinAlignment() : int32(alignof(UObject));
	const uint32 Align = uint32(Alignment < int32(FMemory::DefaultAlignment) ? int32(FMemory::DefaultAlignment) : Alignment);
	Object->~UObject();
	FMemory::Free(Object, Align);
}

// Objects of these classes start from the default object even if it does not exist yet; other
// classes use it only once it has been made.
static bool NeedsDefaultObjectAsArchetype(UClass* Class)
{
	return Class->IsRuntimeGenerated() || Class->HasConfigProperties();
}

UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& InParams)
{
	EnsureRegistrationProcessed();
	UClass* Class = InParams.Class;
	checkf(Class, TEXT("NewObject without a class"));
	const bool bIsCDO = (InParams.SetFlags & RF_ClassDefaultObject) != RF_NoFlags;
	if (!Class->ClassConstructor)
	{
		LowLevelFatalError(TEXT("Class %s is abstract in C++: objects of it cannot be made"), *Class->GetName());
	}
	if (Class->HasAnyClassFlags(CLASS_Abstract) && !bIsCDO)
	{
		LowLevelFatalError(TEXT("Class %s is abstract: objects of it cannot be made"), *Class->GetName());
	}

	FStaticConstructObjectParameters Params = InParams;
	// Packages may stay without an outer. This also keeps GetTransientPackage from calling itself:
	// it builds its package with a null outer, and its static pointer is still null at that
	// moment.
	if (!Params.Outer && !Class->IsChildOf(UPackage::StaticClass()))
	{
		Params.Outer = GetTransientPackage();
	}
	if (Params.Name.IsNone())
	{
		if (FObjectSystemInternals::IsInsideConstructor())
		{
			LowLevelFatalError(TEXT("NewObject with an empty name cannot be used inside an object's constructor (object of class %s "
									"in %s): the names would differ from object to object. Use CreateDefaultSubobject instead."),
				*Class->GetName(), Params.Outer ? *Params.Outer->GetPathName() : TEXT("None"));
		}
		Params.Name = MakeUniqueObjectName(Params.Outer, Class);
	}
	else if (UObject* Existing = FUObjectArray::Get().FindByOuterAndName(Params.Outer, Params.Name))
	{
		LowLevelFatalError(
			TEXT("Cannot create %s of class %s: %s already exists"), *Params.Name.ToString(), *Class->GetName(), *Existing->GetFullName());
	}

	UObject* Archetype = Params.Template;
	// An explicit template wins. A default object starts from its superclass's default object,
	// other objects from their own class's. Archetype can remain null, and then no values are
	// copied after the constructor.
	if (!Archetype)
	{
		if (bIsCDO)
		{
			UClass* Super = Class->GetSuperClass();
			Archetype = Super ? Super->GetDefaultObject() : nullptr;
		}
		else if (Class->GetDefaultObjectIfExists() || NeedsDefaultObjectAsArchetype(Class))
		{
			Archetype = Class->GetDefaultObject();
		}
	}

	void* Memory = FObjectSystemInternals::AllocateObjectMemory(Class->GetPropertiesSize(), Class->GetMinAlignment());
	// Pushed only once the archetype is settled, so a default object built on the way is finished
	// and popped before this initializer becomes the top.
	FObjectInitializer Initializer(static_cast<UObject*>(Memory), Params, Archetype);
	++GConstructorDepth;
	Class->ClassConstructor(Memory, Initializer);
	// Lowered before PostConstructInit, so PostInitProperties of an outermost object may use
	// NewObject without a name. While an enclosing constructor runs, the depth stays above 0 and
	// that remains fatal.
	--GConstructorDepth;
	UObject* Object = static_cast<UObject*>(Memory);
	checkf(Object->GetClass() == Class, TEXT("The constructor of %s did not reach UObject's"), *Class->GetName());
	Initializer.PostConstructInit();
	return Object;
}

UObject* StaticConstructObject(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags, UObject* Template)
{
	FStaticConstructObjectParameters Params;
	Params.Class = Class;
	Params.Outer = Outer;
	Params.Name = Name;
	Params.SetFlags = Flags;
	Params.Template = Template;
	return StaticConstructObject_Internal(Params);
}

// NewObject<T> casts its result to T* without a check of its own, so a class outside T's hierarchy
// has to be stopped here.
void CheckNewObjectClass(const UClass* Class, const UClass* Expected)
{
	checkf(Class, TEXT("NewObject<%s> without a class"), Expected ? *Expected->GetName() : TEXT("?"));
	checkf(
		Class->IsChildOf(Expected), TEXT("NewObject<%s> with class %s, which is not a subclass"), *Expected->GetName(), *Class->GetName());
}

FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName)
{
	// One counter per class, shared by all outers and base names. If number 0 went to an object in
	// one outer, the next request for that class starts at 1 even in an empty outer.
	static std::unordered_map<const void*, int32> Counters;
	const FName Base = BaseName.IsNone() ? (Class ? Class->GetFName() : FName(TEXT("Object"))) : FName(BaseName, NAME_NO_NUMBER);
	int32& Counter = Counters[Class];
	for (;;)
	{
		const FName Candidate(Base, Counter++);
		if (!FUObjectArray::Get().FindByOuterAndName(Outer, Candidate))
		{
			return Candidate;
		}
	}
}

UObject* GetDefaultObjectOf(UClass* Class)
{
	return Class ? Class->GetDefaultObject() : nullptr;
}

static bool ClassMatches(const UObject* Object, const UClass* Class, bool bExactClass)
{
	return !Class || (bExactClass ? Object->GetClass() == Class : Object->IsA(Class));
}

// A None name gives null, which is also how names that FNAME_Find did not know drop out.
UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool bExactClass)
{
	EnsureRegistrationProcessed();
	if (InName.IsNone())
	{
		return nullptr;
	}
	if (InOuter == ANY_PACKAGE)
	{
		if (const FObjectList* Named = FUObjectArray::Get().FindByName(InName))
		{
			for (UObject* Object : *Named)
			{
				// Only objects directly inside a package match; one nested in another object is
				// passed over, as is a package without an outer.
				if (Object->GetOuter() && Object->GetOuter()->IsA(UPackage::StaticClass()) && ClassMatches(Object, Class, bExactClass))
				{
					return Object;
				}
			}
		}
		return nullptr;
	}
	UObject* Object = FUObjectArray::Get().FindByOuterAndName(InOuter, InName);
	return (Object && ClassMatches(Object, Class, bExactClass)) ? Object : nullptr;
}

UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool bExactClass)
{
	if (!Name || !*Name)
	{
		return nullptr;
	}
	const FString Path(Name);
	const bool bHasSeparators = Path.Contains(TEXT(".")) || Path.Contains(TEXT(":"));
	if (InOuter == ANY_PACKAGE && !bHasSeparators && !Path.StartsWith(TEXT("/")))
	{
		return StaticFindObjectFast(Class, ANY_PACKAGE, FName(Name, FNAME_Find), bExactClass);
	}
	// A bare "/Script/Pkg" is looked up with no outer, because the ANY_PACKAGE search would never
	// match a top-level package.
	UObject* Current = InOuter == ANY_PACKAGE ? nullptr : InOuter;
	if (!bHasSeparators)
	{
		return StaticFindObjectFast(Class, Current, FName(Name, FNAME_Find), bExactClass);
	}
	// "/Script/Pkg.Outer:Inner": walk the segments from the outermost.
	int32 Start = 0;
	const int32 Length = Path.Len();
	// Runs one step past the last character so the final segment is handled without a separator.
	// "/Script/Pkg.Outer:Inner" finds "/Script/Pkg", then "Outer" in it, and leaves "Inner" to the
	// class-checked lookup; the outer segments may be of any class.
	for (int32 Index = 0; Index <= Length; ++Index)
	{
		const bool bEnd = Index == Length;
		if (bEnd || Path[Index] == '.' || Path[Index] == ':')
		{
			const FString Segment = Path.Mid(Start, Index - Start);
			const FName SegmentName(*Segment, FNAME_Find);
			if (bEnd)
			{
				return StaticFindObjectFast(Class, Current, SegmentName, bExactClass);
			}
			Current = SegmentName.IsNone() ? nullptr : FUObjectArray::Get().FindByOuterAndName(Current, SegmentName);
			if (!Current)
			{
				return nullptr;
			}
			Start = Index + 1;
		}
	}
	return nullptr;
}

UObject* StaticFindObjectChecked(UClass* Class, UObject* InOuter, const TCHAR* Name)
{
	UObject* Result = StaticFindObject(Class, InOuter, Name);
	if (!Result)
	{
		LowLevelFatalError(TEXT("Failed to find object '%s %s'"), Class ? *Class->GetName() : TEXT("Object"), Name);
	}
	return Result;
}

// Works on a copy of the list, so Operation may create objects in Outer; those are not visited at
// this level. The copy holds raw pointers, so Operation must not destroy objects still to be
// visited.
void ForEachObjectWithOuter(const UObject* Outer, const std::function<void(UObject*)>& Operation, bool bIncludeNestedObjects)
{
	const FObjectList* Inners = FUObjectArray::Get().FindInners(Outer);
	if (!Inners)
	{
		return;
	}
	const std::vector<UObject*> Copy = Inners->ToVector();
	for (UObject* Inner : Copy)
	{
		Operation(Inner);
		if (bIncludeNestedObjects)
		{
			ForEachObjectWithOuter(Inner, Operation, true);
		}
	}
}

void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects)
{
	ForEachObjectWithOuter(
		Outer, [&Results](UObject* Object) { Results.Add(Object); }, bIncludeNestedObjects);
}

UClass* FindClassByName(const TCHAR* ClassName)
{
	if (!ClassName || !*ClassName)
	{
		return nullptr;
	}
	const FString Name(ClassName);
	if (Name.Contains(TEXT(".")))
	{
		return static_cast<UClass*>(StaticFindObject(UClass::StaticClass(), nullptr, ClassName, true));
	}
	// The name is tried as given before a prefix is removed, so "Actor" is found directly and not
	// cut to "ctor".
	if (UObject* Found = StaticFindObjectFast(UClass::StaticClass(), ANY_PACKAGE, FName(ClassName, FNAME_Find), true))
	{
		return static_cast<UClass*>(Found);
	}
	// C++ spelling with its prefix letter ("AActor").
	if (Name.Len() > 1 && (Name[0] == 'U' || Name[0] == 'A'))
	{
		UClass* Found = static_cast<UClass*>(
			StaticFindObjectFast(UClass::StaticClass(), ANY_PACKAGE, FName(*Name.RightChop(1), FNAME_Find), true));
		// The letter must be the class's real prefix: "AActor" finds Actor, while "UActor" does
		// not if its prefix is A.
		if (Found && Found->GetPrefixCPP()[0] == Name[0])
		{
			return Found;
		}
	}
	return nullptr;
}

UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName)
{
	UClass* PackageClass = UPackage::StaticClass(); // first: building it may make the package asked for
	return static_cast<UPackage*>(StaticFindObjectFast(PackageClass, InOuter, FName(PackageName, FNAME_Find)));
}

UPackage* CreatePackage(UObject* InOuter, const TCHAR* PackageName)
{
	if (UPackage* Existing = FindPackage(InOuter, PackageName))
	{
		return Existing;
	}
	return static_cast<UPackage*>(StaticConstructObject(UPackage::StaticClass(), InOuter, FName(PackageName), RF_Public));
}

UPackage* GetTransientPackage()
{
	static UPackage* Transient = nullptr;
	if (!Transient)
	{
		// Rooted because the static pointer is handed out on every later call, so the package has
		// to survive garbage collection.
		Transient = CreatePackage(nullptr, TEXT("/Engine/Transient"));
		Transient->SetFlags(RF_Transient);
		Transient->AddToRoot();
	}
	return Transient;
}

int32 GetNumLiveObjects()
{
	return FUObjectArray::Get().GetNumLive();
}
