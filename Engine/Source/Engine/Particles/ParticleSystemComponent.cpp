/*
 * Simulates bursts of sparks and hands copies of them to the scene proxy for drawing. Activate
 * only marks a burst as pending; the next active tick spawns it, moves the sparks, drops the dead
 * ones, then refreshes the bounds and marks the render data dirty. Once the list is empty and
 * nothing is pending, Complete deactivates the component and announces the end. Registered
 * components also sit in one shared list of weak pointers, which GetActiveComponents filters by
 * world.
 */
#include "Particles/ParticleSystemComponent.h"

#include "Engine/World.h"
#include "Particles/ParticleSystem.h"
#include "Rendering/SparkParticleSceneProxy.h"
#include "UObject/Reflection.h"

REGISTER_DELEGATE(FParticleSysFinishedSignature, "/Script/Engine");

REGISTER_CLASS(UParticleSystemComponent, "/Script/Engine", CLASS_RequiredAPI)
{
	Builder.Property("Template", &UParticleSystemComponent::Template, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bAutoDestroy", &UParticleSystemComponent::bAutoDestroy, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("OnSystemFinished", &UParticleSystemComponent::OnSystemFinished, CPF_BlueprintAssignable);
}

namespace
{
TArray<TWeakObjectPtr<UParticleSystemComponent>>& RegisteredComponents()
{
	static TArray<TWeakObjectPtr<UParticleSystemComponent>> Components;
	return Components;
}

// Sparks get their own random numbers, so that effects never shift the game's random sequence.
uint32 NextSeed()
{
	static uint32 Counter = 0x2545F491u;
	Counter = Counter * 1664525u + 1013904223u;
	// The low bit is forced on because xorshift can't leave zero: a zero state would make
	// RandomUnit return 0 forever.
	return Counter | 1u;
}
} // namespace

UParticleSystemComponent::UParticleSystemComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
	PrimaryComponentTick.TickGroup = TG_PostPhysics;
	bAutoActivate = true;
	bGenerateOverlapEvents = false;
	SetCollisionEnabled(ECollisionEnabled::NoCollision);
	RandomState = NextSeed();
}

void UParticleSystemComponent::SetTemplate(UParticleSystem* NewTemplate)
{
	Template = NewTemplate;
	// An inactive component just stores the new template; an active one restarts, which drops the
	// sparks in flight.
	if (IsActive())
	{
		Activate(true);
	}
}

float UParticleSystemComponent::RandomUnit()
{
	// xorshift32
	RandomState ^= RandomState << 13;
	RandomState ^= RandomState >> 17;
	RandomState ^= RandomState << 5;
	// The top 24 bits over 2^24. A float holds each of these values exactly, so the largest result
	// is 16777215/16777216 and 1 is never reached.
	return float(RandomState >> 8) / 16777216.f;
}

void UParticleSystemComponent::OnRegister()
{
	Super::OnRegister();
	RegisteredComponents().AddUnique(this);
}

void UParticleSystemComponent::OnUnregister()
{
	RegisteredComponents().Remove(this);
	Super::OnUnregister();
}

void UParticleSystemComponent::Activate(bool bReset)
{
	if (bReset)
	{
		Particles.Reset();
	}
	// Read before the base call, which makes the component active. Activating an already active
	// component without a reset continues its run and adds no second burst.
	const bool bWasActive = IsActive();
	Super::Activate(bReset);
	if (bReset || !bWasActive)
	{
		bWasCompleted = false;
		// The burst leaves from where the component is when it first ticks, so that a caller may place
		// it after activating.
		bBurstPending = true;
	}
}

void UParticleSystemComponent::Deactivate()
{
	Super::Deactivate();
	// Cancels a burst that has not spawned yet; sparks already in flight stay in the list.
	bBurstPending = false;
}

void UParticleSystemComponent::SpawnBurst()
{
	bBurstPending = false;
	if (!Template)
	{
		return;
	}
	const FVector Origin = GetComponentLocation();
	const FRotationMatrix Axes(GetComponentRotation());
	const FVector Forward = Axes.GetScaledAxis(EAxis::X);
	const FVector Right = Axes.GetScaledAxis(EAxis::Y);
	const FVector Up = Axes.GetScaledAxis(EAxis::Z);
	// The spread is a half angle. 180 gives a cosine of -1, so CosTheta spans the whole sphere; 90
	// gives 0, the forward half; 0 gives 1, and every spark flies straight ahead.
	const float CosSpread = FMath::Cos(FMath::DegreesToRadians(FMath::Clamp(Template->SpreadAngle, 0.f, 180.f)));
	Particles.Reserve(Particles.Num() + FMath::Max(Template->Count, 0));
	for (int32 Index = 0; Index < Template->Count; ++Index)
	{
		// Uniform over the spherical cap: cos(theta) uniform in [cos(spread), 1].
		const float CosTheta = 1.f - RandomUnit() * (1.f - CosSpread);
		// The Max keeps a rounding error from handing Sqrt a negative number.
		const float SinTheta = FMath::Sqrt(FMath::Max(0.f, 1.f - CosTheta * CosTheta));
		const float Phi = RandomUnit() * 2.f * PI;
		const FVector Direction = Forward * CosTheta + Right * (SinTheta * FMath::Cos(Phi)) + Up * (SinTheta * FMath::Sin(Phi));
		FParticle Particle;
		Particle.Location = Origin;
		// Direction has unit length, since the three axes are perpendicular unit vectors, so the
		// interpolated value is the actual speed.
		Particle.Velocity = Direction * FMath::Lerp(Template->MinSpeed, Template->MaxSpeed, RandomUnit());
		Particle.Lifetime = FMath::Max(FMath::Lerp(Template->MinLifetime, Template->MaxLifetime, RandomUnit()), 0.f);
		Particle.Color = Template->Color;
		Particle.Size = Template->Size;
		Particles.Add(Particle);
	}
}

void UParticleSystemComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	if (bBurstPending && IsActive())
	{
		SpawnBurst();
	}
	if (Template)
	{
		// Clamped so that a long frame stops a spark instead of reversing it: Drag 1 over 0.1 s
		// keeps 0.9 of the velocity, while Drag 4 over 0.5 s would give -1 and becomes 0.
		const float DragFactor = FMath::Max(0.f, 1.f - Template->Drag * DeltaTime);
		for (FParticle& Particle : Particles)
		{
			Particle.Age += DeltaTime;
			// Velocity changes before location, so the move already includes this step's gravity
			// and drag.
			Particle.Velocity.Z -= Template->Gravity * DeltaTime;
			Particle.Velocity *= DragFactor;
			Particle.Location += Particle.Velocity * DeltaTime;
			// A zero lifetime counts as fully faded, which avoids the division; that spark is
			// removed below in the same tick. With the default sizes 4 and 1, an age of 0.15 s out
			// of 0.6 s gives T = 0.25 and a size of 3.25.
			const float T = Particle.Lifetime > 0.f ? FMath::Clamp(Particle.Age / Particle.Lifetime, 0.f, 1.f) : 1.f;
			Particle.Color = FMath::Lerp(Template->Color, Template->EndColor, T);
			Particle.Size = FMath::Lerp(Template->Size, Template->EndSize, T);
		}
	}
	Particles.RemoveAll([](const FParticle& Particle) { return Particle.Age >= Particle.Lifetime; });
	UpdateBounds();
	MarkRenderTransformDirty();
	MarkRenderDynamicDataDirty();
	// A missing template or a zero Count also ends here, on the first tick, because SpawnBurst
	// clears the pending flag and adds nothing. This check stays last because Complete may destroy
	// the component.
	if (Particles.IsEmpty() && !bBurstPending && !bWasCompleted && IsActive())
	{
		Complete();
	}
}

FPrimitiveSceneProxy* UParticleSystemComponent::CreateSceneProxy()
{
	FSparkParticleSceneProxy* Proxy = new FSparkParticleSceneProxy(this);
	// Stored before the sparks are sent, since SendSparksToProxy reads SceneProxy; the new proxy
	// thus starts with the current sparks.
	SceneProxy = Proxy;
	SendSparksToProxy();
	return Proxy;
}

void UParticleSystemComponent::SendRenderDynamicData_Concurrent()
{
	Super::SendRenderDynamicData_Concurrent();
	SendSparksToProxy();
}

void UParticleSystemComponent::SendSparksToProxy()
{
	// The cast relies on CreateSceneProxy making no other kind of proxy.
	FSparkParticleSceneProxy* Proxy = static_cast<FSparkParticleSceneProxy*>(SceneProxy);
	if (!Proxy)
	{
		return;
	}
	TArray<FParticleSpark> Sparks;
	Sparks.Reserve(Particles.Num());
	for (const FParticle& Particle : Particles)
	{
		FParticleSpark Spark;
		Spark.Location = Particle.Location;
		Spark.Size = Particle.Size;
		Spark.Color = Particle.Color.ToFColor(true);
		Spark.Emissive = Particle.Color.A;
		Sparks.Add(Spark);
	}
	Proxy->SetSparks_GameThread(MoveTemp(Sparks));
}

FBoxSphereBounds UParticleSystemComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	if (Particles.IsEmpty())
	{
		return FBoxSphereBounds(LocalToWorld.GetLocation(), FVector(0.f, 0.f, 0.f), 0.f);
	}
	FBox Box;
	float LargestSize = 0.f;
	for (const FParticle& Particle : Particles)
	{
		// Sparks are already in world space, so LocalToWorld plays no part once there are any.
		Box += Particle.Location;
		LargestSize = FMath::Max(LargestSize, Particle.Size);
	}
	return FBoxSphereBounds(Box.ExpandBy(LargestSize * 0.5f));
}

void UParticleSystemComponent::Complete()
{
	// Set before the broadcast, so that a handler sees HasCompleted as true and one that activates
	// the component again isn't overruled afterwards.
	bWasCompleted = true;
	Super::Deactivate();
	OnSystemFinished.Broadcast(this);
	// Tested after the broadcast, because a handler may already have destroyed the component.
	if (bAutoDestroy && !IsPendingKill())
	{
		DestroyComponent();
	}
}

void UParticleSystemComponent::GetActiveComponents(const UWorld* World, TArray<UParticleSystemComponent*>& OutComponents)
{
	OutComponents.Reset();
	for (const TWeakObjectPtr<UParticleSystemComponent>& Weak : RegisteredComponents())
	{
		UParticleSystemComponent* Component = Weak.Get();
		if (Component && Component->IsRegistered() && Component->GetWorld() == World && Component->GetNumActiveParticles() > 0)
		{
			OutComponents.Add(Component);
		}
	}
}
