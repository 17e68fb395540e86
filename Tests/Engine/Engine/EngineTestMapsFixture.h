#pragma once

// A world whose project content is the engine tests' own (Tests/Engine/Engine/Content): the test maps
// and their data classes, under the paths they name (/Game/Maps/Tests/...).

#include "TestProjectRoot.h"
#include "WorldFixture.h"

class FEngineTestMapsFixture : public FWorldFixture
{
protected:
	FTestProjectRoot Project{ETestRootConfig::Project, "Tests/Engine/Engine/Content"};
};
