/*
 * Edits the demo map as a JSON tree: MakeBaseMap drops the actors whose class lies under
 * /Game/Characters/, and MakeFightMap parses that text again and appends fighters to the same
 * Actors array. Between the two, the caller has to write and load the base map, because
 * FindFreeSpots asks a live world's collision and not the JSON.
 */
#include "FightMap.h"

#include "Config/ProjectPaths.h"
#include "Engine/World.h"
#include "Physics/CollisionShape.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
using FJson = nlohmann::ordered_json;

// Wider than a test capsule's 88 cm diameter, so neighbours on the grid keep 32 cm between them.
// The field gives 44 steps in X and 31 in Y, at most 1,364 spots.
constexpr float GridStep = 120.f;
// Up the field from the player start, clear of the walls round it (cm).
constexpr float FieldNearX = 600.f;
constexpr float FieldFarX = 5800.f;
constexpr float FieldHalfWidth = 1850.f;
// Where the demo map places its characters, and their capsule with room to spare.
constexpr float SpotZ = 100.f;
constexpr float ClearRadius = 44.f;
constexpr float ClearHalfHeight = 88.f;

// Four cover, three ranged and three melee fighters in every ten, the director's shares of the roles.
const char* const KindCycle[] = {"BP_CoverFighter", "BP_RangedFighter", "BP_MeleeFighter", "BP_CoverFighter", "BP_RangedFighter",
	"BP_MeleeFighter", "BP_CoverFighter", "BP_RangedFighter", "BP_MeleeFighter", "BP_CoverFighter"};

bool IsCharacter(const FJson& Actor)
{
	const auto Class = Actor.find("Class");
	// rfind from position 0 matches only at the start. An actor without a class, or with one that
	// is not a string, counts as no character and stays in the map.
	return Class != Actor.end() && Class->is_string() && Class->get<std::string>().rfind("/Game/Characters/", 0) == 0;
}
} // namespace

std::string FFightMap::MakeBaseMap(FString& OutError)
{
	const std::string Path = std::string(*FProjectPaths::ProjectContentDir()) + "/Maps/Demo.json";
	std::ifstream Stream(Path);
	if (!Stream)
	{
		OutError = FString::Printf(TEXT("cannot read %s"), Path.c_str());
		return std::string();
	}
	// With exceptions turned off, bad JSON comes back as a discarded value, which the next check
	// catches.
	FJson Map = FJson::parse(Stream, nullptr, false);
	if (Map.is_discarded() || !Map.contains("Actors") || !Map["Actors"].is_array())
	{
		OutError = FString::Printf(TEXT("%s is no map"), Path.c_str());
		return std::string();
	}
	FJson Kept = FJson::array();
	for (const FJson& Actor : Map["Actors"])
	{
		if (!IsCharacter(Actor))
		{
			Kept.push_back(Actor);
		}
	}
	Map["Actors"] = Kept;
	return Map.dump(1);
}

std::vector<FVector> FFightMap::FindFreeSpots(UWorld* World, int32 Count)
{
	std::vector<FVector> Spots;
	for (float X = FieldNearX; X <= FieldFarX; X += GridStep)
	{
		for (float Y = -FieldHalfWidth; Y <= FieldHalfWidth; Y += GridStep)
		{
			const FVector Spot(X, Y, SpotZ);
			if (!World->OverlapBlockingTestByChannel(
					Spot, FQuat::Identity, ECC_Pawn, FCollisionShape::MakeCapsule(ClearRadius, ClearHalfHeight)))
			{
				Spots.push_back(Spot);
			}
		}
	}
	// Nearest to the player start (the origin) first; the grid order breaks ties, so the spots repeat.
	std::stable_sort(Spots.begin(), Spots.end(), [](const FVector& A, const FVector& B) { return A.SizeSquared2D() < B.SizeSquared2D(); });
	// Only ever shortens the list: resizing a shorter one would pad it with made-up spots and hide
	// the shortage from the caller.
	if (int32(Spots.size()) > Count)
	{
		Spots.resize(size_t(Count));
	}
	return Spots;
}

std::string FFightMap::MakeFightMap(const std::string& BaseMap, const std::vector<FVector>& Spots)
{
	FJson Map = FJson::parse(BaseMap);
	FJson& Actors = Map["Actors"];
	for (size_t Index = 0; Index < Spots.size(); ++Index)
	{
		// Index 13 takes entry 3, BP_CoverFighter, and so the class
		// /Game/Characters/BP_CoverFighter.BP_CoverFighter_C.
		const std::string Kind = KindCycle[Index % (sizeof(KindCycle) / sizeof(KindCycle[0]))];
		FJson Actor;
		Actor["Class"] = "/Game/Characters/" + Kind + "." + Kind + "_C";
		Actor["Name"] = "Fighter_" + std::to_string(Index);
		Actor["Location"] = {Spots[Index].X, Spots[Index].Y, Spots[Index].Z};
		Actor["Rotation"] = {0, 180, 0};
		Actors.push_back(Actor);
	}
	return Map.dump(1);
}

bool FFightMap::Write(const std::string& Path, const std::string& Text, FString& OutError)
{
	std::ofstream Stream(Path);
	Stream << Text;
	// Closed before the check, since buffered text may fail only when it is flushed. A failed open
	// is caught here too.
	Stream.close();
	if (!Stream)
	{
		OutError = FString::Printf(TEXT("cannot write %s"), Path.c_str());
		return false;
	}
	return true;
}
