#pragma once

#include "RenderCoreModule.h"

#include <type_traits>
#include <utility>

class FRHICommandListImmediate;

// True while a rendering thread runs. False in single-threaded mode (-onethread, tests), where every
// render command runs inline on the thread that enqueues it.
extern RENDERCORE_API bool GIsThreadedRendering;

// True on the thread that owns the rendering objects: the rendering thread while one runs, any thread
// otherwise (single-threaded mode has no other owner).
RENDERCORE_API bool IsInRenderingThread();
// True only on the rendering thread itself.
RENDERCORE_API bool IsInActualRenderingThread();
// True on the thread that loaded the engine (the main thread).
RENDERCORE_API bool IsInGameThread();

// Starts the rendering thread; the RHI moves to it. Does nothing when one runs.
RENDERCORE_API void StartRenderingThread();
// Runs every queued command, stops the thread and gives the RHI back to the game thread.
RENDERCORE_API void StopRenderingThread();
// Blocks the game thread until every command enqueued so far has run.
RENDERCORE_API void FlushRenderingCommands();

// A unit of work for the rendering thread. Commands run in the order they were enqueued.
class RENDERCORE_API FRenderCommand
{
public:
	explicit FRenderCommand(const TCHAR* InName) : Name(InName) {}
	virtual ~FRenderCommand() = default;
	virtual void Execute(FRHICommandListImmediate& RHICmdList) = 0;
	const TCHAR* GetName() const { return Name; }

private:
	const TCHAR* Name;
};

// Queues the command (taking ownership), or runs and deletes it at once when rendering is not threaded
// or the caller is the rendering thread itself.
RENDERCORE_API void EnqueueRenderCommand(FRenderCommand* Command);

template <typename LambdaType>
class TLambdaRenderCommand final : public FRenderCommand
{
public:
	TLambdaRenderCommand(const TCHAR* InName, LambdaType&& InLambda) : FRenderCommand(InName), Lambda(std::move(InLambda)) {}

	void Execute(FRHICommandListImmediate& RHICmdList) override
	{
		if constexpr (std::is_invocable_v<LambdaType&, FRHICommandListImmediate&>)
		{
			Lambda(RHICmdList);
		}
		else
		{
			Lambda();
		}
	}

private:
	LambdaType Lambda;
};

template <typename NameType, typename LambdaType>
void EnqueueUniqueRenderCommand(LambdaType&& Lambda)
{
	using FStoredLambda = std::decay_t<LambdaType>;
	EnqueueRenderCommand(new TLambdaRenderCommand<FStoredLambda>(NameType::TStr(), FStoredLambda(std::forward<LambdaType>(Lambda))));
}

// ENQUEUE_RENDER_COMMAND(Name)([Captures](FRHICommandListImmediate& RHICmdList) { ... });
// The lambda may also take no argument. Captures are moved into the command.
#define ENQUEUE_RENDER_COMMAND(Type)                                                                                                       \
	struct Type##Name                                                                                                                      \
	{                                                                                                                                      \
		static const TCHAR* TStr() { return TEXT(#Type); }                                                                                 \
	};                                                                                                                                     \
	EnqueueUniqueRenderCommand<Type##Name>
