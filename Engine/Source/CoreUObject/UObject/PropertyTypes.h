/*
 * Chooses, at compile time, the property kind for a C++ type and supplies the code that builds it.
 * Callers test bSupported and then call Create, which makes the property inside Outer; for enums
 * and containers it calls Create again for the inner types, with the new property as their Outer.
 * Containers also receive a static table of lambdas that take untyped pointers, so code that knows
 * only a void* can still construct, copy, walk and change the real TArray, TMap or TSet. Create
 * leaves the position within the struct to its caller, which knows the offset.
 */
#pragma once

// TPropertyTypeFor<T>: the property kind that describes a C++ member type, for the registration
// builders. Create(Outer, Name, Flags) makes the property object (and its inner properties).

#include "CoreUObjectModule.h"
#include "UObject/Properties.h"
#include "UObject/CoreStructs.h"
#include "UObject/SubclassOf.h"
#include "UObject/WeakObjectPtr.h"
#include "UObject/ScriptDelegates.h"
#include "Containers/Map.h"
#include "Containers/Set.h"
#include "Containers/EnumAsByte.h"

#include <type_traits>

// Makes a property object of PropertyClass inside Outer (a struct, class, function or container property).
COREUOBJECT_API UProperty* NewPropertyObject(UClass* PropertyClass, UObject* Outer, FName Name, EPropertyFlags Flags);

// The downcast is unchecked; it holds because the class handed to NewPropertyObject is TProp's
// own.
template <typename TProp>
TProp* NewProperty(UObject* Outer, FName Name, EPropertyFlags Flags)
{
	return static_cast<TProp*>(NewPropertyObject(TProp::StaticClass(), Outer, Name, Flags));
}

// Fallback for a type that no specialisation matches. It has no Create, and containers are
// constrained on their inner bSupported, so TArray of an unsupported type lands here too and is
// unsupported itself.
template <typename T>
struct TPropertyTypeFor
{
	static constexpr bool bSupported = false;
};

// A full specialisation matches one exact type, so const int32, for instance, doesn't match int32
// and ends at the fallback above.
#define BRENN_SIMPLE_PROPERTY_TYPE(TCpp, TProp)                                                                                            \
	template <>                                                                                                                            \
	struct TPropertyTypeFor<TCpp>                                                                                                          \
	{                                                                                                                                      \
		static constexpr bool bSupported = true;                                                                                           \
		static UProperty* Create(UObject* Outer, FName Name, EPropertyFlags Flags) { return NewProperty<TProp>(Outer, Name, Flags); }      \
	};

// The integer entries also serve the enumerations below, which look up their underlying type here.
BRENN_SIMPLE_PROPERTY_TYPE(bool, UBoolProperty)
BRENN_SIMPLE_PROPERTY_TYPE(int8, UInt8Property)
BRENN_SIMPLE_PROPERTY_TYPE(int16, UInt16Property)
BRENN_SIMPLE_PROPERTY_TYPE(int32, UIntProperty)
BRENN_SIMPLE_PROPERTY_TYPE(int64, UInt64Property)
BRENN_SIMPLE_PROPERTY_TYPE(uint8, UByteProperty)
BRENN_SIMPLE_PROPERTY_TYPE(uint16, UUInt16Property)
BRENN_SIMPLE_PROPERTY_TYPE(uint32, UUInt32Property)
BRENN_SIMPLE_PROPERTY_TYPE(uint64, UUInt64Property)
BRENN_SIMPLE_PROPERTY_TYPE(float, UFloatProperty)
BRENN_SIMPLE_PROPERTY_TYPE(double, UDoubleProperty)
BRENN_SIMPLE_PROPERTY_TYPE(FName, UNameProperty)
BRENN_SIMPLE_PROPERTY_TYPE(FString, UStrProperty)

// Registered enumerations, over their underlying integer.
template <typename T>
requires(std::is_enum_v<T>&& TEnumRegistration<T>::bRegistered) struct TPropertyTypeFor<T>
{
	// The constraint stops at the first false part, so the registration trait is looked at only
	// when T really is an enumeration.
	static constexpr bool bSupported = true;
	static UProperty* Create(UObject* Outer, FName Name, EPropertyFlags Flags)
	{
		UEnumProperty* Property = NewProperty<UEnumProperty>(Outer, Name, Flags);
		// StaticEnum builds the enumeration if this is its first use, so a property may be made
		// before the startup pass reaches the enum.
		Property->SetEnum(StaticEnum<T>());
		using TUnderlying = std::underlying_type_t<T>;
		// The inner property belongs to the enum property and carries no flags of its own. An enum
		// declared with ": uint8" gets a UByteProperty here.
		UProperty* Underlying = TPropertyTypeFor<TUnderlying>::Create(Property, FName(TEXT("UnderlyingType")), CPF_None);
		Property->SetUnderlyingProperty(static_cast<UNumericProperty*>(Underlying));
		return Property;
	}
};

