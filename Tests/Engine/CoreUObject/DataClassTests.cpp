/*
 * Checks that JSON assets can define classes: a ParentClass, values for the class and its default
 * subobjects, and added Components. Tests write assets into the fixture's project root, load them
 * by path through FAssetLoader, and inspect the class, its default object and objects made from
 * it. Failure cases check the message, the single logged error, and that no class is left behind.
 * The component tests run on a derived fixture that installs its own component rules, since the
 * loader asks such rules whether and how a component may join a class.
 */
#include "AssetTestTypes.h"
#include "Assets/AssetLoader.h"
#include "Assets/DataClassComponentRules.h"
#include "Logging/LogCapture.h"
#include "TestObjectSystem.h"
#include "TestProjectRoot.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectIterator.h"

#include <gtest/gtest.h>

namespace
{
// Starts the object system and supplies two good assets. BP_Actor changes one property and its
// Mesh subobject; BP_Child derives from it, so loading the child needs both files.
class DataClasses : public ::testing::Test
{
protected:
	void SetUp() override
	{
		StartObjectSystem();
		Project.Write("Content/Data/BP_Actor.json", R"({
				"ParentClass": "/Script/CoreUObjectTests.DataTestActor",
				"Defaults": {"Health": 250},
				"SubobjectDefaults": {"Mesh": {"Radius": 42.0, "Tag": "Tagged"}}
			})");
		Project.Write("Content/Data/BP_Child.json", R"({
				"ParentClass": "/Game/Data/BP_Actor.BP_Actor_C",
				"Defaults": {"Speed": 3.0, "SpawnClass": "/Game/Data/BP_Actor.BP_Actor_C"}
			})");
	}

	// Loads with UDataTestActor as the required base, so a class built on another parent is
	// refused here even when its asset is sound. Pass Error to see the reason.
	UClass* LoadClass(const TCHAR* Path, FString* Error = nullptr)
	{
		return FAssetLoader::LoadClass(UDataTestActor::StaticClass(), Path, Error);
	}

	FTestProjectRoot Project;
};

// The loader's part of "Components", apart from the engine's rules: these take test components into
// test actors and refuse to attach anything "Nowhere".
class FTestComponentRules final : public IDataClassComponentRules
{
public:
	// An empty string means that the class may take components; any other text is the reason for
	// refusal and ends up in the load error.
	FString WhyNoComponents(const UClass* OwnerClass) const override
	{
		return OwnerClass->IsChildOf(UDataTestActor::StaticClass()) ? FString() : FString(TEXT("not a test actor"));
	}
	FString WhyNotAComponent(const UClass* OwnerClass, const UClass* ComponentClass) const override
	{
		(void)OwnerClass;
		return ComponentClass->IsChildOf(UDataTestComponent::StaticClass()) ? FString() : FString(TEXT("not a test component"));
	}
	bool Join(UObject* DefaultObject, const TArray<FEntry>& Entries, FRefusal& OutRefusal) const override
	{
		(void)DefaultObject;
		// Stops at the first entry it refuses. The index and field let the loader point at the
		// place: entry 0 named A becomes 'Components'[0] 'A': 'AttachTo': no such place.
		for (int32 Index = 0; Index < Entries.Num(); ++Index)
		{
			if (Entries[Index].AttachTo == FName(TEXT("Nowhere")))
			{
				OutRefusal = FRefusal{Index, TEXT("AttachTo"), TEXT("no such place")};
				return false;
			}
		}
		return true;
	}
};

// Installs the test rules and adds two assets: BP_Kit brings a Spare component, and BP_BigKit
// derives from it, changes Spare and adds Extra.
class DataClassComponents : public DataClasses
{
protected:
	void SetUp() override
	{
		// gtest runs only the most derived SetUp, so the base's has to be called here; it starts
		// the object system that the assets need.
		DataClasses::SetUp();
		// Set hands back the rules that were in place, and TearDown needs them to restore the
		// earlier state.
		Replaced = IDataClassComponentRules::Set(&Rules);
		Project.Write("Content/Data/BP_Kit.json", R"({
				"ParentClass": "/Script/CoreUObjectTests.DataTestActor",
				"Components": [{"Name": "Spare", "Class": "/Script/CoreUObjectTests.DataTestComponent", "Properties": {"Radius": 5.0, "Tag": "Spare"}}]
			})");
		Project.Write("Content/Data/BP_BigKit.json", R"({
				"ParentClass": "/Game/Data/BP_Kit.BP_Kit_C",
				"SubobjectDefaults": {"Spare": {"Radius": 50.0}},
				"Components": [{"Name": "Extra", "Class": "/Script/CoreUObjectTests.DataTestComponent"}]
			})");
	}
	// Runs before the fixture is destroyed, so the registered rules are replaced while the Rules
	// member still exists. It also undoes a Set made inside a test.
	void TearDown() override { IDataClassComponentRules::Set(Replaced); }

	FTestComponentRules Rules;
	const IDataClassComponentRules* Replaced = nullptr;
};

