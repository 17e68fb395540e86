/*
 * Declares the module's log categories, exported so that other modules can log to them.
 */
#pragma once

#include "CoreMinimal.h"

AIMODULE_API DECLARE_LOG_CATEGORY_EXTERN(LogNavigation, Log, All);
AIMODULE_API DECLARE_LOG_CATEGORY_EXTERN(LogPathFollowing, Log, All);
AIMODULE_API DECLARE_LOG_CATEGORY_EXTERN(LogAINavigation, Log, All);
