/*
 * Builds runtime class, struct, enum and delegate signature objects from C++ declarations. Each
 * macro defines the type's static accessor, which caches the object in a local Storage, and a
 * static record through which the startup pass calls that accessor. The accessor fills an info
 * struct with what only the compiler knows and hands it to a non-template body function, which
 * gets back to typed code through a function pointer. That code runs the user's block on a
 * builder, which creates properties and functions. Parameter properties and native calls both take
 * their offsets from TParmLayout, so the two must be given the same types in the same order.
 */
#pragma once

// Registration of reflected types, written in each type's .cpp next to its definition:
//
//   REGISTER_CLASS(AMyThing, "/Script/Engine", CLASS_RequiredAPI)
//   {
//       Builder.Config("Game");
//       Builder.Property("Speed", &AMyThing::Speed, CPF_Edit | CPF_BlueprintVisible);
//       Builder.Function("OnHit", &AMyThing::OnHit, FUNC_Native | FUNC_Public, {"Other"});
//       Builder.NativeEvent("Die", &AMyThing::Die_Implementation, FUNC_Public);
//       Builder.ImplementableEvent<float>("Explode", FUNC_Public, {"Delay"});
//   }
//   REGISTER_STRUCT(FVoxelColor, "/Script/Voxels") { Builder.Property("Color", &FVoxelColor::Color); }
//   REGISTER_ENUM(EAIGoal, "/Script/BrennGame", {"Idle", "Flee", ...});
//   REGISTER_DELEGATE(FWeaponFiredEvent, "/Script/BrennGame");
//
// Each expands to a static record made at process start; ProcessNewlyLoadedUObjects builds the types
// (or the first use of StaticClass()/StaticStruct()/StaticEnum<>() builds one on demand).

#include "CoreUObjectModule.h"
#include "UObject/Object.h"
#include "UObject/Class.h"
#include "UObject/Delegates.h"
#include "UObject/ParamBlock.h"
#include "UObject/PropertyTypes.h"

#include <bit>
#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <utility>

// Static records and the builders' shared, non-template work
struct FClassRegistrationInfo
{
	// The names are kept as raw pointers; the macros pass string literals, which last as long as
	// the process.
	const TCHAR* CppName = nullptr;     // "AMyThing"
	const TCHAR* PackageName = nullptr; // "/Script/Engine"
	EClassFlags Flags = CLASS_None;
	// Filled from sizeof and alignof by TClassRegistrar, because the code that reads the record
	// isn't a template and can't ask the compiler.
	int32 Size = 0;
	int32 Alignment = 1;
	UClass::FConstructorFn Constructor = nullptr; // nullptr for a C++-abstract class
	// Taken as &T::AddReferencedObjects, so a class that declares none passes on the one it
	// inherits.
	UClass::FAddReferencedObjectsFn AddReferencedObjects = nullptr;
	// A function instead of a finished class: calling it returns the superclass and builds it
	// first if necessary, so registration order between base and derived classes doesn't matter.
	UClass* (*SuperStaticClass)() = nullptr; // nullptr for UObject
	// The way back into typed code: it wraps the class in a TClassBuilder and runs the block
	// written after REGISTER_CLASS.
	void (*RegisterReflection)(UClass* Class) = nullptr;
};

// What the non-template code needs to build a struct object. Unlike the class record it has no
// size fields and no super; the type's own operations come through Ops.
struct FStructRegistrationInfo
{
	const TCHAR* CppName = nullptr; // "FVoxelColor"
	const TCHAR* PackageName = nullptr;
	const UScriptStruct::ICppStructOps* Ops = nullptr;
	void (*RegisterReflection)(UScriptStruct* Struct) = nullptr;
};

// The two macros fill different halves: REGISTER_ENUM sets Names and NumNames,
// REGISTER_ENUM_VALUES sets Values and NumValues. The unused half stays null with a count of 0.
// {"Idle", "Flee"} gives NumNames 2, while {{"A", 0}, {"B", 4}} gives NumValues 2.
struct FEnumRegistrationInfo
{
	const TCHAR* CppName = nullptr; // "EAIGoal"
	const TCHAR* PackageName = nullptr;
	// Points at a static array inside the enum's accessor, so it outlives the record, which is a
	// local variable.
	const TCHAR* const* Names = nullptr; // values 0, 1, 2 ... in order
	int32 NumNames = 0;
	const TPair<const TCHAR*, int64>* Values = nullptr; // explicit values (REGISTER_ENUM_VALUES)
	int32 NumValues = 0;
};

// What is needed to build a signature function, which describes a delegate's parameters without
// having a body.
struct FDelegateRegistrationInfo
{
	const TCHAR* CppName = nullptr; // "FWeaponFiredEvent"
	const TCHAR* PackageName = nullptr;
	// REGISTER_DELEGATE works this out from the base class of the delegate type, so it isn't
	// something the user states.
	bool bMulticast = true;
	// Set to AddSignatureParams for the delegate type, which adds the parameter properties and,
	// for a single delegate, the return value.
	void (*AddParams)(UFunction* Signature) = nullptr;
};

