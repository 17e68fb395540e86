/*
 * Checks what the registrations in TestObjects.cpp turn into at run time: classes, flags,
 * properties and structs that can be looked up and used without knowing the C++ type. The first
 * tests read this description and compare it with the declared members. The later ones write
 * through it, using property offsets and untyped pointers, and then read the same memory back
 * through the ordinary C++ members. Expected values come from the registrations and default member
 * values of the test types, so a change there usually needs a change here.
 */
#include "TestObjectSystem.h"
#include "TestObjects.h"

#include "UObject/Class.h"
#include "UObject/CoreStructs.h"
#include "UObject/Properties.h"

#include <gtest/gtest.h>

// A class that forgets GENERATED_CLASS inherits its base's ThisClass, which the trait (and so
// NewObject and REGISTER_CLASS) rejects at compile time.
class UForgotGeneratedClass : public UTestItem
{
};
static_assert(!TIsReflectedClass_V<UForgotGeneratedClass>);
static_assert(TIsReflectedClass_V<UTestItem>);
// FVector carries no generated code of its own; its UScriptStruct is reached through
// TBaseStructure instead, as the core struct test below does.
static_assert(!TIsReflectedStruct_V<FVector>);
static_assert(TIsReflectedStruct_V<FTestPair>);

TEST(Reflection, ClassesAreFoundByPathInTheirCompiledInPackage)
{
	// The object name drops the C++ prefix, so UTestActor is stored as "TestActor".
	// FindClassByName is given the prefixed name and must find the same class.
	UClass* Class = UTestActor::StaticClass();
	EXPECT_EQ(Class->GetName(), FString(TEXT("TestActor")));
	EXPECT_EQ(Class->GetPathName(), FString(TEXT("/Script/CoreUObjectTests.TestActor")));
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Script/CoreUObjectTests.TestActor")), Class);
	EXPECT_EQ(FindObject<UClass>(ANY_PACKAGE, TEXT("TestActor")), Class);
	EXPECT_EQ(FindClassByName(TEXT("UTestActor")), Class);
	EXPECT_EQ(Class->GetSuperClass(), UObject::StaticClass());
	EXPECT_EQ(Class->GetClass(), UClass::StaticClass());
	// UClass is its own class, which ends the chain: the class of UTestActor is UClass, and the
	// class of UClass is UClass again.
	EXPECT_EQ(UClass::StaticClass()->GetClass(), UClass::StaticClass());

	UPackage* Package = Class->GetOutermost();
	EXPECT_EQ(Package->GetName(), FString(TEXT("/Script/CoreUObjectTests")));
	EXPECT_TRUE(Package->HasAnyPackageFlags(PKG_CompiledIn));
	EXPECT_TRUE(Package->GetGuid().IsValid());
	EXPECT_EQ(FindPackage(nullptr, TEXT("/Script/CoreUObjectTests")), Package);
}

TEST(Reflection, ClassFlagsFollowTheInheritanceRules)
{
	struct FCase
	{
		UClass* Class;
		EClassFlags Flag;
		bool bExpected;
	};
	// Expected values follow from the REGISTER_CLASS lines. UTestSubComponent passes no flags, so
	// its CLASS_DefaultToInstanced can only come from UTestComponent, while UTestActor passes
	// CLASS_RequiredAPI itself and UTestItem does not.
	const FCase Cases[] = {
		{UTestActor::StaticClass(), CLASS_Native, true},
		{UTestActor::StaticClass(), CLASS_RequiredAPI, true},
		{UTestItem::StaticClass(), CLASS_RequiredAPI, false},
		{UTestGoalBase::StaticClass(), CLASS_Abstract, true},
		{UTestGoalChild::StaticClass(), CLASS_Abstract, false}, // not inherited
		{UTestGoalBase::StaticClass(), CLASS_Config, true},
		{UTestGoalChild::StaticClass(), CLASS_Config, true}, // inherited
		{UTestComponent::StaticClass(), CLASS_DefaultToInstanced, true},
		{UTestSubComponent::StaticClass(), CLASS_DefaultToInstanced, true},
		{UTestActor::StaticClass(), CLASS_HasInstancedReference, true}, // component properties
		{UTestItem::StaticClass(), CLASS_HasInstancedReference, false},
		{UPackage::StaticClass(), CLASS_Transient, true},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Class->HasAnyClassFlags(Case.Flag), Case.bExpected) << *Case.Class->GetName() << " flag " << uint32(Case.Flag);
	}
	EXPECT_EQ(UTestGoalBase::StaticClass()->GetConfigName(), FName(TEXT("Game")));
	// The child's registration block is empty, so "Game" reaches it from UTestGoalBase. UTestItem
	// names no config file either, and with UObject as its base it gets "Engine".
	EXPECT_EQ(UTestGoalChild::StaticClass()->GetConfigName(), FName(TEXT("Game")));
	EXPECT_EQ(UTestItem::StaticClass()->GetConfigName(), FName(TEXT("Engine")));
}