// TEnumAsByte<E>: a byte property that carries the enumeration.
template <typename T>
requires(TEnumRegistration<T>::bRegistered) struct TPropertyTypeFor<TEnumAsByte<T>>
{
	static constexpr bool bSupported = true;
	static UProperty* Create(UObject* Outer, FName Name, EPropertyFlags Flags)
	{
		UByteProperty* Property = NewProperty<UByteProperty>(Outer, Name, Flags);
		// The value is stored as a byte in any case, so there is no inner property as in the enum
		// case above; the enumeration is attached to the byte property directly.
		Property->Enum = StaticEnum<T>();
		return Property;
	}
};

// Object and class pointers.
template <typename T>
requires(std::is_base_of_v<UObject, T>) struct TPropertyTypeFor<T*>
{
	// T must be a complete type where this is used: std::is_base_of can't judge a class that is
	// only forward declared.
	static constexpr bool bSupported = true;
	static UProperty* Create(UObject* Outer, FName Name, EPropertyFlags Flags)
	{
		// A pointer to UClass or a class derived from it holds a class, not an instance, so it
		// needs the property kind that has a metaclass.
		if constexpr (std::is_base_of_v<UClass, T>)
		{
			UClassProperty* Property = NewProperty<UClassProperty>(Outer, Name, Flags);
			Property->SetPropertyClass(T::StaticClass());
			// A bare class pointer says nothing about which classes it may hold, so the limit is
			// the root class; TSubclassOf below narrows it.
			Property->SetMetaClass(UObject::StaticClass());
			return Property;
		}
		else
		{
			UObjectProperty* Property = NewProperty<UObjectProperty>(Outer, Name, Flags);
			Property->SetPropertyClass(T::StaticClass());
			return Property;
		}
	}
};
// A pointer to const gets the same property as T*. For parameters the const survives as
// CPF_ConstParm, which ParamFlagsFor adds.
template <typename T>
requires(std::is_base_of_v<UObject, T>) struct TPropertyTypeFor<const T*> : TPropertyTypeFor<T*>
{
};

template <typename T>
struct TPropertyTypeFor<TSubclassOf<T>>
{
	static constexpr bool bSupported = true;
	static UProperty* Create(UObject* Outer, FName Name, EPropertyFlags Flags)
	{
		UClassProperty* Property = NewProperty<UClassProperty>(Outer, Name, Flags | CPF_UObjectWrapper);
		// The stored pointer refers to a class object, hence UClass here, while T goes in as the
		// metaclass. TSubclassOf<AMyThing> gives property class UClass and metaclass AMyThing.
		Property->SetPropertyClass(UClass::StaticClass());
		Property->SetMetaClass(T::StaticClass());
		return Property;
	}
};

template <typename T>
struct TPropertyTypeFor<TWeakObjectPtr<T>>
{
	// T isn't constrained here, so support is claimed for each T, and T::StaticClass is needed
	// once Create is instantiated.
	static constexpr bool bSupported = true;
	static UProperty* Create(UObject* Outer, FName Name, EPropertyFlags Flags)
	{
		UWeakObjectProperty* Property = NewProperty<UWeakObjectProperty>(Outer, Name, Flags);
		Property->SetPropertyClass(T::StaticClass());
		return Property;
	}
};

// Registered structs (GENERATED_STRUCT types and Core's math types).
template <typename T>
requires(std::is_class_v<T>&& TBaseStructure<T>::bRegistered) struct TPropertyTypeFor<T>
{
	static constexpr bool bSupported = true;
	static UProperty* Create(UObject* Outer, FName Name, EPropertyFlags Flags)
	{
		UStructProperty* Property = NewProperty<UStructProperty>(Outer, Name, Flags);
		Property->SetStruct(TBaseStructure<T>::Get());
		// Taken from the compiler, so it includes tail padding and doesn't depend on how far the
		// struct object has been built.
		Property->ElementSize = int32(sizeof(T));
		return Property;
	}
};

