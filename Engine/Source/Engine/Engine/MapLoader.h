#pragma once

#include "EngineModule.h"

class UWorld;

// Reads map files: JSON in Content/Maps, tagged like assets.
//
//   {
//     "WorldSettings": {"DefaultGameMode": "/Script/Engine.GameModeBase"},
//     "Actors": [
//       {"Class": "/Script/Engine.PlayerStart", "Name": "PlayerStart_0",
//        "Location": [0, 0, 100], "Rotation": [0, 90, 0], "Scale": [1, 1, 1],
//        "Properties": {"InitialLifeSpan": "5"},
//        "Components": {"CollisionCapsule": {"CapsuleRadius": "50"}}}
//     ]
//   }
//
// Class is a class path ("/Script/Pkg.Class", or a data class "/Game/Dir/Name.Name_C"). Location and
// Scale are (X, Y, Z), Rotation is (Pitch, Yaw, Roll) in degrees: the root component's transform.
// Property values are the properties' text form (strings; numbers and booleans are also taken);
// "WorldSettings" holds properties of the world settings actor. Unknown property names are skipped
// with a warning; everything else that does not fit refuses the whole map with one message naming the
// file and the field ("Actors[2].Class: ...").
class ENGINE_API FMapLoader
{
public:
	// The file of a map name: "/Game/Maps/Name", "Name" (in Content/Maps) or a path ending in ".json".
	static bool ResolveMapFile(const FString& MapName, FString& OutFilename, FString& OutError);

	// Creates the map's actors in World (a new world: InitWorld done, nothing begun), in file order,
	// with their components registered and PostLoad run. On failure World may hold part of the map:
	// the caller throws it away.
	static bool LoadInto(const FString& MapName, UWorld* World, FString& OutError);

	// Warnings of the last load (skipped unknown properties), also written to the log.
	static const TArray<FString>& GetLastWarnings();

private:
	static void MarkPawnPlaced(class APawn* Pawn);
};
