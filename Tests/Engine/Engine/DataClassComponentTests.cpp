// Components that data classes add ("Components" of a class asset): every actor of the class, spawned
// or placed in a map, gets its own, attached where the class says and registered with the others.

#include "EngineTestMapsFixture.h"
#include "FrameworkTestTypes.h"

#include "Assets/AssetLoader.h"
#include "Components/BoxComponent.h"
#include "Components/SphereComponent.h"
#include "Engine/MapLoader.h"
#include "Logging/LogCapture.h"
#include "UObject/UObjectIterator.h"

namespace
{
// Object paths of class assets: the package path, then the class inside it, whose name ends in _C.
const TCHAR* const Lamp = TEXT("/Game/DataClasses/BP_Lamp.BP_Lamp_C");
const TCHAR* const TallLamp = TEXT("/Game/DataClasses/BP_TallLamp.BP_TallLamp_C");
const TCHAR* const Post = TEXT("/Game/DataClasses/BP_Post.BP_Post_C");

class DataClassComponents : public FEngineTestMapsFixture
{
protected:
	void SetUp() override
	{
		// The event log is static and outlives a test, so lines from an earlier one could satisfy
		// a search here. It is cleared before the base set-up so that nothing logged from then on
		// is lost.
		FEventLog::Reset();
		FEngineTestMapsFixture::SetUp();
	}

	// Returns null after recording the loader's error. A fatal assertion cannot be used in a
	// function that returns a value, so callers must assert on the result before they use it.
	UClass* Load(const TCHAR* Path)
	{
		FString Error;
		UClass* Class = FAssetLoader::LoadClass(AActor::StaticClass(), Path, &Error);
		EXPECT_NE(Class, nullptr) << *Error;
		return Class;
	}

	template <class T>
	static T* Component(const AActor* Actor, const TCHAR* Name)
	{
		// A missing name and a component of another class both come back as null, so one check by
		// the caller covers both.
		return Cast<T>(Actor->FindComponentByName(FName(Name)));
	}
};

// Equals gives only true or false, so failed location checks print this text to show where the
// component really was.
std::string Where(const USceneComponent* Component)
{
	const FVector At = Component->GetComponentLocation();
	return "at (" + std::to_string(At.X) + ", " + std::to_string(At.Y) + ", " + std::to_string(At.Z) + ")";
}

// Bad class assets of the engine tests' own, beside an empty content folder of a throw-away root.
class DataClassComponentErrors : public FWorldFixture
{
protected:
	// A member, so the project root exists before SetUp runs and starts the world.
	FTestProjectRoot Project{ETestRootConfig::Project};
};
} // namespace