// Walks over all class objects and compares pointers, which shows that a class made from data can
// be found by iteration like a native one.
bool IsIterated(const UClass* Class)
{
	for (TObjectIterator<UClass> It; It; ++It)
	{
		if (*It == Class)
		{
			return true;
		}
	}
	return false;
}
}

TEST_F(DataClasses, AClassAssetBecomesASubclassWhoseDefaultsOverrideTheParentsAndItsSubobjects)
{
	FString Error;
	UClass* Class = LoadClass(TEXT("/Game/Data/BP_Actor.BP_Actor_C"), &Error);
	ASSERT_NE(Class, nullptr) << *Error;
	EXPECT_TRUE(Class->IsChildOf(UDataTestActor::StaticClass()));
	EXPECT_EQ(Class->GetSuperClass(), UDataTestActor::StaticClass());
	EXPECT_EQ(Class->GetPathName(), FString(TEXT("/Game/Data/BP_Actor.BP_Actor_C")));
	// The asset's plain name, without the _C ending, leads to the same class object and not to a
	// second one.
	EXPECT_EQ(LoadClass(TEXT("/Game/Data/BP_Actor.BP_Actor")), Class);
	EXPECT_TRUE(IsIterated(Class));

	const UDataTestActor* Defaults = GetDefault<UDataTestActor>(Class);
	// Health is set by the asset; Speed is not, so it keeps the parent's 1.
	EXPECT_EQ(Defaults->Health, 250);
	EXPECT_EQ(Defaults->Speed, 1.f);
	ASSERT_NE(Defaults->Mesh, nullptr);
	EXPECT_EQ(Defaults->Mesh->Radius, 42.f);

	// Values for the data class must not leak into its native parent, whose Health stays 100 and
	// whose Mesh radius stays 10.
	const UDataTestActor* NativeDefaults = GetDefault<UDataTestActor>();
	EXPECT_EQ(NativeDefaults->Health, 100);
	EXPECT_EQ(NativeDefaults->Mesh->Radius, 10.f);

	TSubclassOf<UDataTestActor> Spawnable = Class;
	UDataTestActor* Spawned = NewObject<UDataTestActor>(nullptr, Spawnable.Get());
	ASSERT_NE(Spawned, nullptr);
	EXPECT_EQ(Spawned->GetClass(), Class);
	EXPECT_EQ(Spawned->Health, 250);
	ASSERT_NE(Spawned->Mesh, nullptr);
	// A spawned object gets a Mesh of its own with itself as outer. Sharing the default object's
	// Mesh would let a change to one object alter the class.
	EXPECT_NE(Spawned->Mesh, Defaults->Mesh);
	EXPECT_EQ(Spawned->Mesh->GetOuter(), Spawned);
	EXPECT_EQ(Spawned->Mesh->Radius, 42.f);
	EXPECT_EQ(Spawned->Mesh->Tag, FName(TEXT("Tagged")));
}

