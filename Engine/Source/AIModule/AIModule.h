#pragma once

// Included first by every AIModule header that offers something to other modules: the Core types and the
// module's export macro.

#include "CoreMinimal.h"

#ifndef AIMODULE_API
#define AIMODULE_API
#endif