// Build (once) the object for a record; Storage is set before the members are built, so types that
// refer to each other resolve.
COREUOBJECT_API UClass* GetPrivateStaticClassBody(UClass*& Storage, const FClassRegistrationInfo& Info);
// The accessors come here only while their Storage is null. The enum and delegate accessors ignore
// the result and return Storage, so a body function has to set Storage, not merely return the
// object.
COREUOBJECT_API UScriptStruct* GetStaticStructBody(UScriptStruct*& Storage, const FStructRegistrationInfo& Info);
COREUOBJECT_API UEnum* GetStaticEnumBody(UEnum*& Storage, const FEnumRegistrationInfo& Info);
COREUOBJECT_API UFunction* GetDelegateSignatureBody(UFunction*& Storage, const FDelegateRegistrationInfo& Info);

// Says what a record builds, since its Build function returns a plain UObject*.
enum class EDeferredRegistrationKind : uint8
{
	DelegateSignature,
	Struct,
	Enum,
	Class,
};

// A record made by each REGISTER_* at process start, processed by ProcessNewlyLoadedUObjects.
struct COREUOBJECT_API FDeferredRegistration
{
	// Build is a captureless lambda that calls the type's accessor. The accessor caches its
	// object, so it doesn't matter whether the startup pass or an earlier use gets there first.
	FDeferredRegistration(EDeferredRegistrationKind Kind, const TCHAR* PackageName, const TCHAR* CppName, UObject* (*Build)());
};

// Shared parts of the builders
COREUOBJECT_API void AddReflectedProperty(UStruct* Owner, UProperty* Property, int32 Offset);
// First step of making a function. AddParams follows and ends with FinishReflectedFunction;
// functions with a native body then get it through SetNativeFunc.
COREUOBJECT_API UFunction* NewReflectedFunction(UClass* Owner, FName Name, EFunctionFlags Flags);
// Called after the last parameter has been added, with the size and alignment of the whole
// parameter block.
COREUOBJECT_API void FinishReflectedFunction(UFunction* Function, int32 ParmsSize, int32 ParmsAlignment);
// Applied to the flags of struct and class members, but not to those of parameters.
COREUOBJECT_API EPropertyFlags NormalizeAccessFlags(EPropertyFlags Flags);
// Parameter names are matched to types by position, so their numbers have to agree.
COREUOBJECT_API void CheckParamNameCount(const UFunction* Function, int32 NumNames, int32 NumParams);
// Splits "A,B,C" into names (the delegate macros' parameter list).
COREUOBJECT_API TArray<FName> SplitParamNameList(const TCHAR* List);

