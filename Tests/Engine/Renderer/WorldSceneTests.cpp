/*
 * Checks that a world's render scene follows its components through registration, destruction, a
 * dirty render state and a move. The tests change a component on the game thread, usually tick the
 * world, then flush the rendering commands before looking at proxies and counters. The static
 * counters on the test component tell a proxy that was kept from one that was rebuilt.
 */
#include "NullRHIWorldFixture.h"
#include "Rendering/PrimitiveSceneProxy.h"
#include "Rendering/SceneInterface.h"
#include "Scene.h"
#include "TestMeshComponent.h"

// A world of a running engine with the renderer loaded: its render scene follows its components.
class FWorldScene : public FNullRHIWorldFixture
{
protected:
	// An actor whose root is a registered box component at Location.
	UTestMeshComponent* SpawnBox(const FVector& Location)
	{
		AActor* Actor = Spawn<AActor>(Location);
		UTestMeshComponent* Box = NewObject<UTestMeshComponent>(Actor);
		Box->AddBox(FVector(-50.f, -50.f, -50.f), FVector(50.f, 50.f, 50.f), FColor(90, 160, 60, 255));
		Actor->SetRootComponent(Box);
		Box->SetWorldLocation(Location);
		// Registered last, so that the proxy is built with the box and the location already in
		// place.
		Box->RegisterComponent();
		return Box;
	}
};

TEST_F(FWorldScene, EveryWorldGetsARenderSceneThatTheWorldReleases)
{
	ASSERT_NE(GetWorld()->Scene, nullptr);
	EXPECT_EQ(GetWorld()->Scene->GetWorld(), GetWorld());
	EXPECT_EQ(GetWorld()->Scene->GetNumPrimitives(), 0);
}

TEST_F(FWorldScene, ARegisteredComponentIsInTheSceneUntilItIsDestroyed)
{
	// The counter is static and shared by all tests, so only the difference from this value means
	// anything.
	const int32 LiveBefore = UTestMeshComponent::NumLiveProxies.load();
	UTestMeshComponent* Box = SpawnBox(FVector(500.f, 0.f, 0.f));
	FlushRenderingCommands();
	ASSERT_NE(Box->SceneProxy, nullptr);
	EXPECT_EQ(GetWorld()->Scene->GetNumPrimitives(), 1);
	EXPECT_EQ(UTestMeshComponent::NumLiveProxies.load(), LiveBefore + 1);
	EXPECT_TRUE(Box->SceneProxy->GetLocalToWorld().GetOrigin().Equals(FVector(500.f, 0.f, 0.f)));

	Box->DestroyComponent();
	Tick();
	FlushRenderingCommands();
	EXPECT_EQ(Box->SceneProxy, nullptr);
	EXPECT_EQ(GetWorld()->Scene->GetNumPrimitives(), 0);
	EXPECT_EQ(UTestMeshComponent::NumLiveProxies.load(), LiveBefore);
}

TEST_F(FWorldScene, DestroyingTheActorRemovesItsComponentsProxies)
{
	const int32 LiveBefore = UTestMeshComponent::NumLiveProxies.load();
	UTestMeshComponent* Box = SpawnBox(FVector(500.f, 0.f, 0.f));
	// Only the actor is destroyed; its component and proxy have to go with it.
	Box->GetOwner()->Destroy();
	Tick();
	FlushRenderingCommands();
	EXPECT_EQ(GetWorld()->Scene->GetNumPrimitives(), 0);
	EXPECT_EQ(UTestMeshComponent::NumLiveProxies.load(), LiveBefore);
}

TEST_F(FWorldScene, ADirtyRenderStateBuildsANewProxyAtTheEndOfTheFrame)
{
	UTestMeshComponent* Box = SpawnBox(FVector(500.f, 0.f, 0.f));
	FlushRenderingCommands();
	// Read after the flush, so the proxy made by spawning is already counted and only a rebuild
	// can add to it.
	const int32 CreatedBefore = UTestMeshComponent::NumProxiesCreated.load();

	Box->AddBox(FVector(60.f, -10.f, -10.f), FVector(80.f, 10.f, 10.f), FColor(255, 255, 255, 255));
	Box->MarkRenderStateDirty();
	Tick();
	FlushRenderingCommands();

	EXPECT_EQ(UTestMeshComponent::NumProxiesCreated.load(), CreatedBefore + 1);
	ASSERT_NE(Box->SceneProxy, nullptr);
	// The new proxy holds both boxes, 24 vertices each: 48 shows that it was built from the
	// current geometry.
	EXPECT_EQ(static_cast<FTestMeshSceneProxy*>(Box->SceneProxy)->VertexBuffer.Vertices.Num(), 48);
	EXPECT_EQ(GetWorld()->Scene->GetNumPrimitives(), 1);
}

TEST_F(FWorldScene, AMoveSendsTheTransformToTheSameProxy)
{
	UTestMeshComponent* Box = SpawnBox(FVector(500.f, 0.f, 0.f));
	FlushRenderingCommands();
	const int32 CreatedBefore = UTestMeshComponent::NumProxiesCreated.load();
	FPrimitiveSceneProxy* Proxy = Box->SceneProxy;

	Box->SetWorldLocation(FVector(500.f, 300.f, 20.f));
	Tick();
	FlushRenderingCommands();

	EXPECT_EQ(UTestMeshComponent::NumProxiesCreated.load(), CreatedBefore);
	// The count and the pointer are both checked, since a rebuilt proxy could be allocated at the
	// old one's address.
	EXPECT_EQ(Box->SceneProxy, Proxy);
	EXPECT_TRUE(Proxy->GetLocalToWorld().GetOrigin().Equals(FVector(500.f, 300.f, 20.f)));
	// The box is symmetric about its own origin, from -50 to 50, so the centre of its bounds is
	// the component's location.
	EXPECT_TRUE(Proxy->GetBounds().Origin.Equals(FVector(500.f, 300.f, 20.f)));
}