TEST_F(DataClasses, ADataClassCanDeriveFromAnotherAndBeReferencedByAssets)
{
	FString Error;
	// The child is loaded first, so its parent is built on the way; the later load of the parent
	// must give that same class.
	UClass* Child = LoadClass(TEXT("/Game/Data/BP_Child.BP_Child_C"), &Error);
	ASSERT_NE(Child, nullptr) << *Error;
	UClass* Parent = LoadClass(TEXT("/Game/Data/BP_Actor.BP_Actor_C"));
	EXPECT_EQ(Child->GetSuperClass(), Parent);

	const UDataTestActor* Defaults = GetDefault<UDataTestActor>(Child);
	// Health and the Mesh radius come down from BP_Actor, while Speed is the child's own 3.
	EXPECT_EQ(Defaults->Health, 250);
	EXPECT_EQ(Defaults->Speed, 3.f);
	EXPECT_EQ(Defaults->Mesh->Radius, 42.f);
	// A class property in Defaults accepts a data class path, here the child's own parent.
	EXPECT_EQ(Defaults->SpawnClass.Get(), Parent);

	Project.Write("Content/Data/User.json",
		R"({"Class": "/Script/CoreUObjectTests.TextTestObject", "Properties": {"ClassRef": "/Game/Data/BP_Child.BP_Child_C"}})");
	UTextTestObject* User = Cast<UTextTestObject>(
		FAssetLoader::LoadObject(UTextTestObject::StaticClass(), TEXT("/Game/Data/User.User"), &Error));
	ASSERT_NE(User, nullptr) << *Error;
	// The reference in the asset resolves to the class already loaded, not to another copy.
	EXPECT_EQ(User->ClassRef.Get(), Child);

	// An asset whose object is of a data class, with a value of its own on top of the class's.
	Project.Write("Content/Data/Placed.json",
		R"({"Class": "/Game/Data/BP_Child.BP_Child_C", "Properties": {"Health": 7}, "Subobjects": [{"Class": "/Script/CoreUObjectTests.DataTestComponent", "Name": "Mesh", "Properties": {"Tag": "Placed"}}]})");
	UDataTestActor* Placed = Cast<UDataTestActor>(
		FAssetLoader::LoadObject(UDataTestActor::StaticClass(), TEXT("/Game/Data/Placed.Placed"), &Error));
	ASSERT_NE(Placed, nullptr) << *Error;
	EXPECT_EQ(Placed->GetClass(), Child);
	// Three levels meet in this object: Health 7 is its own, Speed 3 comes from BP_Child, and the
	// radius 42 from BP_Actor. Its entry for Mesh sets just the Tag, so the radius survives and
	// only Tagged gives way to Placed.
	EXPECT_EQ(Placed->Health, 7);
	EXPECT_EQ(Placed->Speed, 3.f);
	EXPECT_EQ(Placed->Mesh->Radius, 42.f);
	EXPECT_EQ(Placed->Mesh->Tag, FName(TEXT("Placed")));
}

TEST_F(DataClasses, AConfiguredValueBeatsTheDataClassDefault)
{
	// TickRate is set twice, to 5 by the asset and to 0.125 by the config section named after the
	// new class. The other two properties are set by the asset alone.
	Project.Write("Content/Data/BP_Hide.json", R"({
		"ParentClass": "/Script/CoreUObjectTests.ConfigTestHide",
		"Defaults": {"StayInCoverRange": [1.0, 2.0], "TickRate": 5.0, "Label": "from asset"}
	})");
	Project.Write("Config/DefaultGame.ini", "[/Game/Data/BP_Hide.BP_Hide_C]\nTickRate=0.125\n");
	GConfig->Empty(); // config files are read once; this one was written after the start
	FString Error;
	UClass* Class = FAssetLoader::LoadClass(UConfigTestHide::StaticClass(), TEXT("/Game/Data/BP_Hide.BP_Hide_C"), &Error);
	ASSERT_NE(Class, nullptr) << *Error;
	// The data class carries the config flag as well, as a class that reads config values should.
	EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_Config));
	const UConfigTestHide* Defaults = GetDefault<UConfigTestHide>(Class);
	// Config is applied after the asset's defaults. An exact comparison works because 0.125 has an
	// exact binary form.
	EXPECT_EQ(Defaults->TickRate, 0.125f);
	EXPECT_EQ(Defaults->StayInCoverRange, FVector2D(1.f, 2.f));
	EXPECT_EQ(Defaults->Label, FString(TEXT("from asset")));
}

