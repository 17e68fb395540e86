#pragma once

// Iterates live objects of a class (and its subclasses) in creation order:
//   for (TObjectIterator<UClass> It; It; ++It) { UClass* C = *It; }
// Default objects are included unless AdditionalExclusionFlags names RF_ClassDefaultObject; objects
// pending kill are skipped.

#include "CoreUObjectModule.h"
#include "UObject/Object.h"

class COREUOBJECT_API FObjectIterator
{
public:
	explicit FObjectIterator(
		UClass* InClass = nullptr, EObjectFlags AdditionalExclusionFlags = RF_NoFlags, bool bIncludePendingKill = false);

	explicit operator bool() const { return Current != nullptr; }
	bool operator!() const { return Current == nullptr; }
	FObjectIterator& operator++()
	{
		Advance();
		return *this;
	}
	UObject* operator*() const { return Current; }
	UObject* operator->() const { return Current; }

private:
	void Advance();

	UClass* Class;
	EObjectFlags ExclusionFlags;
	bool bIncludePendingKill;
	int32 Index = -1;
	UObject* Current = nullptr;
};

template <typename T>
class TObjectIterator : public FObjectIterator
{
public:
	explicit TObjectIterator(EObjectFlags AdditionalExclusionFlags = RF_NoFlags, bool bIncludePendingKill = false)
		: FObjectIterator(T::StaticClass(), AdditionalExclusionFlags, bIncludePendingKill)
	{
	}
	TObjectIterator& operator++()
	{
		FObjectIterator::operator++();
		return *this;
	}
	T* operator*() const { return static_cast<T*>(FObjectIterator::operator*()); }
	T* operator->() const { return static_cast<T*>(FObjectIterator::operator*()); }
};
