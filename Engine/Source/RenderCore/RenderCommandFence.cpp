#include "RenderCommandFence.h"
#include "RenderingThread.h"

void FRenderCommandFence::BeginFence()
{
	const uint64 Id = ++Issued;
	ENQUEUE_RENDER_COMMAND(FenceCommand)
	(
		[this, Id]()
		{
			Completed.store(Id);
			Completed.notify_all();
		});
}

bool FRenderCommandFence::IsFenceComplete() const
{
	return Completed.load() >= Issued.load();
}

void FRenderCommandFence::Wait() const
{
	const uint64 Target = Issued.load();
	for (uint64 Seen = Completed.load(); Seen < Target; Seen = Completed.load())
	{
		Completed.wait(Seen);
	}
}
