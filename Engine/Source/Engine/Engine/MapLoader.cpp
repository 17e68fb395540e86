/*
 * Turns a JSON map file into actors in a world's persistent level. LoadInto finds and parses the
 * file, then ParseActors checks the shape, names and classes of the whole document before the
 * world is touched. After that the world settings are applied, CreateActor makes each actor with
 * its properties and transform, and two last passes run PostLoad on everything and then register
 * and construct it. Errors stop the load with a message naming file and field, while unknown
 * properties only add to a list of warnings shared by all loads.
 */
#include "Engine/MapLoader.h"

#include "Assets/AssetLoader.h"
#include "Assets/PackageName.h"
#include "Components/SceneComponent.h"
#include "Config/ProjectPaths.h"
#include "Engine/EngineLog.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/WorldSettings.h"
#include "UObject/PropertyText.h"
#include "UObject/Properties.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace
{
// Keys keep their file order, so components and properties apply in the order written.
using FJson = nlohmann::ordered_json;

// Belongs to the latest load: LoadInto empties it at the start and ApplyProperties fills it.
TArray<FString> GLastWarnings;

// One checked entry of the Actors array, held between parsing and creation. The bHas flags tell a
// field left out of the file from one written with the default value. Properties and Components
// point into the parsed document, which must outlive this struct and stay unchanged.
struct FPlacedActor
{
	int32 Index = 0;
	UClass* Class = nullptr;
	FName Name;
	bool bHasLocation = false;
	bool bHasRotation = false;
	bool bHasScale = false;
	FVector Location = FVector::ZeroVector;
	FRotator Rotation = FRotator::ZeroRotator;
	FVector Scale = FVector(1.f, 1.f, 1.f);
	const FJson* Properties = nullptr;
	const FJson* Components = nullptr;
};

FString ToFString(const std::string& Text)
{
	return FString(Text.c_str());
}

// The three number types of the library share one description, since a map's author sees no
// difference between them.
const char* DescribeJson(const FJson& Value)
{
	switch (Value.type())
	{
		case FJson::value_t::null:
			return "null";
		case FJson::value_t::object:
			return "an object";
		case FJson::value_t::array:
			return "an array";
		case FJson::value_t::string:
			return "a string";
		case FJson::value_t::boolean:
			return "a boolean";
		case FJson::value_t::number_integer:
		case FJson::value_t::number_unsigned:
		case FJson::value_t::number_float:
			return "a number";
		default:
			return "something else";
	}
}

// Builds the field path shown in messages: index 2 and "Class" give "Actors[2].Class".
FString ActorField(int32 Index, const TCHAR* Key)
{
	return FString::Printf(TEXT("Actors[%d].%s"), Index, Key);
}

// Three numbers within the range of a float: (X, Y, Z) or (Pitch, Yaw, Roll). False with what is
// wrong ("[0]: expected a number within the range of a float, found 1e+39").
bool ReadTriple(const FJson& Node, const TCHAR* Expected, float& A, float& B, float& C, FString& OutWhy)
{
	// Values are written as they are read, so a triple that is wrong at its last element has
	// already changed A and B. Callers refuse the whole map on false.
	if (!Node.is_array() || Node.size() != 3)
	{
		OutWhy = FString::Printf(TEXT(": expected %s (three numbers)"), Expected);
		return false;
	}
	float* const Out[3] = {&A, &B, &C};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		const FJson& Element = Node[Index];
		if (!Element.is_number())
		{
			OutWhy = FString::Printf(TEXT(": expected %s (three numbers)"), Expected);
			return false;
		}
		// Read as a double so that the range can be tested before narrowing; converting a double
		// beyond the float range is undefined behaviour.
		const double Value = Element.get<double>();
		if (!std::isfinite(Value) || std::fabs(Value) > double(std::numeric_limits<float>::max()))
		{
			OutWhy = FString::Printf(TEXT("[%d]: expected a number within the range of a float, found %s"), Index, Element.dump().c_str());
			return false;
		}
		*Out[Index] = float(Value);
	}
	return true;
}