TEST_F(DataClasses, BadClassAssetsAreRefusedAndLeaveNoClassBehind)
{
	// One asset that must fail: the file to write, its text, the class path to ask for, and a part
	// of the expected message.
	struct FCase
	{
		const char* File;
		const char* Text;
		const TCHAR* Path;
		const TCHAR* Expected;
	};
	// The cases fail at different stages: finding the parent, reading values, building, and the
	// final check against the requested base. In the last one the parent is a valid class, but not
	// a test actor.
	const FCase Cases[] = {
		{"Data/BP_NoParent.json", R"({"ParentClass": "/Script/CoreUObjectTests.Nothing"})", TEXT("/Game/Data/BP_NoParent.BP_NoParent_C"),
			TEXT("Content/Data/BP_NoParent.json: 'ParentClass': unknown class: '/Script/CoreUObjectTests.Nothing' does not resolve")},
		{"Data/BP_Struct.json", R"({"ParentClass": "/Script/CoreUObjectTests.TextTestItem"})", TEXT("/Game/Data/BP_Struct.BP_Struct_C"),
			TEXT("expected a class")},
		{"Data/BP_Number.json", R"({"ParentClass": 3})", TEXT("/Game/Data/BP_Number.BP_Number_C"),
			TEXT("'ParentClass': expected a class path, found an integer")},
		{"Data/BP_NoSub.json", R"({"ParentClass": "/Script/CoreUObjectTests.DataTestActor", "SubobjectDefaults": {"Nope": {}}})",
			TEXT("/Game/Data/BP_NoSub.BP_NoSub_C"),
			TEXT("'SubobjectDefaults': DataTestActor has no default subobject 'Nope': expected one of Mesh")},
		{"Data/BP_BadValue.json", R"({"ParentClass": "/Script/CoreUObjectTests.DataTestActor", "Defaults": {"Health": "lots"}})",
			TEXT("/Game/Data/BP_BadValue.BP_BadValue_C"),
			TEXT("Content/Data/BP_BadValue.json: 'Defaults': property 'Health': expected an integer")},
		{"Data/BP_BadSub.json",
			R"({"ParentClass": "/Script/CoreUObjectTests.DataTestActor", "SubobjectDefaults": {"Mesh": {"Radius": "wide"}}})",
			TEXT("/Game/Data/BP_BadSub.BP_BadSub_C"), TEXT("'SubobjectDefaults' 'Mesh': property 'Radius': expected a number")},
		{"Data/BP_LoopA.json", R"({"ParentClass": "/Game/Data/BP_LoopB.BP_LoopB_C"})", TEXT("/Game/Data/BP_LoopA.BP_LoopA_C"),
			TEXT("is needed to build itself")},
		{"Data/BP_WrongBase.json", R"({"ParentClass": "/Script/CoreUObjectTests.TextTestObject"})",
			TEXT("/Game/Data/BP_WrongBase.BP_WrongBase_C"),
			TEXT("class '/Game/Data/BP_WrongBase.BP_WrongBase_C' is not a subclass of DataTestActor")},
	};
	// Second half of the loop: A needs B and B needs A. It is written up front because both files
	// must exist when the LoopA case loads.
	Project.Write("Content/Data/BP_LoopB.json", R"({"ParentClass": "/Game/Data/BP_LoopA.BP_LoopA_C"})");
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.File);
		Project.Write(std::string("Content/") + Case.File, Case.Text);
		FLogCapture Log;
		FString Error;
		EXPECT_EQ(LoadClass(Case.Path, &Error), nullptr);
		EXPECT_TRUE(Error.Contains(Case.Expected)) << *Error;
		// One failed load logs one error, even when the failure arises while a parent is being
		// loaded.
		EXPECT_EQ(Log.Count(ELogVerbosity::Error), 1);
		EXPECT_EQ(FAssetLoader::FindObjectByPath(Case.Path), nullptr);
		// Looks for half-built classes under any path. The exempted names belong to good assets of
		// this fixture's tests, and objects no longer valid are passed over. A test here that
		// builds another BP_ class may need its name added.
		for (TObjectIterator<UClass> It; It; ++It)
		{
			EXPECT_FALSE(It->GetName().StartsWith(TEXT("BP_")) && It->GetName() != TEXT("BP_Actor_C") &&
				It->GetName() != TEXT("BP_Child_C") && It->GetName() != TEXT("BP_Hide_C") && IsValid(*It))
				<< *It->GetPathName();
		}
	}
}

