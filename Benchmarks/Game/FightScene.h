#pragma once

// The game as the engine loop runs it (input, world tick, end-of-frame updates, HUD, the frame handed to
// the rendering thread), on the null RHI, with a fight map of N fighters (FFightMap) loaded at seed 1.
//
// Fight: the level's fighters take their roles from the director at the start, the director may keep N
// fighters (ActorsLimit raised to N) and sends new ones as fighters die; the player is played by the
// nearest-enemy gunner of the demo run tests and is given health enough for any run, so that the fight
// goes on: goals, weapons, bullets, deaths and voxel animation all run.
// Walk: the base map with the player standing and N plain characters on the same spots, each walking in
// its own direction and turning a little every frame, as the physics benchmark's characters do.
// Demo: the demo map itself with the shipped input timeline, as the headless run of scripts/play plays
// it (N is not used).

#include "CoreMinimal.h"
#include "GameViewport.h"
#include "Input/InputFeed.h"

#include <memory>
#include <string>
#include <vector>

class ACharacter;
class FNearestEnemyGunner;
class UEngine;
class UWorld;

class FFightScene
{
public:
	enum class EMode : uint8
	{
		Fight,
		Walk,
		Demo,
	};

	FFightScene(int32 NumFighters, EMode Mode);
	~FFightScene();
	FFightScene(const FFightScene&) = delete;
	FFightScene& operator=(const FFightScene&) = delete;

	bool IsValid() const { return bValid; }
	const std::string& GetError() const { return Error; }

	// One engine frame of the fixed step (1/60 s).
	void Frame();

	UWorld* GetWorld() const;
	// Fighters alive in the world, and bullets in flight.
	int32 CountLivingFighters() const;
	int32 CountBullets() const;

	// Writes the fight map of NumFighters to Path (for running the game itself on it); false with OutError.
	static bool WriteFightMap(int32 NumFighters, const std::string& Path, FString& OutError);

private:
	// Loads the base map and finds the fighters' spots in it.
	bool LoadBaseMap(int32 NumFighters, std::string& OutBaseMap, std::vector<FVector>& OutSpots);
	bool StartFight(const std::string& BaseMap, const std::vector<FVector>& Spots);
	bool StartWalk(const std::vector<FVector>& Spots);
	bool StartDemo();
	void StepWalkers();

	FGameViewport Viewport;
	UEngine* Engine = nullptr;
	FInputFeed Feed;
	std::unique_ptr<FNearestEnemyGunner> Gunner;
	std::vector<ACharacter*> Walkers;
	std::vector<float> Headings; // radians
	std::string MapPath;         // the fight map written for this scene, removed with it
	bool bValid = false;
	std::string Error;
};
