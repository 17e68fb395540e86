#pragma once

#include "CoreMinimal.h"
#include "Logging/LogMacros.h"

// Input devices, mappings and scripted input.
DECLARE_LOG_CATEGORY_EXTERN(LogInput, Log, All);
