/*
 * Loads JSON maps into a test world and checks both what they build and how bad ones are refused.
 * The first four tests share one map from the content folder and look at its actors, class
 * defaults, begin-play order and game mode. The rest write small maps through WriteMap or ask for
 * paths that must not resolve, then compare the error text, the warnings and the state of the
 * world. A refused load must leave the running world in place, while a misspelt property costs
 * only a warning. The event log is shared static state, so SetUp clears it before a test reads it.
 */
#include "EngineTestMapsFixture.h"
#include "FrameworkTestTypes.h"

#include "Components/BoxComponent.h"
#include "Engine/MapLoader.h"
#include "GameFramework/PlayerStart.h"
#include "GameFramework/WorldSettings.h"
#include "Logging/LogCapture.h"

#include <filesystem>

namespace
{
// The tests below hard-code this map's actor names, order and values, so a change to the map has
// to be matched in their expectations.
const TCHAR* const TestMap = TEXT("/Game/Maps/Tests/EngineTestMap");

class MapLoading : public FEngineTestMapsFixture
{
protected:
	// The log is cleared before the base set-up runs, so entries from an earlier test are gone
	// while whatever the base set-up logs is kept.
	void SetUp() override
	{
		FEventLog::Reset();
		FEngineTestMapsFixture::SetUp();
	}

	// A map file outside the content folder, loaded by its path.
	FString WriteMap(const char* FileName, const char* Contents) { return Project.Write(std::string("Maps/") + FileName, Contents); }
};
} // namespace

TEST_F(MapLoading, ActorsAreCreatedInFileOrderWithTheirTransformsAndOverrides)
{
	ASSERT_TRUE(LoadMap(TestMap));

	TArray<FString> Names;
	for (AActor* Actor : GetWorld()->GetActors())
	{
		Names.Add(Actor->GetName());
	}
	// At least seven rather than exactly seven, because the world may hold further actors after
	// the placed ones. It must be an assertion that stops the test: the next check reads seven
	// elements straight from the array's memory.
	ASSERT_GE(Names.Num(), 7);
	EXPECT_EQ(TArray<FString>(Names.GetData(), 7),
		(TArray<FString>{TEXT("WorldSettings"), TEXT("Start"), TEXT("First"), TEXT("DataDefaults"), TEXT("DataOverridden"),
			TEXT("PlacedPawn"), TEXT("Last")}));

	const APlayerStart* Start = Find<APlayerStart>(TEXT("Start"));
	ASSERT_NE(Start, nullptr);
	EXPECT_TRUE(Start->GetActorLocation().Equals(FVector(100.f, 200.f, 300.f)));
	// The explicit tolerance of a thousandth of a degree leaves room for rounding in the angles.
	EXPECT_TRUE(Start->GetActorRotation().Equals(FRotator(10.f, 45.f, 5.f), 1e-3f));

	const ATestRecorderActor* First = Find<ATestRecorderActor>(TEXT("First"));
	ASSERT_NE(First, nullptr);
	EXPECT_FLOAT_EQ(First->Speed, 2.5f);
	EXPECT_EQ(First->Label, FName(TEXT("Alpha")));
	EXPECT_EQ(First->Tags, (TArray<FName>{FName(TEXT("Red")), FName(TEXT("Blue"))}));
	EXPECT_TRUE(First->GetActorLocation().Equals(FVector(1.f, 2.f, 3.f)));
}

