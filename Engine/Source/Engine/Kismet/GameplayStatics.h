#pragma once

#include "EngineModule.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "UObject/SubclassOf.h"

class AActor;
class ACharacter;
class AController;
class AGameModeBase;
class AGameStateBase;
class APawn;
class APlayerCameraManager;
class APlayerController;
class UDamageType;
class UGameInstance;
class UParticleSystem;
class UParticleSystemComponent;
class USoundAttenuation;
class USoundBase;
class USoundConcurrency;
struct FHitResult;

// Static helpers that reach the world of any object inside it (the "world context").
UCLASS()
class ENGINE_API UGameplayStatics : public UBlueprintFunctionLibrary
{
	GENERATED_CLASS(UGameplayStatics, UBlueprintFunctionLibrary)
public:
	UGameplayStatics();

	static UWorld* GetWorldFromContext(const UObject* WorldContextObject);

	static UGameInstance* GetGameInstance(const UObject* WorldContextObject);
	static AGameModeBase* GetGameMode(const UObject* WorldContextObject);
	static AGameStateBase* GetGameState(const UObject* WorldContextObject);
	// Player PlayerIndex: 0 is the local player.
	static APlayerController* GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex);
	static APawn* GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex);
	static ACharacter* GetPlayerCharacter(const UObject* WorldContextObject, int32 PlayerIndex);
	static APlayerCameraManager* GetPlayerCameraManager(const UObject* WorldContextObject, int32 PlayerIndex);

	static float GetTimeSeconds(const UObject* WorldContextObject);
	static float GetRealTimeSeconds(const UObject* WorldContextObject);
	static float GetAudioTimeSeconds(const UObject* WorldContextObject);
	static float GetWorldDeltaSeconds(const UObject* WorldContextObject);
	static bool IsGamePaused(const UObject* WorldContextObject);
	static bool SetGamePaused(const UObject* WorldContextObject, bool bPaused);

	// Loads another map at the start of the next frame.
	static void OpenLevel(const UObject* WorldContextObject, FName LevelName);

	// Every live actor of the class (subclasses included), in world order.
	static void GetAllActorsOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass, TArray<AActor*>& OutActors);

	static AActor* BeginDeferredActorSpawnFromClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass,
		const FTransform& SpawnTransform, uint8 CollisionHandlingOverride = 0, AActor* Owner = nullptr);
	static AActor* FinishSpawningActor(AActor* Actor, const FTransform& SpawnTransform);

	// Damage: nothing happens for a missing actor or a zero amount. Returns the damage taken.
	static float ApplyDamage(AActor* DamagedActor, float BaseDamage, AController* EventInstigator, AActor* DamageCauser,
		TSubclassOf<UDamageType> DamageTypeClass);
	static float ApplyPointDamage(AActor* DamagedActor, float BaseDamage, const FVector& HitFromDirection, const FHitResult& HitInfo,
		AController* EventInstigator, AActor* DamageCauser, TSubclassOf<UDamageType> DamageTypeClass);

	// Sounds, through the main audio device. A missing sound or world plays nothing. Volume and pitch
	// multiply the sound's own; the attenuation and concurrency default to the sound's.
	static void PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location, FRotator Rotation,
		float VolumeMultiplier = 1.f, float PitchMultiplier = 1.f, float StartTime = 0.f, USoundAttenuation* AttenuationSettings = nullptr,
		USoundConcurrency* ConcurrencySettings = nullptr);
	static void PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location, float VolumeMultiplier = 1.f,
		float PitchMultiplier = 1.f, float StartTime = 0.f, USoundAttenuation* AttenuationSettings = nullptr,
		USoundConcurrency* ConcurrencySettings = nullptr);
	// A sound heard the same wherever the listener is (menus, HUD).
	static void PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier = 1.f, float PitchMultiplier = 1.f,
		float StartTime = 0.f, USoundConcurrency* ConcurrencySettings = nullptr);

	// A particle system played once at a place in the world, by a component of the world settings
	// actor. With bAutoDestroy the component removes itself when its sparks are gone. None without a
	// template or a world.
	static UParticleSystemComponent* SpawnEmitterAtLocation(const UObject* WorldContextObject, UParticleSystem* EmitterTemplate,
		FVector Location, FRotator Rotation = FRotator(0.f, 0.f, 0.f), bool bAutoDestroy = true);
	static UParticleSystemComponent* SpawnEmitterAtLocation(const UObject* WorldContextObject, UParticleSystem* EmitterTemplate,
		FVector Location, FRotator Rotation, FVector Scale, bool bAutoDestroy = true);
	static UParticleSystemComponent* SpawnEmitterAtLocation(
		UWorld* World, UParticleSystem* EmitterTemplate, const FTransform& SpawnTransform, bool bAutoDestroy = true);
};
