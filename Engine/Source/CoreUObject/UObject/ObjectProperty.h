#pragma once

// Object reference properties: UObject pointers (with their class), class references (UClass* and
// TSubclassOf<T>, with their meta class) and weak object pointers. Text is the object's path name
// ("/Game/Dir/Asset.Asset", "/Script/Engine.Actor") or "None".

#include "CoreUObjectModule.h"
#include "UObject/Property.h"
#include "UObject/WeakObjectPtr.h"

class COREUOBJECT_API UObjectPropertyBase : public UProperty
{
	GENERATED_CLASS(UObjectPropertyBase, UProperty)

public:
	UObjectPropertyBase() = default;

	// Objects this property may refer to are of PropertyClass or a subclass.
	UClass* PropertyClass = nullptr;
	void SetPropertyClass(UClass* NewClass) { PropertyClass = NewClass; }

	virtual UObject* GetObjectPropertyValue(const void* Value) const = 0;
	virtual void SetObjectPropertyValue(void* Value, UObject* Object) const = 0;

	void ExportTextItem(FString& Out, const void* Value) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const override;
	bool SameType(const UProperty* Other) const override;
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);
};

class COREUOBJECT_API UObjectProperty : public TProperty<UObject*, UObjectPropertyBase>
{
	GENERATED_CLASS(UObjectProperty, UObjectPropertyBase)

public:
	UObjectProperty() = default;

	UObject* GetObjectPropertyValue(const void* Value) const override { return *static_cast<UObject* const*>(Value); }
	void SetObjectPropertyValue(void* Value, UObject* Object) const override { *static_cast<UObject**>(Value) = Object; }
	bool ContainsObjectReference() const override { return true; }
	void CollectReferences(void* Value, FReferenceCollector& Collector) const override;
	FString GetCPPType() const override;
};

// UClass* or TSubclassOf<MetaClass>; PropertyClass is UClass.
class COREUOBJECT_API UClassProperty : public UObjectProperty
{
	GENERATED_CLASS(UClassProperty, UObjectProperty)

public:
	UClassProperty() = default;

	UClass* MetaClass = nullptr;
	void SetMetaClass(UClass* NewMeta) { MetaClass = NewMeta; }

	const TCHAR* ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const override;
	FString GetCPPType() const override;
	bool SameType(const UProperty* Other) const override;
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);
};

// TWeakObjectPtr<T>: not followed by garbage collection, reads none once the object is gone.
class COREUOBJECT_API UWeakObjectProperty : public TProperty<FWeakObjectPtr, UObjectPropertyBase>
{
	GENERATED_CLASS(UWeakObjectProperty, UObjectPropertyBase)

public:
	UWeakObjectProperty() = default;

	UObject* GetObjectPropertyValue(const void* Value) const override { return static_cast<const FWeakObjectPtr*>(Value)->Get(); }
	void SetObjectPropertyValue(void* Value, UObject* Object) const override { *static_cast<FWeakObjectPtr*>(Value) = Object; }
	FString GetCPPType() const override;
};
