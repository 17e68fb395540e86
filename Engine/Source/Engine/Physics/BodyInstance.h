#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"
#include "Physics/CollisionChannel.h"
#include "Physics/CollisionResponseContainer.h"
#include "Physics/CollisionShape.h"

class AActor;
class UBodySetup;
class UPrimitiveComponent;
class FPhysScene;
struct FPhysBody;

// A primitive's collision settings and, while its physics state exists, its body in the world's
// physics scene. The settings live from construction on; the body from InitBody to TermBody.
// NOTE: copying copies the settings only: the copy has no body.
USTRUCT()
struct ENGINE_API FBodyInstance
{
	GENERATED_STRUCT(FBodyInstance)

	FBodyInstance();
	FBodyInstance(const FBodyInstance& Other);
	FBodyInstance& operator=(const FBodyInstance& Other);
	~FBodyInstance();

	// Settings. Changing the object type or a response makes the profile name "Custom".
	void SetCollisionProfileName(FName InCollisionProfileName); // an unknown name logs a warning and changes nothing
	FName GetCollisionProfileName() const { return CollisionProfileName; }
	// Re-applies the named profile (after its name was loaded or copied without the rest).
	void LoadProfileData();

	void SetCollisionEnabled(ECollisionEnabled::Type NewType);
	ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
	void SetObjectType(ECollisionChannel Channel);
	ECollisionChannel GetObjectType() const { return ObjectType; }
	void SetResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse);
	ECollisionResponse GetResponseToChannel(ECollisionChannel Channel) const { return ResponseToChannels.GetResponse(Channel); }
	void SetResponseToAllChannels(ECollisionResponse NewResponse);
	void ReplaceResponseToChannels(ECollisionResponse OldResponse, ECollisionResponse NewResponse);
	void SetResponseToChannels(const FCollisionResponseContainer& NewResponses);
	const FCollisionResponseContainer& GetResponseToChannels() const { return ResponseToChannels; }

	// Body. InitBody replaces a body that already exists. Transform is the component's world transform
	// in centimetres; its scale applies to every shape (a sphere or capsule shape by its smallest axis,
	// boxes and convex pieces per axis, capsule elements of a body setup by X/Y and Z). A body with no shape (empty body setup) is not created: IsValidBodyInstance
	// stays false.
	void InitBody(UBodySetup* Setup, const FTransform& Transform, UPrimitiveComponent* PrimComp, FPhysScene* InScene);
	void InitBody(const FCollisionShape& Shape, const FTransform& Transform, UPrimitiveComponent* PrimComp, FPhysScene* InScene);
	void TermBody();
	bool IsValidBodyInstance() const { return PhysBody != nullptr; }

	// Follow the component: call on every change of its world transform. A new scale rebuilds the shapes.
	void SetBodyTransform(const FTransform& NewTransform);
	FTransform GetWorldTransform() const { return BodyTransform; }
	// World bounds of the body's shapes; an invalid box without a body.
	FBox GetBodyBounds() const;

	FPhysScene* GetPhysicsScene() const { return Scene; }
	UPrimitiveComponent* GetOwnerComponent() const { return OwnerComponent; }
	AActor* GetOwnerActor() const { return OwnerActor; }
	UBodySetup* GetBodySetup() const { return BodySetup; }

	// True when the body answers queries on Channel with at least MinResponse, counting the query's own
	// response to this body's object type too.
	bool AnswersQuery(ECollisionChannel Channel, const FCollisionResponseContainer& QueryResponses, ECollisionResponse& OutResponse) const;

	UPROPERTY() FName CollisionProfileName;
	UPROPERTY() ECollisionChannel ObjectType = ECC_WorldStatic;
	UPROPERTY() ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
	UPROPERTY() FCollisionResponseContainer ResponseToChannels;

private:
	void CreateBody(
		const FCollisionShape* Shape, UBodySetup* Setup, const FTransform& Transform, UPrimitiveComponent* PrimComp, FPhysScene* InScene);
	void InvalidateCollisionProfileName();

	FPhysBody* PhysBody = nullptr; // owned; Bullet objects in Scene
	FPhysScene* Scene = nullptr;   // not owned
	UPrimitiveComponent* OwnerComponent = nullptr;
	AActor* OwnerActor = nullptr;
	UBodySetup* BodySetup = nullptr;
	FCollisionShape SimpleShape; // the shape of a body made from an FCollisionShape
	FTransform BodyTransform;

	friend class FPhysScene;
	friend struct FPhysSceneImpl;
};