TEST(Reflection, PropertyKindsAreDeducedFromMemberTypes)
{
	UClass* Class = UTestActor::StaticClass();
	struct FCase
	{
		const TCHAR* Name;
		UClass* Kind;
		int32 Size;
	};
	// Sizes are those of one element in memory. Both enums use the same property kind but differ
	// in size, since ETestGoal is a uint8 (1 byte) and ETestMode an int32 (4 bytes).
	const FCase Cases[] = {
		{TEXT("Health"), UFloatProperty::StaticClass(), 4},
		{TEXT("bAlive"), UBoolProperty::StaticClass(), 1},
		{TEXT("Goal"), UEnumProperty::StaticClass(), 1},
		{TEXT("Mode"), UEnumProperty::StaticClass(), 4},
		{TEXT("Target"), UObjectProperty::StaticClass(), int32(sizeof(void*))},
		{TEXT("Items"), UArrayProperty::StaticClass(), int32(sizeof(TArray<UTestItem*>))},
		{TEXT("ItemMap"), UMapProperty::StaticClass(), int32(sizeof(TMap<uint8, UTestItem*>))},
		{TEXT("Tags"), USetProperty::StaticClass(), int32(sizeof(TSet<FName>))},
		{TEXT("WeakTarget"), UWeakObjectProperty::StaticClass(), int32(sizeof(FWeakObjectPtr))},
		{TEXT("ItemClass"), UClassProperty::StaticClass(), int32(sizeof(void*))},
		{TEXT("Pair"), UStructProperty::StaticClass(), int32(sizeof(FTestPair))},
		{TEXT("Label"), UStrProperty::StaticClass(), int32(sizeof(FString))},
		{TEXT("Tag"), UNameProperty::StaticClass(), int32(sizeof(FName))},
		{TEXT("OnFired"), UMulticastDelegateProperty::StaticClass(), int32(sizeof(FMulticastScriptDelegate))},
	};
	for (const FCase& Case : Cases)
	{
		UProperty* Property = Class->FindPropertyByName(FName(Case.Name));
		// ASSERT leaves the test at once, so a missing property is reported by name instead of
		// being dereferenced below.
		ASSERT_NE(Property, nullptr) << Case.Name;
		EXPECT_EQ(Property->GetClass(), Case.Kind) << Case.Name;
		EXPECT_EQ(Property->ElementSize, Case.Size) << Case.Name;
		EXPECT_EQ(Property->GetOuter(), Class) << Case.Name;
	}

	// An enum property holds a second, numeric property that matches the enum's underlying type: a
	// byte property for ETestGoal, an int property for ETestMode.
	auto* Goal = Cast<UEnumProperty>(Class->FindPropertyByName(TEXT("Goal")));
	EXPECT_EQ(Goal->GetEnum(), StaticEnum<ETestGoal>());
	EXPECT_TRUE(Goal->GetUnderlyingProperty()->IsA(UByteProperty::StaticClass()));
	auto* Mode = Cast<UEnumProperty>(Class->FindPropertyByName(TEXT("Mode")));
	EXPECT_TRUE(Mode->GetUnderlyingProperty()->IsA(UIntProperty::StaticClass()));

	EXPECT_EQ(Cast<UObjectProperty>(Class->FindPropertyByName(TEXT("Target")))->PropertyClass, UTestItem::StaticClass());
	EXPECT_EQ(Cast<UClassProperty>(Class->FindPropertyByName(TEXT("ItemClass")))->MetaClass, UTestItem::StaticClass());
	EXPECT_EQ(Cast<UWeakObjectProperty>(Class->FindPropertyByName(TEXT("WeakTarget")))->PropertyClass, UTestItem::StaticClass());
	EXPECT_TRUE(Cast<UArrayProperty>(Class->FindPropertyByName(TEXT("Items")))->Inner->IsA(UObjectProperty::StaticClass()));
	auto* Map = Cast<UMapProperty>(Class->FindPropertyByName(TEXT("ItemMap")));
	// The value property keeps the name of the map itself, and the key property adds "_Key" to it.
	EXPECT_EQ(Map->KeyProp->GetFName(), FName(TEXT("ItemMap_Key")));
	EXPECT_EQ(Map->ValueProp->GetFName(), FName(TEXT("ItemMap")));
	EXPECT_TRUE(Map->KeyProp->IsA(UByteProperty::StaticClass()));
	EXPECT_EQ(Cast<UStructProperty>(Class->FindPropertyByName(TEXT("Pair")))->Struct, FTestPair::StaticStruct());
	EXPECT_EQ(Cast<UMulticastDelegateProperty>(Class->FindPropertyByName(TEXT("OnFired")))->SignatureFunction,
		FTestFiredEvent::StaticSignature());
}

