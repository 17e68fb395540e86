#pragma once

#include "CoreModule.h"
#include "Containers/Array.h"
#include "Containers/String.h"
#include "Logging/LogVerbosity.h"

struct FCapturedLogLine
{
	FString Category;
	ELogVerbosity::Type Verbosity = ELogVerbosity::Log;
	FString Message;
};

// While alive, collects every line that is logged (from any thread) and, unless asked to echo, keeps
// it off stderr. Tests make one on the stack around the code whose messages they check. Every capture
// alive at the time receives the line.
class CORE_API FLogCapture
{
public:
	explicit FLogCapture(bool bInEchoToStderr = false);
	~FLogCapture();
	FLogCapture(const FLogCapture&) = delete;
	FLogCapture& operator=(const FLogCapture&) = delete;

	TArray<FCapturedLogLine> GetLines() const;
	// Lines of exactly this verbosity.
	int32 Count(ELogVerbosity::Type Verbosity) const;
	// Whether any captured message contains Text (ignoring case).
	bool Contains(const TCHAR* Text) const;
	void Clear();

	// Hands Line to every live capture; returns whether it should also go to stderr (no capture alive,
	// or one that echoes). Called by the logging code for every line.
	static bool Broadcast(const FCapturedLogLine& Line);

private:
	void Receive(const FCapturedLogLine& Line);

	bool bEchoToStderr;
	TArray<FCapturedLogLine> Lines;
};
