#pragma once

// Included first by every game header: the Core types and the module's export macro.

#include "CoreMinimal.h"

#ifndef BRENNGAME_API
#define BRENNGAME_API
#endif
