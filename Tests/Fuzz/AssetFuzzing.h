#pragma once

// Loads one input as the asset "/Game/Fuzz/Input.Input" of the throw-away project: it either loads
// whole or is refused with a message, and in either case nothing of it stays behind.

#include "FuzzProject.h"
#include "FuzzTargets.h"

#include "Logging/LogCapture.h"
#include "UObject/Object.h"

inline void FuzzLoadAsset(const char* RelativePath, const uint8_t* Data, size_t Size)
{
	FFuzzProject& Project = FFuzzProject::Get();
	Project.Write(RelativePath, Data, Size);
	{
		FLogCapture Quiet;
		FString Error;
		UObject* Loaded = FAssetLoader::LoadObject(UObject::StaticClass(), TEXT("/Game/Fuzz/Input.Input"), &Error);
		FuzzCheck(Loaded || !Error.IsEmpty(), "a refused asset says why");
		FuzzCheck(!Loaded || FAssetLoader::FindObjectByPath(TEXT("/Game/Fuzz/Input.Input")) == Loaded, "a loaded asset can be found");
		if (!Loaded)
		{
			FuzzCheck(!FAssetLoader::FindObjectByPath(TEXT("/Game/Fuzz/Input.Input")), "nothing of a refused asset is found");
		}
	}
	FFuzzProject::Reset();
}
