#pragma once

// Included first by every RenderCore header: the Core types and the module's export macro.

#include "CoreMinimal.h"

#ifndef RENDERCORE_API
#define RENDERCORE_API
#endif
