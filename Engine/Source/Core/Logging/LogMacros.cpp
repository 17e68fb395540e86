/*
 * Formats a printf-style message, offers it to the live captures and prints it to stderr when they
 * ask for that. Logf and LogfFatal both go through FormatMessage and then Dispatch. Fatal lines
 * are printed even if a capture would keep them quiet, and the process aborts only after they are
 * flushed.
 */
#include "Logging/LogMacros.h"

#include "Containers/String.h"
#include "Logging/LogCapture.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

DEFINE_LOG_CATEGORY(LogTemp);

namespace
{
FString FormatMessage(const TCHAR* Format, va_list Args)
{
	// The measuring pass uses up its va_list, so it works on a copy and leaves Args for the second
	// pass.
	va_list Copy;
	va_copy(Copy, Args);
	const int Needed = std::vsnprintf(nullptr, 0, Format, Copy);
	va_end(Copy);
	// Zero is an empty message and a negative value a formatting error; both give an empty string.
	if (Needed <= 0)
	{
		return FString();
	}
	TArray<TCHAR> Buffer;
	// One more than the length, for the terminator: "abc" needs 3 and gets a buffer of 4.
	Buffer.SetNumUninitialized(Needed + 1);
	std::vsnprintf(Buffer.GetData(), static_cast<SIZE_T>(Needed) + 1, Format, Args);
	return FString(Needed, Buffer.GetData());
}

void Dispatch(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const FString& Message)
{
	const bool bPrint = FLogCapture::Broadcast(FCapturedLogLine{FString(Category.GetCategoryName()), Verbosity, Message});
	if (bPrint || Verbosity == ELogVerbosity::Fatal)
	{
		// One fprintf per line: stdio locks the stream, so lines from several threads do not mix.
		if (Verbosity == ELogVerbosity::Log)
		{
			std::fprintf(stderr, "%s: %s\n", Category.GetCategoryName(), *Message);
		}
		else
		{
			std::fprintf(stderr, "%s: %s: %s\n", Category.GetCategoryName(), ToString(Verbosity), *Message);
		}
		std::fflush(stderr);
	}
}
}

const TCHAR* ToString(ELogVerbosity::Type Verbosity)
{
	// Only the low four bits choose the name, so flags above them would not matter.
	switch (Verbosity & ELogVerbosity::VerbosityMask)
	{
		case ELogVerbosity::NoLogging:
			return TEXT("NoLogging");
		case ELogVerbosity::Fatal:
			return TEXT("Fatal");
		case ELogVerbosity::Error:
			return TEXT("Error");
		case ELogVerbosity::Warning:
			return TEXT("Warning");
		case ELogVerbosity::Display:
			return TEXT("Display");
		case ELogVerbosity::Log:
			return TEXT("Log");
		case ELogVerbosity::Verbose:
			return TEXT("Verbose");
		case ELogVerbosity::VeryVerbose:
			return TEXT("VeryVerbose");
		default:
			return TEXT("Unknown");
	}
}

void FMsg::Logf(
	const char* /*File*/, int32 /*Line*/, const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const TCHAR* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	const FString Message = FormatMessage(Format, Args);
	va_end(Args);
	Dispatch(Category, Verbosity, Message);
	if (Verbosity == ELogVerbosity::Fatal)
	{
		std::abort();
	}
}

void FMsg::LogfFatal(const char* File, int32 Line, const FLogCategoryBase& Category, const TCHAR* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	const FString Message = FormatMessage(Format, Args);
	va_end(Args);
	Dispatch(Category, ELogVerbosity::Fatal, Message);
	std::fprintf(stderr, "Fatal error logged at %s:%d\n", File, static_cast<int>(Line));
	std::fflush(stderr);
	std::abort();
}
