#pragma once

// Parameter blocks of functions, events and delegates: the value types of the parameters laid out in
// declaration order like the members of a C struct (each at the next offset that fits its alignment),
// the return value last. Native entry points may equally fill a struct of the same members.

#include "HAL/Platform.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

template <typename T>
using TParmStorage = std::remove_cv_t<std::remove_reference_t<T>>;

template <typename... TParams>
struct TParmLayout
{
	static constexpr int32 Num = int32(sizeof...(TParams));

	static constexpr std::array<int32, sizeof...(TParams) + 1> Compute()
	{
		std::array<int32, sizeof...(TParams) + 1> Result{};
		int32 Offset = 0;
		int32 Index = 0;
		((Offset = (Offset + int32(alignof(TParmStorage<TParams>)) - 1) / int32(alignof(TParmStorage<TParams>)) *
				 int32(alignof(TParmStorage<TParams>)),
			 Result[Index++] = Offset, Offset += int32(sizeof(TParmStorage<TParams>))),
			...);
		const int32 Align = Alignment();
		Result[sizeof...(TParams)] = (Offset + Align - 1) / Align * Align;
		return Result;
	}
	static constexpr int32 Alignment()
	{
		int32 Align = 1;
		((Align = std::max(Align, int32(alignof(TParmStorage<TParams>)))), ...);
		return Align;
	}

	static constexpr std::array<int32, sizeof...(TParams) + 1> Offsets = Compute();
	static constexpr int32 Size = Offsets[sizeof...(TParams)]; // total size, rounded to the alignment
};

// A parameter block on the stack, constructed from arguments, destroyed at the end of its scope.
template <typename... TParams>
class TParmBlock
{
	using FLayout = TParmLayout<TParams...>;

public:
	template <typename... TArgs>
	explicit TParmBlock(TArgs&&... Args)
	{
		Construct(std::index_sequence_for<TParams...>{}, std::forward<TArgs>(Args)...);
	}
	~TParmBlock() { Destroy(std::index_sequence_for<TParams...>{}); }
	TParmBlock(const TParmBlock&) = delete;
	TParmBlock& operator=(const TParmBlock&) = delete;

	void* GetData() { return sizeof...(TParams) ? static_cast<void*>(Storage) : nullptr; }

	template <size_t I>
	auto& Get()
	{
		using T = TParmStorage<std::tuple_element_t<I, std::tuple<TParams...>>>;
		return *std::launder(reinterpret_cast<T*>(Storage + FLayout::Offsets[I]));
	}

private:
	template <size_t... I, typename... TArgs>
	void Construct(std::index_sequence<I...>, TArgs&&... Args)
	{
		(::new (Storage + FLayout::Offsets[I]) TParmStorage<TParams>(std::forward<TArgs>(Args)), ...);
	}
	template <size_t... I>
	void Destroy(std::index_sequence<I...>)
	{
		(std::destroy_at(&Get<I>()), ...);
	}

	alignas(FLayout::Alignment()) uint8 Storage[FLayout::Size > 0 ? FLayout::Size : 1];
};
