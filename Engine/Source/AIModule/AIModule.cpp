/*
 * Defines the log categories declared for the module and registers it with the default module
 * implementation.
 */
#include "AIModuleLog.h"
#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY(LogNavigation);
DEFINE_LOG_CATEGORY(LogPathFollowing);
DEFINE_LOG_CATEGORY(LogAINavigation);

IMPLEMENT_MODULE(FDefaultModuleImpl, AIModule)
