/*
 * Keeps an object alive by counting through the object itself: storing a non-null pointer adds a
 * reference, and destruction or reassignment gives it back. Copies add a reference of their own.
 * Moves hand over the existing one and leave the source null, so the count stays the same.
 */
#pragma once

#include "RenderCoreModule.h"

#include <utility>

// An intrusive strong reference: T provides AddRef() and Release() (which deletes at zero).
template <typename ReferencedType>
class TRefCountPtr
{
public:
	TRefCountPtr() = default;
	TRefCountPtr(ReferencedType* InReference) : Reference(InReference)
	{
		if (Reference)
		{
			Reference->AddRef();
		}
	}
	TRefCountPtr(const TRefCountPtr& Copy) : TRefCountPtr(Copy.Reference) {}
	template <typename OtherType>
	TRefCountPtr(const TRefCountPtr<OtherType>& Copy) : TRefCountPtr(Copy.GetReference())
	{
	}
	TRefCountPtr(TRefCountPtr&& Move) noexcept : Reference(Move.Reference) { Move.Reference = nullptr; }
	~TRefCountPtr()
	{
		if (Reference)
		{
			Reference->Release();
		}
	}

	TRefCountPtr& operator=(ReferencedType* InReference)
	{
		if (Reference != InReference)
		{
			// The new pointer is stored and counted before the old one is released, because that
			// release may delete the old object along with whatever else kept the new one alive.
			ReferencedType* Old = Reference;
			Reference = InReference;
			if (Reference)
			{
				Reference->AddRef();
			}
			if (Old)
			{
				Old->Release();
			}
		}
		return *this;
	}
	TRefCountPtr& operator=(const TRefCountPtr& Copy) { return *this = Copy.Reference; }
	TRefCountPtr& operator=(TRefCountPtr&& Move) noexcept
	{
		if (this != &Move)
		{
			ReferencedType* Old = Reference;
			Reference = Move.Reference;
			Move.Reference = nullptr;
			if (Old)
			{
				Old->Release();
			}
		}
		return *this;
	}

	ReferencedType* operator->() const { return Reference; }
	ReferencedType& operator*() const { return *Reference; }
	operator ReferencedType*() const { return Reference; }
	ReferencedType* GetReference() const { return Reference; }
	bool IsValid() const { return Reference != nullptr; }
	void SafeRelease() { *this = nullptr; }

private:
	ReferencedType* Reference = nullptr;
};
