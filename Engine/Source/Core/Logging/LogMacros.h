/*
 * Turns a log statement into a call only when its line is wanted. UE_LOG first drops lines above
 * the category's compile-time limit, then checks the run-time verbosity, and only after that
 * evaluates the arguments and calls FMsg; Fatal skips both checks. Each category is an object of
 * its own type, which is how the limit can be read during compilation. A category is declared,
 * defined once, and then passed to the macros by name.
 */
#pragma once

#include "CoreModule.h"
#include "Logging/LogCategory.h"
#include "Logging/LogVerbosity.h"

#include <type_traits>

// Lines go to stderr as "Category: Verbosity: message" ("Category: message" for Log), one line each.
struct CORE_API FMsg
{
	// The attribute counts parameters from 1, with no hidden this in a static function: Format is
	// the fifth and its values start at the sixth.
	static void Logf(const char* File, int32 Line, const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const TCHAR* Format,
		...) __attribute__((format(printf, 5, 6)));
	[[noreturn]] static void LogfFatal(const char* File, int32 Line, const FLogCategoryBase& Category, const TCHAR* Format, ...)
		__attribute__((format(printf, 4, 5)));
};

// Makes a struct for the category whose constructor passes on the name as text. The extern
// declaration creates no object, so exactly one source file must use DEFINE_LOG_CATEGORY.
#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                                                  \
	extern struct FLogCategory##CategoryName : public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity>   \
	{                                                                                                                                      \
		constexpr FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {}                                                      \
	} CategoryName;

#define DEFINE_LOG_CATEGORY(CategoryName) FLogCategory##CategoryName CategoryName;

// Needs no separate definition. Being static, the object belongs to one source file, and
// SetVerbosity changes it for that file alone.
#define DEFINE_LOG_CATEGORY_STATIC(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                                                   \
	static struct FLogCategory##CategoryName : public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity>   \
	{                                                                                                                                      \
		constexpr FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {}                                                      \
	} CategoryName;

// With a compile-time limit of Warning (3), a Log line (5) fails 5 <= 3 and leaves no code behind.
// Arguments of a dropped or suppressed line are not evaluated, so they must not have side effects
// the program relies on. CategoryName must have its full type, as FLogCategoryBase has no
// CompileTimeVerbosity. The do/while (0) makes the macro one statement, so it fits an unbraced
// if/else.
#define UE_LOG(CategoryName, Verbosity, Format, ...)                                                                                       \
	do                                                                                                                                     \
	{                                                                                                                                      \
		if constexpr (ELogVerbosity::Verbosity == ELogVerbosity::Fatal)                                                                    \
		{                                                                                                                                  \
			FMsg::LogfFatal(__FILE__, __LINE__, CategoryName, Format, ##__VA_ARGS__);                                                      \
		}                                                                                                                                  \
		else if constexpr (ELogVerbosity::Verbosity <= std::remove_cvref_t<decltype(CategoryName)>::CompileTimeVerbosity)                  \
		{                                                                                                                                  \
			if (!CategoryName.IsSuppressed(ELogVerbosity::Verbosity))                                                                      \
			{                                                                                                                              \
				FMsg::Logf(__FILE__, __LINE__, CategoryName, ELogVerbosity::Verbosity, Format, ##__VA_ARGS__);                             \
			}                                                                                                                              \
		}                                                                                                                                  \
	} while (0)

// Condition is evaluated once even when the line itself is suppressed or compiled out.
#define UE_CLOG(Condition, CategoryName, Verbosity, Format, ...)                                                                           \
	do                                                                                                                                     \
	{                                                                                                                                      \
		if (Condition)                                                                                                                     \
		{                                                                                                                                  \
			UE_LOG(CategoryName, Verbosity, Format, ##__VA_ARGS__);                                                                        \
		}                                                                                                                                  \
	} while (0)

// Asks the run-time verbosity only, not the compile-time limit. At Log (5), Warning (3) is active
// and Verbose (6) is not.
#define UE_LOG_ACTIVE(CategoryName, Verbosity) (!CategoryName.IsSuppressed(ELogVerbosity::Verbosity))

// The general-purpose category of Core.
CORE_API DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All);
