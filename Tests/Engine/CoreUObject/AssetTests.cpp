/*
 * Checks that objects survive being saved to asset files and loaded again, in JSON and CBOR, and
 * that bad files or paths are refused without leaving anything behind. The fixture gives each test
 * its own project root, where the path /Game/X/Y.Y stands for Content/X/Y with a .json or .cbor
 * ending. Good loads go through Load, and refused ones through LoadFailure, which also checks the
 * log and looks the object up afterwards. A loaded object stays cached under its path, so loops
 * give each case a path of its own.
 */
#include "AssetTestTypes.h"
#include "Assets/AssetLoader.h"
#include "Assets/AssetSaver.h"
#include "Logging/LogCapture.h"
#include "Serialization/AssetDocument.h"
#include "Serialization/CustomVersion.h"
#include "Serialization/JsonPropertySerializer.h"
#include "Assets/PackageName.h"
#include "TestObjectSystem.h"
#include "TestProjectRoot.h"
#include "UObject/Properties.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
class AssetFiles : public ::testing::Test
{
protected:
	// Runs before each test body. Project is already constructed by then, because the fixture
	// object is built before SetUp is called.
	void SetUp() override { StartObjectSystem(); }

	// T can't be deduced from the arguments, so callers name it. The result is null on failure,
	// and the reason goes to Error if one was passed.
	template <typename T>
	T* Load(const TCHAR* Path, FString* Error = nullptr)
	{
		return Cast<T>(FAssetLoader::LoadObject(T::StaticClass(), Path, Error));
	}

	// Loads Path expecting failure; returns the message and checks nothing of the load stayed.
	FString LoadFailure(const TCHAR* Path, const TArray<FString>& AlsoGone = {})
	{
		// Created before the load, so that the count below covers the messages of this load and
		// not those of earlier steps.
		FLogCapture Log;
		FString Error;
		// Asking for a plain UObject accepts a file of any class, so the failure has to come from
		// the file or path itself and not from the type requested here.
		EXPECT_EQ(FAssetLoader::LoadObject(UObject::StaticClass(), Path, &Error), nullptr);
		// One failure must give one error in the log, even when it passes through several files on
		// its way out.
		EXPECT_EQ(Log.Count(ELogVerbosity::Error), 1);
		// A half-built object that could still be found here might be handed to a later load in
		// place of the file's contents.
		EXPECT_EQ(FAssetLoader::FindObjectByPath(Path), nullptr);
		for (const FString& Other : AlsoGone)
		{
			// These are further objects the same load may have created, such as a subobject or a
			// referenced asset.
			EXPECT_EQ(FAssetLoader::FindObjectByPath(Other), nullptr) << *Other;
		}
		return Error;
	}

	FTestProjectRoot Project;
};

const EAssetFileFormat Formats[] = {EAssetFileFormat::Json, EAssetFileFormat::Cbor};

// Serves both as trace text and as part of asset paths, as in EverythingCbor, so the result must
// be valid in an object name.
const TCHAR* FormatName(EAssetFileFormat Format)
{
	return Format == EAssetFileFormat::Cbor ? TEXT("Cbor") : TEXT("Json");
}
}

