#pragma once

// The engine's rules for the components data classes add (IDataClassComponentRules): only actor
// classes take them, each entry is an actor component, and a scene component hangs from the component
// its "AttachTo" names, or from the actor's root when it names none; on an actor without a root, the
// first such component becomes the root. Set as the rules in force when the engine module loads.

#include "EngineModule.h"
#include "Assets/DataClassComponentRules.h"

class ENGINE_API FActorComponentRules final : public IDataClassComponentRules
{
public:
	FString WhyNoComponents(const UClass* OwnerClass) const override;
	FString WhyNotAComponent(const UClass* OwnerClass, const UClass* ComponentClass) const override;
	bool Join(UObject* DefaultObject, const TArray<FEntry>& Entries, FRefusal& OutRefusal) const override;
};