// A value in the property text form; numbers and booleans are written the way the text form reads them.
bool ValueToText(const FJson& Value, FString& OutText)
{
	// Null, arrays and objects have no text form and return false, so a vector property has to be
	// written as a string in the file.
	switch (Value.type())
	{
		case FJson::value_t::string:
			OutText = ToFString(Value.get<std::string>());
			return true;
		case FJson::value_t::boolean:
			OutText = Value.get<bool>() ? TEXT("True") : TEXT("False");
			return true;
		case FJson::value_t::number_integer:
			OutText = FString::Printf(TEXT("%lld"), static_cast<long long>(Value.get<int64>()));
			return true;
		// The parser stores whole numbers without a minus sign as unsigned, so 5 comes here and -5
		// to the case above. Values past the signed 64-bit maximum keep all their digits this way.
		case FJson::value_t::number_unsigned:
			OutText = FString::Printf(TEXT("%llu"), static_cast<unsigned long long>(Value.get<uint64>()));
			return true;
		case FJson::value_t::number_float:
			// Nine significant digits are enough to restore any float exactly; 0.1 is still
			// written as "0.1".
			OutText = FString::Printf(TEXT("%.9g"), Value.get<double>());
			return true;
		default:
			return false;
	}
}

// Sets the properties of an actor, a component or the world settings, in file order. An unknown
// name is a warning and the rest still applies; a transient property or an unreadable value fails.
// Properties set before the failing one stay set.
bool ApplyProperties(UObject* Object, const FJson& Properties, const FString& Field, const FString& Shown, FString& OutError)
{
	if (!Properties.is_object())
	{
		OutError = FString::Printf(
			TEXT("%s: %s: expected an object of property values, found %s"), *Shown, *Field, DescribeJson(Properties));
		return false;
	}
	for (auto It = Properties.begin(); It != Properties.end(); ++It)
	{
		const FString Key = ToFString(It.key());
		const FString KeyField = Field + TEXT(".") + Key;
		UProperty* Property = Object->GetClass()->FindPropertyByName(FName(*Key));
		if (!Property)
		{
			const FString Warning = FString::Printf(
				TEXT("%s: %s: %s has no property '%s'; skipped"), *Shown, *KeyField, *Object->GetClass()->GetName(), *Key);
			UE_LOG(LogEngine, Warning, TEXT("%s"), *Warning);
			GLastWarnings.Add(Warning);
			continue;
		}
		if (Property->HasAnyPropertyFlags(CPF_Transient))
		{
			OutError = FString::Printf(TEXT("%s: %s: the property is transient and cannot be set by a map"), *Shown, *KeyField);
			return false;
		}
		FString Text;
		if (!ValueToText(It.value(), Text))
		{
			OutError = FString::Printf(
				TEXT("%s: %s: expected the value as text (a string), found %s"), *Shown, *KeyField, DescribeJson(It.value()));
			return false;
		}
		FString ImportError;
		// Writes directly into the object's memory, so no setter runs. That is why properties are
		// applied before the object is registered, and why CreateActor refreshes the root's world
		// transform itself.
		if (!FPropertyText::ImportWhole(Property, Text, Property->ContainerPtrToValuePtr<void>(Object), ImportError))
		{
			OutError = FString::Printf(TEXT("%s: %s: %s"), *Shown, *KeyField, *ImportError);
			return false;
		}
	}
	return true;
}

// A path with a slash goes through the asset loader with AActor as the base class. A bare name is
// looked up among all classes and may find one that is not an actor, which ParseActors checks
// afterwards.
UClass* ResolveActorClass(const FString& Path, FString& OutError)
{
	if (!Path.Contains(TEXT("/")))
	{
		UClass* Class = FindClassByName(*Path);
		if (!Class)
		{
			OutError = FString::Printf(TEXT("no class named '%s'"), *Path);
		}
		return Class;
	}
	return FAssetLoader::LoadClass(AActor::StaticClass(), Path, &OutError);
}

bool ReadFileText(const FString& Filename, std::string& OutText)
{
	// Binary mode keeps line endings as they are in the file, so the byte position in a JSON error
	// matches it.
	std::ifstream Stream(*Filename, std::ios::binary);
	if (!Stream)
	{
		return false;
	}
	std::ostringstream Buffer;
	// An empty file still returns true with empty text; the JSON parser then reports it.
	Buffer << Stream.rdbuf();
	OutText = Buffer.str();
	return true;
}