TEST_F(AssetFiles, EveryPropertyKindSurvivesASaveAndLoadInBothFormats)
{
	// The socket goes through a file first, so that the large object below can refer to an asset
	// that has a path of its own.
	UAssetTestSocket* SocketSource = NewObject<UAssetTestSocket>();
	SocketSource->SocketName = FName(TEXT("Grip"));
	ASSERT_TRUE(FAssetSaver::SaveObject(SocketSource, TEXT("/Game/Round/Socket.Socket")));
	UAssetTestSocket* Socket = Load<UAssetTestSocket>(TEXT("/Game/Round/Socket.Socket"));
	ASSERT_NE(Socket, nullptr);

	for (EAssetFileFormat Format : Formats)
	{
		SCOPED_TRACE(FormatName(Format));
		UTextTestObject* Source = NewObject<UTextTestObject>();
		Source->bFlag = true;
		Source->I8 = -5;
		Source->I16 = -300;
		Source->I32 = 123456;
		// Below the 32-bit minimum of -2147483648, so a step that narrows the value would change
		// it.
		Source->I64 = -9000000000ll;
		Source->U8 = 200;
		Source->U16 = 60000;
		Source->U32 = 4000000000u;
		// This is 2^64 - 1. It doesn't fit a signed 64-bit integer, and as a double it would round
		// up to 2^64, so the writer has to keep it as an unsigned integer.
		Source->U64 = 18446744073709551615ull;
		// Neither 0.1 nor 1/3 has an exact binary form, so the text must carry enough digits to
		// give back the very same value.
		Source->F = 0.1f;
		Source->D = 1.0 / 3.0;
		Source->Name = FName(TEXT("Left Hand"));
		// Quote, backslash and newline all need escaping in JSON text.
		Source->Str = TEXT("quote \" and \\ and\nnewline");
		Source->Goal = ETextTestGoal::Hide;
		Source->Mode = ETextTestFireMode::Continous;
		Source->Vec = FVector(1.5f, -2.f, 1e-7f);
		Source->Range = FVector2D(300.f, 3000.f);
		Source->Rot = FRotator(10.f, 20.f, 30.f);
		Source->Color = FColor(1, 2, 3, 4);
		Source->Linear = FLinearColor(0.25f, 0.5f, 0.75f, 1.f);
		Source->Item.Name = FName(TEXT("Item"));
		Source->Item.Values = {1, 2, 3};
		Source->Ints = {1, -2, 3};
		Source->Floats = {0.5f, 1e10f, -0.f};
		Source->Strings = {TEXT("a"), TEXT("")};
		// Only the second item is changed. The first equals its defaults but must still be
		// written, or the changed one would move to index 0.
		Source->Items.AddDefaulted(2);
		Source->Items[1].Goal = ETextTestGoal::Flee;
		for (int32 Index = 0; Index < 100; ++Index)
		{
			// The cast wraps at 256: index 36 gives 252 and index 37 gives 259 - 256 = 3. The data
			// thus spreads over low and high byte values.
			Source->Bytes.Add(uint8(Index * 7));
		}
		Source->Goals = {ETextTestGoal::Flee, ETextTestGoal::Idle};
		Source->NameToInt.Add(FName(TEXT("One")), 1);
		Source->NameToInt.Add(FName(TEXT("Two")), 2);
		// The map takes its copy before Item.Ref is set further down, so this copy keeps a null
		// Ref.
		Source->ByteToItem.Add(7, Source->Item);
		Source->GoalToText.Add(ETextTestGoal::Flee, TEXT("run"));
		Source->ByteSet.Add(9);
		Source->ByteSet.Add(3);
		Source->NameSet.Add(FName(TEXT("Tag")));
		Source->Ref = Socket;
		Source->ClassRef = UAssetTestSocket::StaticClass();
		Source->WeakRef = Socket;
		// Differs from the default 0, or the check after loading could not tell a skipped property
		// from a saved one.
		Source->TransientValue = 5.f;
		// Source is the outer, so the child belongs to the asset and is saved inside the same
		// file.
		Source->Child = NewObject<UTextTestObject>(Source, UTextTestObject::StaticClass(), FName(TEXT("Inner")));
		Source->Child->I32 = 77;
		Source->Child->Ref = Source; // points back at the asset
		// One reference inside the asset, one to another asset and one null. The null must keep
		// its place, so that the array still has three entries.
		Source->Refs = {Source->Child, Socket, nullptr};
		Source->Item.Ref = Source->Child;

		// Gives /Game/Round/EverythingJson.EverythingJson and the same with Cbor. With one shared
		// path the second round would get the object cached by the first.
		const FString Path = FString::Printf(TEXT("/Game/Round/Everything%s.Everything%s"), FormatName(Format), FormatName(Format));
		FString Error;
		ASSERT_TRUE(FAssetSaver::SaveObject(Source, Path, Format, &Error)) << *Error;

		UTextTestObject* Loaded = Load<UTextTestObject>(*Path, &Error);
		ASSERT_NE(Loaded, nullptr) << *Error;
		// If the loader handed back Source itself, the comparisons below would compare an object
		// with itself and prove nothing.
		ASSERT_NE(Loaded, Source);

		// Walks the reflected properties, so one added to the class later is compared too, though
		// only at its default value until it is set above.
		for (UProperty* Property : UTextTestObject::StaticClass()->GetProperties())
		{
			// Child is a different object on each side, and Refs and Item contain it, so a plain
			// comparison would fail. TransientValue differs on purpose: 5 in the source and 0
			// after loading.
			if (Property->IsA<UObjectPropertyBase>() || Property->GetName() == TEXT("Refs") || Property->GetName() == TEXT("Item") ||
				Property->GetName() == TEXT("ByteToItem") || Property->GetName() == TEXT("TransientValue"))
			{
				continue; // references are checked below: they point at the loaded copies
			}
			EXPECT_TRUE(Property->Identical_InContainer(Source, Loaded)) << *Property->GetName();
		}
		EXPECT_EQ(Loaded->TransientValue, 0.f);
		ASSERT_NE(Loaded->Child, nullptr);
		// The child must have been rebuilt inside the loaded asset, not borrowed from Source.
		EXPECT_EQ(Loaded->Child->GetOuter(), Loaded);
		EXPECT_EQ(Loaded->Child->I32, 77);
		// The back reference has to lead to the new object. Leading to Source would mean that the
		// path was resolved to the object in memory that was saved.
		EXPECT_EQ(Loaded->Child->Ref, Loaded);
		// A reference to another asset gives the object already loaded for that path, not a second
		// copy.
		EXPECT_EQ(Loaded->Ref, Socket);
		EXPECT_EQ(Loaded->WeakRef.Get(), Socket);
		EXPECT_EQ(Loaded->ClassRef.Get(), UAssetTestSocket::StaticClass());
		EXPECT_EQ(Loaded->Refs, (TArray<UObject*>{Loaded->Child, Socket, nullptr}));
		EXPECT_EQ(Loaded->Item.Ref, Loaded->Child);
		EXPECT_EQ(Loaded->Item.Values, Source->Item.Values);
		// Find returns a pointer that is null for a missing key, so this must hold before the next
		// line dereferences it.
		ASSERT_NE(Loaded->ByteToItem.Find(7), nullptr);
		EXPECT_EQ(Loaded->ByteToItem.Find(7)->Values, Source->Item.Values);
		EXPECT_EQ(FAssetLoader::LoadObject(UTextTestObject::StaticClass(), Path), Loaded); // cached
	}
}

