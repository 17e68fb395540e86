#pragma once

#include "EngineModule.h"
#include "GameFramework/Info.h"
#include "UObject/SubclassOf.h"

class AController;
class AGameStateBase;
class AHUD;
class APawn;
class APlayerController;
class APlayerStart;

// The rules of the running map; one per world, spawned when the map loads. It brings the local player
// in: a player controller, its HUD, and a pawn at a player start that the controller possesses.
UCLASS()
class ENGINE_API AGameModeBase : public AInfo
{
	GENERATED_CLASS(AGameModeBase, AInfo)
public:
	AGameModeBase();
	explicit AGameModeBase(const FObjectInitializer& ObjectInitializer);

	UPROPERTY() TSubclassOf<APawn> DefaultPawnClass;
	UPROPERTY() TSubclassOf<APlayerController> PlayerControllerClass;
	UPROPERTY() TSubclassOf<AHUD> HUDClass;
	UPROPERTY() TSubclassOf<AGameStateBase> GameStateClass;
	UPROPERTY() AGameStateBase* GameState = nullptr;
	UPROPERTY() bool bStartPlayersAsSpectators = false;

	// Right after the game mode is spawned, before the map's actors are initialised for play.
	virtual void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage);
	virtual void InitGameState();
	virtual void PreInitializeComponents() override;

	// Starts play in the world (through the game state).
	virtual void StartPlay();
	virtual bool HasMatchStarted() const;

	// Joining: Login makes the player controller; PostLogin gives it a HUD and a pawn.
	virtual APlayerController* Login(const FString& Options, FString& ErrorMessage);
	virtual void PostLogin(APlayerController* NewPlayer);
	virtual void Logout(AController* Exiting) { (void)Exiting; }
	virtual APlayerController* SpawnPlayerController(const FVector& SpawnLocation, const FRotator& SpawnRotation);
	virtual void InitializeHUDForPlayer(APlayerController* NewPlayer);
	virtual void HandleStartingNewPlayer(APlayerController* NewPlayer);

	// Spawning pawns.
	virtual void RestartPlayer(AController* NewPlayer);
	virtual void RestartPlayerAtPlayerStart(AController* NewPlayer, AActor* StartSpot);
	virtual void RestartPlayerAtTransform(AController* NewPlayer, const FTransform& SpawnTransform);
	virtual AActor* FindPlayerStart(AController* Player, const FString& IncomingName = FString());
	// A player start not blocked by anything, picked at random among the free ones (a blocked one if
	// all are); none when the map has no player start.
	virtual AActor* ChoosePlayerStart(AController* Player);
	virtual bool ShouldSpawnAtStartSpot(AController* Player);
	virtual bool PlayerCanRestart(APlayerController* Player);
	virtual UClass* GetDefaultPawnClassForController(AController* InController);
	virtual APawn* SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot);
	virtual APawn* SpawnDefaultPawnAtTransform(AController* NewPlayer, const FTransform& SpawnTransform);
	virtual void FinishRestartPlayer(AController* NewPlayer, const FRotator& StartRotation);
	virtual void SetPlayerDefaults(APawn* PlayerPawn) { (void)PlayerPawn; }

	template <class T>
	T* GetGameState() const
	{
		return Cast<T>(GameState);
	}
};
