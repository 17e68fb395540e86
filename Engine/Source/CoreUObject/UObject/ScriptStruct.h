#pragma once

// NOTE: the reflection headers include each other in a fixed order; whichever of them is included first
// holds back Object.h's include of Class.h until its own class is complete, then includes Class.h.
#ifndef BRENN_REFLECTION_HEADER_OPEN
#define BRENN_REFLECTION_HEADER_OPEN
#define BRENN_SCRIPTSTRUCT_H_OPENED_REFLECTION
#endif

#include "CoreUObjectModule.h"
#include "UObject/Struct.h"

#include <type_traits>

// A reflected plain structure (FVector, FVoxelColor ...): its properties plus the native operations
// that construct, destroy, copy and compare values of it.
class COREUOBJECT_API UScriptStruct : public UStruct
{
	GENERATED_CLASS(UScriptStruct, UStruct)

public:
	// Native operations of one C++ struct type, made by TCppStructOps<T>.
	struct ICppStructOps
	{
		int32 Size = 0;
		int32 Alignment = 1;
		bool bIsPlainOldData = false;
		bool bHasZeroConstructor = false;
		bool bHasNoDestructor = false;
		void (*Construct)(void* Dest) = nullptr;
		void (*Destruct)(void* Dest) = nullptr;
		void (*Copy)(void* Dest, const void* Src) = nullptr;
		bool (*Identical)(const void* A, const void* B) = nullptr; // nullptr: compare property by property
	};

	template <typename T>
	static const ICppStructOps* GetOps()
	{
		static const ICppStructOps Ops = []
		{
			ICppStructOps O;
			O.Size = int32(sizeof(T));
			O.Alignment = int32(alignof(T));
			O.bIsPlainOldData = std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>;
			O.bHasNoDestructor = std::is_trivially_destructible_v<T>;
			O.Construct = [](void* Dest) { ::new (Dest) T(); };
			O.Destruct = [](void* Dest) { static_cast<T*>(Dest)->~T(); };
			O.Copy = [](void* Dest, const void* Src) { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); };
			if constexpr (requires(const T& A, const T& B) {
							  {
								  A == B
								  } -> std::convertible_to<bool>;
						  })
			{
				O.Identical = [](const void* A, const void* B) -> bool { return *static_cast<const T*>(A) == *static_cast<const T*>(B); };
			}
			return O;
		}();
		return &Ops;
	}

	UScriptStruct() = default;

	const ICppStructOps* GetCppStructOps() const { return CppStructOps; }
	void SetCppStructOps(const ICppStructOps* Ops);
	EStructFlags StructFlags = STRUCT_NoFlags;
	bool HasAnyStructFlags(EStructFlags Flags) const { return (StructFlags & Flags) != STRUCT_NoFlags; }

	// Value operations: native when the struct is native, property by property otherwise.
	void InitializeStruct(void* Dest) const override;
	void DestroyStruct(void* Dest) const override;
	void CopyStruct(void* Dest, const void* Src) const override;
	bool CompareStruct(const void* A, const void* B) const override;
	void CopyScriptStruct(void* Dest, const void* Src) const { CopyStruct(Dest, Src); }
	bool CompareScriptStruct(const void* A, const void* B, uint32 PortFlags = 0) const
	{
		(void)PortFlags;
		return CompareStruct(A, B);
	}

private:
	const ICppStructOps* CppStructOps = nullptr;
};

// Accessor of a registered struct for generic code: T::StaticStruct() for GENERATED_STRUCT types,
// the core registration for Core's math types (see UObject/CoreStructs.h).
template <typename T>
struct TBaseStructure
{
	static constexpr bool bRegistered = requires { T::StaticStruct(); };
	static UScriptStruct* Get() { return T::StaticStruct(); }
};

#define DECLARE_CORE_STRUCT(TStruct)                                                                                                       \
	template <>                                                                                                                            \
	struct TBaseStructure<TStruct>                                                                                                         \
	{                                                                                                                                      \
		static constexpr bool bRegistered = true;                                                                                          \
		static COREUOBJECT_API UScriptStruct* Get();                                                                                       \
	};

#ifdef BRENN_SCRIPTSTRUCT_H_OPENED_REFLECTION
#undef BRENN_SCRIPTSTRUCT_H_OPENED_REFLECTION
#undef BRENN_REFLECTION_HEADER_OPEN
#include "UObject/Class.h"
#endif