TEST_F(AssetFiles, JsonKeepsNumbersCompactAndWritesOnlyWhatDiffersFromTheDefaults)
{
	UTextTestObject* Source = NewObject<UTextTestObject>();
	Source->Vec = FVector(1.f, 2.f, 3.f);
	Source->Goal = ETextTestGoal::Flee;
	Source->Floats = {0.1f, 0.7f};
	Source->Bytes = {1, 2, 3};
	// Long enough to be stored as one string, while the three bytes above stay a readable list of
	// numbers.
	TArray<uint8> Large;
	Large.SetNumZeroed(48);
	Source->Goals = {ETextTestGoal::Hide};
	ASSERT_TRUE(FAssetSaver::SaveObject(Source, TEXT("/Game/Look/Small.Small")));
	Source->Bytes = Large;
	ASSERT_TRUE(FAssetSaver::SaveObject(Source, TEXT("/Game/Look/Large.Large")));

	FAssetJson Small;
	FAssetJson LargeDoc;
	FString Error;
	// Reads the document straight from disk and not through the loader, so the checks see what the
	// file holds before defaults are filled in.
	ASSERT_TRUE(FAssetDocument::ReadFile(Project.Path("Content/Look/Small.json"), Small, Error)) << *Error;
	ASSERT_TRUE(FAssetDocument::ReadFile(Project.Path("Content/Look/Large.json"), LargeDoc, Error)) << *Error;
	EXPECT_EQ(Small["Class"], "/Script/CoreUObjectTests.TextTestObject");
	EXPECT_EQ(Small["Name"], "Small");
	const FAssetJson& Properties = Small["Properties"];
	EXPECT_EQ(Properties["Vec"], FAssetJson::parse("[1.0, 2.0, 3.0]"));
	EXPECT_EQ(Properties["Goal"], "Flee");
	EXPECT_EQ(Properties["Goals"], FAssetJson::parse("[\"Hide\"]"));
	EXPECT_EQ(Properties["Bytes"], FAssetJson::parse("[1, 2, 3]"));
	// Base64 turns each 3 bytes into 4 characters, so 48 bytes give 48 / 3 * 4 = 64 characters
	// with no padding, and zero bytes all become 'A'.
	EXPECT_EQ(LargeDoc["Properties"]["Bytes"], std::string(64, 'A'));
	EXPECT_FALSE(Properties.contains("I32")); // same as the class default
	EXPECT_FALSE(Properties.contains("Items"));
	// Parsing would hide how a number was spelled, so the layout checks need the raw text.
	const std::string Text = Project.Read("Content/Look/Small.json");
	// The pattern also pins two tabs of indentation and a short array kept on one line. It ends in
	// a comma, so it matches only while another property is written after this one; the same goes
	// for Vec.
	EXPECT_NE(Text.find("\t\t\"Floats\": [0.1, 0.7],\n"), std::string::npos) << Text; // as written, not 0.100000001
	EXPECT_NE(Text.find("\t\t\"Vec\": [1.0, 2.0, 3.0],\n"), std::string::npos) << Text;
}

TEST_F(AssetFiles, StructsHoldOnlyMembersThatDifferAndArrayElementsStartFromTheirTypesDefaults)
{
	UTextTestObject* Source = NewObject<UTextTestObject>();
	Source->Items.AddDefaulted(2);
	// Each element is compared with a freshly made item, so one shows up with just its Name and
	// the other with just its Count.
	Source->Items[0].Name = FName(TEXT("A"));
	Source->Items[1].Count = 3;
	Source->Item.Label = TEXT("only this");
	ASSERT_TRUE(FAssetSaver::SaveObject(Source, TEXT("/Game/Delta/Items.Items")));
	FAssetJson Document;
	FString Error;
	ASSERT_TRUE(FAssetDocument::ReadFile(Project.Path("Content/Delta/Items.json"), Document, Error));
	EXPECT_EQ(Document["Properties"]["Items"], FAssetJson::parse(R"([{"Name": "A"}, {"Count": 3}])"));
	EXPECT_EQ(Document["Properties"]["Item"], FAssetJson::parse(R"({"Label": "only this"})"));

	// Loading over an object whose array already holds elements: they do not leak into the result.
	UTextTestObject* Target = NewObject<UTextTestObject>();
	// Starts with three stale elements against two in the file, so the read has to shrink the
	// array as well as clear what the file doesn't mention.
	Target->Items.AddDefaulted(3);
	for (FTextTestItem& Item : Target->Items)
	{
		Item.Count = 9;
		Item.Name = FName(TEXT("Old"));
	}
	FJsonReadContext Context;
	// The document holds no references, so this should not be called. If it were, the null result
	// and the reason would report a failed lookup.
	Context.ResolveReference = [](const FString&, UClass*, bool, FString& Why) -> UObject*
	{
		Why = TEXT("no references here");
		return nullptr;
	};
	const FJsonValuePath Root;
	ASSERT_TRUE(
		FJsonPropertySerializer::ReadProperties(UTextTestObject::StaticClass(), Target, Document["Properties"], Context, Root, Error))
		<< *Error;
	ASSERT_EQ(Target->Items.Num(), 2);
	// The file says nothing about this element's Count, so it must be the default 0 and not the 9
	// left from before.
	EXPECT_EQ(Target->Items[0].Count, 0);
	EXPECT_EQ(Target->Items[0].Name, FName(TEXT("A")));
	// The name "Old" must be gone in the same way.
	EXPECT_EQ(Target->Items[1].Name, FName());
	EXPECT_EQ(Target->Items[1].Count, 3);
}

