/*
 * Turns an object inside a world into that world, then forwards queries, actor spawning, sounds
 * and particle effects to it or to the engine's own services. Calls that need a world resolve it
 * through GetWorldFromContext and fall back to null, zero, false or no action when there is none.
 * The player lookups build on one another, from controller to pawn to character. Sound calls meet
 * in one request builder, and emitter calls end in the overload that takes a transform. No state
 * is kept here between calls.
 */
#include "Kismet/GameplayStatics.h"

#include "Engine/DamageEvents.h"
#include "Engine/Engine.h"
#include "Engine/EngineUtils.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/Character.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldSettings.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemComponent.h"
#include "Sound/AudioDevice.h"
#include "Sound/SoundAttenuation.h"
#include "Sound/SoundBase.h"
#include "Sound/SoundConcurrency.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(UGameplayStatics, "/Script/Engine", CLASS_None)
{
}

UGameplayStatics::UGameplayStatics() = default;

// Null when the context is null or belongs to no world, so callers test the result instead of the
// context.
UWorld* UGameplayStatics::GetWorldFromContext(const UObject* WorldContextObject)
{
	return WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
}

UGameInstance* UGameplayStatics::GetGameInstance(const UObject* WorldContextObject)
{
	const UWorld* World = GetWorldFromContext(WorldContextObject);
	return World ? World->GetGameInstance() : nullptr;
}

AGameModeBase* UGameplayStatics::GetGameMode(const UObject* WorldContextObject)
{
	const UWorld* World = GetWorldFromContext(WorldContextObject);
	return World ? World->GetAuthGameMode() : nullptr;
}

AGameStateBase* UGameplayStatics::GetGameState(const UObject* WorldContextObject)
{
	const UWorld* World = GetWorldFromContext(WorldContextObject);
	return World ? World->GetGameState() : nullptr;
}

// The index counts into the world's current controller list, so it is only as stable as that list.
// With two players, 0 and 1 give a controller, while -1 and 2 give null.
APlayerController* UGameplayStatics::GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex)
{
	const UWorld* World = GetWorldFromContext(WorldContextObject);
	if (!World || PlayerIndex < 0)
	{
		return nullptr;
	}
	const TArray<APlayerController*> Players = World->GetPlayerControllers();
	return Players.IsValidIndex(PlayerIndex) ? Players[PlayerIndex] : nullptr;
}

// Null when there is no such player, and also when the controller has no pawn at the moment, so
// callers should not cache the result across a change of pawn.
APawn* UGameplayStatics::GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex)
{
	const APlayerController* Player = GetPlayerController(WorldContextObject, PlayerIndex);
	return Player ? Player->GetPawn() : nullptr;
}

ACharacter* UGameplayStatics::GetPlayerCharacter(const UObject* WorldContextObject, int32 PlayerIndex)
{
	// Cast gives null both for a missing pawn and for one that is not an ACharacter; the two cases
	// look the same to the caller.
	return Cast<ACharacter>(GetPlayerPawn(WorldContextObject, PlayerIndex));
}

APlayerCameraManager* UGameplayStatics::GetPlayerCameraManager(const UObject* WorldContextObject, int32 PlayerIndex)
{
	const APlayerController* Player = GetPlayerController(WorldContextObject, PlayerIndex);
	return Player ? Player->PlayerCameraManager : nullptr;
}

// The 0 returned without a world reads like the time of a world that has just begun, so test the
// world itself where the difference matters.
float UGameplayStatics::GetTimeSeconds(const UObject* WorldContextObject)
{
	const UWorld* World = GetWorldFromContext(WorldContextObject);
	return World ? World->GetTimeSeconds() : 0.f;
}

float UGameplayStatics::GetRealTimeSeconds(const UObject* WorldContextObject)
{
	const UWorld* World = GetWorldFromContext(WorldContextObject);
	return World ? World->GetRealTimeSeconds() : 0.f;
}

float UGameplayStatics::GetAudioTimeSeconds(const UObject* WorldContextObject)
{
	const UWorld* World = GetWorldFromContext(WorldContextObject);
	return World ? World->GetAudioTimeSeconds() : 0.f;
}

float UGameplayStatics::GetWorldDeltaSeconds(const UObject* WorldContextObject)
{
	const UWorld* World = GetWorldFromContext(WorldContextObject);
	return World ? World->GetDeltaSeconds() : 0.f;
}

bool UGameplayStatics::IsGamePaused(const UObject* WorldContextObject)
{
	const UWorld* World = GetWorldFromContext(WorldContextObject);
	// Without a world the answer is "not paused".
	return World && World->IsPaused();
}

