/*
 * Checks that the assertion macros stop the program with a useful message, evaluate their
 * expression once, and count failed ensures by call site. Death tests match the message of each
 * fatal failure, while the ensure test reads a running failure counter. A small class pair shows
 * that a pure virtual body can be compiled and constructed, yet stops the program when called.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

namespace
{
int32 Calls = 0;

bool CountedTrue()
{
	++Calls;
	return true;
}

// One call site, so its ensure reports only once however often it fails.
bool EnsurePositive(int32 Value)
{
	return ensureMsgf(Value > 0, "value was %d", Value);
}

enum class EKind : uint8
{
	Walker,
	Num,
};

// A constructible base whose kind and name every subclass must give.
class FKindBase
{
public:
	virtual ~FKindBase() = default;
	// The return statement gives the body a value of the right type to satisfy the compiler; the
	// call stops the program before a caller could use it.
	virtual EKind GetKind() const PURE_VIRTUAL(FKindBase::GetKind, return EKind::Num;);
	virtual FString GetName() const PURE_VIRTUAL(FKindBase::GetName, return FString(););
};

class FWalker : public FKindBase
{
public:
	EKind GetKind() const override { return EKind::Walker; }
	FString GetName() const override { return TEXT("Walker"); }
};
}

TEST(AssertionDeathTest, AFailingCheckStopsTheProgramNamingTheExpression)
{
	const int32 Health = 0;
	EXPECT_DEATH(check(Health > 0), "Assertion failed: Health > 0");
	EXPECT_DEATH(checkf(Health > 0, "Health is %d", Health), "Health is 0");
	EXPECT_DEATH(checkNoEntry(), "should never be called");
	EXPECT_DEATH(verify(Health == 1), "Health == 1");
	// The expected text is a regular expression, so its parentheses are escaped.
	EXPECT_DEATH(LowLevelFatalError(TEXT("Pure virtual not implemented (%s)"), TEXT("UAIGoal::GetType")),
		"Pure virtual not implemented \\(UAIGoal::GetType\\)");
}

TEST(AssertionDeathTest, APureVirtualBaseBodyStopsTheProgramNamingTheFunction)
{
	const FKindBase Base;
	EXPECT_DEATH(Base.GetKind(), "Pure virtual not implemented \\(FKindBase::GetKind\\)");
	EXPECT_DEATH(Base.GetName(), "Pure virtual not implemented \\(FKindBase::GetName\\)");

	const FWalker Walker;
	const FKindBase& AsBase = Walker;
	EXPECT_EQ(AsBase.GetKind(), EKind::Walker);
	EXPECT_EQ(AsBase.GetName(), FString(TEXT("Walker")));
}

TEST(Assertion, PassingChecksAndVerifyEvaluateTheExpressionOnce)
{
	Calls = 0;
	check(CountedTrue());
	verify(CountedTrue());
	checkf(CountedTrue(), "never printed");
	EXPECT_EQ(Calls, 3);
}

TEST(Assertion, EnsureGivesTheValueAndReportsEachCallSiteOnce)
{
	// The counter may already include failures from other tests, so the checks compare with its
	// value at the start.
	const int32 Before = FDebug::GetNumEnsureFailures();
	EXPECT_TRUE(EnsurePositive(3));
	EXPECT_FALSE(EnsurePositive(-1));
	EXPECT_FALSE(EnsurePositive(-2));
	// Both failures came from the one call site in EnsurePositive. If that site had already failed
	// earlier in the process, this count would not rise.
	EXPECT_EQ(FDebug::GetNumEnsureFailures(), Before + 1);

	int32* Missing = nullptr;
	EXPECT_FALSE(ensure(Missing));
	EXPECT_EQ(FDebug::GetNumEnsureFailures(), Before + 2);
	EXPECT_FALSE(ensureAlways(Missing != nullptr));
	EXPECT_FALSE(ensureAlways(Missing != nullptr));
	EXPECT_EQ(FDebug::GetNumEnsureFailures(), Before + 4);
}