TEST_F(AssetFiles, SerializeSeesTheCustomVersionsTheFileRecords)
{
	struct FCase
	{
		const char* Versions; // the CustomVersions entry, or empty for none
		int32 SeenVersion;
		float ExpectedScale;
	};
	// Every file stores a scale of 2.0. With no recorded version, or with 2, Serialize treats the
	// value as old and puts 1 back; 3 and 5 keep the 2. The last row adds a version name nobody
	// registered, which costs a warning but not the load.
	const FCase Cases[] = {
		{"", 0, 1.f},
		{R"("CustomVersions": {"Dev-Framework": 2},)", 2, 1.f},
		{R"("CustomVersions": {"Dev-Framework": 3},)", 3, 2.f},
		{R"("CustomVersions": {"Dev-Framework": 5, "Unheard-Of": 1},)", 5, 2.f},
	};
	FLogCapture Log; // the unknown version's warning
	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Versions);
		// Gives Socket0 to Socket3, one fresh file for each row. The row with the unknown version
		// is Socket3, the name expected in the warning below, so the order of the rows matters.
		const std::string Name = "Socket" + std::to_string(Index++);
		// Versions brings its own trailing comma, so an empty one still leaves valid JSON between
		// Class and Properties.
		Project.Write("Content/Versions/" + Name + ".json",
			std::string("{\"Class\": \"/Script/CoreUObjectTests.AssetTestSocket\",") + Case.Versions +
				R"("Properties": {"RelativeScale": [2.0, 2.0, 2.0]}})");
		const FString Path = FString::Printf(TEXT("/Game/Versions/%s.%s"), Name.c_str(), Name.c_str());
		FString Error;
		UAssetTestSocket* Socket = Load<UAssetTestSocket>(*Path, &Error);
		ASSERT_NE(Socket, nullptr) << *Error;
		EXPECT_EQ(Socket->SeenFrameworkVersion, Case.SeenVersion);
		EXPECT_EQ(Socket->RelativeScale, FVector(Case.ExpectedScale));
	}

	EXPECT_TRUE(Log.Contains(TEXT("Content/Versions/Socket3.json: custom version 'Unheard-Of' is not known; ignored")));

	// Saving records the latest version of every format Serialize declared.
	UAssetTestSocket* Socket = NewObject<UAssetTestSocket>();
	// Neither the default 1 nor a value used above. If the save failed to record the version, the
	// load would reset this to 1.
	Socket->RelativeScale = FVector(4.f);
	ASSERT_TRUE(FAssetSaver::SaveObject(Socket, TEXT("/Game/Versions/Saved.Saved")));
	FAssetJson Document;
	FString Error;
	ASSERT_TRUE(FAssetDocument::ReadFile(Project.Path("Content/Versions/Saved.json"), Document, Error));
	EXPECT_EQ(Document["CustomVersions"]["Dev-Framework"], int(FFrameworkObjectVersion::LatestVersion));
	UAssetTestSocket* Loaded = Load<UAssetTestSocket>(TEXT("/Game/Versions/Saved.Saved"));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(Loaded->RelativeScale, FVector(4.f));
}

TEST_F(AssetFiles, ReferencesLoadWithTheAssetCyclesIncludedAndPostLoadRunsOnceReferencesFirst)
{
	// Grip is a separate asset. Gun refers to it, to its own subobject Muzzle, and to Scope, which
	// refers back to Gun.
	Project.Write(
		"Content/Refs/Grip.json", R"({"Class": "/Script/CoreUObjectTests.AssetTestSocket", "Properties": {"SocketName": "Grip"}})");
	// Sockets names Muzzle through Gun's own path while Gun is still loading, and Muzzle is
	// described only further down in the file. The reference must resolve all the same.
	Project.Write("Content/Refs/Gun.json", R"({
		"Class": "/Script/CoreUObjectTests.AssetTestMesh",
		"Properties": {"Sockets": ["/Game/Refs/Grip.Grip", "/Game/Refs/Gun.Gun:Muzzle"], "Other": "/Game/Refs/Scope.Scope"},
		"Subobjects": [{"Class": "/Script/CoreUObjectTests.AssetTestSocket", "Name": "Muzzle", "Properties": {"SocketName": "Muzzle"}}]
	})");
	{
		// Written as CBOR, so one load crosses both formats. Its Other closes the cycle Gun,
		// Scope, Gun.
		FAssetJson Scope = FAssetJson::parse(
			R"({"Class": "/Script/CoreUObjectTests.AssetTestMesh", "Properties": {"Other": "/Game/Refs/Gun.Gun", "Size": 3}})");
		FString Error;
		ASSERT_TRUE(FAssetDocument::WriteFile(Project.Path("Content/Refs/Scope.cbor"), Scope, Error)) << *Error;
	}

	FString Error;
	UAssetTestMesh* Gun = Load<UAssetTestMesh>(TEXT("/Game/Refs/Gun.Gun"), &Error);
	ASSERT_NE(Gun, nullptr) << *Error;
	ASSERT_EQ(Gun->Sockets.Num(), 2);
	EXPECT_EQ(Gun->Sockets[0]->SocketName, FName(TEXT("Grip")));
	EXPECT_EQ(Gun->Sockets[1]->GetOuter(), Gun);
	ASSERT_NE(Gun->Other, nullptr);
	EXPECT_EQ(Gun->Other->Size, 3);
	// The cycle has to end at the Gun being loaded; a second Gun would mean the file was loaded
	// again.
	EXPECT_EQ(Gun->Other->Other, Gun);
	EXPECT_EQ(Gun->Other->GetPathName(), FString(TEXT("/Game/Refs/Scope.Scope")));
	// Each mesh is reached both by its own load and through the other one, yet PostLoad may run
	// only once.
	EXPECT_EQ(Gun->PostLoadCount, 1);
	EXPECT_EQ(Gun->Other->PostLoadCount, 1);
	// Both kinds of socket count here: Grip from another file and Muzzle from inside this one.
	// Gun's PostLoad can therefore rely on its sockets being finished.
	EXPECT_EQ(Gun->SocketsPostLoadedBeforeMe, 2);

	// Scope came in as a dependency of Gun, and asking for it by path must find that same object.
	EXPECT_EQ(Load<UAssetTestMesh>(TEXT("/Game/Refs/Scope.Scope")), Gun->Other);
	EXPECT_EQ(LoadObject<UAssetTestMesh>(nullptr, TEXT("/Game/Refs/Scope.Scope")), Gun->Other);
	// With an outer given, a bare name is looked up inside that object.
	EXPECT_EQ(LoadObject<UAssetTestSocket>(Gun, TEXT("Muzzle")), Gun->Sockets[1]);
	FLogCapture Log;
	EXPECT_EQ(LoadObject<UAssetTestMesh>(nullptr, TEXT("/Game/Refs/Grip.Grip")), nullptr); // a socket, not a mesh
	EXPECT_TRUE(Log.Contains(TEXT("'/Game/Refs/Grip.Grip' is a AssetTestSocket, expected a AssetTestMesh")));
	// The repeated requests above must not have run PostLoad a second time.
	EXPECT_EQ(Gun->Other->PostLoadCount, 1);
	EXPECT_EQ(FAssetLoader::FindObjectByPath(TEXT("/Game/Refs/Gun.Gun:Muzzle")), Gun->Sockets[1]);
}