// The result tells whether a world was found to receive the request, not whether the pause state
// changed.
bool UGameplayStatics::SetGamePaused(const UObject* WorldContextObject, bool bPaused)
{
	UWorld* World = GetWorldFromContext(WorldContextObject);
	if (!World)
	{
		return false;
	}
	World->SetPaused(bPaused);
	return true;
}

// The context is unused because the request goes to the global engine; before GEngine exists the
// call does nothing.
void UGameplayStatics::OpenLevel(const UObject* WorldContextObject, FName LevelName)
{
	(void)WorldContextObject;
	if (GEngine)
	{
		GEngine->OpenLevel(LevelName.ToString());
	}
}

void UGameplayStatics::GetAllActorsOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass, TArray<AActor*>& OutActors)
{
	// Emptied before the early return, so a failed call never leaves the caller's old actors in
	// the array. Reset keeps the allocation, which helps callers that reuse one array every frame.
	OutActors.Reset();
	const UWorld* World = GetWorldFromContext(WorldContextObject);
	UClass* Class = ActorClass.Get();
	// A null class gives an empty result, not every actor.
	if (!World || !Class)
	{
		return;
	}
	for (TActorIterator<AActor> It(World, Class); It; ++It)
	{
		OutActors.Add(*It);
	}
}

// First half of a two-step spawn. The actor comes back with its construction held open so that the
// caller can set properties on it; the caller must then pass it to FinishSpawningActor. The result
// can be null.
AActor* UGameplayStatics::BeginDeferredActorSpawnFromClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass,
	const FTransform& SpawnTransform, uint8 CollisionHandlingOverride, AActor* Owner)
{
	UWorld* World = GetWorldFromContext(WorldContextObject);
	if (!World)
	{
		return nullptr;
	}
	FActorSpawnParameters Parameters;
	Parameters.Owner = Owner;
	// The byte is cast without a range check, so it must be a value of
	// ESpawnActorCollisionHandlingMethod.
	Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod(CollisionHandlingOverride);
	Parameters.bDeferConstruction = true;
	return World->SpawnActor(ActorClass.Get(), &SpawnTransform, Parameters);
}

// Second half of the deferred spawn. Null passes straight through, so the result of the first half
// can be handed on unchecked; the same pointer is returned for chaining.
AActor* UGameplayStatics::FinishSpawningActor(AActor* Actor, const FTransform& SpawnTransform)
{
	if (Actor)
	{
		Actor->FinishSpawning(SpawnTransform);
	}
	return Actor;
}

float UGameplayStatics::ApplyDamage(
	AActor* DamagedActor, float BaseDamage, AController* EventInstigator, AActor* DamageCauser, TSubclassOf<UDamageType> DamageTypeClass)
{
	// Only an exact zero is dropped; a negative amount still reaches TakeDamage.
	if (!DamagedActor || BaseDamage == 0.f)
	{
		return 0.f;
	}
	// A missing damage type becomes plain UDamageType, so code that handles the event finds a
	// class in it.
	const FDamageEvent DamageEvent(DamageTypeClass.Get() ? DamageTypeClass : TSubclassOf<UDamageType>(UDamageType::StaticClass()));
	return DamagedActor->TakeDamage(BaseDamage, DamageEvent, EventInstigator, DamageCauser);
}

// Like ApplyDamage, but the event also carries the hit and its direction. The actor's TakeDamage
// decides the returned amount, which may differ from BaseDamage.
float UGameplayStatics::ApplyPointDamage(AActor* DamagedActor, float BaseDamage, const FVector& HitFromDirection, const FHitResult& HitInfo,
	AController* EventInstigator, AActor* DamageCauser, TSubclassOf<UDamageType> DamageTypeClass)
{
	if (!DamagedActor || BaseDamage == 0.f)
	{
		return 0.f;
	}
	const TSubclassOf<UDamageType> ValidClass = DamageTypeClass.Get() ? DamageTypeClass
																	  : TSubclassOf<UDamageType>(UDamageType::StaticClass());
	// The amount goes both into the event and into TakeDamage below; keep the two equal.
	const FPointDamageEvent PointDamageEvent(BaseDamage, HitInfo, HitFromDirection, ValidClass);
	return DamagedActor->TakeDamage(BaseDamage, PointDamageEvent, EventInstigator, DamageCauser);
}