TEST_F(MapLoading, PlacedDataClassesTakeTheirDefaultsUnlessTheMapOverridesThem)
{
	ASSERT_TRUE(LoadMap(TestMap));
	const ATestSceneActor* Defaults = Find<ATestSceneActor>(TEXT("DataDefaults"));
	const ATestSceneActor* Overridden = Find<ATestSceneActor>(TEXT("DataOverridden"));
	ASSERT_NE(Defaults, nullptr);
	ASSERT_NE(Overridden, nullptr);
	EXPECT_TRUE(Defaults->GetClass()->IsRuntimeGenerated());
	// Both actors share one class, so the differences checked below come from the map's overrides
	// and not from two sets of class defaults.
	EXPECT_EQ(Defaults->GetClass(), Overridden->GetClass());

	EXPECT_EQ(Defaults->Count, 3);
	EXPECT_TRUE(Defaults->Box->GetUnscaledBoxExtent().Equals(FVector(5.f, 6.f, 7.f)));
	EXPECT_TRUE(Defaults->Box->GetComponentLocation().Equals(FVector(10.f, 0.f, 0.f)))
		<< "the map's location is the root's; the box keeps its class offset";

	EXPECT_EQ(Overridden->Count, 9);
	EXPECT_TRUE(Overridden->Box->GetUnscaledBoxExtent().Equals(FVector(1.f, 2.f, 3.f)));
	// Twice the unscaled extent of (1, 2, 3) checked above, so a scale of 2 is in force on each
	// axis. The tolerance absorbs float rounding in the combined transform.
	EXPECT_TRUE(Overridden->Box->GetScaledBoxExtent().Equals(FVector(2.f, 4.f, 6.f), 1e-3f));
	EXPECT_TRUE(Overridden->Box->GetComponentLocation().Equals(FVector(0.f, 0.f, 8.f), 1e-3f))
		<< "component overrides apply under the actor's rotation and scale";
	EXPECT_TRUE(Overridden->Box->IsRegistered());
	// The pair shows both sides: the box is movable by default, and only the actor with the
	// override loses that.
	EXPECT_TRUE(Defaults->Box->IsMovable());
	EXPECT_FALSE(Overridden->Box->IsMovable()) << "the map sets the box's mobility by name";
}

TEST_F(MapLoading, PlayBeginsInFileOrderAndPlacedPawnsGetTheirController)
{
	ASSERT_TRUE(LoadMap(TestMap));
	TArray<FString> Begun;
	for (const FString& Line : FEventLog::With(TEXT("BeginPlay ")))
	{
		// Entries containing a dot are dropped, so the exact comparison below sees only undotted
		// names. Without this filter one dotted entry would break the equality.
		if (!Line.Contains(TEXT(".")))
		{
			Begun.Add(Line);
		}
	}
	EXPECT_EQ(Begun, (TArray<FString>{TEXT("BeginPlay First"), TEXT("BeginPlay Last")}));

	const ATestPawn* Placed = Find<ATestPawn>(TEXT("PlacedPawn"));
	ASSERT_NE(Placed, nullptr);
	// The templated getter gives null for a controller of another class, so this checks the
	// controller's type as well as its presence.
	EXPECT_NE(Placed->GetController<ATestAIController>(), nullptr) << "placed pawns are possessed by their AI class";
	EXPECT_EQ(Placed->GetInstigatorController(), Placed->GetController()) << "a placed pawn is its own instigator";
}

TEST_F(MapLoading, TheWorldSettingsChooseTheGameMode)
{
	ASSERT_TRUE(LoadMap(TestMap));
	AGameModeBase* GameMode = GetWorld()->GetAuthGameMode();
	ASSERT_NE(GameMode, nullptr);
	// Runtime classes made from data carry the _C suffix, as in the class paths used by the map
	// cases further down.
	EXPECT_EQ(GameMode->GetClass()->GetName(), FString(TEXT("BP_TestGameMode_C")));
	// The classes are compared for identity, so a game mode of a derived class would not pass.
	EXPECT_EQ(GetWorld()->GetWorldSettings()->DefaultGameMode.Get(), GameMode->GetClass());
}