TEST_F(AssetFiles, BadFilesAreRefusedWithOneMessageNamingFileAndPropertyAndNothingStaysLoaded)
{
	struct FCase
	{
		const char* File;
		const char* Text;
		const TCHAR* Path;
		const TCHAR* Expected;
	};
	// Expected is a fragment of the message, so a row can give just the part it is about. Several
	// numbers sit just past a limit: 256 for uint8, 2^63 for int64 and 2^64 for uint64. The last
	// two are exact as doubles, while the true maxima, one less, round up to them, so a range
	// check done in doubles with "greater than" would let them through. 1e39 fits a double but
	// exceeds the largest float, about 3.4e38.
	const FCase Cases[] = {
		{"Bad/Malformed.json", R"({"Class": "/Script/CoreUObjectTests.TextTestObject", )", TEXT("/Game/Bad/Malformed.Malformed"),
			TEXT("Content/Bad/Malformed.json: malformed JSON at byte")},
		{"Bad/Garbage.cbor", "\xff\xff\x01", TEXT("/Game/Bad/Garbage.Garbage"), TEXT("Content/Bad/Garbage.cbor: malformed CBOR")},
		{"Bad/List.json", "[1, 2]", TEXT("/Game/Bad/List.List"),
			TEXT("Content/Bad/List.json: expected the document to be an object, found an array")},
		{"Bad/NoClass.json", R"({"Properties": {}})", TEXT("/Game/Bad/NoClass.NoClass"),
			TEXT("Content/Bad/NoClass.json: 'Class': expected the class path")},
		{"Bad/Unknown.json", R"({"Class": "/Script/Nowhere.Nothing"})", TEXT("/Game/Bad/Unknown.Unknown"),
			TEXT("Content/Bad/Unknown.json: 'Class': unknown class: '/Script/Nowhere.Nothing' does not resolve")},
		{"Bad/Abstract.json", R"({"Class": "/Script/CoreUObjectTests.ConfigTestGoal"})", TEXT("/Game/Bad/Abstract.Abstract"),
			TEXT("ConfigTestGoal is abstract")},
		{"Bad/Number.json", R"({"Class": "/Script/CoreUObjectTests.TextTestObject", "Properties": {"I32": "seven"}})",
			TEXT("/Game/Bad/Number.Number"),
			TEXT(
				"Content/Bad/Number.json: property 'I32': expected an integer from -2147483648 to 2147483647, found the string \"seven\"")},
		{"Bad/Range.json", R"({"Class": "/Script/CoreUObjectTests.TextTestObject", "Properties": {"U8": 256}})",
			TEXT("/Game/Bad/Range.Range"), TEXT("property 'U8': expected an integer from 0 to 255, found 256")},
		{"Bad/Float64.json", R"({"Class": "/Script/CoreUObjectTests.TextTestObject", "Properties": {"I64": 9223372036854775808.0}})",
			TEXT("/Game/Bad/Float64.Float64"),
			TEXT("property 'I64': expected an integer from -9223372036854775808 to 9223372036854775807")},
		{"Bad/BigFloat.json", R"({"Class": "/Script/CoreUObjectTests.TextTestObject", "Properties": {"F": 1e39}})",
			TEXT("/Game/Bad/BigFloat.BigFloat"), TEXT("property 'F': expected a number within the range of a float, found 1e+39")},
		{"Bad/Negative.json", R"({"Class": "/Script/CoreUObjectTests.TextTestObject", "Properties": {"Size": -0.5}})",
			TEXT("/Game/Bad/Negative.Negative"), TEXT("property 'Size': expected a number of at least 0, found -0.5")},
		{"Bad/FloatU64.json", R"({"Class": "/Script/CoreUObjectTests.TextTestObject", "Properties": {"U64": 18446744073709551616.0}})",
			TEXT("/Game/Bad/FloatU64.FloatU64"), TEXT("property 'U64': expected an integer from 0 to 18446744073709551615")},
		{"Bad/Vector.json", R"({"Class": "/Script/CoreUObjectTests.TextTestObject", "Properties": {"Vec": [1, 2]}})",
			TEXT("/Game/Bad/Vector.Vector"), TEXT("property 'Vec': expected a Vector as 3 numbers [X, Y, Z] or an object, found an array")},
		{"Bad/Deep.json", R"({"Class": "/Script/CoreUObjectTests.TextTestObject", "Properties": {"Items": [{}, {"Offset": {"X": true}}]}})",
			TEXT("/Game/Bad/Deep.Deep"), TEXT("property 'Items[1].Offset.X': expected a number, found true")},
		{"Bad/Enum.json", R"({"Class": "/Script/CoreUObjectTests.TextTestObject", "Properties": {"Goal": "Run"}})",
			TEXT("/Game/Bad/Enum.Enum"),
			TEXT("property 'Goal': expected one of Idle, Flee, Hide (ETextTestGoal), found the string \"Run\"")},
		{"Bad/Missing.json", R"({"Class": "/Script/CoreUObjectTests.TextTestObject", "Properties": {"Ref": "/Game/Nowhere/Gone.Gone"}})",
			TEXT("/Game/Bad/Missing.Missing"),
			TEXT("property 'Ref': reference '/Game/Nowhere/Gone.Gone' does not resolve: no asset file for '/Game/Nowhere/Gone': expected "
				 "Content/Nowhere/Gone.json or Content/Nowhere/Gone.cbor")},
		{"Bad/WrongClass.json", R"({"Class": "/Script/CoreUObjectTests.AssetTestMesh", "Properties": {"Other": "/Game/Bad/Plain.Plain"}})",
			TEXT("/Game/Bad/WrongClass.WrongClass"),
			TEXT("property 'Other': '/Game/Bad/Plain.Plain' is a TextTestObject, expected a AssetTestMesh")},
		{"Bad/Escape.json",
			R"({"Class": "/Script/CoreUObjectTests.TextTestObject", "Properties": {"Ref": "/Game/../../etc/passwd.passwd"}})",
			TEXT("/Game/Bad/Escape.Escape"),
			TEXT("property 'Ref': reference '/Game/../../etc/passwd.passwd' does not resolve: path '/Game/../../etc/passwd' leaves the "
				 "content folder")},
		{"Bad/NoSub.json",
			R"({"Class": "/Script/CoreUObjectTests.TextTestObject", "Properties": {"Child": "/Game/Bad/NoSub.NoSub:Ghost"}})",
			TEXT("/Game/Bad/NoSub.NoSub"), TEXT("property 'Child': reference '/Game/Bad/NoSub.NoSub:Ghost' does not resolve")},
		{"Bad/LateError.json",
			R"({"Class": "/Script/CoreUObjectTests.TextTestObject", "Properties": {"I32": 5},
			    "Subobjects": [{"Class": "/Script/CoreUObjectTests.TextTestObject", "Name": "Sub", "Properties": {"bFlag": 1}}]})",
			TEXT("/Game/Bad/LateError.LateError"),
			TEXT("Content/Bad/LateError.json: subobject 'Sub': property 'bFlag': expected true or false, found 1")},
		{"Bad/BadSub.json", R"({"Class": "/Script/CoreUObjectTests.TextTestObject", "Subobjects": [{"Name": "X"}]})",
			TEXT("/Game/Bad/BadSub.BadSub"),
			TEXT("'Subobjects': expected each subobject to be an object with a \"Class\" path and a \"Name\"")},
		{"Bad/Versions.json", R"({"Class": "/Script/CoreUObjectTests.TextTestObject", "CustomVersions": {"Dev-Framework": "three"}})",
			TEXT("/Game/Bad/Versions.Versions"), TEXT("'CustomVersions': expected a whole number for 'Dev-Framework'")},
		{"Bad/Named.json", R"({"Class": "/Script/CoreUObjectTests.TextTestObject", "Name": "Other"})", TEXT("/Game/Bad/Named.Named"),
			TEXT("Content/Bad/Named.json holds no object 'Named'")},
	};
	// A valid file that the WrongClass row points at, so that row fails on the class of the target
	// and not on a missing file.
	Project.Write("Content/Bad/Plain.json", R"({"Class": "/Script/CoreUObjectTests.TextTestObject"})");
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.File);
		Project.Write(std::string("Content/") + Case.File, Case.Text);
		// LateError has a subobject named Sub that breaks after the main object's properties, so
		// it must vanish along with its owner. No other row defines a Sub, and for those the extra
		// check passes trivially.
		const FString Error = LoadFailure(Case.Path, {FString(Case.Path) + TEXT(":Sub")});
		EXPECT_TRUE(Error.Contains(Case.Expected)) << *Error;
		FObjectPathParts Parts;
		// Cuts a path such as /Game/Bad/Range.Range into its parts, because the package is looked
		// up without the object name.
		ASSERT_TRUE(FPackageName::SplitObjectPath(Case.Path, Parts));
		// The package made for the load must go as well. IsValid lets this pass both when nothing
		// is found and when the package is found but already marked for destruction.
		EXPECT_FALSE(IsValid(FindPackage(nullptr, *Parts.PackageName))) << *Parts.PackageName;
	}
}

