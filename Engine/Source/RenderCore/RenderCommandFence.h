#pragma once

#include "RenderCoreModule.h"

#include <atomic>

// Marks a point in the render-command queue so the game thread can learn when the rendering thread has
// passed it (the engine loop keeps at most one frame in flight this way).
class RENDERCORE_API FRenderCommandFence
{
public:
	// Enqueues the marker; a fence begun again replaces its earlier marker.
	void BeginFence();
	// True once the rendering thread ran every command enqueued before the last BeginFence.
	bool IsFenceComplete() const;
	// Blocks until IsFenceComplete.
	void Wait() const;

private:
	std::atomic<uint64> Issued{0};
	std::atomic<uint64> Completed{0};
};
