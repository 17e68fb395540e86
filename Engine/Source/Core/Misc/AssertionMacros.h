/*
 * Turns a false condition into either an immediate stop or a report after which the program goes
 * on. The fatal and the ensure macros alike hand the expression's text, the file and the line to
 * the static handlers of FDebug, so a message points at the place that used the macro. The
 * handlers behind the fatal macros are declared noreturn, while those behind the ensure family
 * return and the macro then yields false. The macros are the intended entry, since they fill in
 * the location themselves.
 */
#pragma once

#include "CoreModule.h"

// Checks stay active in every build: a broken invariant stops the program where it happened instead of
// corrupting state that is found much later.
//   check(expr) / checkf(expr, fmt, ...) / checkNoEntry() / checkSlow(expr): fatal when false.
//   verify(expr): like check, and the expression is always evaluated (also in builds without checks).
//   ensure(expr) / ensureMsgf(expr, fmt, ...): report the first failure of each call site on stderr,
//   keep running, and give the value of the expression, so `if (!ensure(Ptr)) return;` is idiomatic.
//   LowLevelFatalError(fmt, ...): print and abort.

struct CORE_API FDebug
{
	// Because of noreturn the compiler knows that nothing runs after a failed check, so code below
	// it may rely on the condition, and a branch that ends in checkNoEntry() needs no return
	// value.
	[[noreturn]] static void AssertFailed(const char* Expr, const char* File, int32 Line);
	// The attribute numbers count parameters from 1: Format is the 4th and its arguments start at
	// the 5th. The functions are static, so no hidden this shifts the count. Change the numbers
	// together with the parameter list, or the compiler matches arguments against the wrong
	// string.
	[[noreturn]] static void AssertFailedf(const char* Expr, const char* File, int32 Line, const TCHAR* Format, ...)
		__attribute__((format(printf, 4, 5)));
	// Not noreturn, unlike the assert handlers: callers of ensure carry on with the value false.
	static void EnsureFailed(const char* Expr, const char* File, int32 Line);
	static void EnsureFailedf(const char* Expr, const char* File, int32 Line, const TCHAR* Format, ...)
		__attribute__((format(printf, 4, 5)));
	// There is no expression text here, so the format is parameter 3 and its arguments start at 4.
	[[noreturn]] static void LowLevelFatalErrorHandler(const char* File, int32 Line, const TCHAR* Format, ...)
		__attribute__((format(printf, 3, 4)));

	// Number of ensure failures reported so far in this process (each call site counts once).
	static int32 GetNumEnsureFailures();
};

// The do/while (0) makes the macro one statement that takes a semicolon, so it can stand in an
// if/else without braces. An expression with a bare comma, such as a template argument list, must
// be put in its own parentheses, or the preprocessor splits it into two arguments.
#define check(expr)                                                                                                                        \
	do                                                                                                                                     \
	{                                                                                                                                      \
		if (!(expr)) [[unlikely]]                                                                                                          \
		{                                                                                                                                  \
			FDebug::AssertFailed(#expr, __FILE__, __LINE__);                                                                               \
		}                                                                                                                                  \
	} while (0)

// The format arguments are evaluated only when expr is false, so they must not carry side effects
// the program needs. The ## drops the comma before an empty argument list, which lets checkf(expr,
// "text") compile.
#define checkf(expr, format, ...)                                                                                                          \
	do                                                                                                                                     \
	{                                                                                                                                      \
		if (!(expr)) [[unlikely]]                                                                                                          \
		{                                                                                                                                  \
			FDebug::AssertFailedf(#expr, __FILE__, __LINE__, format, ##__VA_ARGS__);                                                       \
		}                                                                                                                                  \
	} while (0)

// Passing expr on to check expands macros inside it first, so the printed text shows their
// expansion rather than the name written at the call.
#define verify(expr) check(expr)
#define verifyf(expr, format, ...) checkf(expr, format, ##__VA_ARGS__)
// Evaluated just like check here, so a costly expression costs its full time wherever this header
// is used.
#define checkSlow(expr) check(expr)
#define checkfSlow(expr, format, ...) checkf(expr, format, ##__VA_ARGS__)
#define checkNoEntry() FDebug::AssertFailed("Enclosing block should never be called", __FILE__, __LINE__)
// The !! gives a plain bool, also for types with an explicit bool conversion, and || skips the
// lambda when the condition holds. Each expansion has its own lambda type and thus its own
// bReported, which is what limits reports to one per call site. The expression itself stays
// outside the lambda and is evaluated once on every pass.
#define ensure(expr)                                                                                                                       \
	(!!(expr) || []() -> bool                                                                                                              \
		{                                                                                                                                  \
			static bool bReported = false;                                                                                                 \
			if (!bReported)                                                                                                                \
			{                                                                                                                              \
				bReported = true;                                                                                                          \
				FDebug::EnsureFailed(#expr, __FILE__, __LINE__);                                                                           \
			}                                                                                                                              \
			return false;                                                                                                                  \
		}())

// Captures by reference, unlike ensure, because the format arguments are evaluated inside the
// lambda and may name local variables. They are evaluated only for the first failure.
#define ensureMsgf(expr, format, ...)                                                                                                      \
	(!!(expr) || [&]() -> bool                                                                                                             \
		{                                                                                                                                  \
			static bool bReported = false;                                                                                                 \
			if (!bReported)                                                                                                                \
			{                                                                                                                              \
				bReported = true;                                                                                                          \
				FDebug::EnsureFailedf(#expr, __FILE__, __LINE__, format, ##__VA_ARGS__);                                                   \
			}                                                                                                                              \
			return false;                                                                                                                  \
		}())

// Reports every failure, not only the first one of the call site.
#define ensureAlways(expr) (!!(expr) || (FDebug::EnsureFailed(#expr, __FILE__, __LINE__), false))
// The comma operator discards the void call and yields false. With no flag in between, the format
// arguments are evaluated on every failure.
#define ensureAlwaysMsgf(expr, format, ...) (!!(expr) || (FDebug::EnsureFailedf(#expr, __FILE__, __LINE__, format, ##__VA_ARGS__), false))

#define LowLevelFatalError(format, ...) FDebug::LowLevelFatalErrorHandler(__FILE__, __LINE__, format, ##__VA_ARGS__)