namespace ReflectionPrivate
{
// The result counts from the start of TOwner, so a member inherited from a base must first be
// turned into a pointer to a member of the registered type, as Property does. A member 24 bytes
// into the class gives 24.
template <typename TOwner, typename TMember>
int32 MemberOffset(TMember TOwner::*Member)
{
	// A pointer to a data member is its offset within the class on this platform's C++ ABI.
	static_assert(sizeof(Member) == sizeof(std::ptrdiff_t), "unexpected member pointer layout");
	return int32(std::bit_cast<std::ptrdiff_t>(Member));
}

// Works from the declared parameter type. int32 gives CPF_Parm alone, FString& adds the out and
// reference flags, const FString& adds those and the const flag, and const AActor* adds just the
// const flag.
template <typename T>
constexpr EPropertyFlags ParamFlagsFor()
{
	EPropertyFlags Flags = CPF_Parm;
	if constexpr (std::is_lvalue_reference_v<T>)
	{
		if constexpr (std::is_const_v<std::remove_reference_t<T>>)
		{
			// A const reference carries CPF_OutParm as well, so code looking for real outputs must
			// also test CPF_ConstParm.
			Flags |= CPF_ConstParm | CPF_ReferenceParm | CPF_OutParm;
		}
		else
		{
			Flags |= CPF_OutParm | CPF_ReferenceParm;
		}
	}
	else if constexpr (std::is_pointer_v<T> && std::is_const_v<std::remove_pointer_t<T>>)
	{
		// The const that counts is that of the object pointed to, not of the pointer itself.
		Flags |= CPF_ConstParm;
	}
	return Flags;
}

// Kept apart from Create so that an unsupported type yields this one readable message; the
// fallback TPropertyTypeFor has no Create to call.
template <typename T>
void CheckPropertyType()
{
	static_assert(TPropertyTypeFor<T>::bSupported,
		"this type cannot be reflected: use bool, integers, float, double, FName, FString, registered "
		"enums (DECLARE_ENUM), UObject pointers, TSubclassOf, TWeakObjectPtr, registered structs, "
		"TArray/TMap/TSet of those, or dynamic delegates");
}

// Adds the parameter properties (and "ReturnValue" when TRet is not void) to Function.
template <typename TRet, typename... TParams, size_t... I>
void AddParams(UFunction* Function, const TArray<FName>& Names, std::index_sequence<I...>)
{
	(CheckPropertyType<TParmStorage<TParams>>(), ...);
	// Must come before the loops below, which read Names by parameter index and would run past the
	// end of a list that is too short.
	CheckParamNameCount(Function, Names.Num(), int32(sizeof...(TParams)));
	// The layout differs between the branches: with a return value, that value takes a slot of its
	// own in the block.
	if constexpr (std::is_void_v<TRet>)
	{
		using FLayout = TParmLayout<TParams...>;
		(AddReflectedProperty(Function,
			 TPropertyTypeFor<TParmStorage<TParams>>::Create(Function, Names[int32(I)], ParamFlagsFor<TParams>()), FLayout::Offsets[I]),
			...);
		FinishReflectedFunction(Function, FLayout::Size, FLayout::Alignment());
	}
	else
	{
		// The return type is appended as the last entry of the layout. With two parameters,
		// Offsets[0] and Offsets[1] are theirs and Offsets[2] is the return value's. CallFromBlock
		// builds the same list, and changing one without the other would make calls read the wrong
		// bytes.
		CheckPropertyType<TParmStorage<TRet>>();
		using FLayout = TParmLayout<TParams..., TRet>;
		(AddReflectedProperty(Function,
			 TPropertyTypeFor<TParmStorage<TParams>>::Create(Function, Names[int32(I)], ParamFlagsFor<TParams>()), FLayout::Offsets[I]),
			...);
		// Added after the parameters, so the order of the properties follows the order of the
		// block. CPF_ReturnParm sets it apart from ordinary out parameters.
		AddReflectedProperty(Function,
			TPropertyTypeFor<TParmStorage<TRet>>::Create(Function, FName(TEXT("ReturnValue")), CPF_Parm | CPF_OutParm | CPF_ReturnParm),
			FLayout::Offsets[sizeof...(TParams)]);
		FinishReflectedFunction(Function, FLayout::Size, FLayout::Alignment());
	}
}

// Keeps the order given. An empty list gives an empty array, which fits only a function without
// parameters.
inline TArray<FName> ToNames(std::initializer_list<const TCHAR*> Names)
{
	TArray<FName> Result;
	for (const TCHAR* Name : Names)
	{
		Result.Add(FName(Name));
	}
	return Result;
}

// Calls Self->*Fn with the arguments read from the parameter block; stores the return value in it.
template <typename TClass, typename TFn, typename TRet, typename... TParams, size_t... I>
void CallFromBlock(TClass* Self, TFn Fn, void* Parms, std::index_sequence<I...>)
{
	// The block must follow TParmLayout for exactly these types, with live objects in each slot.
	// Arguments are passed as lvalues into the block: a by-value parameter is copied from it,
	// while a reference parameter binds to the slot, so what the function writes there is what the
	// caller finds in the block afterwards.
	uint8* Block = static_cast<uint8*>(Parms);
	// Without parameters the pack expands to nothing and Block goes unused, hence the cast to
	// void. In the other branch the result is assigned, not constructed, so the return slot must
	// already hold a live object.
	if constexpr (std::is_void_v<TRet>)
	{
		using FLayout = TParmLayout<TParams...>;
		(void)Block;
		(Self->*Fn)(*std::launder(reinterpret_cast<TParmStorage<TParams>*>(Block + FLayout::Offsets[I]))...);
	}
	else
	{
		using FLayout = TParmLayout<TParams..., TRet>;
		*std::launder(reinterpret_cast<TParmStorage<TRet>*>(Block + FLayout::Offsets[sizeof...(TParams)])) = (Self->*Fn)(
			*std::launder(reinterpret_cast<TParmStorage<TParams>*>(Block + FLayout::Offsets[I]))...);
	}
}

// The same unpacking for a plain function pointer, which needs no object to be called on.
template <typename TFn, typename TRet, typename... TParams, size_t... I>
void CallStaticFromBlock(TFn Fn, void* Parms, std::index_sequence<I...>)
{
	uint8* Block = static_cast<uint8*>(Parms);
	if constexpr (std::is_void_v<TRet>)
	{
		using FLayout = TParmLayout<TParams...>;
		(void)Block;
		// std::launder is needed because the slots were made as objects of their own types within
		// raw bytes, and the pointer here comes from a cast of the byte address.
		Fn(*std::launder(reinterpret_cast<TParmStorage<TParams>*>(Block + FLayout::Offsets[I]))...);
	}
	else
	{
		using FLayout = TParmLayout<TParams..., TRet>;
		*std::launder(reinterpret_cast<TParmStorage<TRet>*>(Block + FLayout::Offsets[sizeof...(TParams)])) = Fn(
			*std::launder(reinterpret_cast<TParmStorage<TParams>*>(Block + FLayout::Offsets[I]))...);
	}
}

// The second argument is a tag that is never read: its type lets the compiler deduce TParams from
// the delegate's FParamTypes. A multicast delegate has no return value, so the signature is void.
template <typename TDelegate, typename... TParams>
void AddDelegateParams(UFunction* Signature, TDelegateParamTypes<TParams...>*)
{
	AddParams<void, TParams...>(Signature, SplitParamNameList(TDelegate::ParamNameList), std::index_sequence_for<TParams...>{});
}
// As above, but TRet can't be deduced from the tag, so the caller names it.
template <typename TDelegate, typename TRet, typename... TParams>
void AddSingleDelegateParams(UFunction* Signature, TDelegateParamTypes<TParams...>*)
{
	AddParams<TRet, TParams...>(Signature, SplitParamNameList(TDelegate::ParamNameList), std::index_sequence_for<TParams...>{});
}
template <typename TDelegate>
void AddSignatureParams(UFunction* Signature)
{
	// Decided at compile time, so FReturnType is looked up only for single delegates and a
	// multicast type needn't declare it.
	if constexpr (std::is_base_of_v<FMulticastScriptDelegate, TDelegate>)
	{
		// A null pointer is enough here, since only its type is used.
		AddDelegateParams<TDelegate>(Signature, static_cast<typename TDelegate::FParamTypes*>(nullptr));
	}
	else
	{
		AddSingleDelegateParams<TDelegate, typename TDelegate::FReturnType>(
			Signature, static_cast<typename TDelegate::FParamTypes*>(nullptr));
	}
}
} // namespace ReflectionPrivate

