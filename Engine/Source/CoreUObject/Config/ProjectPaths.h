#pragma once

#include "CoreUObjectModule.h"

// Where the project's files live. The root holds Config/, Content/ and Engine/ (with Engine/Config and
// Engine/Content). It defaults to $BRENN_ROOT, else to the nearest folder above the executable that holds
// Engine/Config, else to the working directory.
class COREUOBJECT_API FProjectPaths
{
public:
	static const FString& RootDir();                // no trailing slash
	static void SetRootDir(const FString& NewRoot); // tests and tools; does not reload what is loaded

	static FString EngineConfigDir();   // <root>/Engine/Config
	static FString ProjectConfigDir();  // <root>/Config
	static FString ProjectContentDir(); // <root>/Content
	static FString EngineContentDir();  // <root>/Engine/Content

	// The path of a file relative to the root when it lies below it, for messages.
	static FString MakeRelativeToRoot(const FString& Path);
};
