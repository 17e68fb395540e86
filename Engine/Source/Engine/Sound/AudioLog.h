#pragma once

#include "CoreMinimal.h"
#include "Logging/LogMacros.h"

// Sound assets and audio devices.
DECLARE_LOG_CATEGORY_EXTERN(LogAudio, Log, All);
