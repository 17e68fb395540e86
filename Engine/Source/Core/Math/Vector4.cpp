/*
 * Fails the build if padding or extra fields enlarge FVector4.
 */
#include "Math/Vector4.h"

static_assert(sizeof(FVector4) == 4 * sizeof(float), "FVector4 is four packed floats");