// Everything that can be checked without making objects: the document's shape, names and classes.
bool ParseActors(const FJson& Document, const FString& Shown, TArray<FPlacedActor>& OutActors, FString& OutError)
{
	const auto ActorsNode = Document.find("Actors");
	if (ActorsNode == Document.end())
	{
		// A map without an Actors field is valid and simply places nothing.
		return true;
	}
	if (!ActorsNode->is_array())
	{
		OutError = FString::Printf(TEXT("%s: Actors: expected an array of actors, found %s"), *Shown, DescribeJson(*ActorsNode));
		return false;
	}
	TSet<FName> Names; // a set: a map of many actors must not compare each name with all before it
	// Reserves the name, so an actor called "WorldSettings" is refused as a duplicate.
	Names.Add(FName(TEXT("WorldSettings")));
	int32 Index = 0;
	for (const FJson& Node : *ActorsNode)
	{
		FPlacedActor Placed;
		Placed.Index = Index;
		if (!Node.is_object())
		{
			OutError = FString::Printf(TEXT("%s: Actors[%d]: expected an actor (an object), found %s"), *Shown, Index, DescribeJson(Node));
			return false;
		}
		// Unknown actor fields are errors, unlike unknown properties: a misspelt "Locaton" would
		// otherwise leave the actor at its default place without a word.
		for (auto It = Node.begin(); It != Node.end(); ++It)
		{
			static const char* const Known[] = {"Class", "Name", "Location", "Rotation", "Scale", "Properties", "Components"};
			bool bKnown = false;
			for (const char* Key : Known)
			{
				bKnown |= It.key() == Key;
			}
			if (!bKnown)
			{
				OutError = FString::Printf(TEXT("%s: %s: unknown field (expected Class, Name, Location, Rotation, Scale, "
												"Properties or Components)"),
					*Shown, *ActorField(Index, *ToFString(It.key())));
				return false;
			}
		}

		const auto ClassNode = Node.find("Class");
		if (ClassNode == Node.end() || !ClassNode->is_string())
		{
			OutError = FString::Printf(TEXT("%s: %s: expected a class path (a string)"), *Shown, *ActorField(Index, TEXT("Class")));
			return false;
		}
		const FString ClassPath = ToFString(ClassNode->get<std::string>());
		FString ClassError;
		Placed.Class = ResolveActorClass(ClassPath, ClassError);
		if (!Placed.Class)
		{
			OutError = FString::Printf(TEXT("%s: %s: '%s': %s"), *Shown, *ActorField(Index, TEXT("Class")), *ClassPath, *ClassError);
			return false;
		}
		// Needed for classes found by bare name, where the lookup does not ask for an actor.
		if (!Placed.Class->IsChildOf(AActor::StaticClass()))
		{
			OutError = FString::Printf(TEXT("%s: %s: '%s' is not an actor class"), *Shown, *ActorField(Index, TEXT("Class")), *ClassPath);
			return false;
		}
		if (Placed.Class->HasAnyClassFlags(CLASS_Abstract | CLASS_NotPlaceable | CLASS_Deprecated))
		{
			OutError = FString::Printf(TEXT("%s: %s: '%s' cannot be placed in a map (abstract or not placeable)"), *Shown,
				*ActorField(Index, TEXT("Class")), *ClassPath);
			return false;
		}

		// The name is optional. Without one, Placed.Name stays at its default and takes no part in
		// the duplicate check.
		if (const auto NameNode = Node.find("Name"); NameNode != Node.end())
		{
			// A value that is not a string becomes an empty one, so both cases end in the same
			// message.
			const FString NameText = NameNode->is_string() ? ToFString(NameNode->get<std::string>()) : FString();
			if (NameText.IsEmpty() || NameText.Contains(TEXT(".")) || NameText.Contains(TEXT(":")) || NameText.Contains(TEXT("/")))
			{
				OutError = FString::Printf(
					TEXT("%s: %s: expected a non-empty name without '.', ':' or '/'"), *Shown, *ActorField(Index, TEXT("Name")));
				return false;
			}
			Placed.Name = FName(*NameText);
			if (Names.Contains(Placed.Name))
			{
				OutError = FString::Printf(
					TEXT("%s: %s: another actor of the map is already named '%s'"), *Shown, *ActorField(Index, TEXT("Name")), *NameText);
				return false;
			}
			Names.Add(Placed.Name);
		}

		if (const auto It = Node.find("Location"); It != Node.end())
		{
			FString Why;
			// The result doubles as the presence flag: after this block it is true exactly when
			// the field was in the file, because a malformed one has returned.
			Placed.bHasLocation = ReadTriple(*It, TEXT("[X, Y, Z]"), Placed.Location.X, Placed.Location.Y, Placed.Location.Z, Why);
			if (!Placed.bHasLocation)
			{
				OutError = FString::Printf(TEXT("%s: %s%s"), *Shown, *ActorField(Index, TEXT("Location")), *Why);
				return false;
			}
		}
		if (const auto It = Node.find("Rotation"); It != Node.end())
		{
			FString Why;
			Placed.bHasRotation = ReadTriple(
				*It, TEXT("[Pitch, Yaw, Roll] in degrees"), Placed.Rotation.Pitch, Placed.Rotation.Yaw, Placed.Rotation.Roll, Why);
			if (!Placed.bHasRotation)
			{
				OutError = FString::Printf(TEXT("%s: %s%s"), *Shown, *ActorField(Index, TEXT("Rotation")), *Why);
				return false;
			}
		}
		if (const auto It = Node.find("Scale"); It != Node.end())
		{
			FString Why;
			Placed.bHasScale = ReadTriple(*It, TEXT("[X, Y, Z]"), Placed.Scale.X, Placed.Scale.Y, Placed.Scale.Z, Why);
			if (!Placed.bHasScale)
			{
				OutError = FString::Printf(TEXT("%s: %s%s"), *Shown, *ActorField(Index, TEXT("Scale")), *Why);
				return false;
			}
		}
		// The shape is not checked here; ApplyProperties does that when the actor is made. For
		// Components only the outer object is checked, and the values inside it later in the same
		// way.
		if (const auto It = Node.find("Properties"); It != Node.end())
		{
			Placed.Properties = &*It;
		}
		if (const auto It = Node.find("Components"); It != Node.end())
		{
			if (!It->is_object())
			{
				OutError = FString::Printf(TEXT("%s: %s: expected an object of component names, found %s"), *Shown,
					*ActorField(Index, TEXT("Components")), DescribeJson(*It));
				return false;
			}
			Placed.Components = &*It;
		}
		OutActors.Add(Placed);
		// Counts in step with the array, so messages give the position in the file starting from
		// 0.
		++Index;
	}
	return true;
}

