/*
 * Creates and frees a resource's RHI objects on the rendering thread, with bInitialized turning
 * repeated calls into no-ops. Release undoes the two creation steps in reverse order. The Begin
 * functions enqueue these calls with just the raw pointer captured.
 */
#include "RenderResource.h"
#include "RenderingThread.h"

std::atomic<int32> FRenderResource::NumInitialized{0};

FRenderResource::~FRenderResource()
{
	// The derived part is already gone here, so ReleaseRHI could no longer reach an override.
	checkf(!bInitialized, TEXT("%s was destroyed without being released first"), GetFriendlyName());
}

void FRenderResource::InitResource()
{
	check(IsInRenderingThread());
	if (bInitialized)
	{
		return;
	}
	InitDynamicRHI();
	InitRHI();
	bInitialized = true;
	++NumInitialized;
}

void FRenderResource::ReleaseResource()
{
	check(IsInRenderingThread());
	if (!bInitialized)
	{
		return;
	}
	ReleaseRHI();
	ReleaseDynamicRHI();
	bInitialized = false;
	--NumInitialized;
}

void FRenderResource::UpdateRHI()
{
	check(IsInRenderingThread());
	if (!bInitialized)
	{
		return;
	}
	// The flag and the count stay untouched, since the resource ends up initialised again.
	ReleaseRHI();
	ReleaseDynamicRHI();
	InitDynamicRHI();
	InitRHI();
}

void BeginInitResource(FRenderResource* Resource)
{
	ENQUEUE_RENDER_COMMAND(InitCommand)([Resource]() { Resource->InitResource(); });
}

void BeginUpdateResourceRHI(FRenderResource* Resource)
{
	ENQUEUE_RENDER_COMMAND(UpdateCommand)([Resource]() { Resource->UpdateRHI(); });
}

void BeginReleaseResource(FRenderResource* Resource)
{
	ENQUEUE_RENDER_COMMAND(ReleaseCommand)([Resource]() { Resource->ReleaseResource(); });
}

void ReleaseResourceAndFlush(FRenderResource* Resource)
{
	BeginReleaseResource(Resource);
	FlushRenderingCommands();
}
