#include "BrennGameModule.h"

#include "Modules/ModuleManager.h"

// The project's primary game module: it also names the project.
IMPLEMENT_PRIMARY_GAME_MODULE(FDefaultGameModuleImpl, BrennGame, "BrennGame")