TEST(Reflection, PropertyFlagsRecordExposureAccessAndInstancing)
{
	UClass* Class = UTestActor::StaticClass();
	struct FCase
	{
		const TCHAR* Name;
		EPropertyFlags Flags;
		bool bExpected;
	};
	// HasAllPropertyFlags needs every given bit, so a row that expects false should name a single
	// flag, as Target does; with two flags it would also pass when just one is missing. The access
	// flags follow the registration and not the C++ section: ItemClass is declared public but
	// registered with CPF_Protected.
	const FCase Cases[] = {
		{TEXT("Health"), CPF_Edit | CPF_BlueprintVisible | CPF_NativeAccessSpecifierPublic, true},
		{TEXT("bAlive"), CPF_BlueprintReadOnly, true},
		{TEXT("ItemClass"), CPF_NativeAccessSpecifierProtected, true},
		{TEXT("Secret"), CPF_NativeAccessSpecifierPrivate, true},
		{TEXT("Pair"), CPF_Config, true},
		{TEXT("Tag"), CPF_Transient, true},
		{TEXT("OnFired"), CPF_BlueprintAssignable, true},
		{TEXT("Root"), CPF_InstancedReference | CPF_ExportObject, true}, // its class is default-to-instanced
		{TEXT("Target"), CPF_InstancedReference, false},
	};
	for (const FCase& Case : Cases)
	{
		UProperty* Property = Class->FindPropertyByName(FName(Case.Name));
		ASSERT_NE(Property, nullptr) << Case.Name;
		EXPECT_EQ(Property->HasAllPropertyFlags(Case.Flags), Case.bExpected) << Case.Name;
	}
}

TEST(Reflection, PropertiesIterateBaseFirstInDeclarationOrder)
{
	TArray<FString> Names;
	// UTestSubComponent registers no properties, so both names come from UTestComponent, in the
	// order of its Builder.Property calls.
	for (TFieldIterator<UProperty> It(UTestSubComponent::StaticClass()); It; ++It)
	{
		Names.Add(It->GetName());
	}
	ASSERT_EQ(Names.Num(), 2);
	EXPECT_EQ(Names[0], FString(TEXT("Scale")));
	EXPECT_EQ(Names[1], FString(TEXT("AttachParent")));

	int32 ObjectProperties = 0;
	// The iterator filters by property class and accepts derived kinds. WeakTarget is not counted,
	// and neither is the object property inside Items, which belongs to the array property and not
	// to the class.
	for (TFieldIterator<UObjectProperty> It(UTestActor::StaticClass()); It; ++It)
	{
		++ObjectProperties;
	}
	EXPECT_EQ(ObjectProperties, 5); // Target, ItemClass (a class property is one), Root, Mesh, FiredFrom
}

TEST(Reflection, CoreStructsAreRegisteredInTheCoreUObjectPackage)
{
	UScriptStruct* Vector = TBaseStructure<FVector>::Get();
	EXPECT_EQ(Vector->GetPathName(), FString(TEXT("/Script/CoreUObject.Vector")));
	EXPECT_EQ(Vector->GetPropertiesSize(), int32(sizeof(FVector)));
	ASSERT_EQ(Vector->GetProperties().Num(), 3);
	EXPECT_EQ(Vector->GetProperties()[2]->GetName(), FString(TEXT("Z")));

	// FTransform's members are private; the registered offsets still reach them.
	UScriptStruct* Transform = TBaseStructure<FTransform>::Get();
	// The values are written through the registered offsets and read back with the public getters,
	// so a wrong offset shows up as a wrong translation or scale.
	FTransform Value;
	auto* Translation = Cast<UStructProperty>(Transform->FindPropertyByName(TEXT("Translation")));
	auto* Scale = Cast<UStructProperty>(Transform->FindPropertyByName(TEXT("Scale3D")));
	// Cast gives null for a missing property or one of another kind, so both are checked before
	// use.
	ASSERT_TRUE(Translation && Scale);
	*Translation->ContainerPtrToValuePtr<FVector>(&Value) = FVector(1.f, 2.f, 3.f);
	*Scale->ContainerPtrToValuePtr<FVector>(&Value) = FVector(4.f, 5.f, 6.f);
	EXPECT_EQ(Value.GetTranslation(), FVector(1.f, 2.f, 3.f));
	EXPECT_EQ(Value.GetScale3D(), FVector(4.f, 5.f, 6.f));
}

