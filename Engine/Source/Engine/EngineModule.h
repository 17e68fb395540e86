#pragma once

// Included first by every Engine header that offers something to other modules: the Core types and the
// module's export macro.

#include "CoreMinimal.h"

#ifndef ENGINE_API
#define ENGINE_API
#endif
