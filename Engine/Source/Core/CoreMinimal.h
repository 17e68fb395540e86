#pragma once

// The Core types that almost every file of the engine, the plug-in and the game uses.

#include "HAL/Platform.h"
