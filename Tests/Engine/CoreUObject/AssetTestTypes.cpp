/*
 * Binds the reflected test types to name tables and gives a few of them their own loading
 * behaviour. A registration block pairs a name string with a member pointer, and asset files and
 * error messages refer to properties by these strings. The Serialize and PostLoad overrides run
 * the base version first and then leave traces in unregistered members, such as a seen version or
 * a call count, which the tests read after a load. Constructors set the defaults that a class
 * can't take from its parent.
 */
#include "AssetTestTypes.h"

#include "Serialization/Archive.h"
#include "UObject/Reflection.h"

// The names follow the enumerators in header order, 0 to 2. Files hold the name and not the
// number, and the message for a bad value lists the names in this order.
REGISTER_ENUM(ETextTestGoal, "/Script/CoreUObjectTests", {"Idle", "Flee", "Hide"});
REGISTER_ENUM(ETextTestFireMode, "/Script/CoreUObjectTests", {"Burst", "Continous"});

REGISTER_STRUCT(FTextTestItem, "/Script/CoreUObjectTests")
{
	Builder.Property("Name", &FTextTestItem::Name);
	Builder.Property("Label", &FTextTestItem::Label);
	Builder.Property("Count", &FTextTestItem::Count);
	Builder.Property("Goal", &FTextTestItem::Goal);
	Builder.Property("Offset", &FTextTestItem::Offset);
	Builder.Property("Values", &FTextTestItem::Values);
	Builder.Property("Ref", &FTextTestItem::Ref);
}

REGISTER_DELEGATE(FTextTestEvent, "/Script/CoreUObjectTests");

REGISTER_CLASS(UTextTestObject, "/Script/CoreUObjectTests")
{
	Builder.Property("bFlag", &UTextTestObject::bFlag);
	Builder.Property("I8", &UTextTestObject::I8);
	Builder.Property("I16", &UTextTestObject::I16);
	Builder.Property("I32", &UTextTestObject::I32);
	Builder.Property("I64", &UTextTestObject::I64);
	Builder.Property("U8", &UTextTestObject::U8);
	Builder.Property("U16", &UTextTestObject::U16);
	Builder.Property("U32", &UTextTestObject::U32);
	Builder.Property("U64", &UTextTestObject::U64);
	Builder.Property("F", &UTextTestObject::F);
	Builder.Property("D", &UTextTestObject::D);
	// The registered property comes back from the builder and is cast so that it can take a lower
	// limit. The cast result is used directly, so Size must stay a numeric type. 0 itself is
	// accepted, while -0.5 is refused on load.
	Cast<UNumericProperty>(Builder.Property("Size", &UTextTestObject::Size))->SetClampMin(0.0);
	Builder.Property("Name", &UTextTestObject::Name);
	Builder.Property("Str", &UTextTestObject::Str);
	Builder.Property("Goal", &UTextTestObject::Goal);
	Builder.Property("Mode", &UTextTestObject::Mode);
	Builder.Property("Vec", &UTextTestObject::Vec);
	Builder.Property("Range", &UTextTestObject::Range);
	Builder.Property("Rot", &UTextTestObject::Rot);
	Builder.Property("Color", &UTextTestObject::Color);
	Builder.Property("Linear", &UTextTestObject::Linear);
	Builder.Property("Item", &UTextTestObject::Item);
	Builder.Property("Ints", &UTextTestObject::Ints);
	Builder.Property("Floats", &UTextTestObject::Floats);
	Builder.Property("Strings", &UTextTestObject::Strings);
	Builder.Property("Items", &UTextTestObject::Items);
	Builder.Property("Bytes", &UTextTestObject::Bytes);
	Builder.Property("Goals", &UTextTestObject::Goals);
	Builder.Property("NameToInt", &UTextTestObject::NameToInt);
	Builder.Property("ByteToItem", &UTextTestObject::ByteToItem);
	Builder.Property("GoalToText", &UTextTestObject::GoalToText);
	Builder.Property("ByteSet", &UTextTestObject::ByteSet);
	Builder.Property("NameSet", &UTextTestObject::NameSet);
	Builder.Property("Ref", &UTextTestObject::Ref);
	Builder.Property("Refs", &UTextTestObject::Refs);
	Builder.Property("ClassRef", &UTextTestObject::ClassRef);
	Builder.Property("WeakRef", &UTextTestObject::WeakRef);
	Builder.Property("Child", &UTextTestObject::Child, CPF_InstancedReference);
	// Left out of saved files: an object saved with 5 here loads with the default 0.
	Builder.Property("TransientValue", &UTextTestObject::TransientValue, CPF_Transient);
	Builder.Property("OnEvent", &UTextTestObject::OnEvent, CPF_BlueprintAssignable);
	Builder.Function("Handle", &UTextTestObject::Handle);
}

UTextTestObject::UTextTestObject() = default;

