/*
 * Keeps a primitive's collision settings and builds, moves and removes its Bullet objects. A named
 * profile overwrites the settings together, while a setter that changes one of them turns the
 * profile name into the custom one. Both InitBody overloads lead to CreateBody, which calls
 * TermBody first, so an instance holds at most one body. The Bullet objects point back to the
 * instance, which therefore must stay at the same address until TermBody.
 */
#include "Physics/BodyInstance.h"
#include "UObject/Reflection.h"

#include "Components/PrimitiveComponent.h"
#include "Physics/BodySetup.h"
#include "Physics/CollisionProfiles.h"
#include "Physics/PhysScene.h"
#include "Physics/PhysicsLog.h"
#include "Physics/Private/PhysBodyBuilder.h"
#include "Physics/Private/PhysSceneImpl.h"

REGISTER_STRUCT(FBodyInstance, "/Script/Engine")
{
	Builder.Property("CollisionProfileName", &FBodyInstance::CollisionProfileName, CPF_Edit);
	Builder.Property("ObjectType", &FBodyInstance::ObjectType, CPF_Edit);
	Builder.Property("CollisionEnabled", &FBodyInstance::CollisionEnabled, CPF_Edit);
	Builder.Property("ResponseToChannels", &FBodyInstance::ResponseToChannels, CPF_Edit);
}

FBodyInstance::FBodyInstance()
	: ResponseToChannels(FCollisionResponseContainer::GetDefaultResponseContainer()), BodyTransform(FTransform::Identity)
{
}

// The body, scene and owner pointers keep their null defaults: with a shared PhysBody, both
// destructors would delete the same object.
FBodyInstance::FBodyInstance(const FBodyInstance& Other)
	: CollisionProfileName(Other.CollisionProfileName), ObjectType(Other.ObjectType), CollisionEnabled(Other.CollisionEnabled),
	  ResponseToChannels(Other.ResponseToChannels), BodyTransform(FTransform::Identity)
{
}

FBodyInstance& FBodyInstance::operator=(const FBodyInstance& Other)
{
	// The body, if any, stays: queries read the settings as they are.
	CollisionProfileName = Other.CollisionProfileName;
	ObjectType = Other.ObjectType;
	CollisionEnabled = Other.CollisionEnabled;
	ResponseToChannels = Other.ResponseToChannels;
	return *this;
}

FBodyInstance::~FBodyInstance()
{
	TermBody();
}

void FBodyInstance::SetCollisionProfileName(FName InCollisionProfileName)
{
	// The custom name has no template behind it, so only the name changes and the current settings
	// stay.
	if (InCollisionProfileName == FCollisionProfiles::CustomCollisionProfileName)
	{
		CollisionProfileName = InCollisionProfileName;
		return;
	}
	const FCollisionResponseTemplate* Template = FCollisionProfiles::Get().FindProfile(InCollisionProfileName);
	if (!Template)
	{
		UE_LOG(LogPhysics, Warning, TEXT("SetCollisionProfileName: there is no collision profile named \"%s\"%s%s"),
			*InCollisionProfileName.ToString(), OwnerComponent ? TEXT(" (component ") : TEXT(""),
			OwnerComponent ? *(OwnerComponent->GetName() + TEXT(")")) : TEXT(""));
		return;
	}
	CollisionProfileName = Template->Name;
	// Written directly, because the setters would replace the profile name just stored with the
	// custom one.
	CollisionEnabled = Template->CollisionEnabled;
	ObjectType = Template->ObjectType;
	ResponseToChannels = Template->ResponseToChannels;
}

void FBodyInstance::LoadProfileData()
{
	// No name or the custom name means the individual settings are the truth, so they are left as
	// they are.
	if (!CollisionProfileName.IsNone() && CollisionProfileName != FCollisionProfiles::CustomCollisionProfileName)
	{
		SetCollisionProfileName(CollisionProfileName);
	}
}

void FBodyInstance::InvalidateCollisionProfileName()
{
	CollisionProfileName = FCollisionProfiles::CustomCollisionProfileName;
}

void FBodyInstance::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
	// Setting the value it already has keeps the profile name.
	if (CollisionEnabled != NewType)
	{
		CollisionEnabled = NewType;
		InvalidateCollisionProfileName();
	}
}

void FBodyInstance::SetObjectType(ECollisionChannel Channel)
{
	if (ObjectType != Channel)
	{
		ObjectType = Channel;
		InvalidateCollisionProfileName();
	}
}

void FBodyInstance::SetResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
	if (ResponseToChannels.SetResponse(Channel, NewResponse))
	{
		InvalidateCollisionProfileName();
	}
}

void FBodyInstance::SetResponseToAllChannels(ECollisionResponse NewResponse)
{
	if (ResponseToChannels.SetAllChannels(NewResponse))
	{
		InvalidateCollisionProfileName();
	}
}

void FBodyInstance::ReplaceResponseToChannels(ECollisionResponse OldResponse, ECollisionResponse NewResponse)
{
	if (ResponseToChannels.ReplaceChannels(OldResponse, NewResponse))
	{
		InvalidateCollisionProfileName();
	}
}

void FBodyInstance::SetResponseToChannels(const FCollisionResponseContainer& NewResponses)
{
	if (ResponseToChannels != NewResponses)
	{
		ResponseToChannels = NewResponses;
		InvalidateCollisionProfileName();
	}
}

