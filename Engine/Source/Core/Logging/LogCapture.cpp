/*
 * Keeps one process-wide list of live captures, which constructors join and destructors leave, and
 * copies each broadcast line into every capture on it. A single registry mutex guards both the
 * list and the lines of each capture, so readers and logging threads take turns.
 */
#include "Logging/LogCapture.h"

#include <mutex>

namespace
{
struct FCaptureRegistry
{
	std::mutex Mutex;
	TArray<FLogCapture*> Captures;
};

// NOTE: never destroyed, so logging from exit-time destructors still works.
FCaptureRegistry& GetRegistry()
{
	static FCaptureRegistry* Registry = new FCaptureRegistry();
	return *Registry;
}
}

FLogCapture::FLogCapture(bool bInEchoToStderr) : bEchoToStderr(bInEchoToStderr)
{
	FCaptureRegistry& Sinks = GetRegistry();
	std::lock_guard Lock(Sinks.Mutex);
	Sinks.Captures.Add(this);
}

// Waits for a running Broadcast to finish, so no line reaches a capture whose Lines are already
// gone.
FLogCapture::~FLogCapture()
{
	FCaptureRegistry& Sinks = GetRegistry();
	std::lock_guard Lock(Sinks.Mutex);
	Sinks.Captures.RemoveSingle(this);
}

// Receive runs under the registry's lock, which also guards Lines.
void FLogCapture::Receive(const FCapturedLogLine& Line)
{
	Lines.Add(Line);
}

// Returns a copy because a reference would be read after the lock is released.
TArray<FCapturedLogLine> FLogCapture::GetLines() const
{
	std::lock_guard Lock(GetRegistry().Mutex);
	return Lines;
}

int32 FLogCapture::Count(ELogVerbosity::Type Verbosity) const
{
	std::lock_guard Lock(GetRegistry().Mutex);
	int32 Result = 0;
	for (const FCapturedLogLine& Line : Lines)
	{
		Result += Line.Verbosity == Verbosity ? 1 : 0;
	}
	return Result;
}

bool FLogCapture::Contains(const TCHAR* Text) const
{
	std::lock_guard Lock(GetRegistry().Mutex);
	return Lines.ContainsByPredicate([Text](const FCapturedLogLine& Line) { return Line.Message.Contains(Text); });
}

void FLogCapture::Clear()
{
	std::lock_guard Lock(GetRegistry().Mutex);
	Lines.Empty();
}

bool FLogCapture::Broadcast(const FCapturedLogLine& Line)
{
	FCaptureRegistry& Registry = GetRegistry();
	// The mutex is not recursive: anything called under it that logs would come back here and lock
	// it again.
	std::lock_guard Lock(Registry.Mutex);
	bool bPrint = Registry.Captures.IsEmpty();
	for (FLogCapture* Capture : Registry.Captures)
	{
		Capture->Receive(Line);
		bPrint = bPrint || Capture->bEchoToStderr;
	}
	return bPrint;
}
