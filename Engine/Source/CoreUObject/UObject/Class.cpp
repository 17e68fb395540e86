/*
 * Builds the run-time side of classes: linking a class to its base, creating its default object on
 * demand, looking up functions along the base chain and making subclasses without C++ code. Link
 * copies inheritable settings down from the base, so a base needs its flags and config name
 * settled before its subclasses link. Default objects are built from the base downwards, and each
 * new one is announced to the registered hooks.
 */
#include "UObject/Class.h"

#include "UObject/GarbageCollection.h"
#include "UObject/ObjectSystemInternals.h"
#include "UObject/Reflection.h"
#include "UObject/Properties.h"

#include <vector>

REGISTER_CLASS(UClass, "/Script/CoreUObject")
{
}

namespace
{
// The list is created on the first call, so a hook added during another file's static
// initialisation finds it ready.
std::vector<FCoreUObjectDelegates::FDefaultObjectHook>& GetDefaultObjectHooks()
{
	static std::vector<FCoreUObjectDelegates::FDefaultObjectHook> Hooks;
	return Hooks;
}

// Object properties whose class is default-to-instanced are instanced references (components);
// containers of them contain instanced references. Returns whether Property holds one.
bool MarkInstancedReferences(UProperty* Property)
{
	if (UArrayProperty* Array = Cast<UArrayProperty>(Property))
	{
		// The recursion handles nesting: in an array of arrays of components, the inner and the
		// outer array property both get the flag.
		const bool bInstanced = MarkInstancedReferences(Array->Inner);
		if (bInstanced)
		{
			Property->SetPropertyFlags(CPF_ContainsInstancedReference);
		}
		return bInstanced;
	}
	if (UMapProperty* Map = Cast<UMapProperty>(Property))
	{
		// Both sides are visited before either result is tested, so a hit in the key cannot leave
		// the value unmarked.
		const bool bKey = MarkInstancedReferences(Map->KeyProp);
		const bool bValue = MarkInstancedReferences(Map->ValueProp);
		if (bKey || bValue)
		{
			Property->SetPropertyFlags(CPF_ContainsInstancedReference);
		}
		return bKey || bValue;
	}
	if (USetProperty* Set = Cast<USetProperty>(Property))
	{
		const bool bInstanced = MarkInstancedReferences(Set->ElementProp);
		if (bInstanced)
		{
			Property->SetPropertyFlags(CPF_ContainsInstancedReference);
		}
		return bInstanced;
	}
	if (UObjectProperty* Object = Cast<UObjectProperty>(Property))
	{
		// Class properties are excluded because their value is a class, not an instance.
		if (!Cast<UClassProperty>(Property) && Object->PropertyClass && Object->PropertyClass->HasAnyClassFlags(CLASS_DefaultToInstanced))
		{
			Property->SetPropertyFlags(CPF_InstancedReference | CPF_ExportObject);
		}
		// Tests the flag and not the condition above, so a property that was already marked as
		// instanced counts too.
		return Property->HasAnyPropertyFlags(CPF_InstancedReference);
	}
	return false;
}
} // namespace

void FCoreUObjectDelegates::AddDefaultObjectCreatedHook(FDefaultObjectHook Hook)
{
	GetDefaultObjectHooks().push_back(std::move(Hook));
}

void FCoreUObjectDelegates::BroadcastDefaultObjectCreated(UObject* DefaultObject)
{
	// Looping over a copy lets a hook register another hook without invalidating the iteration;
	// the new one is first called at the next broadcast.
	const std::vector<FDefaultObjectHook> Hooks = GetDefaultObjectHooks();
	for (const FDefaultObjectHook& Hook : Hooks)
	{
		Hook(DefaultObject);
	}
}

void UClass::SetConfigName(FName ConfigName)
{
	SetConfigFileName(ConfigName);
	ClassFlags |= CLASS_Config;
}

void UClass::SetConfigFileName(FName ConfigName)
{
	ClassConfigName = ConfigName;
	// Tells Link to keep this name instead of taking the base's.
	bConfigNameSet = true;
}

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded)
{
	// A class without a constructor gives null here, even when creation was requested.
	if (ClassDefaultObject || !bCreateIfNeeded || !ClassConstructor)
	{
		return ClassDefaultObject;
	}
	// Reached when the constructor run below asks for this same default object; without the stop
	// it would recurse.
	if (bCreatingDefaultObject)
	{
		LowLevelFatalError(TEXT("The default object of %s was asked for while it is being built"), *GetName());
	}
	if (UClass* Super = GetSuperClass())
	{
		// The bases come first: if C derives from B and B from A, asking for C's default object
		// builds A's, then B's, then C's.
		Super->GetDefaultObject();
	}
	bCreatingDefaultObject = true;
	FStaticConstructObjectParameters Params;
	Params.Class = this;
	Params.Outer = GetOuter();
	Params.Name = GetDefaultObjectName();
	Params.SetFlags = RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject;
	UObject* DefaultObject = StaticConstructObject_Internal(Params);
	// Stored before the hooks and PostCDOConstruct run, so that they can call GetDefaultObject and
	// receive this object instead of starting a second build.
	ClassDefaultObject = DefaultObject;
	bCreatingDefaultObject = false;
	FCoreUObjectDelegates::BroadcastDefaultObjectCreated(DefaultObject);
	DefaultObject->PostCDOConstruct();
	return DefaultObject;
}

