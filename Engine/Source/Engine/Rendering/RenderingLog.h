/*
 * Declares the log category shared by the rendering code.
 */
#pragma once

#include "EngineModule.h"
#include "Logging/LogMacros.h"

ENGINE_API DECLARE_LOG_CATEGORY_EXTERN(LogRendering, Log, All);
