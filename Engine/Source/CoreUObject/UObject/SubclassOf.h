#pragma once

// A class reference restricted to T and its subclasses; holds exactly one UClass* (reflected as a
// class property with meta class T). Assigning a class that is not a T subclass stores none.

#include "UObject/Class.h"

template <typename T>
class TSubclassOf
{
public:
	TSubclassOf() = default;
	TSubclassOf(std::nullptr_t) {}
	TSubclassOf(UClass* From) : Class(From) {}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TSubclassOf(const TSubclassOf<U>& From) : Class(*From)
	{
	}

	TSubclassOf& operator=(UClass* From)
	{
		Class = From;
		return *this;
	}

	// The class, or nullptr when it is not T or a subclass of T.
	UClass* Get() const { return (Class && Class->IsChildOf(T::StaticClass())) ? Class : nullptr; }
	UClass* operator*() const { return Get(); }
	UClass* operator->() const { return Get(); }
	operator UClass*() const { return Get(); }

	T* GetDefaultObject() const
	{
		UClass* C = Get();
		return C ? static_cast<T*>(C->GetDefaultObject()) : nullptr;
	}

	friend uint32 GetTypeHash(const TSubclassOf& Ref) { return GetTypeHash(static_cast<const void*>(Ref.Class)); }

private:
	UClass* Class = nullptr;
};
static_assert(sizeof(TSubclassOf<UObject>) == sizeof(UClass*));
