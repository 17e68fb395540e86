#pragma once

#include "RHI/DynamicRHI.h"

#include <atomic>

// A rendering-thread object that owns RHI resources. InitResource and ReleaseResource run on the
// rendering thread; the game thread uses BeginInitResource / BeginReleaseResource, which enqueue them.
// NOTE: a resource must be released before it is destroyed, and must outlive the commands that use it.
class RENDERCORE_API FRenderResource
{
public:
	FRenderResource() = default;
	explicit FRenderResource(ERHIFeatureLevel::Type InFeatureLevel) : FeatureLevel(InFeatureLevel) {}
	FRenderResource(const FRenderResource&) = delete;
	FRenderResource& operator=(const FRenderResource&) = delete;
	virtual ~FRenderResource();

	// Create and free the RHI objects; called by InitResource / ReleaseResource / UpdateRHI.
	virtual void InitDynamicRHI() {}
	virtual void ReleaseDynamicRHI() {}
	virtual void InitRHI() {}
	virtual void ReleaseRHI() {}

	// Rendering thread. Initialising twice or releasing an uninitialised resource does nothing.
	virtual void InitResource();
	virtual void ReleaseResource();
	// Rendering thread: releases and recreates the RHI objects of an initialised resource.
	void UpdateRHI();

	virtual const TCHAR* GetFriendlyName() const { return TEXT("undescribed resource"); }
	bool IsInitialized() const { return bInitialized; }
	ERHIFeatureLevel::Type GetFeatureLevel() const { return FeatureLevel == ERHIFeatureLevel::Num ? GMaxRHIFeatureLevel : FeatureLevel; }

	// Resources initialised and not yet released, over the whole process (leak checks in tests).
	static int32 GetNumInitializedResources() { return NumInitialized.load(); }

protected:
	ERHIFeatureLevel::Type FeatureLevel = ERHIFeatureLevel::Num; // Num: the RHI's level

private:
	bool bInitialized = false;
	static std::atomic<int32> NumInitialized;
};

// Game thread: enqueue InitResource / UpdateRHI / ReleaseResource on the rendering thread.
RENDERCORE_API void BeginInitResource(FRenderResource* Resource);
RENDERCORE_API void BeginUpdateResourceRHI(FRenderResource* Resource);
RENDERCORE_API void BeginReleaseResource(FRenderResource* Resource);
// Game thread: release now, waiting for the rendering thread.
RENDERCORE_API void ReleaseResourceAndFlush(FRenderResource* Resource);