TEST_F(AssetFiles, DeeplyNestedOrOverstatedDocumentsAreRefusedWithoutRunningOutOfStackOrMemory)
{
	struct FCase
	{
		const char* File;
		// A std::string, because it carries its length and so can hold zero bytes.
		std::string Bytes;
		const TCHAR* Path;
		const TCHAR* Expected;
	};
	// The nested rows go 200000 levels deep against a limit of 256, which would exhaust the stack
	// of a reader that recurses freely. The explicit lengths 6 and 12 keep the zero bytes in the
	// short rows; without them the strings would end at the first zero.
	const FCase Cases[] = {
		// 200000 nested one-element arrays.
		{"Hostile/Deep.cbor", std::string(200000, '\x81'), TEXT("/Game/Hostile/Deep.Deep"),
			TEXT("Content/Hostile/Deep.cbor: expected at most 256 levels of nested arrays and objects")},
		// Well formed, but the message about the bad version would print the whole value.
		{"Hostile/DeepText.json",
			"{\"Class\": \"/Script/CoreUObjectTests.TextTestObject\", \"CustomVersions\": {\"Dev-Framework\": " + std::string(200000, '[') +
				std::string(200000, ']') + "}}",
			TEXT("/Game/Hostile/DeepText.DeepText"), TEXT("Content/Hostile/DeepText.json: expected at most 256 levels")},
		// An array that claims 2^28 and 2^40 elements in a file of a few bytes.
		{"Hostile/Claims.cbor", std::string("\x9a\x10\x00\x00\x00\x01", 6), TEXT("/Game/Hostile/Claims.Claims"),
			TEXT("Content/Hostile/Claims.cbor: malformed CBOR at byte")},
		{"Hostile/ClaimsMore.cbor", std::string("\xa1\x60\x9b\x00\x00\x01\x00\x00\x00\x00\x00\xf6", 12),
			TEXT("/Game/Hostile/ClaimsMore.ClaimsMore"), TEXT("Content/Hostile/ClaimsMore.cbor: malformed CBOR at byte")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.File);
		Project.Write(std::string("Content/") + Case.File, Case.Bytes);
		const FString Error = LoadFailure(Case.Path);
		EXPECT_TRUE(Error.Contains(Case.Expected)) << *Error;
	}
}

