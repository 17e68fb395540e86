#pragma once

// Included first by every VoxelAnimation header that offers something to other modules: the Core types
// and the module's export macro.

#include "CoreMinimal.h"

#ifndef VOXELANIMATION_API
#define VOXELANIMATION_API
#endif
