/*
 * Saturating per-channel addition and a curve-free conversion to float channels for 8-bit colours.
 */
#include "Math/Color.h"

#include "Math/LinearColor.h"

static_assert(sizeof(FColor) == 4, "FColor is four bytes");

FColor& FColor::operator+=(const FColor& C)
{
	// Summed as int32 so that 200 + 100 caps at 255 instead of wrapping to 44.
	auto Add = [](uint8 X, uint8 Y) { return static_cast<uint8>(FMath::Min(static_cast<int32>(X) + static_cast<int32>(Y), 255)); };
	R = Add(R, C.R);
	G = Add(G, C.G);
	B = Add(B, C.B);
	A = Add(A, C.A);
	return *this;
}

FLinearColor FColor::ReinterpretAsLinear() const
{
	return FLinearColor(R / 255.f, G / 255.f, B / 255.f, A / 255.f);
}
