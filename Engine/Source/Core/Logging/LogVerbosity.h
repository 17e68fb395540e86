#pragma once

#include "CoreModule.h"

// How important a log line is; a category prints lines up to its verbosity.
namespace ELogVerbosity
{
enum Type : uint8
{
	NoLogging = 0,
	Fatal, // printed, then the process aborts
	Error,
	Warning,
	Display,
	Log,
	Verbose,
	VeryVerbose,
	All = VeryVerbose,
	NumVerbosity,
	VerbosityMask = 0xf,
};
}

// "Warning" for ELogVerbosity::Warning and so on.
CORE_API const TCHAR* ToString(ELogVerbosity::Type Verbosity);