// Properties of a struct or class (shared by both builders).
template <typename T>
class TStructuredBuilder
{
public:
	// The builder only borrows the struct. The registrars create it on the stack for the length of
	// one registration call.
	explicit TStructuredBuilder(UStruct* InStruct) : Struct(InStruct) {}

	// A reflected member: its type is deduced from the member pointer. Access is public unless
	// Flags has CPF_Protected or CPF_Private.
	template <typename TOwner, typename TMember>
	UProperty* Property(const TCHAR* Name, TMember TOwner::*Member, EPropertyFlags Flags = CPF_None)
	{
		// TOwner may be a base of T, because &T::Member has the base's type when the member is
		// inherited.
		static_assert(std::is_base_of_v<TOwner, T>, "the member must belong to the registered type or a base");
		// A fixed-size C array is one property of its element type with ArrayDim elements.
		using TElement = std::remove_all_extents_t<TMember>;
		ReflectionPrivate::CheckPropertyType<TElement>();
		// The conversion adds the position of the base within T. If the base starts at byte 16 and
		// the member lies 8 bytes into it, the offset becomes 24; using Member directly would give
		// 8.
		TMember T::*Own = Member;
		UProperty* Result = TPropertyTypeFor<TElement>::Create(Struct, FName(Name), NormalizeAccessFlags(Flags));
		// A plain member gives 1 and float[3] gives 12 / 4 = 3. Several dimensions are flattened:
		// int32[2][3] becomes 24 / 4 = 6 elements.
		Result->ArrayDim = int32(sizeof(TMember) / sizeof(TElement));
		// Comes last, when the property already has its final ArrayDim.
		AddReflectedProperty(Struct, Result, ReflectionPrivate::MemberOffset<T, TMember>(Own));
		return Result;
	}

	// A member reached by its offset (for types whose members cannot be named here).
	template <typename TMember>
	UProperty* PropertyAtOffset(const TCHAR* Name, int32 Offset, EPropertyFlags Flags = CPF_None)
	{
		// Nothing can check that Offset really holds a TMember; the caller vouches for both. An
		// array type doesn't pass this check, so a fixed-size member can't be described in this
		// way.
		ReflectionPrivate::CheckPropertyType<TMember>();
		UProperty* Result = TPropertyTypeFor<TMember>::Create(Struct, FName(Name), NormalizeAccessFlags(Flags));
		AddReflectedProperty(Struct, Result, Offset);
		return Result;
	}

	UStruct* GetStruct() const { return Struct; }

protected:
	UStruct* Struct;
};

// The Builder object seen in a REGISTER_CLASS block. Config, ConfigFileName, ClassFlags and Within
// return the builder and can be chained, while the function and event methods return the new
// UFunction so that the caller can adjust it.
template <typename T>
class TClassBuilder : public TStructuredBuilder<T>
{
public:
	explicit TClassBuilder(UClass* InClass) : TStructuredBuilder<T>(InClass) {}

	// The cast holds because the constructor accepts only a UClass. "this->" is required, as
	// Struct lives in a base that depends on T.
	UClass* GetClass() const { return static_cast<UClass*>(this->Struct); }

