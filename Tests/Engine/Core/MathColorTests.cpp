/*
 * Covers the 8-bit colour, its memory layout and packed forms, and its conversions to and from the
 * float colour. The main concern is which path applies the sRGB curve and which one rounds or
 * floors, since a mix-up shifts levels by one. Alpha never goes through the curve.
 */
#include "Math/Color.h"
#include "Math/LinearColor.h"

#include "MathTestSupport.h"

#include <cstring>

TEST(Color, IsStoredInMemoryAsBlueGreenRedAlpha)
{
	// Four different values, given as red, green, blue, alpha, so any swapped channel shows in the
	// checks below.
	const FColor Color(0x11, 0x22, 0x33, 0x44);
	uint8 Bytes[4];
	static_assert(sizeof(FColor) == 4);
	std::memcpy(Bytes, &Color, 4);
	EXPECT_EQ(Bytes[0], 0x33);
	EXPECT_EQ(Bytes[1], 0x22);
	EXPECT_EQ(Bytes[2], 0x11);
	EXPECT_EQ(Bytes[3], 0x44);

	EXPECT_EQ(Color.DWColor(), 0x44112233u);
	EXPECT_EQ(Color.ToPackedARGB(), 0x44112233u);
	EXPECT_EQ(Color.ToPackedABGR(), 0x44332211u);
	EXPECT_EQ(Color.ToPackedRGBA(), 0x11223344u);
	EXPECT_EQ(Color.ToPackedBGRA(), 0x33221144u);
	uint32 Word;
	std::memcpy(&Word, &Color, 4);
	EXPECT_EQ(Word, Color.DWColor()) << "the bytes read as one ARGB word";
	EXPECT_EQ(FColor(0x44112233u), Color);
}

TEST(Color, DefaultsAndConstants)
{
	EXPECT_EQ(FColor(), FColor(0, 0, 0, 0));
	EXPECT_EQ(FColor(1, 2, 3).A, 255);
	EXPECT_EQ(FColor::White, FColor(255, 255, 255, 255));
	EXPECT_EQ(FColor::Transparent.A, 0);
	FColor Sum(200, 10, 0, 255);
	Sum += FColor(100, 10, 0, 1);
	// Red would be 300 and alpha 256; both stop at 255 instead of wrapping round.
	EXPECT_EQ(Sum, FColor(255, 20, 0, 255)) << "addition saturates";
}

TEST(LinearColor, ConvertsFromSRGBWithTheStandardCurve)
{
	const FLinearColor Linear = FLinearColor::FromSRGBColor(FColor(255, 128, 10, 51));
	EXPECT_FLOAT_EQ(Linear.R, 1.f);
	EXPECT_NEAR(Linear.G, 0.2158605f, 1e-6f);
	// 10 / 255 is about 0.039, below the curve's threshold of 0.04045, so the straight part
	// divides by 12.92.
	EXPECT_NEAR(Linear.B, (10.f / 255.f) / 12.92f, 1e-7f) << "the linear toe of the curve";
	EXPECT_FLOAT_EQ(Linear.A, 0.2f) << "alpha is not gamma converted";
	EXPECT_EQ(FLinearColor(FColor(0, 128, 0, 255)), FLinearColor::FromSRGBColor(FColor(0, 128, 0, 255)));
	EXPECT_TRUE(NearlyEqual(FColor(51, 102, 204, 255).ReinterpretAsLinear(), FLinearColor(0.2f, 0.4f, 0.8f, 1.f), 1e-6f));
}

TEST(LinearColor, ToFColorRoundTripsEverySRGBLevel)
{
	for (int32 Level = 0; Level < 256; ++Level)
	{
		const uint8 C = static_cast<uint8>(Level);
		const FColor Original(C, C, C, C);
		EXPECT_EQ(FLinearColor::FromSRGBColor(Original).ToFColor(true), Original) << Level;
		EXPECT_EQ(Original.ReinterpretAsLinear().ToFColor(false), Original) << Level;
	}
}

TEST(LinearColor, ToFColorClampsAndFloorsWithoutTheCurve)
{
	EXPECT_EQ(FLinearColor(0.5f, 2.f, -1.f, 1.f).ToFColor(false), FColor(127, 255, 0, 255));
	// The curve turns 0.5 into about 0.7354, or 187.5 of 255, expected as 188, whereas alpha 0.5
	// gives 127.5 and is floored to 127.
	EXPECT_EQ(FLinearColor(0.5f, 0.f, 0.f, 0.5f).ToFColor(true), FColor(188, 0, 0, 127));
	EXPECT_EQ(FLinearColor(0.5f, 1.f, 0.999f, 0.f).Quantize(), FColor(127, 255, 254, 0));
	// 0.999 * 255 is about 254.7, so flooring gives 254 and rounding 255.
	EXPECT_EQ(FLinearColor(0.5f, 1.f, 0.999f, 0.f).QuantizeRound(), FColor(128, 255, 255, 0));
}

TEST(LinearColor, HSVRoundTrips)
{
	for (const FLinearColor& Color : {FLinearColor(1.f, 0.f, 0.f), FLinearColor(0.2f, 0.6f, 0.4f, 0.5f), FLinearColor(0.3f, 0.1f, 0.9f)})
	{
		EXPECT_TRUE(NearlyEqual(Color.LinearRGBToHSV().HSVToLinearRGB(), Color, 1e-5f));
	}
	// Hue is in degrees and stored in the red channel, so pure green reads as 120.
	EXPECT_TRUE(NearlyEqual(FLinearColor(0.f, 1.f, 0.f).LinearRGBToHSV(), FLinearColor(120.f, 1.f, 1.f)));
}