TEST_F(DataClassComponents, EverySpawnedActorGetsItsOwnAddedComponentsAttachedAndRegistered)
{
	UClass* Class = Load(Lamp);
	ASSERT_NE(Class, nullptr);
	ATestSceneActor* First = Spawn<ATestSceneActor>(Class, FVector(100.f, 0.f, 0.f));
	// A second actor of the same class, on the other side of the origin, exposes components shared
	// between instances and later shows that destroying one actor leaves the other's alone.
	ATestSceneActor* Second = Spawn<ATestSceneActor>(Class, FVector(-100.f, 0.f, 0.f));
	ASSERT_TRUE(First && Second);
	EXPECT_EQ(First->Count, 4);

	USphereComponent* Bulb = Component<USphereComponent>(First, TEXT("Bulb"));
	UBoxComponent* Shade = Component<UBoxComponent>(First, TEXT("Shade"));
	UTestRecorderComponent* Switch = Component<UTestRecorderComponent>(First, TEXT("Switch"));
	ASSERT_TRUE(Bulb && Shade && Switch);
	EXPECT_EQ(Bulb->GetOuter(), First);
	EXPECT_NE(Bulb, Component<USphereComponent>(Second, TEXT("Bulb"))) << "each actor has its own";
	// The two native components come first, then Bulb, Shade and Switch, which makes five with
	// Switch at the end.
	EXPECT_EQ(First->GetComponents().Num(), 5) << "Root, Box, then the added ones in file order";
	EXPECT_EQ(First->GetComponents().Last(), Switch);

	// Where the file says, with its values: the bulb on the box, the shade on the root.
	EXPECT_EQ(Bulb->GetAttachParent(), First->Box);
	EXPECT_EQ(Shade->GetAttachParent(), First->Root);
	EXPECT_EQ(Bulb->GetUnscaledSphereRadius(), 4.f);
	// Spawning at X = 100 puts the root at height 50 through its class offset. The box adds 10 in
	// X and the bulb's own offset adds 20 in Z: (110, 0, 70).
	EXPECT_TRUE(Bulb->GetComponentLocation().Equals(FVector(110.f, 0.f, 70.f))) << Where(Bulb);
	EXPECT_TRUE(Shade->GetComponentLocation().Equals(FVector(100.f, 5.f, 50.f))) << Where(Shade);
	EXPECT_FALSE(Bulb->IsCollisionEnabled()) << "its collision profile came with its name";
	EXPECT_EQ(Shade->GetCollisionResponseToChannel(ECC_Pawn), ECR_Block);

	// Registered and playing like the class's own components: they move with the actor and tick.
	EXPECT_TRUE(Bulb->IsRegistered() && Shade->IsRegistered() && Switch->IsRegistered());
	// The text must match what the recorder component logs, which is the event, then the owner's
	// name, a dot and the component's name.
	EXPECT_TRUE(FEventLog::Get().Contains(FString::Printf(TEXT("BeginPlay %s.Switch"), *First->GetName())));
	// Unlike spawning, this sets the root's world location itself, with no class offset added.
	// Height 50 is therefore given in full to keep the bulb at 70.
	First->SetActorLocation(FVector(200.f, 0.f, 50.f));
	EXPECT_TRUE(Bulb->GetComponentLocation().Equals(FVector(210.f, 0.f, 70.f))) << Where(Bulb);
	// Cleared so that the line found below can only come from the tick that follows.
	FEventLog::Reset();
	Tick(1);
	EXPECT_TRUE(FEventLog::Get().Contains(FString::Printf(TEXT("Tick %s.Switch"), *First->GetName())));

	// The class's templates stay out of play.
	const AActor* Defaults = GetDefault<AActor>(Class);
	const UActorComponent* Template = Component<UActorComponent>(Defaults, TEXT("Bulb"));
	ASSERT_NE(Template, nullptr);
	EXPECT_TRUE(Template->IsTemplate());
	EXPECT_FALSE(Template->IsRegistered());

	// And go with their actor.
	First->Destroy();
	// Destroy alone leaves the objects in memory, where the iterator could still find them, so
	// they are collected before counting.
	CollectGarbageNow();
	int32 Bulbs = 0;
	for (TObjectIterator<USphereComponent> It; It; ++It)
	{
		// The class default object's bulb has the same name and class and outlives the actor. It
		// is skipped, which leaves only the second actor's.
		if (It->GetName() == TEXT("Bulb") && !It->IsTemplate())
		{
			EXPECT_EQ(It->GetOwner(), Second);
			++Bulbs;
		}
	}
	EXPECT_EQ(Bulbs, 1);
}