	// config=Name: sets the config file name and the Config flag (inherited by subclasses).
	TClassBuilder& Config(const TCHAR* ConfigName);
	TClassBuilder& ConfigFileName(const TCHAR* ConfigName); // the config file name alone, without the Config flag
	// Adds to the flags already set; it can't clear any.
	TClassBuilder& ClassFlags(EClassFlags Flags)
	{
		GetClass()->ClassFlags |= Flags;
		return *this;
	}
	// Fetches TWithin's class at once, which builds it if this is its first use.
	template <typename TWithin>
	TClassBuilder& Within()
	{
		GetClass()->ClassWithin = TWithin::StaticClass();
		return *this;
	}

	// A script-callable function with a native body (a member function of T or a base; const
	// members also get FUNC_Const; static functions FUNC_Static).
	template <typename TOwner, typename TRet, typename... TParams>
	UFunction* Function(const TCHAR* Name, TRet (TOwner::*Fn)(TParams...), EFunctionFlags Flags = FUNC_Native | FUNC_Public,
		std::initializer_list<const TCHAR*> ParamNames = {})
	{
		// FUNC_Native is added again because flags passed by the caller replace the default: a
		// call with just FUNC_Public would otherwise lose it.
		return AddMember<TOwner, TRet, TParams...>(Name, Fn, Flags | FUNC_Native, ParamNames);
	}
	// A pointer to a const member function is a type of its own, so it needs this overload, which
	// is also how FUNC_Const gets set without the caller asking.
	template <typename TOwner, typename TRet, typename... TParams>
	UFunction* Function(const TCHAR* Name, TRet (TOwner::*Fn)(TParams...) const, EFunctionFlags Flags = FUNC_Native | FUNC_Public,
		std::initializer_list<const TCHAR*> ParamNames = {})
	{
		return AddMember<TOwner, TRet, TParams...>(Name, Fn, Flags | FUNC_Native | FUNC_Const, ParamNames);
	}
	template <typename TRet, typename... TParams>
	UFunction* Function(const TCHAR* Name, TRet (*Fn)(TParams...), EFunctionFlags Flags = FUNC_Native | FUNC_Public,
		std::initializer_list<const TCHAR*> ParamNames = {})
	{
		// Chosen for a static member or free function, whose address is an ordinary function
		// pointer.
		UFunction* Func = NewReflectedFunction(GetClass(), FName(Name), Flags | FUNC_Native | FUNC_Static);
		ReflectionPrivate::AddParams<TRet, TParams...>(Func, ReflectionPrivate::ToNames(ParamNames), std::index_sequence_for<TParams...>{});
		// The object argument is ignored, so unlike the member case this body can run without one.
		// Fn is copied into the lambda and outlives this call.
		Func->SetNativeFunc([Fn](UObject*, void* Parms)
			{ ReflectionPrivate::CallStaticFromBlock<decltype(Fn), TRet, TParams...>(Fn, Parms, std::index_sequence_for<TParams...>{}); });
		return Func;
	}

	// An event with a native default body (the _Implementation member): ProcessEvent runs it unless
	// the object's class overrides the event.
	template <typename TOwner, typename TRet, typename... TParams>
	UFunction* NativeEvent(const TCHAR* Name, TRet (TOwner::*Implementation)(TParams...), EFunctionFlags Flags = FUNC_Public,
		std::initializer_list<const TCHAR*> ParamNames = {})
	{
		// Takes the same path as Function; the two event flags are what make it an event whose
		// body can be replaced.
		return AddMember<TOwner, TRet, TParams...>(
			Name, Implementation, Flags | FUNC_Native | FUNC_Event | FUNC_BlueprintEvent, ParamNames);
	}
	template <typename TOwner, typename TRet, typename... TParams>
	UFunction* NativeEvent(const TCHAR* Name, TRet (TOwner::*Implementation)(TParams...) const, EFunctionFlags Flags = FUNC_Public,
		std::initializer_list<const TCHAR*> ParamNames = {})
	{
		// Const bodies are accepted by this overload and also marked FUNC_Const.
		return AddMember<TOwner, TRet, TParams...>(
			Name, Implementation, Flags | FUNC_Native | FUNC_Event | FUNC_BlueprintEvent | FUNC_Const, ParamNames);
	}

