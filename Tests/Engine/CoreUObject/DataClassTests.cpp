#include "AssetTestTypes.h"
#include "Assets/AssetLoader.h"
#include "Logging/LogCapture.h"
#include "TestObjectSystem.h"
#include "TestProjectRoot.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectIterator.h"

#include <gtest/gtest.h>

namespace
{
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

	UClass* LoadClass(const TCHAR* Path, FString* Error = nullptr)
	{
		return FAssetLoader::LoadClass(UDataTestActor::StaticClass(), Path, Error);
	}

	FTestProjectRoot Project;
};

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
	EXPECT_EQ(LoadClass(TEXT("/Game/Data/BP_Actor.BP_Actor")), Class);
	EXPECT_TRUE(IsIterated(Class));

	const UDataTestActor* Defaults = GetDefault<UDataTestActor>(Class);
	EXPECT_EQ(Defaults->Health, 250);
	EXPECT_EQ(Defaults->Speed, 1.f);
	ASSERT_NE(Defaults->Mesh, nullptr);
	EXPECT_EQ(Defaults->Mesh->Radius, 42.f);

	const UDataTestActor* NativeDefaults = GetDefault<UDataTestActor>();
	EXPECT_EQ(NativeDefaults->Health, 100);
	EXPECT_EQ(NativeDefaults->Mesh->Radius, 10.f);

	TSubclassOf<UDataTestActor> Spawnable = Class;
	UDataTestActor* Spawned = NewObject<UDataTestActor>(nullptr, Spawnable.Get());
	ASSERT_NE(Spawned, nullptr);
	EXPECT_EQ(Spawned->GetClass(), Class);
	EXPECT_EQ(Spawned->Health, 250);
	ASSERT_NE(Spawned->Mesh, nullptr);
	EXPECT_NE(Spawned->Mesh, Defaults->Mesh);
	EXPECT_EQ(Spawned->Mesh->GetOuter(), Spawned);
	EXPECT_EQ(Spawned->Mesh->Radius, 42.f);
	EXPECT_EQ(Spawned->Mesh->Tag, FName(TEXT("Tagged")));
}

TEST_F(DataClasses, ADataClassCanDeriveFromAnotherAndBeReferencedByAssets)
{
	FString Error;
	UClass* Child = LoadClass(TEXT("/Game/Data/BP_Child.BP_Child_C"), &Error);
	ASSERT_NE(Child, nullptr) << *Error;
	UClass* Parent = LoadClass(TEXT("/Game/Data/BP_Actor.BP_Actor_C"));
	EXPECT_EQ(Child->GetSuperClass(), Parent);

	const UDataTestActor* Defaults = GetDefault<UDataTestActor>(Child);
	EXPECT_EQ(Defaults->Health, 250);
	EXPECT_EQ(Defaults->Speed, 3.f);
	EXPECT_EQ(Defaults->Mesh->Radius, 42.f);
	EXPECT_EQ(Defaults->SpawnClass.Get(), Parent);

	Project.Write("Content/Data/User.json",
		R"({"Class": "/Script/CoreUObjectTests.TextTestObject", "Properties": {"ClassRef": "/Game/Data/BP_Child.BP_Child_C"}})");
	UTextTestObject* User = Cast<UTextTestObject>(
		FAssetLoader::LoadObject(UTextTestObject::StaticClass(), TEXT("/Game/Data/User.User"), &Error));
	ASSERT_NE(User, nullptr) << *Error;
	EXPECT_EQ(User->ClassRef.Get(), Child);

	// An asset whose object is of a data class, with a value of its own on top of the class's.
	Project.Write("Content/Data/Placed.json",
		R"({"Class": "/Game/Data/BP_Child.BP_Child_C", "Properties": {"Health": 7}, "Subobjects": [{"Class": "/Script/CoreUObjectTests.DataTestComponent", "Name": "Mesh", "Properties": {"Tag": "Placed"}}]})");
	UDataTestActor* Placed = Cast<UDataTestActor>(
		FAssetLoader::LoadObject(UDataTestActor::StaticClass(), TEXT("/Game/Data/Placed.Placed"), &Error));
	ASSERT_NE(Placed, nullptr) << *Error;
	EXPECT_EQ(Placed->GetClass(), Child);
	EXPECT_EQ(Placed->Health, 7);
	EXPECT_EQ(Placed->Speed, 3.f);
	EXPECT_EQ(Placed->Mesh->Radius, 42.f);
	EXPECT_EQ(Placed->Mesh->Tag, FName(TEXT("Placed")));
}

TEST_F(DataClasses, AConfiguredValueBeatsTheDataClassDefault)
{
	Project.Write("Content/Data/BP_Hide.json", R"({
		"ParentClass": "/Script/CoreUObjectTests.ConfigTestHide",
		"Defaults": {"StayInCoverRange": [1.0, 2.0], "TickRate": 5.0, "Label": "from asset"}
	})");
	Project.Write("Config/DefaultGame.ini", "[/Game/Data/BP_Hide.BP_Hide_C]\nTickRate=0.125\n");
	GConfig->Empty(); // config files are read once; this one was written after the start
	FString Error;
	UClass* Class = FAssetLoader::LoadClass(UConfigTestHide::StaticClass(), TEXT("/Game/Data/BP_Hide.BP_Hide_C"), &Error);
	ASSERT_NE(Class, nullptr) << *Error;
	EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_Config));
	const UConfigTestHide* Defaults = GetDefault<UConfigTestHide>(Class);
	EXPECT_EQ(Defaults->TickRate, 0.125f);
	EXPECT_EQ(Defaults->StayInCoverRange, FVector2D(1.f, 2.f));
	EXPECT_EQ(Defaults->Label, FString(TEXT("from asset")));
}

TEST_F(DataClasses, BadClassAssetsAreRefusedAndLeaveNoClassBehind)
{
	struct FCase
	{
		const char* File;
		const char* Text;
		const TCHAR* Path;
		const TCHAR* Expected;
	};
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
	Project.Write("Content/Data/BP_LoopB.json", R"({"ParentClass": "/Game/Data/BP_LoopA.BP_LoopA_C"})");
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.File);
		Project.Write(std::string("Content/") + Case.File, Case.Text);
		FLogCapture Log;
		FString Error;
		EXPECT_EQ(LoadClass(Case.Path, &Error), nullptr);
		EXPECT_TRUE(Error.Contains(Case.Expected)) << *Error;
		EXPECT_EQ(Log.Count(ELogVerbosity::Error), 1);
		EXPECT_EQ(FAssetLoader::FindObjectByPath(Case.Path), nullptr);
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
		for (const bool bAsReference : {false, true})
		{
			FLogCapture Log;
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
	EXPECT_EQ(LoadClass(TEXT("/Game/Data/BP_Actor.BP_Actor_C")), Class) << "the class loaded first is untouched";
	EXPECT_EQ(GetDefault<UDataTestActor>(Class)->Health, 250);
}