TEST_F(DataClasses, ASecondReferenceIntoALoadedPackageFindsWhatIsThereOrNamesTheMissingObject)
{
	// A plain object asset beside the class asset, so that lookups in both kinds of package are
	// covered.
	Project.Write("Content/Data/User.json", R"({"Class": "/Script/CoreUObjectTests.TextTestObject"})");
	FString Error;
	UClass* Class = LoadClass(TEXT("/Game/Data/BP_Actor.BP_Actor_C"), &Error);
	ASSERT_NE(Class, nullptr) << *Error;
	UObject* User = FAssetLoader::LoadObject(UTextTestObject::StaticClass(), TEXT("/Game/Data/User.User"), &Error);
	ASSERT_NE(User, nullptr) << *Error;

	struct FCase
	{
		const TCHAR* Path;
		UObject* Expected; // found, or refused with Message
		const TCHAR* Message;
	};
	// Both packages are loaded by now. The paths cover an exact hit, the class without its _C
	// ending, misspelled names, and a subobject that does not exist; the misses have to name the
	// file and the object sought.
	const FCase Cases[] = {
		{TEXT("/Game/Data/BP_Actor.BP_Actor_C"), Class, nullptr},
		{TEXT("/Game/Data/BP_Actor.BP_Actor"), Class, nullptr},
		{TEXT("/Game/Data/BP_Actor.BP_Actorx_C"), nullptr,
			TEXT("Content/Data/BP_Actor.json holds no object 'BP_Actorx_C' (it holds 'BP_Actor_C')")},
		{TEXT("/Game/Data/User.User"), User, nullptr},
		{TEXT("/Game/Data/User.Usr"), nullptr, TEXT("Content/Data/User.json holds no object 'Usr' (it holds 'User')")},
		{TEXT("/Game/Data/User.User:Nope"), nullptr, TEXT("Content/Data/User.json holds no object 'User:Nope'")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(*FString(Case.Path));
		// Runs each path through both ways in, a direct load and a reference, which have to agree
		// on the result and the message.
		for (const bool bAsReference : {false, true})
		{
			FLogCapture Log;
			// Clears the text of the previous pass, which could otherwise satisfy the message
			// check of this one.
			Error.Reset();
			UObject* Found = bAsReference ? FAssetLoader::ResolveReference(Case.Path, UObject::StaticClass(), Error)
										  : FAssetLoader::LoadObject(UObject::StaticClass(), Case.Path, &Error);
			EXPECT_EQ(Found, Case.Expected);
			if (Case.Message)
			{
				EXPECT_TRUE(Error.Contains(Case.Message)) << *Error;
			}
		}
	}
	// The failed lookups must not have rebuilt or replaced the class.
	EXPECT_EQ(LoadClass(TEXT("/Game/Data/BP_Actor.BP_Actor_C")), Class) << "the class loaded first is untouched";
	EXPECT_EQ(GetDefault<UDataTestActor>(Class)->Health, 250);
}

TEST_F(DataClassComponents, AClassAssetAddsSubobjectsThatEveryObjectOfItAndOfItsDerivedClassesGetsItsOwnOf)
{
	FString Error;
	UClass* Kit = LoadClass(TEXT("/Game/Data/BP_Kit.BP_Kit_C"), &Error);
	ASSERT_NE(Kit, nullptr) << *Error;
	const UDataTestActor* Defaults = GetDefault<UDataTestActor>(Kit);
	// The component is found by name because it comes from data; the native class has no member
	// that points to it, as it has for Mesh.
	const UDataTestComponent* Template = Cast<UDataTestComponent>(Defaults->GetDefaultSubobjectByName(FName(TEXT("Spare"))));
	ASSERT_NE(Template, nullptr) << "a default subobject of the class";
	EXPECT_EQ(Template->Radius, 5.f);
	EXPECT_EQ(Template->Tag, FName(TEXT("Spare")));
	EXPECT_EQ(GetDefault<UDataTestActor>()->GetDefaultSubobjectByName(FName(TEXT("Spare"))), nullptr) << "the parent has none";

	UDataTestActor* Made = NewObject<UDataTestActor>(nullptr, Kit);
	const UDataTestComponent* Spare = Cast<UDataTestComponent>(Made->GetDefaultSubobjectByName(FName(TEXT("Spare"))));
	ASSERT_NE(Spare, nullptr);
	// The object owns a copy of the class's component. It starts with the same radius of 5 but is
	// a separate object.
	EXPECT_NE(Spare, Template);
	EXPECT_EQ(Spare->Radius, 5.f);
	EXPECT_NE(Made->Mesh, nullptr) << "beside the native one";

	// BP_BigKit inherits Spare, raises its radius from 5 to 50 through SubobjectDefaults, and
	// leaves its Tag alone.
	UClass* BigKit = LoadClass(TEXT("/Game/Data/BP_BigKit.BP_BigKit_C"), &Error);
	ASSERT_NE(BigKit, nullptr) << *Error;
	UDataTestActor* Big = NewObject<UDataTestActor>(nullptr, BigKit);
	const UDataTestComponent* BigSpare = Cast<UDataTestComponent>(Big->GetDefaultSubobjectByName(FName(TEXT("Spare"))));
	ASSERT_NE(BigSpare, nullptr) << "inherited";
	EXPECT_EQ(BigSpare->Radius, 50.f) << "and changed by SubobjectDefaults";
	EXPECT_EQ(BigSpare->Tag, FName(TEXT("Spare")));
	// Extra gives no Properties in its asset; the list entry alone is enough to create it.
	EXPECT_NE(Big->GetDefaultSubobjectByName(FName(TEXT("Extra"))), nullptr);
	// Changing the inherited component in the derived class must work on a copy, or the parent's
	// template would now read 50.
	EXPECT_EQ(Template->Radius, 5.f) << "the parent keeps its own";

	// An object asset of the class holds the values of its added subobjects as of its native ones.
	Project.Write("Content/Data/Kit.json", R"({"Class": "/Game/Data/BP_Kit.BP_Kit_C",
			"Subobjects": [{"Class": "/Script/CoreUObjectTests.DataTestComponent", "Name": "Spare", "Properties": {"Tag": "Saved"}}]})");
	const UDataTestActor* Saved = Cast<UDataTestActor>(
		FAssetLoader::LoadObject(UDataTestActor::StaticClass(), TEXT("/Game/Data/Kit.Kit"), &Error));
	ASSERT_NE(Saved, nullptr) << *Error;
	const UDataTestComponent* SavedSpare = Cast<UDataTestComponent>(Saved->GetDefaultSubobjectByName(FName(TEXT("Spare"))));
	ASSERT_NE(SavedSpare, nullptr);
	// The asset gives only a Tag for Spare, so the radius keeps the class's 5.
	EXPECT_EQ(SavedSpare->Tag, FName(TEXT("Saved")));
	EXPECT_EQ(SavedSpare->Radius, 5.f);
}