TEST_F(AssetFiles, LinksThatLeadOutOfTheContentFolderAreRefused)
{
	namespace fs = std::filesystem;
	// Sits next to Content and not in it, as does Outside. Both are valid assets, so only their
	// location can be the reason for a refusal.
	Project.Write("Secret.json", R"({"Class": "/Script/CoreUObjectTests.TextTestObject"})");
	Project.Write("Outside/Inner.json", R"({"Class": "/Script/CoreUObjectTests.TextTestObject"})");
	Project.Write("Content/Real/Inner.json", R"({"Class": "/Script/CoreUObjectTests.TextTestObject"})");
	// The paths that use these links contain nothing unusual, so the loader has to look at where a
	// link leads. The first two lead out of Content and the third stays inside. These calls throw
	// if the system doesn't permit links, which fails the test.
	fs::create_symlink(Project.Root / "Secret.json", Project.Root / "Content" / "Linked.json");
	fs::create_directory_symlink(Project.Root / "Outside", Project.Root / "Content" / "LinkedDir");
	fs::create_directory_symlink(Project.Root / "Content" / "Real", Project.Root / "Content" / "Alias");

	EXPECT_TRUE(LoadFailure(TEXT("/Game/Linked.Linked"))
					.Contains(TEXT("path '/Game/Linked' leaves the content folder: Content/Linked.json is a link")));
	// Here the link is a folder in the middle of the path and the file itself is an ordinary one,
	// so checking only the last part would miss it.
	EXPECT_TRUE(LoadFailure(TEXT("/Game/LinkedDir/Inner.Inner")).Contains(TEXT("path '/Game/LinkedDir/Inner' leaves the content folder")));
	EXPECT_NE(Load<UTextTestObject>(TEXT("/Game/Alias/Inner.Inner")), nullptr) << "a link that stays inside the folder is fine";
}

TEST_F(AssetFiles, PathsThatLeaveTheContentFoldersAreRefused)
{
	// The file exists exactly where /Game/../Secret would lead, so a refusal can't be mistaken for
	// a missing file.
	Project.Write("Secret.json", R"({"Class": "/Script/CoreUObjectTests.TextTestObject"})");
	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* Expected;
	};
	// The doubled backslashes are C++ escapes; the path holds single ones. They are refused as
	// characters, so the result doesn't depend on whether the platform treats them as separators.
	const FCase Cases[] = {
		{TEXT("/Game/../Secret.Secret"), TEXT("path '/Game/../Secret' leaves the content folder")},
		{TEXT("/Game/./Secret.Secret"), TEXT("leaves the content folder")},
		{TEXT("/Game/Dir\\..\\..\\Secret.Secret"), TEXT("character '\\' is not allowed")},
		{TEXT("/Game/C:/Secret.Secret"), TEXT("character ':' is not allowed")},
		{TEXT("C:/Secret.Secret"), TEXT("not in a content folder: expected it to start with /Game/ or /Engine/")},
		{TEXT("/tmp/Secret.Secret"), TEXT("not in a content folder")},
		{TEXT("/Game//Secret.Secret"), TEXT("empty folder name")},
		{TEXT(""), TEXT("found an empty path")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Path);
		// LoadFailure also looks each path up afterwards, so FindObjectByPath has to return null
		// for malformed and empty paths too.
		const FString Error = LoadFailure(Case.Path);
		EXPECT_TRUE(Error.Contains(Case.Expected)) << *Error;
	}
}

TEST_F(AssetFiles, AFailedReferenceUndoesTheWholeLoadAndAFixedFileThenLoads)
{
	// A is well formed. It fails only because B, which it needs, holds a string where Size wants a
	// number.
	Project.Write(
		"Content/Chain/A.json", R"({"Class": "/Script/CoreUObjectTests.AssetTestMesh", "Properties": {"Other": "/Game/Chain/B.B"}})");
	Project.Write("Content/Chain/B.json", R"({"Class": "/Script/CoreUObjectTests.AssetTestMesh", "Properties": {"Size": "big"}})");
	const FString Error = LoadFailure(TEXT("/Game/Chain/A.A"), {TEXT("/Game/Chain/B.B")});
	// The messages nest from the outside in: the file asked for, its property, the reference, and
	// then the file and property at fault. StartsWith pins that order.
	EXPECT_TRUE(Error.StartsWith(TEXT(
		"Content/Chain/A.json: property 'Other': reference '/Game/Chain/B.B' does not resolve: Content/Chain/B.json: property 'Size'")))
		<< *Error;

	// Only B is rewritten. Had the failed load left A or B behind, this load would find the
	// remains and not read the corrected file.
	Project.Write("Content/Chain/B.json", R"({"Class": "/Script/CoreUObjectTests.AssetTestMesh", "Properties": {"Size": 2}})");
	UAssetTestMesh* A = Load<UAssetTestMesh>(TEXT("/Game/Chain/A.A"));
	ASSERT_NE(A, nullptr);
	ASSERT_NE(A->Other, nullptr);
	EXPECT_EQ(A->Other->Size, 2);
}