REGISTER_CLASS(UAssetTestSocket, "/Script/CoreUObjectTests")
{
	Builder.Property("SocketName", &UAssetTestSocket::SocketName);
	Builder.Property("RelativeScale", &UAssetTestSocket::RelativeScale);
}

void UAssetTestSocket::Serialize(FArchive& Ar)
{
	// The base runs first so that the reset of RelativeScale below has the last word.
	Super::Serialize(Ar);
	// Must come before the version is asked for. On saving, this declaration is also what puts the
	// version into the file.
	Ar.UsingCustomVersion(FFrameworkObjectVersion::GUID);
	SeenFrameworkVersion = Ar.CustomVer(FFrameworkObjectVersion::GUID);
	// Files from before the change can't be relied on for the scale, so it goes back to 1. A file
	// at version 2 that stores 2.0 ends with 1.0; at version 3 it keeps 2.0. Saving never alters
	// the object.
	if (Ar.IsLoading() && Ar.CustomVer(FFrameworkObjectVersion::GUID) < FFrameworkObjectVersion::MeshSocketScaleUtilization)
	{
		RelativeScale = FVector(1.f, 1.f, 1.f);
	}
}

void UAssetTestSocket::PostLoad()
{
	Super::PostLoad();
	// A count and not a flag, so that a second run shows as 2.
	++PostLoadCount;
}

REGISTER_CLASS(UAssetTestMesh, "/Script/CoreUObjectTests")
{
	Builder.Property("Sockets", &UAssetTestMesh::Sockets);
	Builder.Property("Other", &UAssetTestMesh::Other);
	Builder.Property("Size", &UAssetTestMesh::Size);
}

void UAssetTestMesh::PostLoad()
{
	Super::PostLoad();
	++PostLoadCount;
	for (UAssetTestSocket* Socket : Sockets)
	{
		// A null entry adds 0. The sum is never reset, so a second PostLoad would count the same
		// sockets again: 4 for two sockets.
		SocketsPostLoadedBeforeMe += (Socket && Socket->PostLoadCount > 0) ? 1 : 0;
	}
}

REGISTER_CLASS(UAssetTestBlob, "/Script/CoreUObjectTests")
{
}

void UAssetTestBlob::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	// The same three lines write and read, so their order is the layout of the native data.
	// Changing it makes blobs saved earlier unreadable.
	Ar << Secret;
	Ar << Note;
	Ar << Linked;
	if (Ar.IsLoading() && bReadPastEnd)
	{
		// Asks for one int32 more than was written, which is 4 bytes, and drops the value. The
		// archive is expected to report this, not the object.
		int32 Extra = 0;
		Ar << Extra;
	}
}

REGISTER_CLASS(UDataTestComponent, "/Script/CoreUObjectTests")
{
	Builder.Property("Radius", &UDataTestComponent::Radius);
	Builder.Property("Tag", &UDataTestComponent::Tag);
}

REGISTER_CLASS(UDataTestActor, "/Script/CoreUObjectTests")
{
	Builder.Property("Mesh", &UDataTestActor::Mesh, CPF_InstancedReference);
	Builder.Property("Health", &UDataTestActor::Health);
	Builder.Property("Speed", &UDataTestActor::Speed);
	Builder.Property("SpawnClass", &UDataTestActor::SpawnClass);
}

UDataTestActor::UDataTestActor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	// Runs for each actor, so a loaded one already owns a component before its saved values are
	// applied to it.
	Mesh = CreateDefaultSubobject<UDataTestComponent>(TEXT("Mesh"));
}

// A file that names this class is refused, because an abstract class can't be instantiated.
REGISTER_CLASS(UConfigTestGoal, "/Script/CoreUObjectTests", CLASS_Abstract)
{
	Builder.Config("Game");
	Builder.Property("TickRate", &UConfigTestGoal::TickRate, CPF_Config);
	Builder.Property("Label", &UConfigTestGoal::Label, CPF_Config);
	Builder.Property("NotConfig", &UConfigTestGoal::NotConfig);
}

REGISTER_CLASS(UConfigTestHide, "/Script/CoreUObjectTests")
{
	Builder.Config("Game");
	Builder.Property("StayInCoverRange", &UConfigTestHide::StayInCoverRange, CPF_Config | CPF_Protected);
	Builder.Property("Tags", &UConfigTestHide::Tags, CPF_Config);
	Builder.Property("Numbers", &UConfigTestHide::Numbers, CPF_Config);
	Builder.Property("Next", &UConfigTestHide::Next, CPF_Config);
}

UConfigTestHide::UConfigTestHide()
{
	// TickRate belongs to the parent, so it can't stand in this constructor's initializer list and
	// is assigned in the body, over the parent's 0.
	TickRate = 0.7f;
}

REGISTER_CLASS(UConfigTestIdle, "/Script/CoreUObjectTests")
{
	// No properties of its own; it differs from its parent in the TickRate default and in not
	// being abstract.
	Builder.Config("Game");
}

UConfigTestIdle::UConfigTestIdle()
{
	TickRate = 0.2f;
}