// Makes one actor in a fixed order: the actor's properties, then those of its components, then the
// transform. The transform comes last so that Location, Rotation and Scale win over values the
// Components field gave the root. Nothing is registered yet.
bool CreateActor(UWorld* World, const FPlacedActor& Placed, const FString& Shown, FString& OutError)
{
	ULevel* Level = World->PersistentLevel;
	AActor* Actor = NewObject<AActor>(Level, Placed.Class, Placed.Name);
	if (!Actor)
	{
		OutError = FString::Printf(TEXT("%s: %s: the actor could not be made"), *Shown, *ActorField(Placed.Index, TEXT("Class")));
		return false;
	}
	// Added before anything is applied, so an actor whose properties fail remains in the level
	// when this returns false.
	Level->AddActor(Actor);

	if (Placed.Properties && !ApplyProperties(Actor, *Placed.Properties, ActorField(Placed.Index, TEXT("Properties")), Shown, OutError))
	{
		return false;
	}
	if (Placed.Components)
	{
		for (auto It = Placed.Components->begin(); It != Placed.Components->end(); ++It)
		{
			const FString ComponentName = ToFString(It.key());
			const FString Field = ActorField(Placed.Index, TEXT("Components.")) + ComponentName;
			// Only components that exist right after construction can be named in a map; those
			// added later, in OnConstruction for example, are not there yet. A missing component
			// is an error, not a warning.
			UActorComponent* Component = Actor->FindComponentByName(FName(*ComponentName));
			if (!Component)
			{
				OutError = FString::Printf(
					TEXT("%s: %s: %s has no component named '%s'"), *Shown, *Field, *Placed.Class->GetName(), *ComponentName);
				return false;
			}
			if (!ApplyProperties(Component, It.value(), Field, Shown, OutError))
			{
				return false;
			}
		}
	}

	// The transform is stored in the root component, so the three fields have no effect on an
	// actor without one.
	if (USceneComponent* Root = Actor->GetRootComponent())
	{
		// A field left out keeps what the root already has. If only Location is given and
		// Components set a yaw of 90, the actor moves to the location and keeps the yaw.
		const FVector Location = Placed.bHasLocation ? Placed.Location : Root->RelativeLocation;
		const FRotator Rotation = Placed.bHasRotation ? Placed.Rotation : Root->RelativeRotation;
		Root->SetRelativeLocationAndRotation(Location, Rotation);
		if (Placed.bHasScale)
		{
			Root->SetRelativeScale3D(Placed.Scale);
		}
		// Called even when the file gives no transform, because ApplyProperties may have changed
		// the relative values behind the component's back.
		Root->UpdateComponentToWorld();
	}
	return true;
}
} // namespace

