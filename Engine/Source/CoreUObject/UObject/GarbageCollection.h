#pragma once

// What AddReferencedObjects and root collectors receive: each call reports one reference slot. During
// collection the collector clears slots that point at objects being destroyed.

#include "CoreUObjectModule.h"
#include "UObject/Object.h"

class COREUOBJECT_API FReferenceCollector
{
public:
	virtual ~FReferenceCollector() = default;

	// Reports a reference held in *Object (nullptr is ignored). ReferencingObject is the holder, when
	// there is one.
	virtual void HandleObjectReference(UObject*& Object, const UObject* ReferencingObject) = 0;

	template <typename T>
	void AddReferencedObject(T*& Object, const UObject* ReferencingObject = nullptr)
	{
		HandleObjectReference(reinterpret_cast<UObject*&>(Object), ReferencingObject);
	}
	template <typename T>
	void AddReferencedObject(const T*& Object, const UObject* ReferencingObject = nullptr)
	{
		HandleObjectReference(reinterpret_cast<UObject*&>(const_cast<T*&>(Object)), ReferencingObject);
	}
	template <typename T>
	void AddReferencedObjects(TArray<T*>& Objects, const UObject* ReferencingObject = nullptr)
	{
		for (T*& Object : Objects)
		{
			AddReferencedObject(Object, ReferencingObject);
		}
	}
	// Every reflected reference inside a value of Struct at Data (a struct, or a UClass's object).
	void AddPropertyReferences(const UStruct* Struct, void* Data, const UObject* ReferencingObject = nullptr);
};
