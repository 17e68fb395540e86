#include "UObject/DelegateProperty.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectSystemInternals.h"
#include "UObject/UObjectArray.h"
#include "UObject/Properties.h"

namespace
{
UObject* FindOrCreateCounterpart(UObject* Source, UObject* SourceRoot, UObject* DestRoot);

class FInstancingCollector final : public FReferenceCollector
{
public:
	FInstancingCollector(UObject* InSourceRoot, UObject* InDestRoot) : SourceRoot(InSourceRoot), DestRoot(InDestRoot) {}

	void HandleObjectReference(UObject*& Object, const UObject* ReferencingObject) override
	{
		(void)ReferencingObject;
		if (!Object)
		{
			return;
		}
		if (Object == SourceRoot)
		{
			Object = DestRoot;
		}
		else if (Object->IsIn(SourceRoot))
		{
			Object = FindOrCreateCounterpart(Object, SourceRoot, DestRoot);
		}
	}

private:
	UObject* SourceRoot;
	UObject* DestRoot;
};

// The object at the same place inside DestRoot as Source is inside SourceRoot; made from Source
// as its template when there is none yet.
UObject* FindOrCreateCounterpart(UObject* Source, UObject* SourceRoot, UObject* DestRoot)
{
	if (Source == SourceRoot)
	{
		return DestRoot;
	}
	UObject* Parent = FindOrCreateCounterpart(Source->GetOuter(), SourceRoot, DestRoot);
	if (UObject* Existing = FUObjectArray::Get().FindByOuterAndName(Parent, Source->GetFName()))
	{
		return Existing;
	}
	FStaticConstructObjectParameters Params;
	Params.Class = Source->GetClass();
	Params.Outer = Parent;
	Params.Name = Source->GetFName();
	Params.SetFlags = Source->GetMaskedFlags(RF_Public | RF_Transient | RF_DefaultSubObject | RF_Transactional) |
		(DestRoot->IsTemplate() ? RF_ArchetypeObject : RF_NoFlags);
	Params.Template = Source;
	UObject* Copy = StaticConstructObject_Internal(Params);
	FObjectSystemInternals::InstanceReferences(Copy, SourceRoot, DestRoot);
	return Copy;
}
// The binding's object moved into DestRoot's tree when it lay in SourceRoot's; otherwise as it is.
UObject* CounterpartOf(UObject* Bound, UObject* SourceRoot, UObject* DestRoot)
{
	if (Bound && (Bound == SourceRoot || Bound->IsIn(SourceRoot)))
	{
		return FindOrCreateCounterpart(Bound, SourceRoot, DestRoot);
	}
	return Bound;
}

// Bindings made by a constructor (a component's event bound to its actor) name the object they were
// made on: copied from an archetype they must name the new object, as its other references do.
void InstanceDelegateBindings(UObject* Object, UObject* SourceRoot, UObject* DestRoot)
{
	for (UProperty* Property : Object->GetClass()->GetProperties())
	{
		for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
		{
			if (Property->IsA(UDelegateProperty::StaticClass()))
			{
				FScriptDelegate& Delegate = *Property->ContainerPtrToValuePtr<FScriptDelegate>(Object, Index);
				UObject* Bound = Delegate.GetUObjectEvenIfUnreachable();
				UObject* Moved = CounterpartOf(Bound, SourceRoot, DestRoot);
				if (Moved != Bound)
				{
					Delegate.BindUFunction(Moved, Delegate.GetFunctionName());
				}
			}
			else if (Property->IsA(UMulticastDelegateProperty::StaticClass()))
			{
				FMulticastScriptDelegate& Delegate = *Property->ContainerPtrToValuePtr<FMulticastScriptDelegate>(Object, Index);
				const TArray<FScriptDelegate> Bindings = Delegate.GetInvocationList();
				bool bMoved = false;
				for (const FScriptDelegate& Binding : Bindings)
				{
					UObject* Bound = Binding.GetUObjectEvenIfUnreachable();
					bMoved |= CounterpartOf(Bound, SourceRoot, DestRoot) != Bound;
				}
				if (bMoved)
				{
					// The constructor that made this object bound it again itself: one binding stays.
					Delegate.Clear();
					for (const FScriptDelegate& Binding : Bindings)
					{
						Delegate.AddUnique(FScriptDelegate(
							CounterpartOf(Binding.GetUObjectEvenIfUnreachable(), SourceRoot, DestRoot), Binding.GetFunctionName()));
					}
				}
			}
		}
	}
}
} // namespace