bool FBodyInstance::AnswersQuery(
	ECollisionChannel Channel, const FCollisionResponseContainer& QueryResponses, ECollisionResponse& OutResponse) const
{
	// OutResponse is written on this path too, so callers can read it whatever the return value.
	if (!CollisionEnabledHasQuery(CollisionEnabled))
	{
		OutResponse = ECR_Ignore;
		return false;
	}
	const ECollisionResponse Mine = ResponseToChannels.EnumArray[Channel];
	const ECollisionResponse Theirs = QueryResponses.EnumArray[ObjectType];
	// The weaker response wins, as the values rise from ignore through overlap to block. A body
	// that blocks, met by a query that only overlaps, gives overlap; an ignore on either side
	// makes the result false.
	OutResponse = Mine < Theirs ? Mine : Theirs;
	return OutResponse != ECR_Ignore;
}

void FBodyInstance::InitBody(UBodySetup* Setup, const FTransform& Transform, UPrimitiveComponent* PrimComp, FPhysScene* InScene)
{
	if (Setup)
	{
		// Cooking comes before the build, which takes its shapes from the setup. It returns at
		// once when cooked data is already there.
		Setup->CreatePhysicsMeshes();
	}
	CreateBody(nullptr, Setup, Transform, PrimComp, InScene);
}

void FBodyInstance::InitBody(const FCollisionShape& Shape, const FTransform& Transform, UPrimitiveComponent* PrimComp, FPhysScene* InScene)
{
	CreateBody(&Shape, nullptr, Transform, PrimComp, InScene);
}

void FBodyInstance::CreateBody(
	const FCollisionShape* Shape, UBodySetup* Setup, const FTransform& Transform, UPrimitiveComponent* PrimComp, FPhysScene* InScene)
{
	// Must come before the members below are overwritten, since it needs the old scene to take the
	// old objects out.
	TermBody();
	OwnerComponent = PrimComp;
	OwnerActor = PrimComp ? PrimComp->GetOwner() : nullptr;
	BodySetup = Setup;
	// A line shape marks a body that wasn't made from a simple shape; SetBodyTransform tests for
	// it when it rebuilds.
	SimpleShape = Shape ? *Shape : FCollisionShape::LineShape;
	BodyTransform = Transform;
	// Without a scene the owner, shape and transform are still recorded, but there is no body.
	if (!InScene)
	{
		return;
	}

	std::unique_ptr<FPhysBody> Body = PhysBodyBuilder::Build(Shape, Setup, Transform.GetScale3D());
	if (!Body)
	{
		return;
	}
	// Set only once the build has succeeded, together with PhysBody: SetBodyTransform uses Scene
	// unchecked when there is a body.
	Scene = InScene;
	PhysBody = Body.release();

	const btTransform WorldTM = ToBtTransform(Transform.GetLocation(), Transform.GetRotation());
	FPhysSceneImpl& Impl = Scene->GetImpl();
	PhysBody->ForEachObject(
		[&](btCollisionObject* Object)
		{
			// The back pointer and the transform are set before the object is added, so it enters
			// the scene at its real place and can be traced to this instance.
			Object->setUserPointer(this);
			Object->setWorldTransform(WorldTM);
			Impl.AddObject(Object);
		});
	PhysBody->PlaceSimpleBox(WorldTM);
	Impl.AddBody(this);
}

void FBodyInstance::TermBody()
{
	if (PhysBody)
	{
		if (Scene)
		{
			FPhysSceneImpl& Impl = Scene->GetImpl();
			// The objects leave the scene before the delete below; the other way round, the scene
			// would keep dangling pointers.
			PhysBody->ForEachObject([&](btCollisionObject* Object) { Impl.RemoveObject(Object); });
			Impl.RemoveBody(this);
		}
		delete PhysBody;
		PhysBody = nullptr;
	}
	// Only the body and scene are cleared. The owner, setup, shape and transform stay readable.
	Scene = nullptr;
}

void FBodyInstance::SetBodyTransform(const FTransform& NewTransform)
{
	BodyTransform = NewTransform;
	if (!PhysBody)
	{
		return;
	}
	// Scale is built into the shapes, so a move can't apply it. The tolerance lets rounding noise
	// pass as a plain move: from 1 to 1.000001 only moves, from 1 to 1.1 rebuilds.
	if (!NewTransform.GetScale3D().Equals(PhysBody->BuiltScale, 1.e-5f))
	{
		// Copied first, because CreateBody clears Scene and writes SimpleShape on its way. It is
		// called directly, not through InitBody, so the setup isn't asked to cook again.
		FPhysScene* InScene = Scene;
		const FCollisionShape Shape = SimpleShape;
		CreateBody(Shape.IsLine() ? nullptr : &Shape, BodySetup, NewTransform, OwnerComponent, InScene);
		return;
	}
	const btTransform WorldTM = ToBtTransform(NewTransform.GetLocation(), NewTransform.GetRotation());
	FPhysSceneImpl& Impl = Scene->GetImpl();
	PhysBody->ForEachObject(
		[&](btCollisionObject* Object)
		{
			Object->setWorldTransform(WorldTM);
			// Bullet's broadphase keeps its own box for each object; without this update, queries
			// would go on looking for it at the old place.
			Impl.World->updateSingleAabb(Object);
		});
	PhysBody->PlaceSimpleBox(WorldTM);
	Impl.NoteBodyMoved();
}

FBox FBodyInstance::GetBodyBounds() const
{
	FBox Bounds;
	if (!PhysBody)
	{
		return Bounds;
	}
	PhysBody->ForEachObject(
		[&](btCollisionObject* Object)
		{
			btVector3 Min, Max;
			// Bullet's box is in its own units, so both corners are converted back before they are
			// merged.
			Object->getCollisionShape()->getAabb(Object->getWorldTransform(), Min, Max);
			Bounds += FBox(FromBtPosition(Min), FromBtPosition(Max));
		});
	return Bounds;
}
