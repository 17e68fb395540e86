#pragma once

// What the components a data class adds ("Components" of a class asset) may be, and how they join the
// class. The asset loader makes each entry's template inside the class's default object, as a default
// subobject that every object of the class gets its own copy of; whether the class and the entry's
// class can take part, and how the templates hang together, is the business of the module that knows
// components (the engine: actor components, attached to an actor's scene components). With no rules
// set, data classes add no components.

#include "CoreUObjectModule.h"

class UClass;
class UObject;

class COREUOBJECT_API IDataClassComponentRules
{
public:
	// One entry of a class asset, its template made and its properties read.
	struct FEntry
	{
		UObject* Template = nullptr; // inside the data class's default object, named as the entry
		FName AttachTo;              // what "AttachTo" names; none when the entry names nothing
	};
	// Why the entries cannot join: the entry's index, its field ("AttachTo") and the reason.
	struct FRefusal
	{
		int32 Entry = INDEX_NONE;
		FString Field;
		FString Why;
	};

	virtual ~IDataClassComponentRules() = default;

	// Empty when data classes derived from OwnerClass may add components; otherwise why not.
	virtual FString WhyNoComponents(const UClass* OwnerClass) const = 0;
	// Empty when an object of ComponentClass may be added to objects of OwnerClass; otherwise why not.
	virtual FString WhyNotAComponent(const UClass* OwnerClass, const UClass* ComponentClass) const = 0;
	// Joins the entries' templates to DefaultObject, in entry order. False with the refusal; the loader
	// then throws the whole class away, DefaultObject included.
	virtual bool Join(UObject* DefaultObject, const TArray<FEntry>& Entries, FRefusal& OutRefusal) const = 0;

	// The rules in force; none until a module sets them. Set returns the rules it replaces (tests put
	// them back). The rules are not owned: they must outlive their use.
	static const IDataClassComponentRules* Get();
	static const IDataClassComponentRules* Set(const IDataClassComponentRules* Rules);
};