TEST_F(MapLoading, ABrokenMapIsRefusedWithTheFileAndFieldAndTheWorldIsKept)
{
	struct FCase
	{
		// Serves twice: as the name of the file written under Maps, and as text the error message
		// must contain.
		const char* File;
		const char* Contents;
		const TCHAR* Field; // what the message must name besides the file
	};
	// The cases run from the shape of the document through class lookup and transforms to property
	// and component values. An index in the expected text is that of the offending actor: in
	// DuplicateName.json the first "A" is accepted and the second refused, hence Actors[1]. The
	// large numbers probe two limits. 1e39 fits a double but exceeds the float maximum of about
	// 3.4e38, so it parses and is then refused by field, whereas 1e400 exceeds even a double and
	// is reported as invalid JSON.
	const FCase Cases[] = {
		{"NotJson.json", "{\"Actors\": [", TEXT("not valid JSON")},
		{"NotObject.json", "[1, 2]", TEXT("expected an object")},
		{"UnknownTop.json", "{\"Actor\": []}", TEXT("Actor: unknown field")},
		{"ActorsNotArray.json", "{\"Actors\": {}}", TEXT("Actors: expected an array")},
		{"ActorNotObject.json", "{\"Actors\": [3]}", TEXT("Actors[0]: expected an actor")},
		{"NoClass.json", "{\"Actors\": [{\"Name\": \"A\"}]}", TEXT("Actors[0].Class")},
		{"UnknownClass.json", "{\"Actors\": [{\"Class\": \"/Script/Engine.NoSuchThing\"}]}", TEXT("Actors[0].Class")},
		{"NotAnActor.json", "{\"Actors\": [{\"Class\": \"/Script/Engine.SceneComponent\"}]}", TEXT("Actors[0].Class")},
		{"Abstract.json", "{\"Actors\": [{\"Class\": \"/Script/EngineTests.TestAbstractActor\"}]}", TEXT("Actors[0].Class")},
		{"NotPlaceable.json", "{\"Actors\": [{\"Class\": \"/Script/Engine.GameModeBase\"}]}", TEXT("Actors[0].Class")},
		{"MissingDataClass.json", "{\"Actors\": [{\"Class\": \"/Game/Maps/Tests/Nope.Nope_C\"}]}", TEXT("Actors[0].Class")},
		{"MisspeltDataClass.json",
			"{\"Actors\": [{\"Class\": \"/Game/Maps/Tests/BP_TestScene.BP_TestScene_C\"}, "
			"{\"Class\": \"/Game/Maps/Tests/BP_TestScene.BP_TestScen_C\"}]}",
			TEXT("Actors[1].Class: '/Game/Maps/Tests/BP_TestScene.BP_TestScen_C': Content/Maps/Tests/BP_TestScene.json holds no object "
				 "'BP_TestScen_C'")},
		{"BadLocation.json", "{\"Actors\": [{\"Class\": \"/Script/Engine.Actor\", \"Location\": [1, 2]}]}", TEXT("Actors[0].Location")},
		{"BadRotation.json", "{\"Actors\": [{\"Class\": \"/Script/Engine.Actor\", \"Rotation\": [0, \"a\", 0]}]}",
			TEXT("Actors[0].Rotation")},
		{"DuplicateName.json",
			"{\"Actors\": [{\"Class\": \"/Script/Engine.Actor\", \"Name\": \"A\"}, {\"Class\": \"/Script/Engine.Actor\", \"Name\": "
			"\"A\"}]}",
			TEXT("Actors[1].Name")},
		{"HugeLocation.json", "{\"Actors\": [{\"Class\": \"/Script/Engine.Actor\", \"Location\": [1e39, 0, 0]}]}",
			TEXT("Actors[0].Location[0]: expected a number within the range of a float, found 1e+39")},
		{"HugeRotation.json", "{\"Actors\": [{\"Class\": \"/Script/Engine.Actor\", \"Rotation\": [0, -3.5e38, 0]}]}",
			TEXT("Actors[0].Rotation[1]: expected a number within the range of a float")},
		{"HugeScale.json", "{\"Actors\": [{\"Class\": \"/Script/Engine.Actor\", \"Scale\": [1, 1, 1e300]}]}",
			TEXT("Actors[0].Scale[2]: expected a number within the range of a float")},
		{"BeyondDouble.json", "{\"Actors\": [{\"Class\": \"/Script/Engine.Actor\", \"Location\": [1e400, 0, 0]}]}", TEXT("not valid JSON")},
		{"HugeValue.json", "{\"Actors\": [{\"Class\": \"/Script/EngineTests.TestRecorderActor\", \"Properties\": {\"Speed\": 1e39}}]}",
			TEXT("Actors[0].Properties.Speed")},
		{"HugeMember.json",
			"{\"Actors\": [{\"Class\": \"/Script/EngineTests.TestSceneActor\", \"Components\": {\"Box\": {\"BoxExtent\": "
			"\"(X=1e39,Y=1,Z=1)\"}}}]}",
			TEXT("Actors[0].Components.Box.BoxExtent")},
		{"NegativeRadius.json",
			"{\"Actors\": [{\"Class\": \"/Script/Engine.Character\", \"Components\": {\"CollisionCylinder\": {\"CapsuleRadius\": "
			"-5}}}]}",
			TEXT("Actors[0].Components.CollisionCylinder.CapsuleRadius: A number of at least 0 expected")},
		{"NegativeHalfHeight.json",
			"{\"Actors\": [{\"Class\": \"/Script/Engine.Character\", \"Components\": {\"CollisionCylinder\": "
			"{\"CapsuleHalfHeight\": \"-0.1\"}}}]}",
			TEXT("Actors[0].Components.CollisionCylinder.CapsuleHalfHeight: A number of at least 0 expected")},
		{"NegativeSphere.json",
			"{\"Actors\": [{\"Class\": \"/Script/Engine.DefaultPawn\", \"Components\": {\"CollisionComponent0\": {\"SphereRadius\": "
			"\"-1\"}}}]}",
			TEXT("Actors[0].Components.CollisionComponent0.SphereRadius: A number of at least 0 expected")},
		{"UnknownActorField.json", "{\"Actors\": [{\"Class\": \"/Script/Engine.Actor\", \"Colour\": 1}]}", TEXT("Actors[0].Colour")},
		{"BadValue.json", "{\"Actors\": [{\"Class\": \"/Script/EngineTests.TestRecorderActor\", \"Properties\": {\"Speed\": \"fast\"}}]}",
			TEXT("Actors[0].Properties.Speed")},
		{"ValueNotText.json", "{\"Actors\": [{\"Class\": \"/Script/EngineTests.TestRecorderActor\", \"Properties\": {\"Speed\": [1]}}]}",
			TEXT("Actors[0].Properties.Speed")},
		{"Transient.json", "{\"Actors\": [{\"Class\": \"/Script/Engine.Actor\", \"Properties\": {\"Children\": \"()\"}}]}",
			TEXT("Actors[0].Properties.Children")},
		{"UnknownComponent.json", "{\"Actors\": [{\"Class\": \"/Script/EngineTests.TestSceneActor\", \"Components\": {\"Bax\": {}}}]}",
			TEXT("Actors[0].Components.Bax")},
		{"BadComponentValue.json",
			"{\"Actors\": [{\"Class\": \"/Script/EngineTests.TestSceneActor\", \"Components\": {\"Box\": {\"BoxExtent\": \"(X=oops)\"}}}]}",
			TEXT("Actors[0].Components.Box.BoxExtent")},
		{"BadGameMode.json", "{\"WorldSettings\": {\"DefaultGameMode\": \"/Script/Engine.Actor\"}}", TEXT("WorldSettings.DefaultGameMode")},
	};

	// Spawned before the first bad map, so that it would be lost if a refused load replaced or
	// emptied the world.
	ATestRecorderActor* Survivor = Spawn<ATestRecorderActor>();
	UWorld* const World = GetWorld();
	for (const FCase& Case : Cases)
	{
		const FString Path = WriteMap(Case.File, Case.Contents);
		// The capture has to exist before LoadMap runs, and a new one for each case keeps an
		// earlier case's log from satisfying the check below.
		FLogCapture Capture;
		// Declared inside the loop so that it starts empty and cannot carry over the previous
		// case's message.
		FString Error;
		EXPECT_FALSE(LoadMap(Path, &Error)) << Case.File;
		EXPECT_TRUE(Error.Contains(FString(Case.File))) << Case.File << ": " << *Error;
		EXPECT_TRUE(Error.Contains(Case.Field)) << Case.File << ": " << *Error;
		EXPECT_TRUE(Capture.Contains(*Error)) << "the message is logged";
		// The same world pointer after the call shows that a refusal happens before the old world
		// is given up.
		EXPECT_EQ(GetWorld(), World) << Case.File;
		EXPECT_TRUE(IsValid(Survivor)) << Case.File;
	}
	EXPECT_TRUE(Survivor->HasActorBegunPlay());
	// Clearing the log here means that the tick entries counted below can only come from the frame
	// run after the last refusal.
	FEventLog::Reset();
	Tick(1);
	EXPECT_TRUE(FEventLog::With(TEXT("Tick ")).Num() > 0) << "the old world still runs";
}