namespace
{
// Common path of the sound calls: packs the arguments into one request, stamps it with the world's
// time and frame, and hands it to the main audio device. The world is needed only for those
// stamps, yet without one nothing plays.
void PlaySoundRequest(const UObject* WorldContextObject, USoundBase* Sound, const FVector& Location, bool bHasLocation,
	float VolumeMultiplier, float PitchMultiplier, float StartTime, USoundAttenuation* AttenuationSettings,
	USoundConcurrency* ConcurrencySettings)
{
	const UWorld* World = UGameplayStatics::GetWorldFromContext(WorldContextObject);
	if (!Sound || !World)
	{
		return;
	}
	FPlayedSound Request;
	Request.Sound = Sound;
	Request.SoundPath = Sound->GetPathName();
	Request.Location = Location;
	// When false, Location is a filler and not a place at the world origin.
	Request.bHasLocation = bHasLocation;
	Request.VolumeMultiplier = VolumeMultiplier;
	Request.PitchMultiplier = PitchMultiplier;
	Request.StartTime = StartTime;
	// Null settings are passed on as they are; no default is filled in here.
	Request.AttenuationSettings = AttenuationSettings;
	Request.ConcurrencySettings = ConcurrencySettings;
	Request.WorldTimeSeconds = World->GetTimeSeconds();
	Request.FrameNumber = World->GetFrameNumber();
	FAudioDevice::GetMainDevice().PlaySound(Request);
}
} // namespace

void UGameplayStatics::PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location, FRotator Rotation,
	float VolumeMultiplier, float PitchMultiplier, float StartTime, USoundAttenuation* AttenuationSettings,
	USoundConcurrency* ConcurrencySettings)
{
	(void)Rotation; // sounds here radiate the same way in every direction
	PlaySoundRequest(
		WorldContextObject, Sound, Location, true, VolumeMultiplier, PitchMultiplier, StartTime, AttenuationSettings, ConcurrencySettings);
}

// The form without a rotation. Since the other overload discards its rotation, both make the same
// request.
void UGameplayStatics::PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location, float VolumeMultiplier,
	float PitchMultiplier, float StartTime, USoundAttenuation* AttenuationSettings, USoundConcurrency* ConcurrencySettings)
{
	PlaySoundRequest(
		WorldContextObject, Sound, Location, true, VolumeMultiplier, PitchMultiplier, StartTime, AttenuationSettings, ConcurrencySettings);
}

void UGameplayStatics::PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier, float PitchMultiplier,
	float StartTime, USoundConcurrency* ConcurrencySettings)
{
	// Attenuation is null because a sound without a location has no distance to fade over.
	PlaySoundRequest(
		WorldContextObject, Sound, FVector::ZeroVector, false, VolumeMultiplier, PitchMultiplier, StartTime, nullptr, ConcurrencySettings);
}

// Unit scale form; builds a transform and leaves the checks for a null world or template to the
// transform overload.
UParticleSystemComponent* UGameplayStatics::SpawnEmitterAtLocation(
	const UObject* WorldContextObject, UParticleSystem* EmitterTemplate, FVector Location, FRotator Rotation, bool bAutoDestroy)
{
	return SpawnEmitterAtLocation(
		GetWorldFromContext(WorldContextObject), EmitterTemplate, FTransform(Rotation, Location, FVector::OneVector), bAutoDestroy);
}

UParticleSystemComponent* UGameplayStatics::SpawnEmitterAtLocation(const UObject* WorldContextObject, UParticleSystem* EmitterTemplate,
	FVector Location, FRotator Rotation, FVector Scale, bool bAutoDestroy)
{
	return SpawnEmitterAtLocation(
		GetWorldFromContext(WorldContextObject), EmitterTemplate, FTransform(Rotation, Location, Scale), bAutoDestroy);
}

// Does the work for the other overloads. The component is created, fully set up, registered and
// only then activated; keep that order, so that registration already sees the template and
// transform.
UParticleSystemComponent* UGameplayStatics::SpawnEmitterAtLocation(
	UWorld* World, UParticleSystem* EmitterTemplate, const FTransform& SpawnTransform, bool bAutoDestroy)
{
	// A world being torn down gets no new components.
	if (!World || !EmitterTemplate || World->IsTearingDown())
	{
		return nullptr;
	}
	// The world settings actor owns effects that belong to no actor, so that they tick and are collected
	// with the world.
	AActor* Owner = World->GetWorldSettings();
	// The world itself becomes the outer when it has no settings actor.
	UParticleSystemComponent* Component = NewObject<UParticleSystemComponent>(
		Owner ? static_cast<UObject*>(Owner) : static_cast<UObject*>(World), UParticleSystemComponent::StaticClass());
	Component->bAutoDestroy = bAutoDestroy;
	// Absolute flags make the transform independent of any parent. They are set before the
	// transform, so the relative scale written below acts as the world scale.
	Component->bAbsoluteLocation = true;
	Component->bAbsoluteRotation = true;
	Component->bAbsoluteScale = true;
	Component->Template = EmitterTemplate;
	Component->SetWorldLocationAndRotation(SpawnTransform.GetLocation(), SpawnTransform.Rotator());
	Component->SetRelativeScale3D(SpawnTransform.GetScale3D());
	Component->RegisterComponentWithWorld(World);
	Component->ActivateSystem(true);
	return Component;
}
