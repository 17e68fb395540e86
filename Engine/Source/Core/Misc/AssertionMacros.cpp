/*
 * Reports failed checks and fatal errors on stderr. Assertions and fatal errors end in abort,
 * while a failed ensure is counted, printed and then returns to the caller. The versions without a
 * message forward to the formatted ones, so each kind has one reporting path.
 */
#include "Misc/AssertionMacros.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace
{
// Atomic because ensures may fail on several threads; relaxed order is enough for a plain counter.
std::atomic<int32> GNumEnsureFailures{0};

void PrintReport(const char* Kind, const char* Expr, const char* File, int32 Line, const TCHAR* Format, va_list Args)
{
	// One fprintf per piece is fine here: a failing check is the last thing the process does.
	std::fprintf(stderr, "%s: %s [File:%s] [Line: %d]", Kind, Expr, File, static_cast<int>(Line));
	// Longer messages are cut to 2047 characters plus the terminator.
	char Message[2048];
	std::vsnprintf(Message, sizeof(Message), Format, Args);
	if (Message[0])
	{
		std::fprintf(stderr, "\n%s", Message);
	}
	std::fputc('\n', stderr);
	// Flushed here because abort need not flush open streams.
	std::fflush(stderr);
}
}

void FDebug::AssertFailed(const char* Expr, const char* File, int32 Line)
{
	AssertFailedf(Expr, File, Line, "%s", "");
}

void FDebug::AssertFailedf(const char* Expr, const char* File, int32 Line, const TCHAR* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	PrintReport("Assertion failed", Expr, File, Line, Format, Args);
	va_end(Args);
	std::abort();
}

void FDebug::EnsureFailed(const char* Expr, const char* File, int32 Line)
{
	EnsureFailedf(Expr, File, Line, "%s", "");
}

void FDebug::EnsureFailedf(const char* Expr, const char* File, int32 Line, const TCHAR* Format, ...)
{
	GNumEnsureFailures.fetch_add(1, std::memory_order_relaxed);
	va_list Args;
	va_start(Args, Format);
	PrintReport("Ensure condition failed", Expr, File, Line, Format, Args);
	va_end(Args);
}

void FDebug::LowLevelFatalErrorHandler(const char* File, int32 Line, const TCHAR* Format, ...)
{
	std::fprintf(stderr, "Fatal error: [File:%s] [Line: %d]\n", File, static_cast<int>(Line));
	va_list Args;
	va_start(Args, Format);
	std::vfprintf(stderr, Format, Args);
	va_end(Args);
	std::fputc('\n', stderr);
	std::fflush(stderr);
	std::abort();
}

// Counts every failure since the process started; nothing here resets it.
int32 FDebug::GetNumEnsureFailures()
{
	return GNumEnsureFailures.load(std::memory_order_relaxed);
}
