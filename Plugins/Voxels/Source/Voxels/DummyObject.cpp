/*
 * Registers UDummyObject with an empty body, adding no properties.
 */
#include "DummyObject.h"

#include "UObject/Reflection.h"

REGISTER_CLASS(UDummyObject, "/Script/Voxels")
{
}
