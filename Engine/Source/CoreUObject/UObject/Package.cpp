/*
 * Registers UPackage as a transient class of the /Script/CoreUObject package.
 */
#include "UObject/Package.h"

#include "UObject/Reflection.h"

REGISTER_CLASS(UPackage, "/Script/CoreUObject", CLASS_Transient)
{
}
