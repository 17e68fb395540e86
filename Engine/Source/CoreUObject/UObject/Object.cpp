/*
 * Implements the identity and life cycle of UObject. Construction takes class, flags, outer and
 * name from the current FObjectInitializer, then enters the object in the global FUObjectArray,
 * which both indexes it and hashes it by outer and name; destruction undoes this. Name lookups
 * rely on that hash, so outer and name may change only between unhashing and rehashing. Paths,
 * worlds and template tests come from walking the outer chain.
 */
#include "UObject/Object.h"

#include "UObject/ObjectSystemInternals.h"
#include "UObject/Reflection.h"
#include "UObject/UObjectArray.h"
#include "UObject/Properties.h"

REGISTER_CLASS(UObject, "/Script/CoreUObject")
{
}

static void TakeIdentityFromInitializer(UObject* Object, const FObjectInitializer* Initializer)
{
	checkf(Initializer && Initializer->GetObj() == Object,
		TEXT("Objects are made with NewObject (or CreateDefaultSubobject in a constructor), never with new"));
	(void)Object;
}

UObject::UObject()
{
	FObjectInitializer* Initializer = FObjectInitializer::GetCurrent();
	TakeIdentityFromInitializer(this, Initializer);
	FObjectSystemInternals::SetClass(this, Initializer->GetClass());
	ObjectFlags = Initializer->Flags | RF_NeedInitialization;
	InternalFlags = Initializer->InternalFlags;
	// Only an explicitly given template is stored; otherwise the pointer stays null and
	// GetArchetype works out the answer on demand.
	ArchetypePrivate = Initializer->bArchetypeIsExplicit ? Initializer->Archetype : nullptr;
	InternalIndex = FUObjectArray::Get().AddObject(this);
	OuterPrivate = Initializer->Outer;
	NamePrivate = Initializer->Name;
	// Hashing comes last because it depends on the outer and name assigned just above.
	FUObjectArray::Get().HashObject(this);
}

// Delegates to the default constructor, which reads the current initializer itself; the argument
// is only checked to be that same one.
UObject::UObject(const FObjectInitializer& ObjectInitializer) : UObject()
{
	checkf(&ObjectInitializer == FObjectInitializer::GetCurrent(), TEXT("an object was given another object's initializer"));
}

UObject::~UObject()
{
	FUObjectArray::Get().UnhashObject(this);
	FUObjectArray::Get().RemoveObject(this);
}

void FObjectSystemInternals::SetOuterAndName(UObject* Object, UObject* Outer, FName Name)
{
	// The object must leave the hash under its old outer and name, since after the assignments its
	// old entry could no longer be found.
	FUObjectArray::Get().UnhashObject(Object);
	Object->OuterPrivate = Outer;
	Object->NamePrivate = Name;
	FUObjectArray::Get().HashObject(Object);
}

FString UObject::GetName() const
{
	return NamePrivate.ToString();
}

FString UObject::GetPathName(const UObject* StopOuter) const
{
	if (this == StopOuter)
	{
		return FString(TEXT("None"));
	}
	FString Result;
	if (OuterPrivate && OuterPrivate != StopOuter)
	{
		Result = OuterPrivate->GetPathName(StopOuter);
		// Objects right inside a non-package object that itself sits in a package are separated by ':'.
		const bool bSubobjectDelimiter = !OuterPrivate->IsA(UPackage::StaticClass()) && OuterPrivate->GetOuter() &&
			OuterPrivate->GetOuter()->IsA(UPackage::StaticClass());
		// For Sub inside Asset inside package /Game/Dir/Asset, this yields
		// "/Game/Dir/Asset.Asset:Sub". An object inside Sub is joined with '.', because Sub's
		// outer is not a package.
		Result += bSubobjectDelimiter ? TEXT(":") : TEXT(".");
	}
	Result += GetName();
	return Result;
}

FString UObject::GetFullName() const
{
	return (ClassPrivate ? ClassPrivate->GetName() : FString(TEXT("None"))) + TEXT(" ") + GetPathName();
}

UPackage* UObject::GetOutermost() const
{
	const UObject* Top = this;
	while (Top->OuterPrivate)
	{
		Top = Top->OuterPrivate;
	}
	return static_cast<UPackage*>(const_cast<UObject*>(Top));
}

UObject* UObject::GetTypedOuter(const UClass* Target) const
{
	for (UObject* Outer = OuterPrivate; Outer; Outer = Outer->OuterPrivate)
	{
		if (Outer->IsA(Target))
		{
			return Outer;
		}
	}
	return nullptr;
}

bool UObject::IsIn(const UObject* SomeOuter) const
{
	for (const UObject* Outer = OuterPrivate; Outer; Outer = Outer->OuterPrivate)
	{
		if (Outer == SomeOuter)
		{
			return true;
		}
	}
	return false;
}

bool UObject::Rename(const TCHAR* NewName, UObject* NewOuter)
{
	UObject* Outer = NewOuter ? NewOuter : OuterPrivate;
	// Without a name a unique one is made within the target outer, so moving an object with only
	// NewOuter does not keep its old name.
	const FName Name = NewName ? FName(NewName) : MakeUniqueObjectName(Outer, ClassPrivate);
	UObject* Existing = FUObjectArray::Get().FindByOuterAndName(Outer, Name);
	// Finding the object itself is no conflict, so renaming to the current name and outer
	// succeeds.
	if (Existing && Existing != this)
	{
		return false;
	}
	FObjectSystemInternals::SetOuterAndName(this, Outer, Name);
	return true;
}

