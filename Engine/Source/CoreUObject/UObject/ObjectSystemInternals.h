#pragma once

// Privileged steps of the object system shared by its own .cpp files; not for other modules.

#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

struct FObjectSystemInternals
{
	static void SetClass(UObject* Object, UClass* Class) { Object->ClassPrivate = Class; }
	static void SetOuterAndName(UObject* Object, UObject* Outer, FName Name);
	static void SetArchetype(UObject* Object, UObject* Archetype) { Object->ArchetypePrivate = Archetype; }
	static UObject* GetExplicitArchetype(const UObject* Object) { return Object->ArchetypePrivate; }
	static UObject*& DefaultObjectSlot(UClass* Class) { return Class->ClassDefaultObject; }
	static bool& CreatingDefaultObject(UClass* Class) { return Class->bCreatingDefaultObject; }
	static void SetPrefixCPP(UClass* Class, const TCHAR* Prefix) { Class->PrefixCPP = Prefix; }

	// Runs TObject's default constructor on fresh memory with no class, outer or name yet (the class
	// objects of native classes, which exist before UClass itself can make objects).
	template <typename TObject>
	static TObject* ConstructBare(EObjectFlags Flags)
	{
		void* Memory = AllocateObjectMemory(int32(sizeof(TObject)), int32(alignof(TObject)));
		FStaticConstructObjectParameters Params;
		Params.SetFlags = Flags;
		Params.InternalSetFlags = EInternalObjectFlags::Native;
		FObjectInitializer Initializer(static_cast<UObject*>(Memory), Params, nullptr);
		TObject* Result = ::new (Memory) TObject();
		Result->ClearFlags(RF_NeedInitialization);
		return Result;
	}

	static void* AllocateObjectMemory(int32 Size, int32 Alignment);
	// Runs the destructor and frees the memory (garbage collection only).
	static void DestroyObjectMemory(UObject* Object);

	// Copies Archetype's values into Object (all of them, or only config ones for a native class
	// initialised from a default object) and instances the archetype's inner objects.
	static void InitPropertiesFromArchetype(UObject* Object, UObject* Archetype, bool bCopyTransients);
	// False for a native class's object initialised from a default object (config values only).
	static bool TakesAllValuesFromArchetype(const UObject* Object, const UObject* Archetype);
	// Points references inside Object that lead into SourceRoot at the matching objects inside
	// DestRoot, duplicating the ones that have no match yet (their template is the source object).
	static void InstanceReferences(UObject* Object, UObject* SourceRoot, UObject* DestRoot);
	// Gives an object of a run-time class the default subobjects of its archetype that no constructor
	// made (the components a data class adds), each made from the archetype's as its template. Runs
	// before the archetype's values are copied, so that references to them find them.
	static void InstanceAddedSubobjects(UObject* Object, UObject* Archetype);

	static bool IsInsideConstructor();
};
