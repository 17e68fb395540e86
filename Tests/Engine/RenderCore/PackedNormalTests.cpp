/*
 * Checks how FPackedNormal turns components from -1 to 1 into bytes and back, and the order of its
 * four bytes in memory.
 */
#include "PackedNormal.h"

#include <gtest/gtest.h>

TEST(PackedNormal, ComponentsMapToBytesByTruncationAndClamp)
{
	struct FCase
	{
		float Value;
		uint8 Byte;
	};
	// The bytes fit Value * 127.5 + 127.5 cut to a whole number: 0.5 gives 191.25, so 191, and 0
	// gives 127.5, so 127.
	const FCase Cases[] = {{-1.f, 0}, {0.f, 127}, {1.f, 255}, {0.5f, 191}, {-0.5f, 63}, {1.5f, 255}, {-1.5f, 0}, {1e30f, 255}};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FPackedNormal::Quantize(Case.Value), Case.Byte) << Case.Value;
	}
}

TEST(PackedNormal, AVectorPacksInMemoryOrderXYZWithW128)
{
	const FPackedNormal Normal(FVector(0.f, 0.f, 1.f));
	const uint8* Bytes = reinterpret_cast<const uint8*>(&Normal);
	EXPECT_EQ(Bytes[0], 127);
	EXPECT_EQ(Bytes[1], 127);
	EXPECT_EQ(Bytes[2], 255);
	EXPECT_EQ(Bytes[3], 128);

	const FVector Back = FPackedNormal(FVector(1.f, -1.f, 0.f)).ToFVector();
	EXPECT_NEAR(Back.X, 1.f, 1e-6f);
	EXPECT_NEAR(Back.Y, -1.f, 1e-6f);
	// Zero is stored as 127, just below the middle, and comes back near -0.004, hence the wider
	// tolerance.
	EXPECT_NEAR(Back.Z, 0.f, 0.01f);
}