bool UObject::IsA(const UClass* SomeBase) const
{
	return ClassPrivate && ClassPrivate->IsChildOf(SomeBase);
}

bool UObject::IsTemplate(EObjectFlags TemplateTypes) const
{
	// Starts at the object itself, unlike IsIn and GetTypedOuter, which start at its outer.
	for (const UObject* Object = this; Object; Object = Object->OuterPrivate)
	{
		if (Object->HasAnyFlags(TemplateTypes))
		{
			return true;
		}
	}
	return false;
}

UObject* UObject::GetArchetype() const
{
	if (ArchetypePrivate)
	{
		return ArchetypePrivate;
	}
	if (!ClassPrivate)
	{
		return nullptr;
	}
	// A default object cannot be its own archetype, so it answers with the parent class's default
	// object, or null when there is no parent class.
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		UClass* Super = ClassPrivate->GetSuperClass();
		return Super ? Super->GetDefaultObject() : nullptr;
	}
	return ClassPrivate->GetDefaultObject();
}

bool UObject::IsValidLowLevel() const
{
	// Array indices are reused, so a valid index is not enough: the slot has to point back to this
	// very object.
	return InternalIndex >= 0 && FUObjectArray::Get().GetObjectAt(InternalIndex) == this && ClassPrivate;
}

void UObject::MarkPendingKill()
{
	// Only a flag is set here, nothing is freed. A rooted object has to leave the root set first.
	checkf(!IsRooted(), TEXT("%s is rooted and cannot be destroyed; RemoveFromRoot first"), *GetPathName());
	SetInternalFlags(EInternalObjectFlags::PendingKill);
}

void UObject::ClearPendingKill()
{
	ClearInternalFlags(EInternalObjectFlags::PendingKill);
}

void UObject::AddToRoot()
{
	SetInternalFlags(EInternalObjectFlags::RootSet);
}

void UObject::RemoveFromRoot()
{
	ClearInternalFlags(EInternalObjectFlags::RootSet);
}

UWorld* UObject::GetWorld() const
{
	return OuterPrivate ? OuterPrivate->GetWorld() : nullptr;
}

void UObject::Serialize(FArchive& Ar)
{
	(void)Ar;
}

void UObject::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	(void)InThis;
	(void)Collector;
}

UFunction* UObject::FindFunction(FName InName) const
{
	return ClassPrivate ? ClassPrivate->FindFunctionByName(InName) : nullptr;
}

UFunction* UObject::FindFunctionChecked(FName InName) const
{
	UFunction* Result = FindFunction(InName);
	if (!Result)
	{
		LowLevelFatalError(TEXT("Failed to find function %s in %s"), *InName.ToString(), *GetFullName());
	}
	return Result;
}

void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
	checkf(Function, TEXT("ProcessEvent on %s without a function"), *GetPathName());
	// Dispatch by name: the most derived class's function of that name runs, so a subclass (native
	// or made at run time) replaces the body the caller found on a base class.
	UFunction* Final = Function;
	// Functions flagged FUNC_Delegate skip the lookup and run exactly as passed. If the lookup
	// finds nothing, the passed function runs too.
	if (ClassPrivate && !Function->HasAnyFunctionFlags(FUNC_Delegate))
	{
		if (UFunction* MostDerived = ClassPrivate->FindFunctionByName(Function->GetFName()))
		{
			Final = MostDerived;
		}
	}
	// The check uses Final, as that is the function that will read the block; null is fine only
	// when it takes no parameters.
	checkf(Parms || Final->ParmsSize() == 0, TEXT("ProcessEvent %s on %s needs a parameter block"), *Final->GetName(), *GetPathName());
	Final->Invoke(this, Parms);
}

UObject* UObject::CreateDefaultSubobject(
	FName SubobjectName, UClass* ReturnType, UClass* ClassToCreateByDefault, bool bIsRequired, bool bIsTransient)
{
	FObjectInitializer* Initializer = FObjectInitializer::GetCurrent();
	// The current initializer belongs to this object only while its constructor runs, which is how
	// calls from elsewhere are caught.
	if (!Initializer || Initializer->GetObj() != this)
	{
		LowLevelFatalError(TEXT("CreateDefaultSubobject(%s) on %s outside of its constructor"), *SubobjectName.ToString(), *GetPathName());
	}
	return Initializer->CreateDefaultSubobject(this, SubobjectName, ReturnType, ClassToCreateByDefault, bIsRequired, bIsTransient);
}

UObject* UObject::GetDefaultSubobjectByName(FName ToFind) const
{
	UObject* Found = FUObjectArray::Get().FindByOuterAndName(this, ToFind);
	// An inner object of that name that was not made as a default subobject counts as not found.
	return (Found && Found->IsDefaultSubobject()) ? Found : nullptr;
}

void UObject::GetDefaultSubobjects(TArray<UObject*>& OutDefaultSubobjects) const
{
	// The array is emptied first, so earlier contents are lost even when the object has no inners.
	OutDefaultSubobjects.Reset();
	if (const FObjectList* Inners = FUObjectArray::Get().FindInners(this))
	{
		for (UObject* Inner : *Inners)
		{
			if (Inner->IsDefaultSubobject())
			{
				OutDefaultSubobjects.Add(Inner);
			}
		}
	}
}

bool IsValid(const UObject* Test)
{
	// Null is allowed, but a non-null pointer must still refer to existing memory because its
	// flags are read.
	return Test && !Test->IsPendingKill();
}