FName UClass::GetDefaultObjectName() const
{
	return FName(*(FString(TEXT("Default__")) + GetName()));
}

UFunction* UClass::FindFunctionByName(FName InName, bool bIncludeSuper) const
{
	// The search goes from this class upwards, so an override is found before the function it
	// replaces. Without bIncludeSuper the loop ends after one pass.
	for (const UClass* Class = this; Class; Class = bIncludeSuper ? Class->GetSuperClass() : nullptr)
	{
		if (UFunction* const* Found = Class->FuncMap.Find(InName))
		{
			return *Found;
		}
	}
	return nullptr;
}

void UClass::AddFunctionToFunctionMap(UFunction* Function, FName FuncName)
{
	FuncMap.Add(FuncName, Function);
}

const TCHAR* UClass::GetPrefixCPP() const
{
	return PrefixCPP;
}

UClass* UClass::CreateRuntimeSubclass(UClass* Parent, FName Name, UPackage* Package)
{
	checkf(Parent, TEXT("CreateRuntimeSubclass(%s) without a parent class"), *Name.ToString());
	UClass* Class = static_cast<UClass*>(StaticConstructObject(
		UClass::StaticClass(), Package ? static_cast<UObject*>(Package) : GetTransientPackage(), Name, RF_Public | RF_Standalone));
	Class->SetSuperStruct(Parent);
	Class->ClassFlags = (Parent->ClassFlags & CLASS_Inherit) | CLASS_CompiledFromBlueprint;
	Class->ClassConfigName = Parent->ClassConfigName;
	Class->ClassWithin = Parent->ClassWithin;
	// The new class has no C++ constructor of its own, so it borrows the parent's, and with it the
	// parent's size and alignment below.
	Class->ClassConstructor = Parent->ClassConstructor;
	Class->ClassAddReferencedObjects = Parent->ClassAddReferencedObjects;
	Class->SetPropertiesSize(Parent->GetPropertiesSize(), Parent->GetMinAlignment());
	Class->PrefixCPP = Parent->PrefixCPP;
	Class->Link();
	return Class;
}

UFunction* UClass::AddFunctionOverride(FName Name, UFunction::FNativeFuncPtr Body)
{
	// The search starts at the base class, so a function declared only on this class does not
	// count as something to override.
	UFunction* Parent = FindSuperFunction(Name);
	checkf(Parent, TEXT("%s: no base class has a function %s to override"), *GetName(), *Name.ToString());
	checkf(!FuncMap.Contains(Name), TEXT("%s already has its own function %s"), *GetName(), *Name.ToString());
	UFunction* Function = static_cast<UFunction*>(StaticConstructObject(UFunction::StaticClass(), this, Name, RF_Public));
	Function->FunctionFlags = Parent->FunctionFlags;
	Function->SetSuperStruct(Parent);
	Function->SetNativeFunc(std::move(Body));
	Function->Link();
	// Added to the map last, so a lookup by name finds a function that already has its body and is
	// linked.
	AddFunctionToFunctionMap(Function, Name);
	return Function;
}

UFunction* UClass::FindSuperFunction(FName Name) const
{
	UClass* Super = GetSuperClass();
	return Super ? Super->FindFunctionByName(Name) : nullptr;
}

UClass* UClass::GetNativeClass() const
{
	const UClass* Class = this;
	// Ends with null when no class in the chain is native.
	while (Class && !Class->IsNative())
	{
		Class = Class->GetSuperClass();
	}
	return const_cast<UClass*>(Class);
}

bool UClass::HasConfigProperties() const
{
	for (UProperty* Property : GetProperties())
	{
		if (Property->HasAnyPropertyFlags(CPF_Config))
		{
			return true;
		}
	}
	return false;
}

void UClass::Link()
{
	if (UClass* Super = GetSuperClass())
	{
		ClassFlags |= Super->ClassFlags & CLASS_Inherit;
		if (!bConfigNameSet)
		{
			ClassConfigName = Super->ClassConfigName;
		}
		if (!ClassWithin)
		{
			ClassWithin = Super->ClassWithin;
		}
	}
	UStruct::Link();
	bool bHasInstanced = false;
	for (UProperty* Property : GetProperties())
	{
		// The |= operator calls the function for each property; a short-circuiting || would stop
		// marking after the first hit.
		bHasInstanced |= MarkInstancedReferences(Property);
	}
	if (bHasInstanced)
	{
		ClassFlags |= CLASS_HasInstancedReference;
	}
}

void UClass::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UClass* This = static_cast<UClass*>(InThis);
	// The class holds these objects through raw pointers, so they are reported here to the
	// collector.
	Collector.AddReferencedObject(This->ClassDefaultObject, This);
	Collector.AddReferencedObject(This->ClassWithin, This);
	for (auto& Pair : This->FuncMap)
	{
		Collector.AddReferencedObject(Pair.Value, This);
	}
	Super::AddReferencedObjects(InThis, Collector);
}