void FObjectSystemInternals::InitPropertiesFromArchetype(UObject* Object, UObject* Archetype, bool bCopyTransients)
{
	UClass* Class = Object->GetClass();
	// A native class's default object is exactly what its constructor made; config is loaded into it
	// afterwards, base sections included, so nothing is taken from the base class's default object.
	if (Object->HasAnyFlags(RF_ClassDefaultObject) && !Class->IsRuntimeGenerated())
	{
		return;
	}
	UClass* ArchetypeClass = Archetype->GetClass();
	const UStruct* Common = Object->IsA(ArchetypeClass) ? ArchetypeClass : (Archetype->IsA(Class) ? Class : nullptr);
	if (!Common)
	{
		return;
	}
	// A native class's constructor already made its defaults: from a default object only the values
	// that config put there are taken. Run-time classes and explicit templates give every value.
	const bool bOnlyConfig = !TakesAllValuesFromArchetype(Object, Archetype);
	for (UProperty* Property : Common->GetProperties())
	{
		if (bOnlyConfig && !Property->HasAnyPropertyFlags(CPF_Config))
		{
			continue;
		}
		if (bOnlyConfig && !bCopyTransients && Property->HasAnyPropertyFlags(CPF_Transient))
		{
			continue;
		}
		Property->CopyCompleteValue_InContainer(Object, Archetype);
	}
}

bool FObjectSystemInternals::TakesAllValuesFromArchetype(const UObject* Object, const UObject* Archetype)
{
	return Object->GetClass()->IsRuntimeGenerated() || !Archetype->HasAnyFlags(RF_ClassDefaultObject);
}

void FObjectSystemInternals::InstanceReferences(UObject* Object, UObject* SourceRoot, UObject* DestRoot)
{
	if (!Object->GetClass() || SourceRoot == DestRoot)
	{
		return;
	}
	FInstancingCollector Collector(SourceRoot, DestRoot);
	Collector.AddPropertyReferences(Object->GetClass(), Object, Object);
	InstanceDelegateBindings(Object, SourceRoot, DestRoot);
}

void FObjectSystemInternals::InstanceAddedSubobjects(UObject* Object, UObject* Archetype)
{
	// Only a run-time class adds subobjects; its archetype is its own default object or its parent's,
	// whose native subobjects the same constructor already made here.
	if (!Object->GetClass()->IsRuntimeGenerated() || !Object->IsA(Archetype->GetClass()))
	{
		return;
	}
	const FObjectList* Inners = FUObjectArray::Get().FindInners(Archetype);
	if (!Inners)
	{
		return;
	}
	for (UObject* Template : Inners->ToVector())
	{
		if (!Template->IsDefaultSubobject() || Template->IsPendingKill() ||
			FUObjectArray::Get().FindByOuterAndName(Object, Template->GetFName()))
		{
			continue;
		}
		// The flags CreateDefaultSubobject gives a subobject of this object.
		FStaticConstructObjectParameters Params;
		Params.Class = Template->GetClass();
		Params.Outer = Object;
		Params.Name = Template->GetFName();
		Params.SetFlags = Object->GetMaskedFlags(RF_Public | RF_ArchetypeObject | RF_Transactional | RF_Transient) | RF_DefaultSubObject |
			(Object->HasAnyFlags(RF_ClassDefaultObject) ? RF_ArchetypeObject : RF_NoFlags);
		Params.Template = Template;
		StaticConstructObject_Internal(Params);
	}
}
