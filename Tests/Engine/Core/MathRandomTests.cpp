/*
 * Checks the random generator and the FMath helpers drawing from it. FCrtRandom keeps one global
 * state: a seeded sequence plus a queue of values that tests can put in front of it. Queuing a
 * chosen draw lets the range tests hit exact ends and midpoints.
 */
#include "Math/CrtRandom.h"
#include "Math/MathUtility.h"

#include "MathTestSupport.h"

namespace
{
class MathRandom : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The queue survives seeding, so both steps are needed for a known starting point.
		FCrtRandom::ClearQueuedValuesForTest();
		FCrtRandom::Seed(1);
	}
	// Keeps leftover queued values from reaching later tests, since the state is global.
	void TearDown() override { FCrtRandom::ClearQueuedValuesForTest(); }
};
}

TEST_F(MathRandom, SeedOneGivesTheRunTimeSequence)
{
	const int32 Expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
	for (int32 Value : Expected)
	{
		EXPECT_EQ(FCrtRandom::Rand(), Value);
	}
}

TEST_F(MathRandom, ReseedingRestartsTheSequence)
{
	FCrtRandom::Seed(12345);
	const int32 First = FMath::Rand();
	const int32 Second = FMath::Rand();
	// SRand and FCrtRandom::Seed must set the same state, so the sequence starts again whichever
	// one is used.
	FMath::SRand(12345);
	EXPECT_EQ(FMath::Rand(), First);
	EXPECT_EQ(FMath::Rand(), Second);
	FCrtRandom::Seed(1);
	EXPECT_EQ(FMath::Rand(), 41);
}

TEST_F(MathRandom, StaysWithinFifteenBitsForAnySeed)
{
	for (uint32 Seed : {0u, 2u, 0x7fffffffu, 0xffffffffu})
	{
		FCrtRandom::Seed(Seed);
		for (int32 Index = 0; Index < 1000; ++Index)
		{
			const int32 Value = FCrtRandom::Rand();
			ASSERT_GE(Value, 0);
			ASSERT_LE(Value, 32767);
		}
	}
}

TEST_F(MathRandom, QueuedValuesComeFirstAndLeaveTheGeneratorWhereItWas)
{
	FCrtRandom::QueueValuesForTest({32767, 0});
	FCrtRandom::QueueValuesForTest({16384});
	EXPECT_EQ(FCrtRandom::NumQueuedValuesForTest(), 3);
	EXPECT_EQ(FMath::Rand(), 32767);
	EXPECT_EQ(FMath::Rand(), 0);
	EXPECT_FLOAT_EQ(FMath::FRand(), 16384.f / 32767.f);
	EXPECT_EQ(FMath::Rand(), 41) << "the generator did not advance for queued values";
	FCrtRandom::QueueValuesForTest({5});
	FCrtRandom::Seed(1);
	EXPECT_EQ(FMath::Rand(), 5) << "seeding keeps values a test queued";
}

TEST_F(MathRandom, FRandCoversZeroToOneInclusive)
{
	// No draw gives exactly one half: 16383 / 32767 is just below it and 16384 / 32767 just above.
	FCrtRandom::QueueValuesForTest({0, 32767, 16383, 16384});
	EXPECT_EQ(FMath::FRand(), 0.f);
	EXPECT_EQ(FMath::FRand(), 1.f);
	EXPECT_LT(FMath::FRand(), 0.5f);
	EXPECT_GT(FMath::FRand(), 0.5f);
}

TEST_F(MathRandom, RangesDrawBetweenTheirEnds)
{
	struct FCase
	{
		int32 Rand;
		float Expected;
	};
	// Min + FRand * (Max - Min) with the spread rule's range [-S, S].
	const float S = 3.f;
	// The last case is the draw nearest the middle from above, giving about 0.00009 rather than 0.
	const FCase Cases[] = {{0, -3.f}, {32767, 3.f}, {16384, -S + (16384.f / 32767.f) * (2.f * S)}};
	for (const FCase& Case : Cases)
	{
		FCrtRandom::QueueValuesForTest({Case.Rand});
		EXPECT_FLOAT_EQ(FMath::FRandRange(-S, S), Case.Expected) << Case.Rand;
	}
	FCrtRandom::QueueValuesForTest({32767});
	EXPECT_FLOAT_EQ(FMath::RandRange(0.5f, 2.f), 2.f);
}

TEST_F(MathRandom, IntegerRangesCapTheTopDraw)
{
	struct FCase
	{
		int32 Rand, Min, Max, Expected;
	};
	// The draw scales by Max - Min + 1. For 0..1, 16383 gives about 0.99997 and truncates to 0,
	// while 16384 gives about 1.00003 and truncates to 1. For -2..2 the top draw would reach -2 +
	// 5 = 3 and is capped at 2.
	const FCase Cases[] = {
		{32767, 0, 3, 3}, // FRand 1 would give 4; it is capped
		{0, 0, 3, 0},
		{16383, 0, 1, 0},
		{16384, 0, 1, 1},
		{32767, 5, 5, 5},
		{12345, 5, 5, 5},
		{32767, -2, 2, 2},
	};
	for (const FCase& Case : Cases)
	{
		FCrtRandom::QueueValuesForTest({Case.Rand});
		EXPECT_EQ(FMath::RandRange(Case.Min, Case.Max), Case.Expected) << Case.Rand << " in " << Case.Min << ".." << Case.Max;
	}
	// The two draws around one half, so the boolean must change between them.
	FCrtRandom::QueueValuesForTest({16383, 16384});
	EXPECT_FALSE(FMath::RandBool());
	EXPECT_TRUE(FMath::RandBool());
	EXPECT_EQ(FMath::RandHelper(0), 0);
	EXPECT_EQ(FCrtRandom::NumQueuedValuesForTest(), 0) << "an empty range draws nothing";
}

TEST_F(MathRandom, VRandGivesUnitVectors)
{
	for (int32 Index = 0; Index < 50; ++Index)
	{
		EXPECT_NEAR(FMath::VRand().Size(), 1.f, 1e-5f);
	}
}
