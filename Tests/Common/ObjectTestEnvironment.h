#pragma once

// Include in one test file of a program that uses objects: builds the registered types (as engine
// start-up does) before the first test runs.

#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

class FObjectTestEnvironment : public ::testing::Environment
{
public:
	void SetUp() override { ProcessNewlyLoadedUObjects(); }
};

inline ::testing::Environment* const GObjectTestEnvironment = ::testing::AddGlobalTestEnvironment(new FObjectTestEnvironment());
