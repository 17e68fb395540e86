#pragma once

// NOTE: the reflection headers include each other in a fixed order; whichever of them is included first
// holds back Object.h's include of Class.h until its own class is complete, then includes Class.h.
#ifndef BRENN_REFLECTION_HEADER_OPEN
#define BRENN_REFLECTION_HEADER_OPEN
#define BRENN_STRUCT_H_OPENED_REFLECTION
#endif

#include "CoreUObjectModule.h"
#include "UObject/Field.h"

class UProperty;

// A type with reflected properties laid out in memory: the base of UScriptStruct, UClass and UFunction.
class COREUOBJECT_API UStruct : public UField
{
	GENERATED_CLASS(UStruct, UField)

public:
	UStruct() = default;

	UStruct* GetSuperStruct() const { return SuperStruct; }
	void SetSuperStruct(UStruct* NewSuper) { SuperStruct = NewSuper; }
	bool IsChildOf(const UStruct* SomeBase) const;
	template <typename T>
	bool IsChildOf() const
	{
		return IsChildOf(T::StaticClass());
	}

	// Bytes an instance takes (sizeof of the native type) and its alignment.
	int32 GetPropertiesSize() const { return PropertiesSize; }
	int32 GetStructureSize() const { return PropertiesSize; }
	int32 GetMinAlignment() const { return MinAlignment; }
	void SetPropertiesSize(int32 Size, int32 Alignment)
	{
		PropertiesSize = Size;
		MinAlignment = Alignment;
	}

	// Properties declared by this struct only, in registration order.
	const TArray<UProperty*>& GetOwnProperties() const { return OwnProperties; }
	// Every property including the super struct's, the super struct's first; valid once linked.
	const TArray<UProperty*>& GetProperties() const { return PropertyLink; }
	// The subset of GetProperties() that holds object references (what garbage collection walks).
	const TArray<UProperty*>& GetReferenceProperties() const { return RefLink; }
	UProperty* FindPropertyByName(FName InName) const;

	// Adds a property declared by this struct (called by the registration builders).
	void AddOwnProperty(UProperty* Property);
	// Builds the property lists from the own properties and the super struct's; idempotent.
	virtual void Link();
	bool IsLinked() const { return bLinked; }

	// Value operations over memory laid out as this struct (default-initialise each property, ...).
	virtual void InitializeStruct(void* Dest) const;
	virtual void DestroyStruct(void* Dest) const;
	virtual void CopyStruct(void* Dest, const void* Src) const;
	virtual bool CompareStruct(const void* A, const void* B) const;

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

protected:
	UStruct* SuperStruct = nullptr;
	TArray<UProperty*> OwnProperties;
	TArray<UProperty*> PropertyLink;
	TArray<UProperty*> RefLink;
	int32 PropertiesSize = 0;
	int32 MinAlignment = 1;
	bool bLinked = false;
};

// Iterates the properties of a struct, the super struct's first unless asked otherwise:
//   for (TFieldIterator<UProperty> It(Class); It; ++It) { UProperty* P = *It; }
// Typed form TFieldIterator<UObjectProperty> skips properties of other kinds.
enum class EFieldIteratorFlags
{
	IncludeSuper,
	ExcludeSuper,
};

template <typename T>
class TFieldIterator
{
public:
	explicit TFieldIterator(const UStruct* InStruct, EFieldIteratorFlags Super = EFieldIteratorFlags::IncludeSuper)
		: List(InStruct ? (Super == EFieldIteratorFlags::IncludeSuper ? &InStruct->GetProperties() : &InStruct->GetOwnProperties())
						: nullptr)
	{
		SkipOthers();
	}
	explicit operator bool() const { return List && Index < List->Num(); }
	bool operator!() const { return !static_cast<bool>(*this); }
	TFieldIterator& operator++()
	{
		++Index;
		SkipOthers();
		return *this;
	}
	T* operator*() const { return static_cast<T*>((*List)[Index]); }
	T* operator->() const { return **this; }

private:
	void SkipOthers()
	{
		while (List && Index < List->Num() && !Cast<T>((*List)[Index]))
		{
			++Index;
		}
	}
	const TArray<UProperty*>* List;
	int32 Index = 0;
};

#ifdef BRENN_STRUCT_H_OPENED_REFLECTION
#undef BRENN_STRUCT_H_OPENED_REFLECTION
#undef BRENN_REFLECTION_HEADER_OPEN
#include "UObject/Class.h"
#endif
