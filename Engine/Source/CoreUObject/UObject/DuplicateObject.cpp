/*
 * Copies an object together with the objects nested inside it and returns the copy of the root.
 * The source tree is listed first, then a copy is made or found for each entry and recorded in a
 * map from original to copy. Property values are copied and their references redirected only once
 * that map is complete, since a value may point at any object in the tree. PostDuplicate runs
 * last, after all copies have been linked up.
 */
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectSystemInternals.h"
#include "UObject/UObjectArray.h"
#include "UObject/Properties.h"

#include <unordered_map>
#include <vector>

namespace
{
class FDuplicateRemapCollector final : public FReferenceCollector
{
public:
	explicit FDuplicateRemapCollector(const std::unordered_map<const UObject*, UObject*>& InMap) : Map(InMap) {}

	void HandleObjectReference(UObject*& Object, const UObject* ReferencingObject) override
	{
		(void)ReferencingObject;
		if (Object)
		{
			// A target outside the duplicated tree is not in the map, so the copy goes on sharing
			// it with the source.
			auto Found = Map.find(Object);
			if (Found != Map.end())
			{
				Object = Found->second;
			}
		}
	}

private:
	const std::unordered_map<const UObject*, UObject*>& Map;
};

void GatherInside(const UObject* Outer, std::vector<UObject*>& Out)
{
	if (const FObjectList* Inners = FUObjectArray::Get().FindInners(Outer))
	{
		for (UObject* Inner : *Inners)
		{
			// A pending-kill object is left out with everything inside it, because the recursion
			// runs only for accepted objects.
			if (!Inner->IsPendingKill())
			{
				Out.push_back(Inner);
				GatherInside(Inner, Out);
			}
		}
	}
}
} // namespace

UObject* StaticDuplicateObject(const UObject* SourceObject, UObject* DestOuter, FName DestName, EObjectFlags FlagMask, UClass* DestClass,
	EDuplicateMode::Type DuplicateMode, EInternalObjectFlags InternalFlagsMask)
{
	(void)DuplicateMode;
	if (!SourceObject)
	{
		return nullptr;
	}
	UObject* Source = const_cast<UObject*>(SourceObject);
	UClass* RootClass = DestClass ? DestClass : Source->GetClass();
	if (!DestOuter)
	{
		DestOuter = GetTransientPackage();
	}
	if (DestName.IsNone())
	{
		DestName = MakeUniqueObjectName(DestOuter, RootClass);
	}

	// NOTE: a duplicate is never kept alive by flags of its source (standalone, rooted, native) nor is
	// it born destroyed; every other masked flag is carried over.
	const EObjectFlags NeverCopied = RF_Standalone | RF_ClassDefaultObject | RF_MarkAsRootSet | RF_NeedInitialization | RF_BeginDestroyed |
		RF_FinishDestroyed | RF_NeedLoad | RF_NeedPostLoad;
	const EInternalObjectFlags InternalNeverCopied = EInternalObjectFlags::RootSet | EInternalObjectFlags::Native |
		EInternalObjectFlags::PendingKill | EInternalObjectFlags::Unreachable;

	// The list is finished before anything is constructed, so copies placed inside the source's
	// own tree are not picked up and copied again.
	std::vector<UObject*> Sources{Source};
	GatherInside(Source, Sources);

	std::unordered_map<const UObject*, UObject*> Map;
	std::vector<UObject*> Duplicates;
	for (UObject* Original : Sources)
	{
		const bool bIsRoot = Original == Source;
		// at() relies on GatherInside listing an outer before its inners: by the time a grandchild
		// is reached, the child it sits in already has a mapped copy.
		UObject* Outer = bIsRoot ? DestOuter : Map.at(Original->GetOuter());
		const FName Name = bIsRoot ? DestName : Original->GetFName();
		// Constructing the outer's copy may already have created an inner of this name; that one
		// is reused.
		UObject* Duplicate = bIsRoot ? nullptr : FUObjectArray::Get().FindByOuterAndName(Outer, Name);
		if (!Duplicate)
		{
			FStaticConstructObjectParameters Params;
			Params.Class = bIsRoot ? RootClass : Original->GetClass();
			Params.Outer = Outer;
			Params.Name = Name;
			Params.SetFlags = Original->GetMaskedFlags(FlagMask) & ~NeverCopied;
			Duplicate = StaticConstructObject_Internal(Params);
		}
		// A reused object never went through Params.SetFlags, so the flags are applied here as
		// well.
		Duplicate->SetFlags(Original->GetMaskedFlags(FlagMask) & ~NeverCopied);
		Duplicate->SetInternalFlags(Original->GetInternalFlags() & InternalFlagsMask & ~InternalNeverCopied);
		Map[Original] = Duplicate;
		Duplicates.push_back(Duplicate);
	}

	// Reflected values, then references into the source's tree moved to the copies.
	for (size_t Index = 0; Index < Sources.size(); ++Index)
	{
		UObject* Original = Sources[Index];
		UObject* Duplicate = Duplicates[Index];
		// If DestClass is a base of the source's class, only the properties of that base are
		// copied; if neither class derives from the other, none are.
		const UStruct* Common = Duplicate->IsA(Original->GetClass())
			? Original->GetClass()
			: (Original->IsA(Duplicate->GetClass()) ? Duplicate->GetClass() : nullptr);
		if (Common)
		{
			for (UProperty* Property : Common->GetProperties())
			{
				Property->CopyCompleteValue_InContainer(Duplicate, Original);
			}
		}
	}
	FDuplicateRemapCollector Remap(Map);
	for (UObject* Duplicate : Duplicates)
	{
		Remap.AddPropertyReferences(Duplicate->GetClass(), Duplicate, Duplicate);
	}
	for (UObject* Duplicate : Duplicates)
	{
		Duplicate->PostDuplicate(DuplicateMode == EDuplicateMode::PIE);
	}
	return Duplicates.front();
}