TEST_F(DataClassComponents, BadComponentListsAreRefusedNamingTheEntryAndFieldAndLeaveNoClassBehind)
{
	struct FCase
	{
		const char* Name;
		const char* Parent;     // the parent class path, DataTestActor when none
		const char* Components; // the value of "Components"
		const TCHAR* Expected;
	};
	// The Class field shared by the lists below, without braces, so that it can be put after a
	// Name.
	const char* const Part = R"("Class": "/Script/CoreUObjectTests.DataTestComponent")";
	const std::string Spare = std::string(R"([{"Name": "Spare", )") + Part + "}]";
	// The two names differ only in case. They have to clash, and the error is given for the second
	// entry, pointing back to the first.
	const std::string Twice = std::string(R"([{"Name": "A", )") + Part + R"(}, {"Name": "a", )" + Part + "}]";
	// Several entries with a bad name have no Class either, yet the name is what gets reported:
	// fields are checked in a fixed order, name before class. Reordering those checks would change
	// the expected messages.
	const FCase Cases[] = {
		{"NotArray", nullptr, R"({"Spare": {}})", TEXT("'Components': expected an array of components, found an object")},
		{"NotObject", nullptr, "[3]", TEXT("'Components'[0]: expected a component (an object with Name and Class), found an integer")},
		{"UnknownField", nullptr, R"([{"Name": "A", "Attach": "Mesh"}])",
			TEXT("'Components'[0]: 'Attach': unknown field (expected Name, Class, AttachTo or Properties)")},
		{"NoName", nullptr, R"([{"Class": "/Script/CoreUObjectTests.DataTestComponent"}])",
			TEXT("'Components'[0]: 'Name': expected the component's name, a string without '.', ':' or '/'")},
		{"PathName", nullptr, R"([{"Name": "A.B"}])", TEXT("'Components'[0]: 'Name': expected the component's name")},
		{"NoneName", nullptr, R"([{"Name": "None"}])", TEXT("'Components'[0]: 'Name': expected the component's name")},
		{"NativeName", nullptr, R"([{"Name": "Mesh"}])",
			TEXT("'Components'[0] 'Mesh': 'Name': DataTestActor already has a default subobject of that name (its values go in "
				 "'SubobjectDefaults')")},
		{"InheritedName", "/Game/Data/BP_Kit.BP_Kit_C", Spare.c_str(),
			TEXT("'Components'[0] 'Spare': 'Name': BP_Kit_C already has a default subobject of that name")},
		{"Twice", nullptr, Twice.c_str(), TEXT("'Components'[1] 'a': 'Name': 'Components'[0] already has that name")},
		{"NoClass", nullptr, R"([{"Name": "A"}])", TEXT("'Components'[0] 'A': 'Class': expected the component's class path")},
		{"UnknownClass", nullptr, R"([{"Name": "A", "Class": "/Script/CoreUObjectTests.Nothing"}])",
			TEXT("'Components'[0] 'A': 'Class': unknown class: '/Script/CoreUObjectTests.Nothing' does not resolve")},
		{"AbstractClass", nullptr, R"([{"Name": "A", "Class": "/Script/CoreUObjectTests.ConfigTestGoal"}])",
			TEXT("'Components'[0] 'A': 'Class': ConfigTestGoal is abstract")},
		{"NotAComponent", nullptr, R"([{"Name": "A", "Class": "/Script/CoreUObjectTests.TextTestObject"}])",
			TEXT("'Components'[0] 'A': 'Class': not a test component")},
		{"NotAnOwner", "/Script/CoreUObjectTests.TextTestObject", Spare.c_str(), TEXT("'Components': not a test actor")},
		{"BadAttachTo", nullptr, R"([{"Name": "A", "Class": "/Script/CoreUObjectTests.DataTestComponent", "AttachTo": 3}])",
			TEXT("'Components'[0] 'A': 'AttachTo': expected the name of a component of the class")},
		{"BadValue", nullptr, R"([{"Name": "A", "Class": "/Script/CoreUObjectTests.DataTestComponent", "Properties": {"Radius": "wide"}}])",
			TEXT("'Components'[0] 'A': 'Properties': property 'Radius': expected a number")},
		{"RefusedJoin", nullptr, R"([{"Name": "A", "Class": "/Script/CoreUObjectTests.DataTestComponent", "AttachTo": "Nowhere"}])",
			TEXT("'Components'[0] 'A': 'AttachTo': no such place")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const std::string File = std::string("Data/BP_") + Case.Name + ".json";
		// Each case has its own file and class path, so a result cached for one cannot answer for
		// another.
		const FString Path = FString::Printf(TEXT("/Game/Data/BP_%s.BP_%s_C"), *FString(Case.Name), *FString(Case.Name));
		Project.Write("Content/" + File,
			std::string(R"({"ParentClass": ")") + (Case.Parent ? Case.Parent : "/Script/CoreUObjectTests.DataTestActor") +
				R"(", "Components": )" + Case.Components + "}");
		FLogCapture Log;
		FString Error;
		// Asks for a plain UObject, not the fixture's actor base, because one case has a parent
		// that is no actor and must fail on its components and not on the base check.
		EXPECT_EQ(FAssetLoader::LoadClass(UObject::StaticClass(), Path, &Error), nullptr);
		// The message opens with the asset's path, and the entry and field come after it.
		EXPECT_TRUE(Error.StartsWith(FString(("Content/" + File + ": ").c_str()))) << *Error;
		EXPECT_TRUE(Error.Contains(Case.Expected)) << *Error;
		EXPECT_EQ(Log.Count(ELogVerbosity::Error), 1);
		EXPECT_EQ(FAssetLoader::FindObjectByPath(Path), nullptr);
		for (TObjectIterator<UClass> It; It; ++It)
		{
			// BP_Kit_C is exempt because the InheritedName case loads it as a valid parent; the
			// refused classes themselves must be gone.
			EXPECT_FALSE(IsValid(*It) && It->GetName().StartsWith(TEXT("BP_")) && It->GetName() != TEXT("BP_Kit_C")) << *It->GetPathName();
		}
	}

	// Without rules, which the engine sets, data classes add nothing.
	IDataClassComponentRules::Set(nullptr);
	// TearDown puts the earlier rules back, so the test need not do it after clearing them.
	FLogCapture Log;
	FString Error;
	EXPECT_EQ(LoadClass(TEXT("/Game/Data/BP_Kit.BP_Kit_C"), &Error), nullptr);
	EXPECT_TRUE(
		Error.Contains(TEXT("Content/Data/BP_Kit.json: 'Components': data classes cannot add components: no loaded module takes them")))
		<< *Error;
	// An asset without a Components list loads as before; missing rules matter only to assets that
	// want to add something.
	EXPECT_EQ(LoadClass(TEXT("/Game/Data/BP_Actor.BP_Actor_C"), &Error)->GetSuperClass(), UDataTestActor::StaticClass()) << "without them";
}
