#pragma once

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Math/IntPoint.h"

// Writing frames to image files.
class FImageUtils
{
public:
	// Writes Pixels (rows from the top, Size.X * Size.Y of them) as an 8-bit RGBA PNG; alpha is written as
	// opaque. False with the reason in OutError when the file cannot be written.
	static bool WritePNG(const FString& Path, const TArray<FColor>& Pixels, FIntPoint Size, FString& OutError);
};
