#pragma once

// The benchmark's maps, made from the demo map: its field, walls, covers, exits, fighter spawns and the
// player start, without its civilians and fighters. A fight map adds N fighters of the demo's three kinds
// (four cover, three ranged and three melee fighters in every ten, mixed), facing the player, on the free
// spots of a 120 cm grid up the field, nearest to the player first: more fighters fill the field farther
// out at the same density, and 150 of them stand in the player camera's view.

#include "CoreMinimal.h"

#include <string>
#include <vector>

class UWorld;

class FFightMap
{
public:
	// The demo map without its characters, as JSON text; empty with OutError when it cannot be read.
	static std::string MakeBaseMap(FString& OutError);
	// The first Count free spots (cm, at the height the demo places its characters) in World, which has
	// the base map loaded; fewer when the field has no more.
	static std::vector<FVector> FindFreeSpots(UWorld* World, int32 Count);
	// The base map with a fighter at each spot.
	static std::string MakeFightMap(const std::string& BaseMap, const std::vector<FVector>& Spots);
	// Writes Text to Path; false with OutError otherwise.
	static bool Write(const std::string& Path, const std::string& Text, FString& OutError);
};
