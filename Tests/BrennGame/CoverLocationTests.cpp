/*
 * Tests the actors that mark places in a level: the angle test by which a cover decides whether it
 * shields from a threat, and the global sets that list the markers in play. A cover derives its
 * half angle when play begins, so the fixture spawns it deferred, sets the cone and only then
 * finishes the spawn. The last test follows the sets through spawning, destruction and the end of
 * the world.
 */
#include "GameTestWorld.h"

#include "CoverLocation.h"
#include "FighterSpawn.h"
#include "FleeLocation.h"

namespace
{
class LevelMarkers : public FGameTestWorld
{
protected:
	// A cover at the origin facing Yaw, with MaxCoverAngle set as a level designer would, before it begins play.
	ACoverLocation* AddCover(float MaxCoverAngle, float Yaw = 0.f)
	{
		const FTransform Where(FRotator(0.f, Yaw, 0.f), FVector::ZeroVector);
		// Deferred spawning holds BeginPlay back until FinishSpawning. The angle has to be written
		// in between, through reflection, or HalfAngle would be computed from the class default.
		ACoverLocation* Cover = GetWorld()->SpawnActorDeferred<ACoverLocation>(ACoverLocation::StaticClass(), Where);
		*ACoverLocation::StaticClass()->FindPropertyByName(FName(TEXT("MaxCoverAngle")))->ContainerPtrToValuePtr<float>(Cover) =
			MaxCoverAngle;
		Cover->FinishSpawning(Where);
		return Cover;
	}

	static FVector AtAngle(float Degrees)
	{
		return FVector(FMath::Cos(FMath::DegreesToRadians(Degrees)), FMath::Sin(FMath::DegreesToRadians(Degrees)), 0.f) * 300.f;
	}

	template <class T>
	static TArray<T*> Listed(const TSet<T*>& Registry)
	{
		// Keeps the set's iteration order, so that tests can compare order as well as content.
		TArray<T*> Result;
		for (T* Marker : Registry)
		{
			Result.Add(Marker);
		}
		return Result;
	}
};
} // namespace

TEST_F(LevelMarkers, ACoverProtectsAgainstThreatsOutsideTheConeAroundItsForwardAxis)
{
	// The cone spans MaxCoverAngle in total, half to each side. At 60 a threat 29 degrees off is
	// inside and one at 31 is outside; at 359 the half is 179.5, so only a sliver straight behind
	// stays protected.
	const struct
	{
		const char* Name;
		float MaxCoverAngle;
		float Yaw;
		FVector Threat;
		bool bValid;
	} Cases[] = {
		{"a threat at the cover itself", 60.f, 0.f, FVector::ZeroVector, true},
		{"straight ahead", 60.f, 0.f, AtAngle(0.f), false},
		{"straight ahead, even with no cone", 0.f, 0.f, AtAngle(0.f), false},
		{"straight ahead, the widest cone", 359.f, 0.f, AtAngle(0.f), false},
		{"straight behind", 60.f, 0.f, AtAngle(180.f), true},
		{"straight behind, the widest cone", 359.f, 0.f, AtAngle(180.f), true},
		{"inside the default cone", 60.f, 0.f, AtAngle(29.f), false},
		{"just outside the default cone", 60.f, 0.f, AtAngle(31.f), true},
		{"one degree off with no cone", 0.f, 0.f, AtAngle(1.f), true},
		{"the cone turns with the cover", 60.f, 90.f, AtAngle(90.f), false},
		{"what was ahead is to its side", 60.f, 90.f, AtAngle(0.f), true},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ACoverLocation* Cover = AddCover(Case.MaxCoverAngle, Case.Yaw);
		EXPECT_EQ(Cover->IsCoverValid(Case.Threat), Case.bValid);
		EXPECT_FLOAT_EQ(Cover->HalfAngle, Case.MaxCoverAngle * 0.5f * 0.017453292f) << "computed when play begins";
		// Takes the cover out of the world before the next row puts another at the origin.
		Cover->Destroy();
	}
}

TEST_F(LevelMarkers, ACoverAskedBeforeItsHalfAngleIsComputedUsesNone)
{
	const FTransform Where(FRotator(0.f, 0.f, 0.f), FVector::ZeroVector);
	ACoverLocation* Cover = GetWorld()->SpawnActorDeferred<ACoverLocation>(ACoverLocation::StaticClass(), Where);
	EXPECT_EQ(Cover->HalfAngle, 0.f);
	EXPECT_TRUE(Cover->IsCoverValid(AtAngle(10.f))) << "only straight ahead is inside a cone of 0";
	EXPECT_FALSE(Cover->bOccupied);
	// Nothing has set MaxCoverAngle here, so the class default is used; 10 degrees then falls
	// inside the cone and the answer flips.
	Cover->UpdateHalfAngle();
	EXPECT_FALSE(Cover->IsCoverValid(AtAngle(10.f)));
	Cover->FinishSpawning(Where);
}

TEST_F(LevelMarkers, MarkersAreListedFromTheirBeginPlayToTheirEndPlayInJoiningOrder)
{
	// The sets are global, so an entry left behind by an earlier test would show up here.
	ASSERT_TRUE(AllCoverLocations.IsEmpty());
	ACoverLocation* A = AddCover(60.f);
	ACoverLocation* B = AddCover(60.f);
	ACoverLocation* C = AddCover(60.f);
	EXPECT_EQ(Listed(AllCoverLocations), (TArray<ACoverLocation*>{A, B, C}));
	B->Destroy();
	EXPECT_EQ(Listed(AllCoverLocations), (TArray<ACoverLocation*>{A, C})) << "gone before the next query";
	// Joining order holds only until a marker leaves: D fills the gap of B and is listed before C,
	// which joined earlier.
	ACoverLocation* D = AddCover(60.f);
	EXPECT_EQ(Listed(AllCoverLocations), (TArray<ACoverLocation*>{A, D, C})) << "a later marker takes the freed slot";

	AFighterSpawn* Spawner = Spawn<AFighterSpawn>(FVector(100.f, 200.f, 0.f), FRotator(0.f, 45.f, 0.f));
	AFleeLocation* Refuge = Spawn<AFleeLocation>(FVector(-300.f, 0.f, 0.f));
	EXPECT_EQ(Listed(AllFighterSpawns), (TArray<AFighterSpawn*>{Spawner}));
	EXPECT_EQ(Listed(AllFleeLocations), (TArray<AFleeLocation*>{Refuge}));
	EXPECT_TRUE(Spawner->GetActorLocation().Equals(FVector(100.f, 200.f, 0.f))) << "placed by their own transform";
	EXPECT_TRUE(Spawner->GetActorRotation().Equals(FRotator(0.f, 45.f, 0.f), 1e-3f));
	Refuge->Destroy();
	EXPECT_TRUE(AllFleeLocations.IsEmpty());

	// The world's end of play takes the rest out.
	Shutdown();
	EXPECT_TRUE(AllCoverLocations.IsEmpty());
	EXPECT_TRUE(AllFighterSpawns.IsEmpty());
}