TEST_F(MapLoading, AMissingMapNamesTheFileItLookedFor)
{
	FString Error;
	// A bare name is looked up under Content/Maps with .json added, as the expected message shows.
	EXPECT_FALSE(LoadMap(TEXT("NoSuchMap"), &Error));
	EXPECT_TRUE(Error.Contains(TEXT("Content/Maps/NoSuchMap.json"))) << *Error;
	EXPECT_FALSE(LoadMap(TEXT("/Game/../Secrets"), &Error));
	EXPECT_FALSE(Error.IsEmpty());
	// This relative name is first placed under /Game/Maps/, and the joined path is then found to
	// climb out of the content folder.
	EXPECT_FALSE(LoadMap(TEXT("../../../x"), &Error));
	EXPECT_TRUE(Error.Contains(TEXT("path '/Game/Maps/../../../x' leaves the content folder"))) << *Error;

	// A map file that links out of the content folder is refused like a path with "..".
	FTestProjectRoot Links(ETestRootConfig::Project);
	// The link's target exists and holds a valid JSON object, so the refusal is about where the
	// file lies and not about its contents.
	Links.Write("Outside.json", "{}");
	// The folder must exist first, since create_symlink does not create missing parents and would
	// throw.
	std::filesystem::create_directories(Links.Root / "Content" / "Maps");
	// The first argument is the target and the second the link, so Linked.json inside the content
	// folder leads to the file at the project root.
	std::filesystem::create_symlink(Links.Root / "Outside.json", Links.Root / "Content" / "Maps" / "Linked.json");
	FString Filename;
	// Resolving the name is enough here, so the resolver is called directly and no world is
	// loaded.
	EXPECT_FALSE(FMapLoader::ResolveMapFile(TEXT("Linked"), Filename, Error));
	EXPECT_TRUE(Error.Contains(TEXT("Map 'Linked': path '/Game/Maps/Linked' leaves the content folder"))) << *Error;
}

