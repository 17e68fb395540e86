/*
 * Saves cube meshes, two animations and an anim instance as JSON assets, drops them from memory,
 * then loads a map whose actor names the anim instance by path, so playback runs on what the
 * loader reads back. Each tick is then checked three ways: the events raised, the mesh the
 * component shows and the vertices its render proxy draws. The cube's size identifies the frame,
 * since no two frames of the two animations share one. Saving has to come before the unload, and
 * the recorder has to be bound before the first tick, whose events the first table row expects.
 */
#include "../Voxels/VoxelComponentTestSupport.h"
#include "Assets/AssetSaver.h"
#include "VoxelAnimationTestSupport.h"
#include "VoxelMeshProxySection.h"
#include "VoxelMeshSceneProxy.h"

namespace
{
class VoxelAnimationFromAssets : public FVoxelAnimationWorld
{
protected:
	// Hands back what the loader returns, so callers go on with that and not with Object. A
	// failure is reported without stopping the test, and a failed load returns null.
	template <typename T>
	T* SaveAndLoad(T* Object, const FString& Path)
	{
		FString Error;
		EXPECT_TRUE(FAssetSaver::SaveObject(Object, Path, EAssetFileFormat::Json, &Error)) << *Error;
		T* Loaded = Cast<T>(FAssetLoader::LoadObject(T::StaticClass(), Path, &Error));
		EXPECT_NE(Loaded, nullptr) << *Error;
		return Loaded;
	}

	// Frame K is a cube of 20 * (K + 1) cm.
	UVoxelAnimation* SaveAnimation(const TCHAR* Name, std::initializer_list<int32> FrameSizes, float FPS)
	{
		TArray<UVoxelMesh*> Frames;
		for (int32 Size : FrameSizes)
		{
			// Size is the frame number, not a length: 3 gives 20 * 4 = 80.
			const float Edge = 20.f * float(Size + 1);
			UVoxelMesh* Frame = MakeSectionedMesh({MakeBoxSection(FVector(0, 0, 0), FVector(Edge, Edge, Edge))});
			// The number also names the asset, so the animations of a test need different numbers
			// to keep their frames apart.
			Frames.Add(SaveAndLoad(Frame, FString::Printf(TEXT("/Game/Anim/Frame%d.Frame%d"), Size, Size)));
		}
		UVoxelAnimation* Animation = NewObject<UVoxelAnimation>();
		Animation->SetFrames(Frames);
		Animation->SetFPS(FPS);
		return SaveAndLoad(Animation, FString::Printf(TEXT("/Game/Anim/%s.%s"), Name, Name));
	}

	// BoxExtent is half the box's size, hence the factor 2.
	static float ShownEdge(const UVoxelMeshComponent* Component) { return Component->GetLocalBounds().BoxExtent.X * 2.f; }

	// The edge of the cube the current render proxy draws.
	static float DrawnEdge(const UVoxelMeshComponent* Component)
	{
		const FVoxelMeshSceneProxy* Proxy = static_cast<const FVoxelMeshSceneProxy*>(Component->SceneProxy);
		// -1 equals no expected edge, so a missing proxy or a wrong section count fails the
		// comparison.
		if (!Proxy || Proxy->GetSections().Num() != 1 || !Proxy->GetSections()[0])
		{
			return -1.f;
		}
		float Edge = 0.f;
		for (const FVoxelRenderVertex& Vertex : Proxy->GetSections()[0]->VertexBuffer->Vertices)
		{
			// The cube starts at x = 0, so its largest X is its edge.
			Edge = FMath::Max(Edge, Vertex.Position.X);
		}
		return Edge;
	}

	FTestProjectRoot Content{ETestRootConfig::Project};
};
} // namespace

