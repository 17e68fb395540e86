#pragma once

#include "CoreMinimal.h"
#include "Logging/LogMacros.h"

// The engine layer's log: spawning, maps, the frame loop.
DECLARE_LOG_CATEGORY_EXTERN(LogEngine, Log, All);