TEST_F(MapLoading, UnknownPropertiesAreSkippedWithAWarning)
{
	// "Sped" is the misspelling, and the correct "Speed" follows it to show that the remaining
	// properties are still applied. An unknown field directly on an actor, such as "Colour" in the
	// cases above, refuses the whole map instead.
	const FString Path = WriteMap("UnknownProperty.json",
		"{\"Actors\": [{\"Class\": \"/Script/EngineTests.TestRecorderActor\", \"Name\": \"Kept\", "
		"\"Properties\": {\"Sped\": \"3\", \"Speed\": \"4\"}}]}");
	FString Error;
	ASSERT_TRUE(LoadMap(Path, &Error)) << *Error;
	// The warnings are those of the most recent load, so they must be read before another map is
	// loaded. The count is asserted because the next line indexes the first entry.
	ASSERT_EQ(FMapLoader::GetLastWarnings().Num(), 1);
	EXPECT_TRUE(FMapLoader::GetLastWarnings()[0].Contains(TEXT("Actors[0].Properties.Sped")));
	ATestRecorderActor* Kept = Find<ATestRecorderActor>(TEXT("Kept"));
	ASSERT_NE(Kept, nullptr);
	// The map gives the number as the text "4", so this also covers conversion from a string.
	EXPECT_FLOAT_EQ(Kept->Speed, 4.f);
}