TEST(Reflection, StructValueOperationsConstructCopyAndCompare)
{
	UScriptStruct* Struct = FTestPair::StaticStruct();
	EXPECT_EQ(Struct->GetName(), FString(TEXT("TestPair")));
	// Raw storage with the struct's size and alignment: no constructor or destructor runs by
	// itself. InitializeStruct has to come before any access, and DestroyStruct has to follow for
	// each buffer.
	alignas(FTestPair) uint8 A[sizeof(FTestPair)];
	alignas(FTestPair) uint8 B[sizeof(FTestPair)];
	Struct->InitializeStruct(A);
	Struct->InitializeStruct(B);
	// The default member value arrives, so InitializeStruct constructs the struct and does not
	// merely zero it.
	EXPECT_EQ(reinterpret_cast<FTestPair*>(A)->Range, FVector2D(300.f, 3000.f));
	EXPECT_TRUE(Struct->CompareStruct(A, B));
	reinterpret_cast<FTestPair*>(A)->Count = 5;
	EXPECT_FALSE(Struct->CompareStruct(A, B));
	// The destination comes first. B had Count 0 and takes over the 5 from A.
	Struct->CopyStruct(B, A);
	EXPECT_EQ(reinterpret_cast<FTestPair*>(B)->Count, 5);
	Struct->DestroyStruct(A);
	Struct->DestroyStruct(B);
}

TEST(Reflection, ContainerPropertiesReachTheirElements)
{
	UTestActor* Actor = NewObject<UTestActor>();
	auto* Items = Cast<UArrayProperty>(UTestActor::StaticClass()->FindPropertyByName(TEXT("Items")));
	// This is the address of the TArray inside Actor, and the array property's operations work on
	// that address, not on the object.
	void* Array = Items->ContainerPtrToValuePtr(Actor);
	Items->Resize(Array, 3);
	EXPECT_EQ(Actor->Items.Num(), 3);
	EXPECT_EQ(Actor->Items[2], nullptr);
	// GetElement returns the address of the slot. The slot holds a UTestItem*, hence the cast to a
	// pointer to a pointer.
	UTestItem* Item = NewObject<UTestItem>();
	*static_cast<UTestItem**>(Items->GetElement(Array, 1)) = Item;
	EXPECT_EQ(Actor->Items[1], Item);

	auto* Map = Cast<UMapProperty>(UTestActor::StaticClass()->FindPropertyByName(TEXT("ItemMap")));
	// The key is passed by address without its type, so it has to be a uint8 like the map's key; a
	// wider integer here would not be caught by the compiler.
	const uint8 Key = 4;
	*static_cast<UTestItem**>(Map->Ops->FindOrAdd(Map->ContainerPtrToValuePtr(Actor), &Key)) = Item;
	EXPECT_EQ(Actor->ItemMap.FindRef(4), Item);

	UTestActor* Other = NewObject<UTestActor>();
	// The _InContainer calls take the owning objects and find the member themselves. Actor has one
	// entry and Other none, so they differ until the copy, whose destination is the first
	// argument.
	EXPECT_FALSE(Map->Identical_InContainer(Actor, Other));
	Map->CopyCompleteValue_InContainer(Other, Actor);
	EXPECT_TRUE(Map->Identical_InContainer(Actor, Other));
}

TEST(Reflection, FixedSizeArraysAreOnePropertyWithAnArrayDim)
{
	UProperty* Weights = UTestItem::StaticClass()->FindPropertyByName(TEXT("Weights"));
	ASSERT_NE(Weights, nullptr);
	EXPECT_TRUE(Weights->IsA(UFloatProperty::StaticClass()));
	// ArrayDim counts the elements and GetSize covers them all: 3 floats of 4 bytes give 12.
	EXPECT_EQ(Weights->ArrayDim, 3);
	EXPECT_EQ(Weights->GetSize(), int32(3 * sizeof(float)));

	UTestItem* A = NewObject<UTestItem>();
	UTestItem* B = NewObject<UTestItem>();
	// Only the last element changes, so a comparison or copy that stopped after the first one
	// would fail the checks below.
	B->Weights[2] = 9.f;
	EXPECT_FALSE(Weights->Identical_InContainer(A, B));
	Weights->CopyCompleteValue_InContainer(A, B);
	EXPECT_EQ(A->Weights[2], 9.f);
	EXPECT_TRUE(Weights->Identical_InContainer(A, B));
}
