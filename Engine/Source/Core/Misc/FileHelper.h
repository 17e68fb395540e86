#pragma once

#include "CoreModule.h"
#include "Containers/String.h"

// Whole text files, read with the checks every reader of them needs.
struct CORE_API FFileHelper
{
	// Reads the text file at Path. False with "Name: reason" in OutError when it cannot be opened or is a
	// folder, and with "Name:Line: reason" when it holds a NUL byte, which would otherwise end the text
	// there without a word. Name is how messages show the file (often relative to the project).
	static bool LoadFileToString(FString& OutText, const FString& Path, const FString& Name, FString& OutError);
};
