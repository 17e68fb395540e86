/*
 * Numbers proxies from 1; the atomic counter allows construction on several threads.
 */
#include "Rendering/MaterialRenderProxy.h"

#include <atomic>

FMaterialRenderProxy::FMaterialRenderProxy()
{
	static std::atomic<uint32> NextProxyId{1};
	ProxyId = NextProxyId++;
}
