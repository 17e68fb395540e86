#pragma once

// Included first by every Core header that offers something to other modules: the platform types and the
// module's export macro.

#include "HAL/Platform.h"

#ifndef CORE_API
#define CORE_API
#endif