// Dynamic delegates: FScriptDelegate and DECLARE_DYNAMIC_DELEGATE... types.
template <typename T>
requires(std::is_base_of_v<FScriptDelegate, T>) struct TPropertyTypeFor<T>
{
	// One property kind serves each delegate type and sees only the base, so T must have exactly
	// the base's size.
	static_assert(sizeof(T) == sizeof(FScriptDelegate), "a delegate type adds no members");
	static constexpr bool bSupported = true;
	static UProperty* Create(UObject* Outer, FName Name, EPropertyFlags Flags)
	{
		UDelegateProperty* Property = NewProperty<UDelegateProperty>(Outer, Name, Flags);
		// FScriptDelegate itself names no signature; for a type without StaticSignature the
		// property keeps the SignatureFunction it was made with.
		if constexpr (requires { T::StaticSignature(); })
		{
			Property->SignatureFunction = T::StaticSignature();
		}
		return Property;
	}
};

// Dynamic multicast delegates: DECLARE_DYNAMIC_MULTICAST_DELEGATE... types.
template <typename T>
requires(std::is_base_of_v<FMulticastScriptDelegate, T>) struct TPropertyTypeFor<T>
{
	static_assert(sizeof(T) == sizeof(FMulticastScriptDelegate), "a delegate type adds no members");
	static constexpr bool bSupported = true;
	static UProperty* Create(UObject* Outer, FName Name, EPropertyFlags Flags)
	{
		UMulticastDelegateProperty* Property = NewProperty<UMulticastDelegateProperty>(Outer, Name, Flags);
		// Calling StaticSignature builds the signature function on first use, so the order in
		// which delegates and their owners register doesn't matter.
		if constexpr (requires { T::StaticSignature(); })
		{
			Property->SignatureFunction = T::StaticSignature();
		}
		return Property;
	}
};

// Containers
template <typename T>
const UArrayProperty::FArrayOps* GetArrayOps()
{
	using TArrayType = TArray<T>;
	// Made on the first call for each T and kept until the program ends, so a property can hold
	// the returned address.
	static const UArrayProperty::FArrayOps Ops = []
	{
		UArrayProperty::FArrayOps O;
		O.Size = int32(sizeof(TArrayType));
		O.Alignment = int32(alignof(TArrayType));
		// Construct expects raw memory of Size bytes at the given alignment, and Destruct leaves
		// it raw again. Copy assigns, so its target must already be constructed.
		O.Construct = [](void* A) { ::new (A) TArrayType(); };
		O.Destruct = [](void* A) { static_cast<TArrayType*>(A)->~TArrayType(); };
		O.Copy = [](void* D, const void* S) { *static_cast<TArrayType*>(D) = *static_cast<const TArrayType*>(S); };
		O.Num = [](const void* A) { return static_cast<const TArrayType*>(A)->Num(); };
		O.GetData = [](void* A) -> void* { return static_cast<TArrayType*>(A)->GetData(); };
		// Growing adds default elements at the end and shrinking drops the last ones: from 3
		// elements, Resize to 5 adds 2, and Resize to 1 removes 2 from index 1. Growth may move
		// the storage, so fetch GetData again afterwards.
		O.Resize = [](void* A, int32 NewNum)
		{
			TArrayType& Array = *static_cast<TArrayType*>(A);
			if (NewNum > Array.Num())
			{
				Array.AddDefaulted(NewNum - Array.Num());
			}
			else if (NewNum < Array.Num())
			{
				Array.RemoveAt(NewNum, Array.Num() - NewNum);
			}
		};
		O.RemoveAt = [](void* A, int32 Index) { static_cast<TArrayType*>(A)->RemoveAt(Index); };
		return O;
	}();
	return &Ops;
}

template <typename T>
requires(TPropertyTypeFor<T>::bSupported) struct TPropertyTypeFor<TArray<T>>
{
	static constexpr bool bSupported = true;
	static UProperty* Create(UObject* Outer, FName Name, EPropertyFlags Flags)
	{
		UArrayProperty* Property = NewProperty<UArrayProperty>(Outer, Name, Flags);
		// The element property shares the array's name and takes over just these two flags;
		// others, such as CPF_Edit, stay on the array.
		UProperty* Inner = TPropertyTypeFor<T>::Create(Property, Name, Flags & (CPF_InstancedReference | CPF_ExportObject));
		Property->SetInner(Inner, GetArrayOps<T>());
		return Property;
	}
};

