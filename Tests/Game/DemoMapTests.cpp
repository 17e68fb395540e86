// The demo map as it ships: its actors load and show their meshes, the player starts on solid floor, and
// its markers and characters are placed the way the game's rules need them.

#include "AICharacter.h"
#include "AIDirector.h"
#include "BNGameMode.h"
#include "BNPlayerPawn.h"
#include "Components/CapsuleComponent.h"
#include "CoverLocation.h"
#include "Engine/MapLoader.h"
#include "FighterSpawn.h"
#include "FleeLocation.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerStart.h"
#include "Navigation/NavigationSystem.h"
#include "Physics/CollisionQueryParams.h"
#include "Physics/HitResult.h"
#include "UObject/Properties.h"
#include "VoxelMesh.h"
#include "VoxelMeshActor.h"
#include "VoxelMeshComponent.h"
#include "WorldFixture.h"

#include <gtest/gtest.h>

class DemoMap : public FWorldFixture
{
protected:
	FString GetStartMap() const override { return TEXT("Demo"); }
};

TEST_F(DemoMap, LoadsWithoutWarningsAndEveryVoxelActorShowsACookedMesh)
{
	EXPECT_TRUE(FMapLoader::GetLastWarnings().IsEmpty()) << *FMapLoader::GetLastWarnings()[0];
	const TArray<AVoxelMeshActor*> Actors = GetActorsOf<AVoxelMeshActor>();
	EXPECT_GT(Actors.Num(), 20);
	for (const AVoxelMeshActor* Actor : Actors)
	{
		const UVoxelMesh* Mesh = Actor->GetVoxelComponent()->GetVoxelMesh();
		ASSERT_NE(Mesh, nullptr) << *Actor->GetName();
		EXPECT_FALSE(Actor->GetVoxelComponent()->GetActiveSections().IsEmpty()) << *Actor->GetName();
		EXPECT_FALSE(Actor->GetVoxelComponent()->GetActiveConvexHull().VertexData.IsEmpty()) << *Actor->GetName();

		// Bounds are stored with the component, as setting its mesh computed them; loading keeps them.
		FBox Box;
		for (const FVoxelMeshSection& Section : Mesh->GetDefaultMeshSections())
		{
			for (const FVoxelMeshVertex& Vertex : Section.VertexBuffer)
			{
				Box += Vertex.Position;
			}
		}
		const FBoxSphereBounds& Stored = Actor->GetVoxelComponent()->GetLocalBounds();
		EXPECT_TRUE(Stored.Origin.Equals(Box.GetCenter(), 0.01f) && Stored.BoxExtent.Equals(Box.GetExtent(), 0.01f))
			<< *Actor->GetName() << ": LocalBounds are stale; the mesh spans (" << Box.Min.X << ", " << Box.Min.Y << ", " << Box.Min.Z
			<< ") to (" << Box.Max.X << ", " << Box.Max.Y << ", " << Box.Max.Z << ")";
	}
}

TEST_F(DemoMap, ThePlayerStartsAtThePlayerStartAboveSolidFloor)
{
	const TArray<APlayerStart*> Starts = GetActorsOf<APlayerStart>();
	ASSERT_EQ(Starts.Num(), 1);
	ASSERT_NE(GetPlayerController(), nullptr);
	const ABNPlayerPawn* Pawn = Cast<ABNPlayerPawn>(GetPlayerController()->GetPawn());
	ASSERT_NE(Pawn, nullptr) << "the game mode's player pawn";
	// Under the start, its capsule already standing on the floor below.
	EXPECT_NEAR(FVector::Dist2D(Pawn->GetActorLocation(), Starts[0]->GetActorLocation()), 0.f, 1.f);
	EXPECT_LE(Pawn->GetActorLocation().Z, Starts[0]->GetActorLocation().Z);
	EXPECT_NEAR(Pawn->GetActorLocation().Z - Pawn->GetCapsuleComponent()->GetScaledCapsuleHalfHeight(), 0.f, 5.f);

	// The floor's tiles have their tops at z = 0; the walls and crates stand on it.
	FHitResult Hit;
	const FVector Start = Starts[0]->GetActorLocation();
	ASSERT_TRUE(GetWorld()->LineTraceSingleByChannel(Hit, Start, Start - FVector(0.f, 0.f, 500.f), ECC_Visibility));
	EXPECT_NEAR(Hit.ImpactPoint.Z, 0.f, 0.5f);
	EXPECT_NE(Cast<AVoxelMeshActor>(Hit.GetActor()), nullptr);
}