	// An event without a native body: ProcessEvent does nothing unless a subclass provides it.
	// Template arguments are the parameter types: ImplementableEvent<float, AActor*>(...).
	template <typename... TParams>
	UFunction* ImplementableEvent(
		const TCHAR* Name, EFunctionFlags Flags = FUNC_Public, std::initializer_list<const TCHAR*> ParamNames = {})
	{
		// Neither FUNC_Native nor a native function is set, since there is no C++ body to run. The
		// return type is fixed to void; an event with a result goes through
		// ImplementableEventWithReturn.
		UFunction* Func = NewReflectedFunction(GetClass(), FName(Name), Flags | FUNC_Event | FUNC_BlueprintEvent);
		ReflectionPrivate::AddParams<void, TParams...>(Func, ReflectionPrivate::ToNames(ParamNames), std::index_sequence_for<TParams...>{});
		return Func;
	}
	// The same with a return value ("ReturnValue", left as the caller initialised it when nobody implements the event).
	template <typename TRet, typename... TParams>
	UFunction* ImplementableEventWithReturn(
		const TCHAR* Name, EFunctionFlags Flags = FUNC_Public, std::initializer_list<const TCHAR*> ParamNames = {})
	{
		// No function pointer is passed, so the types must be written out, return type first:
		// ImplementableEventWithReturn<bool, float> describes an event that takes a float and
		// returns a bool.
		UFunction* Func = NewReflectedFunction(GetClass(), FName(Name), Flags | FUNC_Event | FUNC_BlueprintEvent);
		ReflectionPrivate::AddParams<TRet, TParams...>(Func, ReflectionPrivate::ToNames(ParamNames), std::index_sequence_for<TParams...>{});
		return Func;
	}

private:
	// Shared by Function and NativeEvent for member functions. The callers name all types but TFn,
	// which is deduced, so const and non-const member pointers both fit.
	template <typename TOwner, typename TRet, typename... TParams, typename TFn>
	UFunction* AddMember(const TCHAR* Name, TFn Fn, EFunctionFlags Flags, std::initializer_list<const TCHAR*> ParamNames)
	{
		// Keeps a member of an unrelated class from being registered; the cast in the lambda below
		// would be meaningless for it.
		static_assert(std::is_base_of_v<TOwner, T>, "the function must belong to the registered class or a base");
		UFunction* Func = NewReflectedFunction(GetClass(), FName(Name), Flags);
		// Fills in the parameters and closes the layout before the native body is attached.
		ReflectionPrivate::AddParams<TRet, TParams...>(Func, ReflectionPrivate::ToNames(ParamNames), std::index_sequence_for<TParams...>{});
		Func->SetNativeFunc(
			[Fn](UObject* Context, void* Parms)
			{
				// A member function can't run without an object, so a null Context stops here and
				// not somewhere inside the body.
				checkf(Context, TEXT("a native function was called without an object"));
				// The static_cast does no check: Context must be an object of TOwner or of a class
				// derived from it, as objects of the registered class are.
				ReflectionPrivate::CallFromBlock<TOwner, TFn, TRet, TParams...>(
					static_cast<TOwner*>(Context), Fn, Parms, std::index_sequence_for<TParams...>{});
			});
		return Func;
	}
};

// Config goes through this function because it sets a flag besides the name; ConfigFileName sets
// the name directly on the class.
COREUOBJECT_API void SetClassConfigName(UClass* Class, const TCHAR* ConfigName);

template <typename T>
TClassBuilder<T>& TClassBuilder<T>::Config(const TCHAR* ConfigName)
{
	SetClassConfigName(GetClass(), ConfigName);
	return *this;
}

template <typename T>
TClassBuilder<T>& TClassBuilder<T>::ConfigFileName(const TCHAR* ConfigName)
{
	GetClass()->SetConfigFileName(FName(ConfigName));
	return *this;
}

// The Builder object of the struct macros. It offers properties and flags only, as functions and
// events belong to classes.
template <typename T>
class TStructBuilder : public TStructuredBuilder<T>
{
public:
	explicit TStructBuilder(UScriptStruct* InStruct) : TStructuredBuilder<T>(InStruct) {}

	UScriptStruct* GetScriptStruct() const { return static_cast<UScriptStruct*>(this->Struct); }
	TStructBuilder& StructFlags(EStructFlags Flags)
	{
		// Flags are added to those the struct already has, as with ClassFlags.
		GetScriptStruct()->StructFlags |= Flags;
		return *this;
	}
};

// Gathers the facts about T that the shared code can't see. Register is reached from StaticClass
// while Storage is still null.
template <typename T>
struct TClassRegistrar
{
	static UClass* Register(UClass*& Storage, const TCHAR* CppName, const TCHAR* PackageName, EClassFlags Flags)
	{
		// A local that is gone once this function returns; the pointers in it refer to literals
		// and functions, which stay.
		FClassRegistrationInfo Info;
		Info.CppName = CppName;
		Info.PackageName = PackageName;
		Info.Flags = Flags;
		Info.Size = int32(sizeof(T));
		Info.Alignment = int32(alignof(T));
		// An abstract class can't be constructed, and merely naming the constructor function would
		// instantiate code that creates one. The pointer then stays null.
		if constexpr (!std::is_abstract_v<T>)
		{
			Info.Constructor = &T::template __ConstructInPlace<T>;
		}
		Info.AddReferencedObjects = &T::AddReferencedObjects;
		// The root class names itself as Super. Without this test its accessor would be handed to
		// itself as the superclass; with it the pointer stays null and ends the chain.
		if constexpr (!std::is_same_v<T, typename T::Super>)
		{
			static_assert(std::is_base_of_v<typename T::Super, T>, "GENERATED_CLASS(T, Super): Super must be a base of T");
			// Only the address is taken here, so the superclass isn't built at this point.
			Info.SuperStaticClass = &T::Super::StaticClass;
		}
		// It captures nothing and so converts to the plain function pointer in the record; T is
		// fixed by the template.
		Info.RegisterReflection = [](UClass* Class)
		{
			TClassBuilder<T> Builder(Class);
			T::StaticRegisterReflection(Builder);
		};
		return GetPrivateStaticClassBody(Storage, Info);
	}
};

