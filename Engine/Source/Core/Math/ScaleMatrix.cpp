/*
 * Checks at compile time that FScaleMatrix adds no size to FMatrix.
 */
#include "Math/ScaleMatrix.h"

static_assert(sizeof(FScaleMatrix) == sizeof(FMatrix), "a scale matrix is a plain matrix");
