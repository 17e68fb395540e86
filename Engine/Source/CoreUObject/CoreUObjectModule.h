#pragma once

// Included first by every CoreUObject header that offers something to other modules: the Core types and
// the module's export macro.

#include "CoreMinimal.h"

#ifndef COREUOBJECT_API
#define COREUOBJECT_API
#endif
