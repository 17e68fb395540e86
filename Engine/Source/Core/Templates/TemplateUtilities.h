/*
 * Supplies compile-time questions about types and small inline helpers that move, swap, align and
 * compare values. Traits answer through a nested Type or a constexpr bool, and Swap and Exchange
 * are built on MoveTemp and Forward. TIsBitwiseRelocatable is meant to be specialised by other
 * types, as TPair does.
 */
#pragma once

#include "HAL/Platform.h"

#include <type_traits>
#include <utility>

// Thin names over the standard library's move, forward and type traits, in the engine's spelling.

template <typename T>
struct TRemoveReference
{
	using Type = std::remove_reference_t<T>;
};
template <typename T>
struct TRemoveConst
{
	using Type = std::remove_const_t<T>;
};
template <typename T>
struct TRemoveCV
{
	using Type = std::remove_cv_t<T>;
};
template <typename T>
struct TRemovePointer
{
	using Type = std::remove_pointer_t<T>;
};
template <typename T>
struct TDecay
{
	using Type = std::decay_t<T>;
};
// Has no Type when the condition is false, so an overload that names it drops out instead of
// causing an error.
template <bool bCondition, typename T = void>
struct TEnableIf
{
};
template <typename T>
struct TEnableIf<true, T>
{
	using Type = T;
};
template <typename A, typename B>
struct TIsSame
{
	static constexpr bool Value = std::is_same_v<A, B>;
};
template <typename T>
struct TIsPointer
{
	static constexpr bool Value = std::is_pointer_v<T>;
};
template <typename T>
struct TIsEnum
{
	static constexpr bool Value = std::is_enum_v<T>;
};
template <typename T>
struct TIsArithmetic
{
	static constexpr bool Value = std::is_arithmetic_v<T>;
};
template <typename T>
struct TIsIntegral
{
	static constexpr bool Value = std::is_integral_v<T>;
};
template <typename T>
struct TIsFloatingPoint
{
	static constexpr bool Value = std::is_floating_point_v<T>;
};
template <typename T>
struct TIsTriviallyCopyable
{
	static constexpr bool Value = std::is_trivially_copyable_v<T>;
};
template <typename From, typename To>
struct TIsDerivedFrom
{
	// The arguments are swapped for std::is_base_of, which takes the base first. A class also
	// counts as derived from itself.
	static constexpr bool IsDerived = std::is_base_of_v<To, From>;
};

// Whether a T may be moved to a new address with memcpy and without running its destructor at the old
// one. True for trivially copyable types; containers of Core that own only heap pointers opt in.
template <typename T>
struct TIsBitwiseRelocatable
{
	// A type that opts in must not hold pointers into itself, as they would still point at the old
	// address after the memcpy.
	static constexpr bool Value = std::is_trivially_copyable_v<T>;
};

template <typename T>
FORCEINLINE constexpr std::remove_reference_t<T>&& MoveTemp(T&& Obj) noexcept
{
	using CastType = std::remove_reference_t<T>;
	static_assert(std::is_lvalue_reference_v<T>, "MoveTemp called on an rvalue");
	// Moving from a const object would quietly pick the copy constructor, so it is refused here.
	static_assert(!std::is_const_v<CastType>, "MoveTemp called on a const object");
	return static_cast<CastType&&>(Obj);
}

// Like MoveTemp, but accepts rvalues and const objects (then it copies).
template <typename T>
FORCEINLINE constexpr std::remove_reference_t<T>&& MoveTempIfPossible(T&& Obj) noexcept
{
	return static_cast<std::remove_reference_t<T>&&>(Obj);
}

// T cannot be deduced from this parameter, so callers must write it out. Forward<int&> gives int&
// by reference collapsing, and Forward<int> gives int&&.
template <typename T>
FORCEINLINE constexpr T&& Forward(std::remove_reference_t<T>& Obj) noexcept
{
	return static_cast<T&&>(Obj);
}

template <typename T>
FORCEINLINE constexpr T&& Forward(std::remove_reference_t<T>&& Obj) noexcept
{
	return static_cast<T&&>(Obj);
}

template <typename T>
FORCEINLINE constexpr void Swap(T& A, T& B) noexcept(std::is_nothrow_move_constructible_v<T>)
{
	T Temp = MoveTemp(A);
	A = MoveTemp(B);
	B = MoveTemp(Temp);
}

// The default for U lets callers pass {} as the new value.
template <typename T, typename U = T>
FORCEINLINE constexpr T Exchange(T& Obj, U&& NewValue)
{
	T Old = MoveTemp(Obj);
	Obj = Forward<U>(NewValue);
	return Old;
}

template <typename T>
FORCEINLINE constexpr const T& AsConst(T& Ref) noexcept
{
	return Ref;
}

// Needs no body, as it is used only inside sizeof. An array of 5 elements gives a reference to
// char[5], whose size is 5; a pointer does not match and fails to compile.
template <typename T, SIZE_T N>
char (&ArrayCountHelper(const T (&)[N]))[N];
#define UE_ARRAY_COUNT(Array) ((int32)sizeof(ArrayCountHelper(Array)))
#define ARRAY_COUNT(Array) UE_ARRAY_COUNT(Array)

// Rounds up; Alignment must be a power of two for the mask to work. Align(13, 8) is 20 & ~7 = 16,
// and 16 stays 16.
template <typename T>
FORCEINLINE constexpr T Align(T Value, uint64 Alignment)
{
	return (T)(((uint64)Value + Alignment - 1) & ~(Alignment - 1));
}

// For a `TArray<T*>`'s Sort: predicates see the pointees, as they do for the array's elements.
template <typename T, typename Predicate>
struct TDereferenceWrapper
{
	// Held by reference, so the predicate must outlive the wrapper.
	const Predicate& Pred;
	explicit TDereferenceWrapper(const Predicate& InPred) : Pred(InPred) {}
	FORCEINLINE bool operator()(const T& A, const T& B) const { return Pred(A, B); }
};

template <typename T, typename Predicate>
struct TDereferenceWrapper<T*, Predicate>
{
	const Predicate& Pred;
	explicit TDereferenceWrapper(const Predicate& InPred) : Pred(InPred) {}
	// Both pointers are dereferenced unchecked, so the elements must not be null.
	FORCEINLINE bool operator()(T* A, T* B) const { return Pred(*A, *B); }
};

struct TLess
{
	template <typename A, typename B>
	FORCEINLINE constexpr bool operator()(const A& L, const B& R) const
	{
		return L < R;
	}
};

struct TGreater
{
	template <typename A, typename B>
	FORCEINLINE constexpr bool operator()(const A& L, const B& R) const
	{
		// Swapping the operands means the types need only operator<, and equal values give false,
		// as sorting requires.
		return R < L;
	}
};
