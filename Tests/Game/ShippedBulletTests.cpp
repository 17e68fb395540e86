// The shipped bullets as a player sees them: each carries a glowing tracer that trails its collision
// sphere, coloured by who shot it, and that collides with nothing, so that it changes nothing the game does.

#include "Assets/AssetLoader.h"
#include "Components/SphereComponent.h"
#include "Physics/ProjectileMovementComponent.h"
#include "TestProjectRoot.h"
#include "VoxelMesh.h"
#include "VoxelMeshComponent.h"
#include "Weapons/BaseBullet.h"
#include "WorldFixture.h"

#include <gtest/gtest.h>

namespace
{
class ShippedBullets : public FWorldFixture
{
protected:
	const FTestProjectRoot Project{ETestRootConfig::Project, "Content"};
};

FBox MeshBox(const UVoxelMesh& Mesh)
{
	FVector Min, Max;
	return Mesh.GetDefaultSectionsBox(Min, Max) ? FBox(Min, Max) : FBox();
}

// The colour most of the tracer's faces show (its body).
FColor BodyColor(const UVoxelMesh& Mesh)
{
	TMap<uint32, int32> Counts;
	FColor Most;
	int32 MostCount = 0;
	for (const FVoxelMeshSection& Section : Mesh.GetDefaultMeshSections())
	{
		for (const FVoxelMeshVertex& Vertex : Section.VertexBuffer)
		{
			int32& Count = Counts.FindOrAdd(Vertex.Color.ToPackedARGB());
			if (++Count > MostCount)
			{
				MostCount = Count;
				Most = Vertex.Color;
			}
		}
	}
	return Most;
}
} // namespace

TEST_F(ShippedBullets, EachBulletShowsAGlowingTracerBehindItsSphereThatCollidesWithNothing)
{
	enum class ELook : uint8
	{
		Yellow, // the player's rifle
		Red,    // the enemies'
		Cyan,   // the finisher's, as its laser sight
	};
	struct FCase
	{
		const TCHAR* Path;
		ELook Look;
	};
	const FCase Cases[] = {
		{TEXT("/Game/Weapons/BP_PlayerBullet.BP_PlayerBullet_C"), ELook::Yellow},
		{TEXT("/Game/Weapons/BP_EnemyBullet.BP_EnemyBullet_C"), ELook::Red},
		{TEXT("/Game/Weapons/BP_FinisherBullet.BP_FinisherBullet_C"), ELook::Cyan},
	};
	TMap<FString, float> Lengths;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(*FString(Case.Path));
		FString Error;
		UClass* Class = FAssetLoader::LoadClass(ABaseBullet::StaticClass(), Case.Path, &Error);
		ASSERT_NE(Class, nullptr) << *Error;
		EXPECT_TRUE(FAssetLoader::GetLastWarnings().IsEmpty()) << *FAssetLoader::GetLastWarnings()[0];
		ABaseBullet* Bullet = Spawn<ABaseBullet>(Class, FVector(0.f, 0.f, 100.f), FRotator(0.f, 90.f, 0.f));
		ASSERT_NE(Bullet, nullptr);
		const UVoxelMeshComponent* Tracer = Cast<UVoxelMeshComponent>(Bullet->FindComponentByName(FName(TEXT("Tracer"))));
		ASSERT_NE(Tracer, nullptr);
		EXPECT_TRUE(Tracer->IsRegistered());
		EXPECT_EQ(Tracer->GetAttachParent(), Bullet->GetCollisionMeshComponent());
		EXPECT_FALSE(Tracer->IsCollisionEnabled());
		EXPECT_FALSE(Tracer->IsPhysicsStateCreated());
		const UVoxelMesh* Mesh = Tracer->GetVoxelMesh();
		ASSERT_NE(Mesh, nullptr);
		ASSERT_FALSE(Tracer->GetActiveSections().IsEmpty());

		// Bounds are stored with the component, as setting its mesh computed them; loading keeps them.
		const FBox Box = MeshBox(*Mesh);
		const FBoxSphereBounds& Stored = Tracer->GetLocalBounds();
		EXPECT_TRUE(Stored.Origin.Equals(Box.GetCenter(), 0.01f) && Stored.BoxExtent.Equals(Box.GetExtent(), 0.01f))
			<< "LocalBounds are stale: the mesh spans (" << Box.Min.X << ", " << Box.Min.Y << ", " << Box.Min.Z << ") to (" << Box.Max.X
			<< ", " << Box.Max.Y << ", " << Box.Max.Z << ")";
		Lengths.Add(Case.Path, Box.GetSize().X);

		// A streak along the flight, behind the sphere: the bullet flies along its facing (+Y here).
		EXPECT_GT(Box.GetSize().X, 4.f * Box.GetSize().Y);
		EXPECT_NEAR(Box.Max.X, 0.f, 0.01f);
		EXPECT_TRUE(Bullet->GetProjectileMovement()->Velocity.GetSafeNormal().Equals(FVector(0.f, 1.f, 0.f), 1e-3f));
		EXPECT_LT(Tracer->Bounds.Origin.Y, Bullet->GetActorLocation().Y - Box.GetExtent().X * 0.5f);

		// Drawn: the scene has its proxy, and in flight its bounds keep trailing the sphere, so that the
		// view does not cull it where it no longer is.
		EXPECT_TRUE(Tracer->IsRenderStateCreated());
		EXPECT_NE(Tracer->SceneProxy, nullptr);
		EXPECT_TRUE(Tracer->IsVisible());
		const float StartY = Bullet->GetActorLocation().Y;
		Tick(3);
		ASSERT_TRUE(IsValid(Bullet)) << "it flies on through empty space";
		EXPECT_GT(Bullet->GetActorLocation().Y, StartY + 100.f);
		EXPECT_NEAR(Tracer->Bounds.Origin.Y, Bullet->GetActorLocation().Y - Box.GetExtent().X, 0.5f);
		EXPECT_NE(Tracer->SceneProxy, nullptr);

		// Glowing (the emissive value rides in UV2's second channel), in its shooter's colour.
		for (const FVoxelMeshSection& Section : Mesh->GetDefaultMeshSections())
		{
			for (const FVoxelMeshVertex& Vertex : Section.VertexBuffer)
			{
				ASSERT_GT(Vertex.UV2.Y, 0.f);
			}
		}
		const FColor Body = BodyColor(*Mesh);
		const bool bLooks = Case.Look == ELook::Yellow ? Body.R > 200 && Body.G > 150 && Body.B < 100
			: Case.Look == ELook::Red                  ? Body.R > 200 && Body.G < 100 && Body.B < 100
													   : Body.R < 100 && Body.G > 150 && Body.B > 200;
		EXPECT_TRUE(bLooks) << "body colour " << int32(Body.R) << ", " << int32(Body.G) << ", " << int32(Body.B);
	}
	EXPECT_GT(Lengths[Cases[2].Path], Lengths[Cases[0].Path]) << "the finisher's heavy shot has the larger tracer";
}