// The struct counterpart of TClassRegistrar. The reflecting function comes in as an argument
// because Core's structs keep theirs outside the type, as a static function in the .cpp.
template <typename T>
struct TStructRegistrar
{
	static UScriptStruct* Register(
		UScriptStruct*& Storage, const TCHAR* CppName, const TCHAR* PackageName, void (*Reflect)(TStructBuilder<T>&))
	{
		FStructRegistrationInfo Info;
		Info.CppName = CppName;
		Info.PackageName = PackageName;
		Info.Ops = UScriptStruct::GetOps<T>();
		// RegisterReflection is a plain function pointer, so its lambda can't capture Reflect. A
		// static variable carries it instead, one for each T, and it must be set before
		// GetStaticStructBody is called, because the lambda reads it.
		static void (*StoredReflect)(TStructBuilder<T>&) = nullptr;
		StoredReflect = Reflect;
		Info.RegisterReflection = [](UScriptStruct* Struct)
		{
			TStructBuilder<T> Builder(Struct);
			StoredReflect(Builder);
		};
		return GetStaticStructBody(Storage, Info);
	}
};

// __VA_OPT__ drops the "|" when no flags are given: nothing yields EClassFlags(CLASS_None), and
// CLASS_RequiredAPI yields EClassFlags(CLASS_None | CLASS_RequiredAPI). Several flags are joined
// with "|" in one argument.
#define BRENN_CLASS_FLAGS(...) EClassFlags(CLASS_None __VA_OPT__(|) __VA_ARGS__)

