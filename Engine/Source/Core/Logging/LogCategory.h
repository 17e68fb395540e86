#pragma once

#include "HAL/Platform.h"
#include "Logging/LogVerbosity.h"

// A named log category with a verbosity that can be changed at run time. Categories are constant-
// initialised, so logging from other static initialisers is safe.
struct FLogCategoryBase
{
	constexpr FLogCategoryBase(const TCHAR* InName, ELogVerbosity::Type InDefaultVerbosity)
		: Name(InName), Verbosity(InDefaultVerbosity), DefaultVerbosity(InDefaultVerbosity)
	{
	}

	FORCEINLINE const TCHAR* GetCategoryName() const { return Name; }
	FORCEINLINE ELogVerbosity::Type GetVerbosity() const { return Verbosity; }
	FORCEINLINE void SetVerbosity(ELogVerbosity::Type NewVerbosity) { Verbosity = NewVerbosity; }
	FORCEINLINE void ResetVerbosity() { Verbosity = DefaultVerbosity; }
	// Fatal lines are never suppressed.
	FORCEINLINE bool IsSuppressed(ELogVerbosity::Type MessageVerbosity) const
	{
		return MessageVerbosity != ELogVerbosity::Fatal && MessageVerbosity > Verbosity;
	}

private:
	const TCHAR* Name;
	ELogVerbosity::Type Verbosity;
	ELogVerbosity::Type DefaultVerbosity;
};

// CompileTimeVerbosity: lines above it are removed from the program altogether.
template <ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity>
struct FLogCategory : public FLogCategoryBase
{
	static constexpr ELogVerbosity::Type CompileTimeVerbosity = InCompileTimeVerbosity;

	constexpr explicit FLogCategory(const TCHAR* InName) : FLogCategoryBase(InName, InDefaultVerbosity) {}
};