TEST_F(AssetFiles, UnknownPropertiesAreSkippedWithAWarning)
{
	// One unknown name at the top level and one inside a struct. Their known neighbours, I32 and
	// Item.Count, must still arrive.
	Project.Write("Content/Lax/Old.json",
		R"({"Class": "/Script/CoreUObjectTests.TextTestObject", "Properties": {"Removed": 1, "I32": 4, "Item": {"Gone": true, "Count": 2}}})");
	FLogCapture Log;
	UTextTestObject* Object = Load<UTextTestObject>(TEXT("/Game/Lax/Old.Old"));
	ASSERT_NE(Object, nullptr);
	EXPECT_EQ(Object->I32, 4);
	EXPECT_EQ(Object->Item.Count, 2);
	// One warning for each unknown name. The nested one is reported with its full path and the
	// struct's type.
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 2);
	EXPECT_TRUE(Log.Contains(TEXT("Content/Lax/Old.json: property 'Removed' is not a property of TextTestObject; skipped")));
	EXPECT_TRUE(Log.Contains(TEXT("property 'Item.Gone' is not a property of TextTestItem; skipped")));
	// The loader also keeps the warnings of its latest load, apart from the log.
	EXPECT_EQ(FAssetLoader::GetLastWarnings().Num(), 2);
}

TEST_F(AssetFiles, NativeDataWrittenBySerializeComesBackAndOverreadingIsAnError)
{
	// As with the large object above, the target needs a file and a path before a blob can refer
	// to it.
	UAssetTestSocket* Target = NewObject<UAssetTestSocket>();
	ASSERT_TRUE(FAssetSaver::SaveObject(Target, TEXT("/Game/Blob/Target.Target")));
	UObject* LoadedTarget = Load<UAssetTestSocket>(TEXT("/Game/Blob/Target.Target"));
	ASSERT_NE(LoadedTarget, nullptr);

	for (EAssetFileFormat Format : Formats)
	{
		SCOPED_TRACE(FormatName(Format));
		UAssetTestBlob* Blob = NewObject<UAssetTestBlob>();
		Blob->Secret = 42;
		Blob->Note = TEXT("kept");
		// Links to the loaded copy and not to Target, since the path stored in the blob resolves
		// to the loaded one.
		Blob->Linked = LoadedTarget;
		const FString Path = FString::Printf(TEXT("/Game/Blob/Blob%s.Blob%s"), FormatName(Format), FormatName(Format));
		ASSERT_TRUE(FAssetSaver::SaveObject(Blob, Path, Format));
		UAssetTestBlob* Loaded = Load<UAssetTestBlob>(*Path);
		ASSERT_NE(Loaded, nullptr);
		EXPECT_EQ(Loaded->Secret, 42);
		EXPECT_EQ(Loaded->Note, FString(TEXT("kept")));
		EXPECT_EQ(Loaded->Linked, LoadedTarget);
	}

	UAssetTestBlob* Blob = NewObject<UAssetTestBlob>();
	ASSERT_TRUE(FAssetSaver::SaveObject(Blob, TEXT("/Game/Blob/Short.Short")));
	// Set only around this load, because the flag is static and would reach later tests.
	// LoadFailure uses EXPECT checks, which don't leave the function, so a failed check still gets
	// to the reset below.
	UAssetTestBlob::bReadPastEnd = true;
	const FString Error = LoadFailure(TEXT("/Game/Blob/Short.Short"));
	UAssetTestBlob::bReadPastEnd = false;
	// The 4 bytes are the one extra int32 that the blob asks for.
	EXPECT_TRUE(Error.Contains(TEXT("Content/Blob/Short.json: Serialize read 4 bytes past the end of the saved native data"))) << *Error;
}

TEST_F(AssetFiles, DefaultSubobjectsMadeByTheConstructorTakeTheirSavedValues)
{
	UDataTestActor* Actor = NewObject<UDataTestActor>();
	ASSERT_NE(Actor->Mesh, nullptr);
	// Both values differ from the defaults, 10 for Radius and 100 for Health, so they can only
	// come from the file.
	Actor->Mesh->Radius = 5.f;
	Actor->Health = 7;
	ASSERT_TRUE(FAssetSaver::SaveObject(Actor, TEXT("/Game/Sub/Actor.Actor")));

	UDataTestActor* Loaded = Load<UDataTestActor>(TEXT("/Game/Sub/Actor.Actor"));
	ASSERT_NE(Loaded, nullptr);
	ASSERT_NE(Loaded->Mesh, nullptr);
	EXPECT_EQ(Loaded->Mesh->GetOuter(), Loaded);
	EXPECT_EQ(Loaded->Mesh->Radius, 5.f);
	EXPECT_EQ(Loaded->Health, 7);
	TArray<UObject*> Inside;
	// The constructor already made a Mesh, and the file describes one too. Exactly one object
	// inside means the saved values went into the existing component; a second one would make this
	// 2.
	GetObjectsWithOuter(Loaded, Inside, true);
	EXPECT_EQ(Inside.Num(), 1);
}