TEST_F(DemoMap, EveryMarkerAndCharacterStandsOnTheNavigation)
{
	UNavigationSystem* Navigation = UNavigationSystem::GetCurrent(GetWorld());
	ASSERT_NE(Navigation, nullptr);
	TArray<AActor*> Placed;
	for (AActor* Actor : GetActorsOf<AActor>())
	{
		if (Actor->IsA<ACoverLocation>() || Actor->IsA<AFleeLocation>() || Actor->IsA<AFighterSpawn>() || Actor->IsA<AAICharacter>())
		{
			Placed.Add(Actor);
		}
	}
	ASSERT_GT(Placed.Num(), 20);
	for (AActor* Actor : Placed)
	{
		// Markers stand on the floor or, like characters, a capsule's height above it.
		FNavLocation OnMesh;
		EXPECT_TRUE(Navigation->ProjectPointToNavigation(Actor->GetActorLocation(), OnMesh, FVector(50.f, 50.f, 150.f)))
			<< *Actor->GetName() << " is off the navigation: no character could go there";
	}
}

TEST_F(DemoMap, FighterSpawnsLieInTheDirectorsBandAroundThePlayerStartAndSomeOutsideIt)
{
	const ABNGameMode* GameMode = Cast<ABNGameMode>(GetWorld()->GetAuthGameMode());
	ASSERT_NE(GameMode, nullptr);
	AAIDirector* Director = GameMode->GetAIDirector();
	ASSERT_NE(Director, nullptr) << "the game mode names the director class";
	UProperty* Band = Director->GetClass()->FindPropertyByName(FName(TEXT("SpawnDistance")));
	ASSERT_NE(Band, nullptr);
	const FVector2D Distance = *Band->ContainerPtrToValuePtr<FVector2D>(Director);
	const TArray<APlayerStart*> Starts = GetActorsOf<APlayerStart>();
	ASSERT_EQ(Starts.Num(), 1);
	int32 Inside = 0;
	int32 Outside = 0;
	for (const AFighterSpawn* Spawn : GetActorsOf<AFighterSpawn>())
	{
		const float D = FVector::Dist(Spawn->GetActorLocation(), Starts[0]->GetActorLocation());
		++(D > Distance.X && D < Distance.Y ? Inside : Outside);
	}
	// The first wave comes while the player is still near the start.
	EXPECT_GE(Inside, 3);
	EXPECT_GE(Outside, 1) << "spawns out of the band show that the director picks by distance";
}

TEST_F(DemoMap, EveryCoverHidesItsMarkerFromThePlayerStartBehindAWallOrCrates)
{
	const TArray<ACoverLocation*> Covers = GetActorsOf<ACoverLocation>();
	ASSERT_GE(Covers.Num(), 6);
	const FVector Start = GetActorsOf<APlayerStart>()[0]->GetActorLocation();
	APawn* Pawn = GetPlayerController()->GetPawn();
	// Eyes of a standing character: the capsule's centre 88 cm above the floor, 78 cm below its top.
	const float EyeHeight = 166.f;
	for (const ACoverLocation* Cover : Covers)
	{
		SCOPED_TRACE(*Cover->GetName());
		// Facing away from the start: a threat there lies outside the cone the marker faces.
		EXPECT_TRUE(Cover->IsCoverValid(Start));
		const FVector Eye(Start.X, Start.Y, EyeHeight);
		const FVector Hidden(Cover->GetActorLocation().X, Cover->GetActorLocation().Y, EyeHeight);
		FHitResult Hit;
		const FCollisionQueryParams Params(FName(TEXT("DemoMapCover")), false, Pawn);
		ASSERT_TRUE(GetWorld()->LineTraceSingleByChannel(Hit, Eye, Hidden, ECC_GameTraceChannel1, Params)) << "nothing hides it";
		EXPECT_NE(Cast<AVoxelMeshActor>(Hit.GetActor()), nullptr);
	}
}
