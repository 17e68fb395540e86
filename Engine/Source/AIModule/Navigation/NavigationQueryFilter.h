#pragma once

#include "AIModule.h"
#include "UObject/Object.h"

// Which parts of the navigation a query may use. The meshes of this engine have one walkable area, so
// every filter passes the whole mesh; the class exists for the move requests that name one.
UCLASS()
class AIMODULE_API UNavigationQueryFilter : public UObject
{
	GENERATED_CLASS(UNavigationQueryFilter, UObject)
public:
	UNavigationQueryFilter() = default;
};