TEST_F(DataClassComponents, ADerivedDataClassInheritsTheAddedComponentsChangesThemAndAddsItsOwn)
{
	// Loading the child loads its parent in the same load: what the parent's templates finish at its
	// end (the collision profile) reaches the child's copies too.
	UClass* Child = Load(TallLamp);
	ASSERT_NE(Child, nullptr);
	ATestSceneActor* Actor = Spawn<ATestSceneActor>(Child);
	ASSERT_NE(Actor, nullptr);
	USphereComponent* Bulb = Component<USphereComponent>(Actor, TEXT("Bulb"));
	USphereComponent* Glow = Component<USphereComponent>(Actor, TEXT("Glow"));
	UBoxComponent* Shade = Component<UBoxComponent>(Actor, TEXT("Shade"));
	ASSERT_TRUE(Bulb && Glow && Shade && Component<UActorComponent>(Actor, TEXT("Switch")));
	// The parent class's five and the child's own Glow.
	EXPECT_EQ(Actor->GetComponents().Num(), 6);
	EXPECT_EQ(Bulb->GetUnscaledSphereRadius(), 9.f) << "SubobjectDefaults reach inherited added components";
	EXPECT_EQ(Bulb->GetAttachParent(), Actor->Box);
	EXPECT_EQ(Bulb->BodyInstance.GetCollisionProfileName(), FName(TEXT("NoCollision")));
	EXPECT_FALSE(Bulb->IsCollisionEnabled());
	EXPECT_EQ(Shade->GetCollisionResponseToChannel(ECC_Pawn), ECR_Block) << "a component the child leaves as it is";
	EXPECT_EQ(Glow->GetAttachParent(), Bulb);
	// The heights add up along the attachments: root 50, box 0, bulb 20 and glow 1 give 71.
	EXPECT_TRUE(Glow->GetComponentLocation().Equals(FVector(10.f, 0.f, 71.f))) << Where(Glow);

	// The child's radius of 9 must be set on its own copy of the template. If the two classes
	// shared one, the parent's default would read 9 here as well.
	const AActor* Parent = GetDefault<AActor>(Child->GetSuperClass());
	EXPECT_EQ(Component<USphereComponent>(Parent, TEXT("Bulb"))->GetUnscaledSphereRadius(), 4.f) << "the parent keeps its own";
	EXPECT_EQ(Component<UActorComponent>(Parent, TEXT("Glow")), nullptr);
}

TEST_F(DataClassComponents, AnActorWithoutARootTakesTheFirstAddedSceneComponentWithoutAParentAsItsRoot)
{
	UClass* Class = Load(Post);
	ASSERT_NE(Class, nullptr);
	AActor* Actor = Spawn<AActor>(Class, FVector(0.f, 0.f, 100.f));
	ASSERT_NE(Actor, nullptr);
	USceneComponent* Pole = Component<USceneComponent>(Actor, TEXT("Pole"));
	USceneComponent* Sign = Component<USceneComponent>(Actor, TEXT("Sign"));
	ASSERT_TRUE(Pole && Sign);
	// The class has no native root, so the actor would have no place in the world if none of the
	// added components took that role.
	EXPECT_EQ(Actor->GetRootComponent(), Pole);
	EXPECT_EQ(Sign->GetAttachParent(), Pole) << "an earlier entry may hang from a later one";
	// The spawn height of 100 is combined with the pole's offset of 10. The sign then hangs 150
	// above the pole, at 260.
	EXPECT_TRUE(Actor->GetActorLocation().Equals(FVector(0.f, 0.f, 110.f))) << "the root keeps its class offset";
	EXPECT_TRUE(Sign->GetComponentLocation().Equals(FVector(0.f, 0.f, 260.f))) << Where(Sign);
}

