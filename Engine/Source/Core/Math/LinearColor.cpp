/*
 * Converts colours between 8-bit and linear float form, and between RGB and hue, saturation,
 * value. Decoding sRGB bytes goes through a 256-entry table built once, while encoding evaluates
 * the curve per call. The HSV pair reuses the same struct, so callers must track which form a
 * value holds.
 */
#include "Math/LinearColor.h"

#include "Math/Vector.h"
#include "Math/Vector4.h"

namespace
{
struct FSRGBToLinearTable
{
	float Values[256];

	// Every possible byte is decoded ahead of time in double precision. Values up to 0.04045 use
	// the straight segment: byte 10 is 0.0392, so it is divided by 12.92; byte 11 is 0.0431 and
	// takes the power branch.
	FSRGBToLinearTable()
	{
		for (int32 Index = 0; Index < 256; ++Index)
		{
			const double C = Index / 255.0;
			Values[Index] = static_cast<float>(C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4));
		}
	}
};

const float* SRGBToLinear()
{
	// Built on the first call; C++ makes initialisation of a local static thread-safe.
	static const FSRGBToLinearTable Table;
	return Table.Values;
}
}

FLinearColor::FLinearColor(const FColor& Color)
{
	*this = FromSRGBColor(Color);
}

FLinearColor::FLinearColor(const FVector& Vector) : R(Vector.X), G(Vector.Y), B(Vector.Z), A(1.f)
{
}

FLinearColor::FLinearColor(const FVector4& Vector) : R(Vector.X), G(Vector.Y), B(Vector.Z), A(Vector.W)
{
}

FLinearColor FLinearColor::FromSRGBColor(const FColor& Color)
{
	const float* Table = SRGBToLinear();
	return FLinearColor(Table[Color.R], Table[Color.G], Table[Color.B], static_cast<float>(Color.A) * (1.0f / 255.0f));
}

FLinearColor FLinearColor::FromPow22Color(const FColor& Color)
{
	auto Curve = [](uint8 C) { return FMath::Pow(C / 255.f, 2.2f); };
	return FLinearColor(Curve(Color.R), Curve(Color.G), Curve(Color.B), static_cast<float>(Color.A) * (1.0f / 255.0f));
}

FColor FLinearColor::ToFColor(bool bSRGB) const
{
	// Clamping comes before encoding, so the power function never receives a negative base.
	float FloatR = FMath::Clamp(R, 0.0f, 1.0f);
	float FloatG = FMath::Clamp(G, 0.0f, 1.0f);
	float FloatB = FMath::Clamp(B, 0.0f, 1.0f);
	const float FloatA = FMath::Clamp(A, 0.0f, 1.0f);

	if (bSRGB)
	{
		auto Encode = [](float C) { return C <= 0.0031308f ? C * 12.92f : FMath::Pow(C, 1.0f / 2.4f) * 1.055f - 0.055f; };
		FloatR = Encode(FloatR);
		FloatG = Encode(FloatG);
		FloatB = Encode(FloatB);
	}

	// The factor 255.999 gives each byte an almost equal share of [0, 1] while 1.0 still floors to
	// 255 rather than 256.
	return FColor(static_cast<uint8>(FMath::FloorToInt(FloatR * 255.999f)), static_cast<uint8>(FMath::FloorToInt(FloatG * 255.999f)),
		static_cast<uint8>(FMath::FloorToInt(FloatB * 255.999f)), static_cast<uint8>(FMath::FloorToInt(FloatA * 255.999f)));
}

FColor FLinearColor::Quantize() const
{
	// 0.5 becomes 127.5 and truncates to 127; QuantizeRound gives 128.
	auto Q = [](float C) { return static_cast<uint8>(FMath::Clamp(FMath::TruncToInt(C * 255.f), 0, 255)); };
	return FColor(Q(R), Q(G), Q(B), Q(A));
}

FColor FLinearColor::QuantizeRound() const
{
	auto Q = [](float C) { return static_cast<uint8>(FMath::Clamp(FMath::RoundToInt(C * 255.f), 0, 255)); };
	return FColor(Q(R), Q(G), Q(B), Q(A));
}

FLinearColor FLinearColor::LinearRGBToHSV() const
{
	const float RGBMin = FMath::Min3(R, G, B);
	const float RGBMax = FMath::Max3(R, G, B);
	const float RGBRange = RGBMax - RGBMin;

	// The largest channel picks the 120-degree sector. Adding 360 before Fmod wraps negative
	// angles: (1, 0, 0.5) gives -30, then 330. Greys have no range to divide by and get hue 0.
	const float Hue = (RGBMax == RGBMin ? 0.0f
			: RGBMax == R               ? FMath::Fmod((((G - B) / RGBRange) * 60.0f) + 360.0f, 360.0f)
			: RGBMax == G               ? (((B - R) / RGBRange) * 60.0f) + 120.0f
			: RGBMax == B               ? (((R - G) / RGBRange) * 60.0f) + 240.0f
										: 0.0f);
	// Black would otherwise divide by zero.
	const float Saturation = (RGBMax == 0.0f ? 0.0f : RGBRange / RGBMax);
	const float Value = RGBMax;
	return FLinearColor(Hue, Saturation, Value, A);
}

FLinearColor FLinearColor::HSVToLinearRGB() const
{
	const float Hue = R;
	const float Saturation = G;
	const float Value = B;

	const float HDiv60 = Hue / 60.0f;
	const float HDiv60Floor = FMath::FloorToFloat(HDiv60);
	const float HDiv60Fraction = HDiv60 - HDiv60Floor;

	// Entry 0 is the highest channel, 1 the lowest, 2 falls and 3 rises across a 60-degree sector.
	const float RGBValues[4] = {
		Value,
		Value * (1.0f - Saturation),
		Value * (1.0f - (HDiv60Fraction * Saturation)),
		Value * (1.0f - ((1.0f - HDiv60Fraction) * Saturation)),
	};
	// One row per sector, naming the RGBValues entry for R, G and B. Hue 120 selects row 2, {1, 0,
	// 3}; at fraction 0 and full saturation that is (0, Value, 0), pure green.
	static constexpr uint32 RGBSwizzle[6][3] = {
		{0, 3, 1},
		{2, 0, 1},
		{1, 0, 3},
		{1, 2, 0},
		{3, 1, 0},
		{0, 1, 2},
	};
	// The modulo makes hue 360 behave as 0. Hue must not be negative, because the conversion to
	// uint32 needs a non-negative value.
	const uint32 SwizzleIndex = static_cast<uint32>(HDiv60Floor) % 6;
	return FLinearColor(
		RGBValues[RGBSwizzle[SwizzleIndex][0]], RGBValues[RGBSwizzle[SwizzleIndex][1]], RGBValues[RGBSwizzle[SwizzleIndex][2]], A);
}