template <typename K, typename V>
const UMapProperty::FMapOps* GetMapOps()
{
	using TMapType = TMap<K, V>;
	static const UMapProperty::FMapOps Ops = []
	{
		UMapProperty::FMapOps O;
		O.Size = int32(sizeof(TMapType));
		O.Alignment = int32(alignof(TMapType));
		O.Construct = [](void* M) { ::new (M) TMapType(); };
		O.Destruct = [](void* M) { static_cast<TMapType*>(M)->~TMapType(); };
		O.Copy = [](void* D, const void* S) { *static_cast<TMapType*>(D) = *static_cast<const TMapType*>(S); };
		O.Num = [](const void* M) { return static_cast<const TMapType*>(M)->Num(); };
		O.ForEach = [](void* M, const UMapProperty::FPairVisitor& Visitor)
		{
			for (auto& Pair : *static_cast<TMapType*>(M))
			{
				// The visitor gets a writable key address. Changing a key so that its hash or
				// equality differs would make the pair unfindable, and adding or removing pairs
				// during the walk isn't allowed for.
				Visitor(const_cast<K*>(&Pair.Key), &Pair.Value);
			}
		};
		// Gives nullptr when the key is missing, whereas FindOrAdd inserts a default value and
		// returns its address. Either address holds only until the map next changes.
		O.Find = [](void* M, const void* Key) -> void* { return static_cast<TMapType*>(M)->Find(*static_cast<const K*>(Key)); };
		O.FindOrAdd = [](void* M, const void* Key) -> void* { return &static_cast<TMapType*>(M)->FindOrAdd(*static_cast<const K*>(Key)); };
		O.Remove = [](void* M, const void* Key) { return static_cast<TMapType*>(M)->Remove(*static_cast<const K*>(Key)) > 0; };
		O.Empty = [](void* M) { static_cast<TMapType*>(M)->Empty(); };
		return O;
	}();
	return &Ops;
}

template <typename K, typename V>
requires(TPropertyTypeFor<K>::bSupported&& TPropertyTypeFor<V>::bSupported) struct TPropertyTypeFor<TMap<K, V>>
{
	static constexpr bool bSupported = true;
	static UProperty* Create(UObject* Outer, FName Name, EPropertyFlags Flags)
	{
		UMapProperty* Property = NewProperty<UMapProperty>(Outer, Name, Flags);
		const EPropertyFlags InnerFlags = Flags & (CPF_InstancedReference | CPF_ExportObject);
		// Key and value have the same Outer, so the key gets a suffix to keep the names apart: a
		// map "Scores" has "Scores_Key" and "Scores".
		UProperty* Key = TPropertyTypeFor<K>::Create(Property, FName(*(Name.ToString() + TEXT("_Key"))), InnerFlags);
		UProperty* Value = TPropertyTypeFor<V>::Create(Property, Name, InnerFlags);
		Property->SetKeyValue(Key, Value, GetMapOps<K, V>());
		return Property;
	}
};

template <typename T>
const USetProperty::FSetOps* GetSetOps()
{
	using TSetType = TSet<T>;
	static const USetProperty::FSetOps Ops = []
	{
		USetProperty::FSetOps O;
		O.Size = int32(sizeof(TSetType));
		O.Alignment = int32(alignof(TSetType));
		O.Construct = [](void* S) { ::new (S) TSetType(); };
		O.Destruct = [](void* S) { static_cast<TSetType*>(S)->~TSetType(); };
		O.Copy = [](void* D, const void* S) { *static_cast<TSetType*>(D) = *static_cast<const TSetType*>(S); };
		O.Num = [](const void* S) { return static_cast<const TSetType*>(S)->Num(); };
		O.ForEach = [](void* S, const USetProperty::FElementVisitor& Visitor)
		{
			for (auto& Element : *static_cast<TSetType*>(S))
			{
				// As with map keys, an element may be edited in place only if its hash and
				// equality stay the same.
				Visitor(const_cast<T*>(&Element));
			}
		};
		O.Contains = [](const void* S, const void* E) { return static_cast<const TSetType*>(S)->Contains(*static_cast<const T*>(E)); };
		// Adding an element equal to one already present doesn't make the set larger.
		O.Add = [](void* S, const void* E) { static_cast<TSetType*>(S)->Add(*static_cast<const T*>(E)); };
		O.Remove = [](void* S, const void* E) { return static_cast<TSetType*>(S)->Remove(*static_cast<const T*>(E)) > 0; };
		O.Empty = [](void* S) { static_cast<TSetType*>(S)->Empty(); };
		return O;
	}();
	return &Ops;
}

template <typename T>
requires(TPropertyTypeFor<T>::bSupported) struct TPropertyTypeFor<TSet<T>>
{
	static constexpr bool bSupported = true;
	static UProperty* Create(UObject* Outer, FName Name, EPropertyFlags Flags)
	{
		USetProperty* Property = NewProperty<USetProperty>(Outer, Name, Flags);
		// The element property is named like the set and filters the flags as the array does.
		UProperty* Element = TPropertyTypeFor<T>::Create(Property, Name, Flags & (CPF_InstancedReference | CPF_ExportObject));
		Property->SetElement(Element, GetSetOps<T>());
		return Property;
	}
};
