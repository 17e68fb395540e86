#pragma once

// Included first by every Voxels header that offers something to other modules: the Core types and the
// module's export macro.

#include "CoreMinimal.h"

#ifndef VOXELS_API
#define VOXELS_API
#endif
