#pragma once

#include "EngineModule.h"
#include "Components/PrimitiveComponent.h"
#include "UObject/Delegates.h"

class UParticleSystem;
class UParticleSystemComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FParticleSysFinishedSignature, UParticleSystemComponent*, PSystem);

// One spark in flight, in world space.
struct FParticle
{
	FVector Location = FVector(0.f, 0.f, 0.f);
	FVector Velocity = FVector(0.f, 0.f, 0.f); // cm/s
	float Age = 0.f;                           // seconds
	float Lifetime = 1.f;                      // seconds
	FLinearColor Color = FLinearColor(1.f, 1.f, 1.f, 1.f);
	float Size = 1.f; // cm
};

// Plays a particle system: activation spawns its burst at the component, each tick moves the sparks,
// and when the last one has died the system is finished (OnSystemFinished); with bAutoDestroy the
// component then destroys itself. The sparks are drawn as small cubes by a spark scene proxy, which
// gets them after every tick; the component never collides.
UCLASS()
class ENGINE_API UParticleSystemComponent : public UPrimitiveComponent
{
	GENERATED_CLASS(UParticleSystemComponent, UPrimitiveComponent)
public:
	UParticleSystemComponent();

	UPROPERTY() UParticleSystem* Template = nullptr;
	UPROPERTY() bool bAutoDestroy = false;
	UPROPERTY() FParticleSysFinishedSignature OnSystemFinished;

	void SetTemplate(UParticleSystem* NewTemplate);
	// Spawns a new burst (a reset first drops the sparks still flying).
	virtual void Activate(bool bReset = false) override;
	virtual void Deactivate() override;
	void ActivateSystem(bool bFlagAsJustAttached = false)
	{
		(void)bFlagAsJustAttached;
		Activate(true);
	}
	void DeactivateSystem() { Deactivate(); }

	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

	const TArray<FParticle>& GetParticles() const { return Particles; }
	int32 GetNumActiveParticles() const { return Particles.Num(); }
	bool HasCompleted() const { return bWasCompleted; }

	// Registered components of World that have sparks in flight.
	static void GetActiveComponents(const UWorld* World, TArray<UParticleSystemComponent*>& OutComponents);

	virtual FPrimitiveSceneProxy* CreateSceneProxy() override;
	// World-space box around the sparks (the component's location while there are none).
	virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;
	virtual bool ShouldCreatePhysicsState() const override { return false; }

protected:
	virtual void OnRegister() override;
	virtual void OnUnregister() override;
	virtual void SendRenderDynamicData_Concurrent() override;

private:
	void SpawnBurst();
	void Complete();
	void SendSparksToProxy();
	float RandomUnit(); // [0, 1)

	TArray<FParticle> Particles;
	uint32 RandomState = 0;
	bool bWasCompleted = false;
	bool bBurstPending = false;
};
