/*
 * Follows a voxel mesh actor from its defaults to a placed, drawn and collided object. The first
 * test looks at the root component of both a spawned actor and the class default object. The
 * second saves a mesh asset, loads a map that refers to it, traces rays against the body and
 * renders a frame through the null RHI, whose records are then read back. Its steps depend on one
 * another: the asset has to exist before the map loads, and the proxy's buffers are read only
 * after the rendering commands have been flushed.
 */
#include "Assets/AssetSaver.h"
#include "Engine/World.h"
#include "Physics/BodySetup.h"
#include "Physics/CollisionQueryParams.h"
#include "Physics/HitResult.h"
#include "Rendering/SceneView.h"
#include "RendererModule.h"
#include "VoxelComponentTestSupport.h"
#include "VoxelMeshActor.h"
#include "VoxelMeshProxySection.h"
#include "VoxelMeshSceneProxy.h"

#include <cmath>

namespace
{
using VoxelMeshActor = FVoxelNullRHIWorld;

class VoxelMeshActorFromAssets : public FVoxelNullRHIWorld
{
protected:
	// Holds the project directory the test writes its map into. As a member of the fixture it
	// exists before the test body starts and outlasts it.
	FTestProjectRoot Content{ETestRootConfig::Project};
};
} // namespace

TEST_F(VoxelMeshActor, ItsRootIsAMovableVoxelMeshComponentThatBlocksAll)
{
	// The default object is included because new actors take their defaults from it; it is the one
	// for which IsTemplate is true below.
	for (AVoxelMeshActor* Actor : {Spawn<AVoxelMeshActor>(FVector(10, 20, 30)), GetMutableDefault<AVoxelMeshActor>()})
	{
		SCOPED_TRACE(*Actor->GetName());
		UVoxelMeshComponent* Component = Actor->GetVoxelComponent();
		ASSERT_NE(Component, nullptr);
		EXPECT_EQ(Actor->GetRootComponent(), Component);
		// The map in the next test addresses the component by this name, so renaming it would
		// break stored maps.
		EXPECT_EQ(Component->GetFName(), FName(TEXT("RenderComponent")));
		EXPECT_TRUE(Component->IsDefaultSubobject());
		EXPECT_EQ(Component->GetCollisionProfileName(), FName(TEXT("BlockAll")));
		EXPECT_EQ(Component->Mobility, EComponentMobility::Movable);
		EXPECT_EQ(Component->GetVoxelMesh(), nullptr);
		if (Actor->IsTemplate())
		{
			EXPECT_EQ(Component->VoxelMeshBodySetup, nullptr) << "no body setup is made while constructing";
		}
	}
	AVoxelMeshActor* Placed = Spawn<AVoxelMeshActor>(FVector(10, 20, 30));
	EXPECT_TRUE(Placed->GetVoxelComponent()->IsRegistered());
	EXPECT_TRUE(Placed->GetActorLocation().Equals(FVector(10, 20, 30)));
	EXPECT_EQ(Placed->GetVoxelComponent()->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics);
}

