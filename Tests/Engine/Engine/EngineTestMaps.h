#pragma once

// A world whose project root holds the engine's test maps and their data classes, which live beside
// these tests in Tests/Engine/Engine/Maps, under the paths they name: /Game/Maps/Tests/...

#include "TestProjectRoot.h"
#include "WorldFixture.h"

class FEngineTestMapsFixture : public FWorldFixture
{
protected:
	void SetUp() override
	{
		Project.CopyIntoContent("Tests/Engine/Engine/Maps", "Maps/Tests");
		FWorldFixture::SetUp();
	}

	FTestProjectRoot Project{ETestRootConfig::Project};
};