TEST_F(DataClassComponents, APlacedActorGetsTheAddedComponentsAndTheMapOverridesThemByName)
{
	FString Error;
	ASSERT_TRUE(LoadMap(TEXT("/Game/Maps/Tests/AddedComponents"), &Error)) << *Error;
	EXPECT_TRUE(FMapLoader::GetLastWarnings().IsEmpty());
	const TArray<ATestSceneActor*> Lamps = GetActorsOf<ATestSceneActor>();
	ASSERT_EQ(Lamps.Num(), 2);
	// The order of the actors is not relied on: the lamp is found by name and the other of the two
	// is the tall one.
	const ATestSceneActor* Placed = Lamps[0]->GetName() == TEXT("Lamp") ? Lamps[0] : Lamps[1];
	const ATestSceneActor* Tall = Lamps[0] == Placed ? Lamps[1] : Lamps[0];

	USphereComponent* Bulb = Component<USphereComponent>(Placed, TEXT("Bulb"));
	ASSERT_NE(Bulb, nullptr);
	// The class gives this bulb a radius of 4, so 6 shows that the map's value was applied after
	// the class's.
	EXPECT_EQ(Bulb->GetUnscaledSphereRadius(), 6.f);
	EXPECT_TRUE(Placed->Box->GetUnscaledBoxExtent().Equals(FVector(1.f, 1.f, 1.f))) << "and the native ones beside them";
	EXPECT_TRUE(Bulb->IsRegistered());
	EXPECT_FALSE(Bulb->IsCollisionEnabled());
	EXPECT_TRUE(Bulb->GetComponentLocation().Equals(FVector(10.f, 0.f, 30.f))) << Where(Bulb);

	USphereComponent* Glow = Component<USphereComponent>(Tall, TEXT("Glow"));
	ASSERT_NE(Glow, nullptr);
	EXPECT_EQ(Glow->GetUnscaledSphereRadius(), 2.f) << "a component the child class adds";
	EXPECT_EQ(Component<USphereComponent>(Tall, TEXT("Bulb"))->GetUnscaledSphereRadius(), 9.f);

	const AActor* PlacedPost = nullptr;
	// This class derives straight from AActor, with no narrower native type to ask for, so the
	// search goes through all actors by name.
	for (AActor* Actor : GetActorsOf<AActor>())
	{
		PlacedPost = Actor->GetName() == TEXT("Post") ? Actor : PlacedPost;
	}
	ASSERT_NE(PlacedPost, nullptr);
	// A location in the map replaces the pole's class offset, whereas a spawn adds to it. The
	// height is 0 here and not 10, and the sign is at 0 + 150.
	EXPECT_TRUE(PlacedPost->GetActorLocation().Equals(FVector(0.f, 500.f, 0.f))) << "the map places the added root";
	EXPECT_TRUE(Component<USceneComponent>(PlacedPost, TEXT("Sign"))->GetComponentLocation().Equals(FVector(0.f, 500.f, 150.f)));

	// A name neither the class nor its data class gives is refused as before.
	const FString Path = Project.Write("Maps/Typo.json",
		"{\"Actors\": [{\"Class\": \"/Game/DataClasses/BP_Lamp.BP_Lamp_C\", \"Components\": {\"Blub\": {\"SphereRadius\": \"1\"}}}]}");
	FLogCapture Quiet;
	EXPECT_FALSE(LoadMap(Path, &Error));
	EXPECT_TRUE(Error.Contains(TEXT("Actors[0].Components.Blub: BP_Lamp_C has no component named 'Blub'"))) << *Error;
}