// Placed pawns are told so: auto-possession treats them apart from spawned ones.
void FMapLoader::MarkPawnPlaced(APawn* Pawn)
{
	Pawn->bPlacedInWorld = true;
}

// Turns a map name into a file name. True does not mean that the file exists: for a ".json" path
// neither candidate has to be there, and LoadInto reports it when reading fails.
bool FMapLoader::ResolveMapFile(const FString& MapName, FString& OutFilename, FString& OutError)
{
	if (MapName.EndsWith(TEXT(".json")))
	{
		OutFilename = MapName;
		std::ifstream Probe(*OutFilename);
		// A relative path is tried against the working directory first and falls back to the
		// project root. One that starts with "/" is taken as it is.
		if (!Probe && !MapName.StartsWith(TEXT("/")))
		{
			OutFilename = FProjectPaths::RootDir() + TEXT("/") + MapName;
		}
		return true;
	}
	FString PackageName = MapName;
	if (!PackageName.StartsWith(TEXT("/")))
	{
		// A bare name such as "Arena" becomes "/Game/Maps/Arena".
		PackageName = FString(TEXT("/Game/Maps/")) + MapName;
	}
	// "/Game/Maps/Name.Name" names the same map; dots before the last '/' ("..") are left to the checks.
	const int32 LastSlash = PackageName.Find(TEXT("/"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	// In "/Game/Maps/Arena.Arena" the last slash is at 10, so the search starts at 11 and finds
	// the dot at 16; Left(16) gives "/Game/Maps/Arena".
	const int32 Dot = PackageName.Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromStart, LastSlash + 1);
	if (Dot != INDEX_NONE)
	{
		PackageName = PackageName.Left(Dot);
	}
	FString FileBase;
	if (!FPackageName::TryConvertPackageNameToFileBase(PackageName, FileBase, OutError))
	{
		OutError = FString::Printf(TEXT("Map '%s': %s"), *MapName, *OutError);
		return false;
	}
	OutFilename = FileBase + TEXT(".json");
	if (!FPackageName::CheckStaysInContentFolder(PackageName, OutFilename, OutError))
	{
		OutError = FString::Printf(TEXT("Map '%s': %s"), *MapName, *OutError);
		return false;
	}
	return true;
}

// Loads into a world that already has its persistent level. Up to the end of ParseActors a failure
// leaves the level as it was; later failures leave the map name, settings and actors made so far
// in place, so the caller has to discard the world.
bool FMapLoader::LoadInto(const FString& MapName, UWorld* World, FString& OutError)
{
	// Comes before the first check, so a load that fails at once does not show the warnings of the
	// previous one.
	GLastWarnings.Reset();
	if (!World || !World->PersistentLevel)
	{
		OutError = TEXT("LoadInto: no world to load the map into");
		return false;
	}
	FString Filename;
	if (!ResolveMapFile(MapName, Filename, OutError))
	{
		return false;
	}
	const FString Shown = FProjectPaths::MakeRelativeToRoot(Filename);

	std::string Text;
	if (!ReadFileText(Filename, Text))
	{
		OutError = FString::Printf(TEXT("%s: the map file does not exist or cannot be read"), *Shown);
		return false;
	}
	FJson Document;
	// parse_error derives from exception, so it must be caught first; the other order would lose
	// the byte position.
	try
	{
		Document = FJson::parse(Text);
	}
	catch (const FJson::parse_error& Error)
	{
		OutError = FString::Printf(
			TEXT("%s: not valid JSON (at byte %llu): %s"), *Shown, static_cast<unsigned long long>(Error.byte), Error.what());
		return false;
	}
	catch (const FJson::exception& Error)
	{
		// A number too large for a double ("1e400") is not a parse error to the library, but still no map.
		OutError = FString::Printf(TEXT("%s: not valid JSON: %s"), *Shown, Error.what());
		return false;
	}
	if (!Document.is_object())
	{
		OutError = FString::Printf(TEXT("%s: expected an object with WorldSettings and Actors, found %s"), *Shown, DescribeJson(Document));
		return false;
	}
	for (auto It = Document.begin(); It != Document.end(); ++It)
	{
		// "Map" is accepted as a field but its value is not read here.
		if (It.key() != "WorldSettings" && It.key() != "Actors" && It.key() != "Map")
		{
			OutError = FString::Printf(TEXT("%s: %s: unknown field (expected WorldSettings or Actors)"), *Shown, *ToFString(It.key()));
			return false;
		}
	}

	TArray<FPlacedActor> Placed;
	if (!ParseActors(Document, Shown, Placed, OutError))
	{
		return false;
	}

	// Stores the name as the caller gave it, not the resolved file name.
	World->PersistentLevel->MapName = MapName;
	if (const auto Settings = Document.find("WorldSettings"); Settings != Document.end())
	{
		if (!ApplyProperties(World->GetWorldSettings(), *Settings, TEXT("WorldSettings"), Shown, OutError))
		{
			return false;
		}
	}

	// The level may hold actors already, and only the new ones go through the passes below. With 1
	// actor present and 3 placed, the new ones are at 1 to 3.
	const int32 FirstNew = World->PersistentLevel->Actors.Num();
	for (const FPlacedActor& Actor : Placed)
	{
		if (!CreateActor(World, Actor, Shown, OutError))
		{
			return false;
		}
	}

	// All actors exist: now they load and register, in file order (references between them resolve).
	const TArray<AActor*> Created(World->PersistentLevel->Actors.GetData() + FirstNew, World->PersistentLevel->Actors.Num() - FirstNew);
	// Runs over a copy, since hooks may spawn actors and make the level's array grow. Every actor
	// finishes PostLoad before the next loop registers the first one, so registration code can
	// rely on loaded neighbours.
	for (AActor* Actor : Created)
	{
		if (APawn* Pawn = Cast<APawn>(Actor))
		{
			// Set before PostLoad and registration, so code running in either already sees the
			// pawn as placed.
			MarkPawnPlaced(Pawn);
		}
		// The list is copied because a component's hook may add or remove components while it is
		// walked.
		for (UActorComponent* Component : TArray<UActorComponent*>(Actor->GetComponents()))
		{
			Component->PostLoad();
		}
		Actor->PostLoad();
	}
	for (AActor* Actor : Created)
	{
		for (UActorComponent* Component : TArray<UActorComponent*>(Actor->GetComponents()))
		{
			Component->OnComponentCreated();
		}
		// Follows OnComponentCreated for all the components found and precedes OnConstruction,
		// which therefore works with registered components and the transform from the map.
		Actor->RegisterAllComponents();
		Actor->OnConstruction(Actor->GetActorTransform());
	}
	return true;
}

const TArray<FString>& FMapLoader::GetLastWarnings()
{
	// A reference to the shared list: copy it to keep the warnings past the next LoadInto.
	return GLastWarnings;
}
