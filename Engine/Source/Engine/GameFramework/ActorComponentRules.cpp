/*
 * Checks and attaches the components that data classes add to an actor's default object. The two
 * Why methods answer with an empty string when there is no objection and with a message otherwise,
 * while Join does the attaching and reports the entry that stopped it. A static object at the top
 * hands the one rules instance to the engine during static initialisation.
 */
#include "GameFramework/ActorComponentRules.h"

#include "Components/ActorComponent.h"
#include "Components/SceneComponent.h"
#include "GameFramework/Actor.h"

namespace
{
// Must stay above GSetActorComponentRules: statics in one source file are constructed in order of
// definition, and that object's constructor passes on this one's address.
const FActorComponentRules GActorComponentRules;

// The rules are in force as soon as the module is loaded, before anything loads a data class.
struct FSetActorComponentRules
{
	FSetActorComponentRules() { IDataClassComponentRules::Set(&GActorComponentRules); }
} GSetActorComponentRules;

// Used for the refusal text in Join, so that a mistyped name is shown beside the names that exist.
FString ComponentNames(const AActor& Actor)
{
	TArray<FString> Names;
	for (const UActorComponent* Component : Actor.GetComponents())
	{
		Names.Add(Component->GetName());
	}
	return Names.IsEmpty() ? FString(TEXT("none")) : FString::Join(Names, TEXT(", "));
}
} // namespace

FString FActorComponentRules::WhyNoComponents(const UClass* OwnerClass) const
{
	if (!OwnerClass->IsChildOf(AActor::StaticClass()))
	{
		return FString::Printf(TEXT("%s is not an actor class: only actors have components"), *OwnerClass->GetName());
	}
	return FString();
}

FString FActorComponentRules::WhyNotAComponent(const UClass* OwnerClass, const UClass* ComponentClass) const
{
	(void)OwnerClass;
	if (!ComponentClass->IsChildOf(UActorComponent::StaticClass()))
	{
		return FString::Printf(TEXT("%s is not a component class (an ActorComponent)"), *ComponentClass->GetName());
	}
	return FString();
}

// Stops at the first bad entry, and roots or attachments made for earlier entries stay in place.
// After a refusal the default object may therefore be partly joined.
bool FActorComponentRules::Join(UObject* DefaultObject, const TArray<FEntry>& Entries, FRefusal& OutRefusal) const
{
	AActor* Actor = CastChecked<AActor>(DefaultObject);
	const auto Refuse = [&OutRefusal](int32 Entry, const FString& Why)
	{
		OutRefusal.Entry = Entry;
		OutRefusal.Field = TEXT("AttachTo");
		OutRefusal.Why = Why;
		return false;
	};
	for (int32 Index = 0; Index < Entries.Num(); ++Index)
	{
		const FEntry& Entry = Entries[Index];
		USceneComponent* Scene = Cast<USceneComponent>(Entry.Template);
		if (!Scene)
		{
			if (!Entry.AttachTo.IsNone())
			{
				return Refuse(Index,
					FString::Printf(
						TEXT("%s is not a scene component: only scene components attach"), *Entry.Template->GetClass()->GetName()));
			}
			continue;
		}
		// Read again for each entry, because an earlier one may have become the root. With no root
		// and entries A and B that name no parent, A becomes the root and B then attaches to A.
		USceneComponent* Parent = Actor->GetRootComponent();
		if (!Entry.AttachTo.IsNone())
		{
			UActorComponent* Named = Actor->FindComponentByName(Entry.AttachTo);
			if (!Named)
			{
				return Refuse(Index,
					FString::Printf(TEXT("%s has no component '%s' (it has %s)"), *Actor->GetClass()->GetName(), *Entry.AttachTo.ToString(),
						*ComponentNames(*Actor)));
			}
			Parent = Cast<USceneComponent>(Named);
			if (!Parent)
			{
				return Refuse(Index,
					FString::Printf(TEXT("'%s' is a %s, not a scene component: nothing can attach to it"), *Entry.AttachTo.ToString(),
						*Named->GetClass()->GetName()));
			}
			// Entries attach in order, so a cycle closes at its last entry: its parent already hangs from it.
			if (Parent == Scene || Parent->IsAttachedTo(Scene))
			{
				return Refuse(Index,
					FString::Printf(
						TEXT("'%s' hangs from '%s': the attachments would make a cycle"), *Entry.AttachTo.ToString(), *Scene->GetName()));
			}
		}
		else if (!Parent)
		{
			Actor->SetRootComponent(Scene);
			continue;
		}
		Scene->SetupAttachment(Parent);
	}
	return true;
}
