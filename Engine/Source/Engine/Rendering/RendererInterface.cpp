/*
 * Holds the installed renderer module as an unowned pointer, null until SetRendererModule stores
 * one.
 */
#include "Rendering/RendererInterface.h"
#include "Rendering/RenderingLog.h"

DEFINE_LOG_CATEGORY(LogRendering);

namespace
{
IRendererModule* GRendererModule = nullptr;
}

IRendererModule* GetRendererModule()
{
	return GRendererModule;
}

void SetRendererModule(IRendererModule* Module)
{
	GRendererModule = Module;
}