// Ends with an open function header, so the braces that follow the macro become the body of
// StaticRegisterReflection. It defines members of the class, so it belongs in a single .cpp, and
// the name is pasted into an identifier, so it must be written without a namespace. Storage is
// passed by reference and set early: a call to StaticClass from within the block returns the
// unfinished class and doesn't start a second build.
#define REGISTER_CLASS(TClass, PackagePath, ...)                                                                                           \
	static_assert(TIsReflectedClass_V<TClass>, "REGISTER_CLASS(" #TClass "): the class lacks GENERATED_CLASS(" #TClass ", Super)");        \
	UClass* TClass::StaticClass()                                                                                                          \
	{                                                                                                                                      \
		static UClass* Storage = nullptr;                                                                                                  \
		return Storage ? Storage                                                                                                           \
					   : TClassRegistrar<TClass>::Register(Storage, TEXT(#TClass), TEXT(PackagePath), BRENN_CLASS_FLAGS(__VA_ARGS__));     \
	}                                                                                                                                      \
	static FDeferredRegistration GDeferredRegistration_##TClass(                                                                           \
		EDeferredRegistrationKind::Class, TEXT(PackagePath), TEXT(#TClass), [] { return static_cast<UObject*>(TClass::StaticClass()); });  \
	void TClass::StaticRegisterReflection([[maybe_unused]] TClassBuilder<TClass>& Builder)

// Works like REGISTER_CLASS, with the braces after it as the body of the struct's
// StaticRegisterReflection, but passes that function to the registrar as a pointer. A struct takes
// no flags here; they are set in the block through StructFlags.
#define REGISTER_STRUCT(TStruct, PackagePath)                                                                                              \
	static_assert(TIsReflectedStruct_V<TStruct>, "REGISTER_STRUCT(" #TStruct "): the struct lacks GENERATED_STRUCT(" #TStruct ")");        \
	UScriptStruct* TStruct::StaticStruct()                                                                                                 \
	{                                                                                                                                      \
		static UScriptStruct* Storage = nullptr;                                                                                           \
		return Storage                                                                                                                     \
			? Storage                                                                                                                      \
			: TStructRegistrar<TStruct>::Register(Storage, TEXT(#TStruct), TEXT(PackagePath), &TStruct::StaticRegisterReflection);         \
	}                                                                                                                                      \
	static FDeferredRegistration GDeferredRegistration_##TStruct(EDeferredRegistrationKind::Struct, TEXT(PackagePath), TEXT(#TStruct),     \
		[] { return static_cast<UObject*>(TStruct::StaticStruct()); });                                                                    \
	void TStruct::StaticRegisterReflection([[maybe_unused]] TStructBuilder<TStruct>& Builder)

// For Core's structs (declared in UObject/CoreStructs.h), registered by CoreUObject.
#define REGISTER_CORE_STRUCT(TStruct, PackagePath)                                                                                         \
	static void BrennCoreStructReflection_##TStruct(TStructBuilder<TStruct>& Builder);                                                     \
	UScriptStruct* TBaseStructure<TStruct>::Get()                                                                                          \
	{                                                                                                                                      \
		static UScriptStruct* Storage = nullptr;                                                                                           \
		return Storage                                                                                                                     \
			? Storage                                                                                                                      \
			: TStructRegistrar<TStruct>::Register(Storage, TEXT(#TStruct), TEXT(PackagePath), &BrennCoreStructReflection_##TStruct);       \
	}                                                                                                                                      \
	static FDeferredRegistration GDeferredRegistration_##TStruct(EDeferredRegistrationKind::Struct, TEXT(PackagePath), TEXT(#TStruct),     \
		[] { return static_cast<UObject*>(TBaseStructure<TStruct>::Get()); });                                                             \
	static void BrennCoreStructReflection_##TStruct([[maybe_unused]] TStructBuilder<TStruct>& Builder)

// REGISTER_ENUM(EAIGoal, "/Script/BrennGame", {"Idle", "Flee", ...}): values 0, 1, 2 ... in order.
#define REGISTER_ENUM(TEnum, PackagePath, ...)                                                                                             \
	UEnum* TEnumRegistration<TEnum>::Get()                                                                                                 \
	{                                                                                                                                      \
		static UEnum* Storage = nullptr;                                                                                                   \
		if (!Storage)                                                                                                                      \
		{                                                                                                                                  \
			FEnumRegistrationInfo Info;                                                                                                    \
			Info.CppName = TEXT(#TEnum);                                                                                                   \
			Info.PackageName = TEXT(PackagePath);                                                                                          \
			static const TCHAR* const Names[] = __VA_ARGS__;                                                                               \
			Info.Names = Names;                                                                                                            \
			Info.NumNames = int32(sizeof(Names) / sizeof(Names[0]));                                                                       \
			GetStaticEnumBody(Storage, Info);                                                                                              \
		}                                                                                                                                  \
		return Storage;                                                                                                                    \
	}                                                                                                                                      \
	static FDeferredRegistration GDeferredRegistration_##TEnum(                                                                            \
		EDeferredRegistrationKind::Enum, TEXT(PackagePath), TEXT(#TEnum), [] { return static_cast<UObject*>(StaticEnum<TEnum>()); });

// REGISTER_ENUM_VALUES(EFoo, "/Script/Pkg", {{"A", 0}, {"B", 4}}): explicit values.
#define REGISTER_ENUM_VALUES(TEnum, PackagePath, ...)                                                                                      \
	UEnum* TEnumRegistration<TEnum>::Get()                                                                                                 \
	{                                                                                                                                      \
		static UEnum* Storage = nullptr;                                                                                                   \
		if (!Storage)                                                                                                                      \
		{                                                                                                                                  \
			FEnumRegistrationInfo Info;                                                                                                    \
			Info.CppName = TEXT(#TEnum);                                                                                                   \
			Info.PackageName = TEXT(PackagePath);                                                                                          \
			static const TPair<const TCHAR*, int64> Values[] = __VA_ARGS__;                                                                \
			Info.Values = Values;                                                                                                          \
			Info.NumValues = int32(sizeof(Values) / sizeof(Values[0]));                                                                    \
			GetStaticEnumBody(Storage, Info);                                                                                              \
		}                                                                                                                                  \
		return Storage;                                                                                                                    \
	}                                                                                                                                      \
	static FDeferredRegistration GDeferredRegistration_##TEnum(                                                                            \
		EDeferredRegistrationKind::Enum, TEXT(PackagePath), TEXT(#TEnum), [] { return static_cast<UObject*>(StaticEnum<TEnum>()); });

// REGISTER_DELEGATE(FWeaponFiredEvent, "/Script/BrennGame"): the signature function
// "WeaponFiredEvent__DelegateSignature" (public, delegate, and multicast for multicast types).
#define REGISTER_DELEGATE(TDelegate, PackagePath)                                                                                          \
	UFunction* TDelegate::StaticSignature()                                                                                                \
	{                                                                                                                                      \
		static UFunction* Storage = nullptr;                                                                                               \
		if (!Storage)                                                                                                                      \
		{                                                                                                                                  \
			FDelegateRegistrationInfo Info;                                                                                                \
			Info.CppName = TEXT(#TDelegate);                                                                                               \
			Info.PackageName = TEXT(PackagePath);                                                                                          \
			Info.bMulticast = std::is_base_of_v<FMulticastScriptDelegate, TDelegate>;                                                      \
			Info.AddParams = &ReflectionPrivate::AddSignatureParams<TDelegate>;                                                            \
			GetDelegateSignatureBody(Storage, Info);                                                                                       \
		}                                                                                                                                  \
		return Storage;                                                                                                                    \
	}                                                                                                                                      \
	static FDeferredRegistration GDeferredRegistration_##TDelegate(EDeferredRegistrationKind::DelegateSignature, TEXT(PackagePath),        \
		TEXT(#TDelegate), [] { return static_cast<UObject*>(TDelegate::StaticSignature()); });