// The whole road: a voxel mesh asset saved by the test is loaded by a map, drawn by the renderer and
// collided by traces.
TEST_F(VoxelMeshActorFromAssets, ASavedVoxelMeshPlacedInAMapIsDrawnAndCollided)
{
	// Triangles of a 100 cm cube; a hull 20 cm larger on every side, so simple and complex traces differ.
	UVoxelMesh* Source = MakeSectionedMesh({MakeBoxSection(FVector(0, 0, 0), FVector(100, 100, 100), FColor(180, 60, 40, 255))},
		MakeBoxHull(FVector(-20, -20, -20), FVector(120, 120, 120)));
	FString Error;
	// The map refers to the mesh by this path, so the asset has to be saved before LoadMap runs.
	ASSERT_TRUE(FAssetSaver::SaveObject(Source, TEXT("/Game/Props/Crate.Crate"), EAssetFileFormat::Json, &Error)) << *Error;
	const FString Map = Content.Write("Maps/Crates.json", R"json({
        "Actors": [{
            "Class": "/Script/Voxels.VoxelMeshActor", "Name": "Crate", "Location": [500, 0, 0],
            "Components": {"RenderComponent": {
                "VoxelMesh": "/Game/Props/Crate.Crate",
                "DisableCollisionsUpdate": "false",
                "LocalBounds": "(Origin=(X=50.0,Y=50.0,Z=50.0),BoxExtent=(X=50.0,Y=50.0,Z=50.0),SphereRadius=86.6)"
            }}
        }]})json");
	ASSERT_TRUE(LoadMap(Map, &Error)) << *Error;

	const TArray<AVoxelMeshActor*> Crates = GetActorsOf<AVoxelMeshActor>();
	ASSERT_EQ(Crates.Num(), 1);
	UVoxelMeshComponent* Crate = Crates[0]->GetVoxelComponent();
	ASSERT_NE(Crate->GetVoxelMesh(), nullptr);
	// The loaded mesh must be a new object read from the saved asset, not the one built in memory
	// above.
	EXPECT_NE(Crate->GetVoxelMesh(), Source);
	EXPECT_EQ(Crate->GetVoxelMesh()->GetPathName(), FString(TEXT("/Game/Props/Crate.Crate")));
	ASSERT_EQ(Crate->GetActiveSections().Num(), 1);
	EXPECT_EQ(Crate->GetActiveSections()[0].VertexBuffer.Num(), 24);
	// The stored origin (50, 50, 50) plus the actor's location (500, 0, 0) gives (550, 50, 50).
	EXPECT_TRUE(Crate->Bounds.Origin.Equals(FVector(550, 50, 50), 0.01f)) << "the stored bounds, placed";

	// Collided: the hull answers simple traces, the triangles complex ones.
	ASSERT_NE(Crate->VoxelMeshBodySetup, nullptr);
	EXPECT_EQ(Crate->VoxelMeshBodySetup->AggGeom.ConvexElems.Num(), 1);
	// Shoots along x through the middle of the cube. A miss returns NAN, which fails any
	// EXPECT_NEAR, so no separate check for a hit is needed.
	const auto TraceX = [this, Crate](bool bComplex)
	{
		FHitResult Hit;
		const bool bHit = GetWorld()->LineTraceSingleByChannel(
			Hit, FVector(0, 50, 50), FVector(1000, 50, 50), ECC_Visibility, FCollisionQueryParams(FName(TEXT("Crate")), bComplex));
		EXPECT_TRUE(!bHit || Hit.GetActor() == Crate->GetOwner());
		return bHit ? Hit.Location.X : NAN;
	};
	// The hull starts 20 cm before the cube: 500 - 20 = 480. The triangles themselves start at
	// 500.
	EXPECT_NEAR(TraceX(false), 480.f, 0.5f);
	EXPECT_NEAR(TraceX(true), 500.f, 0.1f);

	// Drawn: one frame of the world through the renderer into the null RHI.
	Tick();
	FSceneViewInitOptions View;
	View.ViewLocation = FVector(0, 50, 50);
	View.ViewRectSize = FIntPoint(320, 200);
	FRendererModule& Renderer = FRendererModule::Get();
	// Cleared just before the frame, so draws from earlier work are not in the log.
	NullRHI().ResetDrawLog();
	Renderer.BeginFrame();
	Renderer.RenderWorld(GetWorld(), View);
	Renderer.EndFrame();
	// Waits for the queued rendering commands; the proxy and the draw records are read from here
	// on.
	FlushRenderingCommands();

	ASSERT_NE(Crate->SceneProxy, nullptr);
	const FVoxelMeshProxySection* Section = static_cast<FVoxelMeshSceneProxy*>(Crate->SceneProxy)->GetSections()[0];
	ASSERT_NE(Section, nullptr);
	int32 CrateDraws = 0;
	for (const FNullRHIDrawRecord& Draw : NullRHI().GetLastFrameDraws())
	{
		// The crate's draws are recognised by the index buffer they bind, so other draws in the
		// frame do not disturb the count.
		if (Draw.IndexBuffer.GetReference() == Section->IndexBuffer->IndexBufferRHI.GetReference())
		{
			++CrateDraws;
			// Six faces of two triangles each.
			EXPECT_EQ(Draw.NumPrimitives, 12u);
			ASSERT_GT(Draw.Streams.Num(), 0);
			EXPECT_EQ(Draw.Streams[0].GetReference(), Section->VertexBuffer->VertexBufferRHI.GetReference());
		}
	}
	EXPECT_EQ(CrateDraws, 1);
	EXPECT_EQ(Renderer.GetLastFrameStats().NumVisiblePrimitives, 1);
	const TArray<uint8>* Uploaded = FNullDynamicRHI::GetBufferContents(Section->VertexBuffer->VertexBufferRHI.GetReference());
	ASSERT_NE(Uploaded, nullptr);
	// 24 vertices of 48 bytes each make 1152 bytes, so a change to the vertex layout shows up
	// here.
	EXPECT_EQ(Uploaded->Num(), 24 * 48);
}
