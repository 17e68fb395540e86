#pragma once

// UProperty: one reflected member of a struct, class or function, with type-erased value operations.
//
// NOTE: text hooks. ExportTextItem/ImportText are declared on every property kind here. The bodies of
// the scalar kinds (numbers, bool, FName, FString, enums) live next to their classes in this folder;
// the bodies of the composite kinds (struct, array, map, set, object, class, weak object, delegates)
// live in UObject/PropertyText.cpp, which belongs to the text/config/asset system.

#include "CoreUObjectModule.h"
#include "UObject/Field.h"

class COREUOBJECT_API UProperty : public UField
{
	GENERATED_CLASS(UProperty, UField)

public:
	UProperty() = default;

	int32 ArrayDim = 1;
	int32 ElementSize = 0;
	EPropertyFlags PropertyFlags = CPF_None;

	bool HasAnyPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) != CPF_None; }
	bool HasAllPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) == Flags; }
	void SetPropertyFlags(EPropertyFlags Flags) { PropertyFlags |= Flags; }
	void ClearPropertyFlags(EPropertyFlags Flags) { PropertyFlags &= ~Flags; }

	int32 GetOffset_ForInternal() const { return Offset_Internal; }
	void SetOffset_Internal(int32 Offset) { Offset_Internal = Offset; }
	int32 GetSize() const { return ElementSize * ArrayDim; }
	virtual int32 GetMinAlignment() const { return 1; }

	// Address of the value inside an object, struct or parameter block.
	template <typename T = void>
	T* ContainerPtrToValuePtr(void* Container, int32 ArrayIndex = 0) const
	{
		return reinterpret_cast<T*>(static_cast<uint8*>(Container) + Offset_Internal + ArrayIndex * ElementSize);
	}
	template <typename T = void>
	const T* ContainerPtrToValuePtr(const void* Container, int32 ArrayIndex = 0) const
	{
		return reinterpret_cast<const T*>(static_cast<const uint8*>(Container) + Offset_Internal + ArrayIndex * ElementSize);
	}

	// Value operations on the value itself (Dest points at the value, not at its container).
	virtual void InitializeValue(void* Dest) const = 0; // constructs a default value in raw memory
	virtual void DestroyValue(void* Dest) const = 0;
	virtual void CopyCompleteValue(void* Dest, const void* Src) const = 0;
	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const = 0;

	// The same over a value inside its container, every element of a fixed-size array included.
	void InitializeValue_InContainer(void* Container) const
	{
		for (int32 Index = 0; Index < ArrayDim; ++Index)
		{
			InitializeValue(ContainerPtrToValuePtr(Container, Index));
		}
	}
	void DestroyValue_InContainer(void* Container) const
	{
		for (int32 Index = 0; Index < ArrayDim; ++Index)
		{
			DestroyValue(ContainerPtrToValuePtr(Container, Index));
		}
	}
	void CopyCompleteValue_InContainer(void* Dest, const void* Src) const
	{
		for (int32 Index = 0; Index < ArrayDim; ++Index)
		{
			CopyCompleteValue(ContainerPtrToValuePtr(Dest, Index), ContainerPtrToValuePtr(Src, Index));
		}
	}
	bool Identical_InContainer(const void* A, const void* B) const
	{
		for (int32 Index = 0; Index < ArrayDim; ++Index)
		{
			if (!Identical(ContainerPtrToValuePtr(A, Index), ContainerPtrToValuePtr(B, Index)))
			{
				return false;
			}
		}
		return true;
	}

	// Object references inside the value, for garbage collection and duplication. CollectReferences
	// reports each reference slot to the collector, which may clear it.
	virtual bool ContainsObjectReference() const { return false; }
	virtual void CollectReferences(void* Value, FReferenceCollector& Collector) const
	{
		(void)Value;
		(void)Collector;
	}

	// Text form of a value ("12", "True", "(X=1.0,Y=2.0)", "/Game/A.A"). ImportText returns the
	// position after what it read, or nullptr with *OutError set when the text does not fit.
	virtual void ExportTextItem(FString& Out, const void* Value) const = 0;
	virtual const TCHAR* ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const = 0;

	// The native type as written in C++ ("float", "TArray<int32>", "AActor*").
	virtual FString GetCPPType() const = 0;
	// Same kind and same inner types (names and offsets aside).
	virtual bool SameType(const UProperty* Other) const;

	bool IsInContainer(int32 ContainerSize) const { return Offset_Internal + GetSize() <= ContainerSize; }

	// Text helpers shared by the ImportText/ExportText bodies.
	static const TCHAR* SkipWhitespace(const TCHAR* Buffer);
	// Letters, digits and _ - + . : / ' (a number, name, enum value or object path); nullptr when empty.
	static const TCHAR* ReadToken(const TCHAR* Buffer, FString& Out);
	// A "..." string with \" and \\ escapes; nullptr when Buffer does not start one or it is unterminated.
	static const TCHAR* ReadQuotedString(const TCHAR* Buffer, FString& Out);
	static void AppendQuotedString(FString& Out, const FString& Value);
	// Sets *OutError (when given) to "<what> expected for property <name>, found '<text>'".
	void SetImportError(FString* OutError, const TCHAR* Expected, const TCHAR* Found) const;

private:
	int32 Offset_Internal = 0;
};

// Shared implementation of the value operations for a property kind whose value is the C++ type TCpp.
template <typename TCpp, typename TBase>
class TProperty : public TBase
{
public:
	using TCppType = TCpp;

	TProperty() { this->ElementSize = int32(sizeof(TCpp)); }

	int32 GetMinAlignment() const override { return int32(alignof(TCpp)); }
	void InitializeValue(void* Dest) const override { ::new (Dest) TCpp(); }
	void DestroyValue(void* Dest) const override { static_cast<TCpp*>(Dest)->~TCpp(); }
	void CopyCompleteValue(void* Dest, const void* Src) const override { *static_cast<TCpp*>(Dest) = *static_cast<const TCpp*>(Src); }
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override
	{
		(void)PortFlags;
		return *static_cast<const TCpp*>(A) == *static_cast<const TCpp*>(B);
	}

	static TCpp& GetPropertyValue(void* Value) { return *static_cast<TCpp*>(Value); }
	static const TCpp& GetPropertyValue(const void* Value) { return *static_cast<const TCpp*>(Value); }
	static void SetPropertyValue(void* Value, const TCpp& NewValue) { *static_cast<TCpp*>(Value) = NewValue; }
	TCpp& GetPropertyValue_InContainer(void* Container, int32 Index = 0) const
	{
		return *this->template ContainerPtrToValuePtr<TCpp>(Container, Index);
	}
	const TCpp& GetPropertyValue_InContainer(const void* Container, int32 Index = 0) const
	{
		return *this->template ContainerPtrToValuePtr<TCpp>(Container, Index);
	}
	void SetPropertyValue_InContainer(void* Container, const TCpp& NewValue, int32 Index = 0) const
	{
		*this->template ContainerPtrToValuePtr<TCpp>(Container, Index) = NewValue;
	}
};
