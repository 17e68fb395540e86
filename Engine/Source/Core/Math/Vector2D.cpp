/*
 * Defines the conversion from FVector, which needs that type complete.
 */
#include "Math/Vector2D.h"

#include "Math/Vector.h"

FVector2D::FVector2D(const FVector& V) : X(V.X), Y(V.Y)
{
}