TEST_F(VoxelAnimationFromAssets, AnAnimInstanceAssetPlaysSavedAnimationsFrameByFrameOnAPlacedActor)
{
	SaveAnimation(TEXT("Walk"), {0, 1, 2, 3}, 2.f);
	SaveAnimation(TEXT("Attack"), {4, 5}, 4.f);
	UTestVoxelAnimInstance* Asset = NewObject<UTestVoxelAnimInstance>();
	Asset->Animation = Cast<UVoxelAnimation>(FAssetLoader::FindObjectByPath(TEXT("/Game/Anim/Walk.Walk")));
	SaveAndLoad(Asset, TEXT("/Game/Anim/WalkerAnim.WalkerAnim"));
	// Objects left in memory could satisfy the map's references without the files being read. The
	// assert below proves Walk is gone.
	FTestProjectRoot::UnloadContent();
	CollectGarbageNow();
	ASSERT_EQ(FAssetLoader::FindObjectByPath(TEXT("/Game/Anim/Walk.Walk")), nullptr);

	const FString Map = Content.Write("Maps/AnimatedWalker.json", R"json({
        "Actors": [{
            "Class": "/Script/VoxelAnimationTests.TestVoxelAnimatedActor", "Name": "Walker", "Location": [0, 0, 0],
            "Components": {"VoxelAnimation": {"AnimatedComponentName": "Body", "AnimInstanceClass": "/Game/Anim/WalkerAnim.WalkerAnim"}}
        }]})json");
	FString Error;
	ASSERT_TRUE(LoadMap(Map, &Error)) << *Error;
	const TArray<ATestVoxelAnimatedActor*> Walkers = GetActorsOf<ATestVoxelAnimatedActor>();
	ASSERT_EQ(Walkers.Num(), 1);
	ATestVoxelAnimatedActor* Walker = Walkers[0];
	UTestVoxelAnimInstance* Live = LiveInstance(Walker);
	ASSERT_NE(Live, nullptr);
	ASSERT_NE(Live->Animation, nullptr);
	EXPECT_EQ(Live->Animation->GetPathName(), FString(TEXT("/Game/Anim/Walk.Walk")));
	EXPECT_EQ(Live->GetMeshComponent(), Walker->Body);
	UVoxelAnimation* Attack = Cast<UVoxelAnimation>(
		FAssetLoader::LoadObject(UVoxelAnimation::StaticClass(), TEXT("/Game/Anim/Attack.Attack")));
	ASSERT_NE(Attack, nullptr);
	// The test holds Attack only through a plain pointer, so it is rooted against collection until
	// TearDown.
	Keep(Attack);
	UVoxelAnimEventRecorder* Recorder = Record(Live, Walker->Body);

	FixedStep = 0.25f;
	// The first tick plays time 0 and tick N time N * 0.25 s. At 2 FPS a frame lasts two ticks:
	// tick 2 is at 0.5 s, frame 1. Tick 8 reaches 2 s, the length of four frames, and wraps with
	// Loop but without Changed.
	const struct
	{
		float Edge; // of the frame shown and drawn after the tick
		const char* Kinds;
	} Walking[] = {
		{20.f, "Changed Loop PostUpdate"},
		{20.f, "PostUpdate"},
		{40.f, "PostUpdate"},
		{40.f, "PostUpdate"},
		{60.f, "PostUpdate"},
		{60.f, "PostUpdate"},
		{80.f, "PostUpdate"},
		{80.f, "PostUpdate"},
		{20.f, "Loop PostUpdate"},
	};
	for (int32 Index = 0; Index < int32(sizeof(Walking) / sizeof(Walking[0])); ++Index)
	{
		SCOPED_TRACE(testing::Message() << "walking tick " << Index);
		Tick();
		EXPECT_EQ(Recorder->TakeKinds(), Walking[Index].Kinds);
		EXPECT_FLOAT_EQ(ShownEdge(Walker->Body), Walking[Index].Edge);
		EXPECT_FLOAT_EQ(DrawnEdge(Walker->Body), Walking[Index].Edge);
	}

	Live->PlayMontage(Attack);
	// At 4 FPS each montage frame lasts one tick. The third tick reaches the end at 0.5 s: it
	// shows the first montage frame again and raises MontageEnded in place of Loop. Walk returns
	// only on the tick after, announced as a change.
	const struct
	{
		float Edge;
		const char* Kinds;
	} Attacking[] = {
		{100.f, "Changed Loop PostUpdate"},
		{120.f, "PostUpdate"},
		{100.f, "MontageEnded PostUpdate"},
		{20.f, "Changed Loop PostUpdate"},
	};
	for (int32 Index = 0; Index < int32(sizeof(Attacking) / sizeof(Attacking[0])); ++Index)
	{
		SCOPED_TRACE(testing::Message() << "attack tick " << Index);
		Tick();
		EXPECT_EQ(Recorder->TakeKinds(), Attacking[Index].Kinds);
		EXPECT_FLOAT_EQ(ShownEdge(Walker->Body), Attacking[Index].Edge);
		EXPECT_FLOAT_EQ(DrawnEdge(Walker->Body), Attacking[Index].Edge);
	}
	EXPECT_EQ(Live->GetAnimationContext().Animation, Live->Animation);
}
