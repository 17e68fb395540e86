/*
 * Registers the query filter class with reflection; it exposes no properties.
 */
#include "Navigation/NavigationQueryFilter.h"

#include "UObject/Reflection.h"

REGISTER_CLASS(UNavigationQueryFilter, "/Script/AIModule", CLASS_None)
{
}