TEST_F(DataClassComponentErrors, ComponentsTheEngineCannotTakeAreRefusedNamingTheFileAndFieldAndLeaveNoClass)
{
	struct FCase
	{
		// Also used for the file and class name, so it must be unique among the cases and valid in
		// a path.
		const char* Name;
		const char* Components; // the "Components" of a data class of the test scene actor
		const TCHAR* Expected;
	};
	// The index in brackets is the entry's position in the list. In the two-entry case the fault
	// lies in the second, so 1 is expected. In the cycle A hangs from C and B from A, and the
	// error is expected at index 2, where hanging C from B closes the loop.
	const FCase Cases[] = {
		{"NotAComponent", R"([{"Name": "Start", "Class": "/Script/Engine.PlayerStart"}])",
			TEXT("'Components'[0] 'Start': 'Class': PlayerStart is not a component class (an ActorComponent)")},
		{"NativeName", R"([{"Name": "Box", "Class": "/Script/Engine.BoxComponent"}])",
			TEXT("'Components'[0] 'Box': 'Name': TestSceneActor already has a default subobject of that name")},
		{"MissingParent", R"([{"Name": "Bulb", "Class": "/Script/Engine.SphereComponent", "AttachTo": "Bx"}])",
			TEXT("'Components'[0] 'Bulb': 'AttachTo': BP_MissingParent_C has no component 'Bx' (it has Root, Box, Bulb)")},
		{"ParentNotScene",
			R"([{"Name": "Switch", "Class": "/Script/EngineTests.TestRecorderComponent"},
				{"Name": "Bulb", "Class": "/Script/Engine.SphereComponent", "AttachTo": "Switch"}])",
			TEXT("'Components'[1] 'Bulb': 'AttachTo': 'Switch' is a TestRecorderComponent, not a scene component")},
		{"AttachedNotScene", R"([{"Name": "Switch", "Class": "/Script/EngineTests.TestRecorderComponent", "AttachTo": "Box"}])",
			TEXT("'Components'[0] 'Switch': 'AttachTo': TestRecorderComponent is not a scene component: only scene components attach")},
		{"OwnParent", R"([{"Name": "Bulb", "Class": "/Script/Engine.SphereComponent", "AttachTo": "Bulb"}])",
			TEXT("'Components'[0] 'Bulb': 'AttachTo': 'Bulb' hangs from 'Bulb': the attachments would make a cycle")},
		{"Cycle",
			R"([{"Name": "A", "Class": "/Script/Engine.SceneComponent", "AttachTo": "C"},
				{"Name": "B", "Class": "/Script/Engine.SceneComponent", "AttachTo": "A"},
				{"Name": "C", "Class": "/Script/Engine.SceneComponent", "AttachTo": "B"}])",
			TEXT("'Components'[2] 'C': 'AttachTo': 'B' hangs from 'C': the attachments would make a cycle")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FString Path = FString::Printf(TEXT("/Game/Bad/BP_%s.BP_%s_C"), *FString(Case.Name), *FString(Case.Name));
		// The file name and the object path must agree: /Game/Bad/BP_X.BP_X_C is read from
		// Content/Bad/BP_X.json.
		Project.Write(std::string("Content/Bad/BP_") + Case.Name + ".json",
			std::string(R"({"ParentClass": "/Script/EngineTests.TestSceneActor", "Components": )") + Case.Components + "}");
		// A new capture for each case, so that one error is counted per load and earlier cases do
		// not add to it.
		FLogCapture Log;
		FString Error;
		EXPECT_EQ(FAssetLoader::LoadClass(AActor::StaticClass(), Path, &Error), nullptr);
		EXPECT_TRUE(Error.StartsWith(FString::Printf(TEXT("Content/Bad/BP_%s.json: "), *FString(Case.Name)))) << *Error;
		EXPECT_TRUE(Error.Contains(Case.Expected)) << *Error;
		EXPECT_EQ(Log.Count(ELogVerbosity::Error), 1);
		EXPECT_EQ(FAssetLoader::FindObjectByPath(Path), nullptr);
		// The path lookup alone would miss a half-made class that is still in memory under another
		// path. The iterator also visits objects awaiting collection, so IsValid leaves those out.
		for (TObjectIterator<UClass> It; It; ++It)
		{
			EXPECT_FALSE(IsValid(*It) && It->GetName().StartsWith(TEXT("BP_"))) << *It->GetPathName();
		}
	}

	// Only actors have components.
	Project.Write("Content/Bad/BP_Scene.json",
		R"({"ParentClass": "/Script/Engine.SceneComponent", "Components": [{"Name": "Box", "Class": "/Script/Engine.BoxComponent"}]})");
	FLogCapture Log;
	FString Error;
	// The base class asked for is UObject, so the load cannot be refused merely because the class
	// is not an actor. The refusal has to come from the Components field.
	EXPECT_EQ(FAssetLoader::LoadClass(UObject::StaticClass(), TEXT("/Game/Bad/BP_Scene.BP_Scene_C"), &Error), nullptr);
	EXPECT_TRUE(Error.Contains(TEXT("Content/Bad/BP_Scene.json: 'Components': SceneComponent is not an actor class"))) << *Error;
}
