/*
 * Runs the rules of a map, from creating the game state to giving a player a controller, a HUD and
 * a pawn. Login spawns the controller, and PostLogin then sets the HUD and goes through
 * HandleStartingNewPlayer to RestartPlayer, which picks a start. The restart methods reuse or
 * spawn a pawn, possess it and end in FinishRestartPlayer. The steps are virtual and call one
 * another, so a subclass can replace one and keep the rest.
 */
#include "GameFramework/GameModeBase.h"

#include "Engine/EngineLog.h"
#include "Engine/EngineUtils.h"
#include "Engine/World.h"
#include "GameFramework/DefaultPawn.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/HUD.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "Math/MathUtility.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(AGameModeBase, "/Script/Engine", CLASS_Transient | CLASS_NotPlaceable)
{
	// The "Game" config file name without the Config flag: the game mode carries no config properties.
	Builder.ConfigFileName(TEXT("Game"));
	Builder.Property("DefaultPawnClass", &AGameModeBase::DefaultPawnClass, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(
		"PlayerControllerClass", &AGameModeBase::PlayerControllerClass, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property("HUDClass", &AGameModeBase::HUDClass, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property("GameStateClass", &AGameModeBase::GameStateClass, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property("GameState", &AGameModeBase::GameState, CPF_Transient);
	Builder.Property("bStartPlayersAsSpectators", &AGameModeBase::bStartPlayersAsSpectators, CPF_Edit);
}

AGameModeBase::AGameModeBase() : AGameModeBase(FObjectInitializer::Get())
{
}

AGameModeBase::AGameModeBase(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	// Defaults that a subclass or data class can replace. The class members may also be empty, so
	// the code that spawns from them checks for null first.
	DefaultPawnClass = ADefaultPawn::StaticClass();
	PlayerControllerClass = APlayerController::StaticClass();
	HUDClass = AHUD::StaticClass();
	GameStateClass = AGameStateBase::StaticClass();
}

void AGameModeBase::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
	(void)MapName;
	(void)Options;
	(void)ErrorMessage;
}

// Spawns the game state this early so that it exists before StartPlay needs it. An existing
// GameState makes the method return at once, so a repeated call neither spawns a second one nor
// runs InitGameState again.
void AGameModeBase::PreInitializeComponents()
{
	Super::PreInitializeComponents();
	UWorld* World = GetWorld();
	UClass* StateClass = GameStateClass.Get();
	if (!World || !StateClass || GameState)
	{
		return;
	}
	FActorSpawnParameters Parameters;
	Parameters.Instigator = Instigator;
	GameState = Cast<AGameStateBase>(World->SpawnActor(StateClass, nullptr, nullptr, Parameters));
	World->SetGameState(GameState);
	if (GameState)
	{
		GameState->AuthorityGameMode = this;
		GameState->GameModeClass = GetClass();
	}
	// Also runs when the spawn failed, so an override must allow for a null GameState.
	InitGameState();
}

void AGameModeBase::InitGameState()
{
}

// Exactly one path begins play: the game state passes the call on to the world, and the world is
// called directly only when there is no game state.
void AGameModeBase::StartPlay()
{
	if (GameState)
	{
		GameState->HandleBeginPlay();
	}
	else if (UWorld* World = GetWorld())
	{
		World->NotifyBeginPlay();
	}
}

bool AGameModeBase::HasMatchStarted() const
{
	const UWorld* World = GetWorld();
	return World && World->HasBegunPlay();
}

// The controller is spawned at the origin, since its pawn gets a place only later, in PostLogin.
// On failure the result is null and ErrorMessage names the class; on success ErrorMessage is left
// as it was.
APlayerController* AGameModeBase::Login(const FString& Options, FString& ErrorMessage)
{
	(void)Options;
	APlayerController* NewPlayer = SpawnPlayerController(FVector::ZeroVector, FRotator::ZeroRotator);
	if (!NewPlayer)
	{
		ErrorMessage = FString::Printf(TEXT("Login: could not spawn a player controller of class %s"),
			PlayerControllerClass.Get() ? *PlayerControllerClass.Get()->GetName() : TEXT("None"));
	}
	return NewPlayer;
}

APlayerController* AGameModeBase::SpawnPlayerController(const FVector& SpawnLocation, const FRotator& SpawnRotation)
{
	UWorld* World = GetWorld();
	UClass* ControllerClass = PlayerControllerClass.Get();
	if (!World || !ControllerClass)
	{
		return nullptr;
	}
	FActorSpawnParameters Parameters;
	Parameters.Instigator = Instigator;
	// A controller must not fail to spawn because something already stands at that spot.
	Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	return Cast<APlayerController>(World->SpawnActor(ControllerClass, &SpawnLocation, &SpawnRotation, Parameters));
}

void AGameModeBase::PostLogin(APlayerController* NewPlayer)
{
	if (!NewPlayer)
	{
		return;
	}
	// The HUD is set first, so it is requested even for a player who gets no pawn because
	// PlayerCanRestart refuses.
	InitializeHUDForPlayer(NewPlayer);
	HandleStartingNewPlayer(NewPlayer);
}

void AGameModeBase::InitializeHUDForPlayer(APlayerController* NewPlayer)
{
	NewPlayer->ClientSetHUD(HUDClass);
}

void AGameModeBase::HandleStartingNewPlayer(APlayerController* NewPlayer)
{
	if (PlayerCanRestart(NewPlayer))
	{
		RestartPlayer(NewPlayer);
	}
}

// With bStartPlayersAsSpectators set, players are refused here, and so get no pawn from
// RestartPlayer or RestartPlayerAtPlayerStart.
bool AGameModeBase::PlayerCanRestart(APlayerController* Player)
{
	return Player && !Player->IsPendingKill() && !bStartPlayersAsSpectators;
}

void AGameModeBase::RestartPlayer(AController* NewPlayer)
{
	if (!NewPlayer || NewPlayer->IsPendingKill())
	{
		return;
	}
	// A fresh search comes first; the spot remembered from the last start is only a fallback, and
	// the weak pointer drops it if that actor is gone.
	AActor* StartSpot = FindPlayerStart(NewPlayer);
	if (!StartSpot && NewPlayer->StartSpot.IsValid())
	{
		StartSpot = NewPlayer->StartSpot.Get();
	}
	if (!StartSpot)
	{
		UE_LOG(LogEngine, Warning, TEXT("RestartPlayer: no player start in the map; the pawn starts at the origin"));
	}
	RestartPlayerAtPlayerStart(NewPlayer, StartSpot);
}

// StartSpot may be null, which means the origin with no rotation. The pawn is chosen in order: the
// one the controller already has, then a placed pawn waiting for the local player, then a newly
// spawned one. A pawn that is already there is not moved to the start.
void AGameModeBase::RestartPlayerAtPlayerStart(AController* NewPlayer, AActor* StartSpot)
{
	if (!NewPlayer || NewPlayer->IsPendingKill())
	{
		return;
	}
	// The check applies to player controllers only; another kind of controller passes without it.
	APlayerController* PlayerController = Cast<APlayerController>(NewPlayer);
	if (PlayerController && !PlayerCanRestart(PlayerController))
	{
		return;
	}
	FRotator SpawnRotation = StartSpot ? StartSpot->GetActorRotation() : FRotator::ZeroRotator;
	APawn* PawnToPossess = NewPlayer->GetPawn();
	// A placed pawn that asks for the local player is taken instead of a new one.
	if (!PawnToPossess && PlayerController)
	{
		for (TActorIterator<APawn> It(GetWorld()); It; ++It)
		{
			if (It->AutoPossessPlayer == EAutoReceiveInput::Player0 && !It->GetController())
			{
				PawnToPossess = *It;
				// A placed pawn keeps its own facing, so the view must start from that and not
				// from the player start.
				SpawnRotation = PawnToPossess->GetActorRotation();
				break;
			}
		}
	}
	if (!PawnToPossess && GetDefaultPawnClassForController(NewPlayer))
	{
		PawnToPossess = SpawnDefaultPawnFor(NewPlayer, StartSpot);
	}
	if (!PawnToPossess)
	{
		UE_LOG(LogEngine, Warning, TEXT("RestartPlayer: no pawn could be spawned for %s"), *NewPlayer->GetName());
		return;
	}
	// Recorded only once there is a pawn, and before Possess, so code that runs on possession
	// already sees the new spot. A null StartSpot clears the old one.
	NewPlayer->StartSpot = StartSpot;
	if (NewPlayer->GetPawn() != PawnToPossess)
	{
		NewPlayer->Possess(PawnToPossess);
	}
	FinishRestartPlayer(NewPlayer, SpawnRotation);
}

// A shorter path than RestartPlayerAtPlayerStart: it does not ask PlayerCanRestart, look for
// placed pawns or change the controller's StartSpot, and it gives no warning when no pawn can be
// spawned.
void AGameModeBase::RestartPlayerAtTransform(AController* NewPlayer, const FTransform& SpawnTransform)
{
	if (!NewPlayer || NewPlayer->IsPendingKill())
	{
		return;
	}
	APawn* PawnToPossess = NewPlayer->GetPawn();
	if (!PawnToPossess && GetDefaultPawnClassForController(NewPlayer))
	{
		PawnToPossess = SpawnDefaultPawnAtTransform(NewPlayer, SpawnTransform);
	}
	if (PawnToPossess)
	{
		if (NewPlayer->GetPawn() != PawnToPossess)
		{
			NewPlayer->Possess(PawnToPossess);
		}
		FinishRestartPlayer(NewPlayer, SpawnTransform.Rotator());
	}
}

// Must come after Possess, which sets the control rotation from the pawn, because this replaces
// that value. Roll is dropped to keep the view level: a start of pitch 10, yaw 90, roll 5 gives
// 10, 90, 0.
void AGameModeBase::FinishRestartPlayer(AController* NewPlayer, const FRotator& StartRotation)
{
	FRotator NewControllerRotation = StartRotation;
	NewControllerRotation.Roll = 0.f;
	NewPlayer->SetControlRotation(NewControllerRotation);
	SetPlayerDefaults(NewPlayer->GetPawn());
}

// A name that matches no PlayerStartTag is not an error: the search falls back to
// ChoosePlayerStart, as it does for an empty name. If several starts share the tag, the first one
// found wins.
AActor* AGameModeBase::FindPlayerStart(AController* Player, const FString& IncomingName)
{
	UWorld* World = GetWorld();
	if (!World)
	{
		return nullptr;
	}
	if (!IncomingName.IsEmpty())
	{
		const FName IncomingTag(*IncomingName);
		for (TActorIterator<APlayerStart> It(World); It; ++It)
		{
			if (It->PlayerStartTag == IncomingTag)
			{
				return *It;
			}
		}
	}
	return ChoosePlayerStart(Player);
}

AActor* AGameModeBase::ChoosePlayerStart(AController* Player)
{
	UWorld* World = GetWorld();
	UClass* PawnClass = GetDefaultPawnClassForController(Player);
	// The class default object stands in for the pawn in the fit tests, so nothing has to be
	// spawned to try a start.
	const APawn* PawnToFit = PawnClass ? Cast<APawn>(PawnClass->GetDefaultObject()) : nullptr;

	TArray<APlayerStart*> UnoccupiedStartPoints;
	TArray<APlayerStart*> OccupiedStartPoints;
	for (TActorIterator<APlayerStart> It(World); It; ++It)
	{
		APlayerStart* PlayerStart = *It;
		// A local copy, so the start itself stays put if FindTeleportSpot adjusts the location it
		// is given.
		FVector Location = PlayerStart->GetActorLocation();
		const FRotator Rotation = PlayerStart->GetActorRotation();
		if (!World->EncroachingBlockingGeometry(PawnToFit, Location, Rotation))
		{
			UnoccupiedStartPoints.Add(PlayerStart);
		}
		else if (World->FindTeleportSpot(PawnToFit, Location, Rotation))
		{
			// Blocked, but with room for the pawn close by. A start that fails both tests goes in
			// neither list, so the result can be null even on a map that has starts.
			OccupiedStartPoints.Add(PlayerStart);
		}
	}
	// NOTE: the pick draws from the C run-time generator even when there is one candidate.
	if (UnoccupiedStartPoints.Num() > 0)
	{
		// RandRange includes both ends, hence the minus one: three candidates give an index from 0
		// to 2.
		return UnoccupiedStartPoints[FMath::RandRange(0, UnoccupiedStartPoints.Num() - 1)];
	}
	if (OccupiedStartPoints.Num() > 0)
	{
		return OccupiedStartPoints[FMath::RandRange(0, OccupiedStartPoints.Num() - 1)];
	}
	return nullptr;
}

bool AGameModeBase::ShouldSpawnAtStartSpot(AController* Player)
{
	return Player && Player->StartSpot.IsValid();
}

// The restart and spawn methods ask here instead of reading DefaultPawnClass, so an override can
// choose a pawn class for each controller.
UClass* AGameModeBase::GetDefaultPawnClassForController(AController* InController)
{
	(void)InController;
	return DefaultPawnClass.Get();
}

// For a start with pitch 20 and yaw 90 the pawn is spawned at pitch 0, yaw 90.
// RestartPlayerAtPlayerStart still passes the full rotation on to FinishRestartPlayer, so the view
// keeps the pitch.
APawn* AGameModeBase::SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot)
{
	FTransform SpawnTransform = FTransform::Identity;
	if (StartSpot)
	{
		// Only the start's yaw turns the pawn.
		const FRotator StartRotation(0.f, StartSpot->GetActorRotation().Yaw, 0.f);
		SpawnTransform = FTransform(StartRotation, StartSpot->GetActorLocation());
	}
	return SpawnDefaultPawnAtTransform(NewPlayer, SpawnTransform);
}

APawn* AGameModeBase::SpawnDefaultPawnAtTransform(AController* NewPlayer, const FTransform& SpawnTransform)
{
	UWorld* World = GetWorld();
	UClass* PawnClass = GetDefaultPawnClassForController(NewPlayer);
	if (!World || !PawnClass)
	{
		return nullptr;
	}
	FActorSpawnParameters Parameters;
	Parameters.Instigator = Instigator;
	// Transient, so that a pawn made during play is not saved with the map.
	Parameters.ObjectFlags = RF_Transient;
	return Cast<APawn>(World->SpawnActor(PawnClass, &SpawnTransform, Parameters));
}
