/*
 * Puts typed, compile-time checked calls on top of script delegates that store only an object and
 * a function name. The binding macros turn a member pointer into that name, and the compiler
 * checks the handler's parameters on the way. A call packs its arguments into one block of memory
 * and passes the block's address to the untyped base, which runs the bound functions. The DECLARE
 * macros create one struct per delegate type, holding its name and parameter names for building
 * the signature.
 */
#pragma once

// Typed dynamic delegates, declared at file scope in a header:
//   DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FWeaponFiredEvent, ABaseBullet*, ShotBullet);
// and registered in a .cpp with REGISTER_DELEGATE(FWeaponFiredEvent, "/Script/BrennGame"), which
// builds the signature function "WeaponFiredEvent__DelegateSignature" in that package.
//   OnFired.AddDynamic(this, &ThisClass::HandleFired);   // binds the name "HandleFired"
//   OnFired.Broadcast(Bullet);

#include "CoreUObjectModule.h"
#include "UObject/Object.h"
#include "UObject/ParamBlock.h"
#include "UObject/ScriptDelegates.h"

// The text after the last "::" of "&AClass::Func" ("Func"); the whole text when there is none.
COREUOBJECT_API FName GetTrimmedMemberFunctionName(const TCHAR* InMacroFunctionName);
#define STATIC_FUNCTION_FNAME(Str) GetTrimmedMemberFunctionName(Str)

// Warns once when an object's class lacks the function a delegate is bound to.
COREUOBJECT_API void CheckDynamicBinding(const UObject* Object, FName FunctionName);

// Carries a parameter list purely as a type and holds no data; the delegate classes below expose
// it as FParamTypes.
template <typename... TParams>
struct TDelegateParamTypes
{
};

template <typename TDerived, typename... TParams>
class TDynamicMulticastDelegate : public FMulticastScriptDelegate
{
public:
	using FParamTypes = TDelegateParamTypes<TParams...>;

	// The member pointer is unnamed because only its type is used: a handler with other parameter
	// types fails to compile. What gets stored is the object and the name.
	template <typename UserClass, typename FuncClass>
	void __Internal_AddDynamic(UserClass* InObject, void (FuncClass::*)(TParams...), FName InFunctionName)
	{
		// A handler inherited from a base class is accepted; one declared in an unrelated or a
		// derived class is not.
		static_assert(std::is_base_of_v<FuncClass, UserClass>, "the handler must be a function of the bound object's class");
		// The check returns nothing, so the binding goes ahead whatever it finds.
		CheckDynamicBinding(InObject, InFunctionName);
		Add(FScriptDelegate(InObject, InFunctionName));
	}
	template <typename UserClass, typename FuncClass>
	void __Internal_AddUniqueDynamic(UserClass* InObject, void (FuncClass::*)(TParams...), FName InFunctionName)
	{
		static_assert(std::is_base_of_v<FuncClass, UserClass>, "the handler must be a function of the bound object's class");
		CheckDynamicBinding(InObject, InFunctionName);
		AddUnique(FScriptDelegate(InObject, InFunctionName));
	}
	template <typename UserClass, typename FuncClass>
	void __Internal_RemoveDynamic(UserClass* InObject, void (FuncClass::*)(TParams...), FName InFunctionName)
	{
		// The match is by object and name only. Since the class part is trimmed,
		// &ThisClass::HandleFired and &ABase::HandleFired remove the same binding.
		Remove(InObject, InFunctionName);
	}
	template <typename UserClass, typename FuncClass>
	bool __Internal_IsAlreadyBound(UserClass* InObject, void (FuncClass::*)(TParams...), FName InFunctionName) const
	{
		return Contains(InObject, InFunctionName);
	}

	// The dummy parameter makes this a template, so its body is compiled only where Broadcast is
	// called. Until then the parameter types may be incomplete.
	template <int Dummy = 0>
	void Broadcast(TParams... Params) const
	{
		// For one ABaseBullet* parameter the block holds that single pointer. It lives on the
		// stack, so its address is good only until this call returns.
		TParmBlock<TParams...> Block(Params...);
		ProcessMulticastDelegate(Block.GetData());
	}
};

template <typename TDerived, typename TReturn, typename... TParams>
class TDynamicDelegate : public FScriptDelegate
{
public:
	using FParamTypes = TDelegateParamTypes<TParams...>;
	using FReturnType = TReturn;

	template <typename UserClass, typename FuncClass>
	void __Internal_BindDynamic(UserClass* InObject, TReturn (FuncClass::*)(TParams...), FName InFunctionName)
	{
		static_assert(std::is_base_of_v<FuncClass, UserClass>, "the handler must be a function of the bound object's class");
		CheckDynamicBinding(InObject, InFunctionName);
		BindUFunction(InObject, InFunctionName);
	}

	// Does not test for a binding itself; use ExecuteIfBound when there may be none.
	template <int Dummy = 0>
	TReturn Execute(TParams... Params) const
	{
		if constexpr (std::is_void_v<TReturn>)
		{
			// The extra int8 keeps the block from being empty when the delegate has no parameters.
			TParmBlock<TParams..., int8> Block(Params..., int8(0));
			ProcessDelegate(Block.GetData());
		}
		else
		{
			// The result slot comes after the parameters: with two of them it is element 2, which
			// is sizeof...(TParams). It starts as TReturn(), so the return type must be
			// default-constructible, and that value is returned if the call writes nothing.
			TParmBlock<TParams..., TReturn> Block(Params..., TReturn());
			ProcessDelegate(Block.GetData());
			return Block.template Get<sizeof...(TParams)>();
		}
	}
	template <int Dummy = 0>
	bool ExecuteIfBound(TParams... Params) const
	{
		if (!IsBound())
		{
			return false;
		}
		// A return value is dropped here; true says only that the delegate was bound.
		Execute(Params...);
		return true;
	}
};

// FuncName is used twice, as a pointer and as text, so it must be written out as &Class::Func. A
// variable holding the pointer would compile, but its own name would be bound instead of the
// function's.
#define AddDynamic(UserObject, FuncName) __Internal_AddDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
#define AddUniqueDynamic(UserObject, FuncName) __Internal_AddUniqueDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
#define RemoveDynamic(UserObject, FuncName) __Internal_RemoveDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
#define IsAlreadyBound(UserObject, FuncName) __Internal_IsAlreadyBound(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
#define BindDynamic(UserObject, FuncName) __Internal_BindDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))

// Names of the parameters as one comma-separated text; the signature builder splits it.
#define BRENN_DELEGATE_TYPE(TName, TBase, ParamNames)                                                                                      \
	struct TName : public TBase                                                                                                            \
	{                                                                                                                                      \
		static constexpr const TCHAR* TypeName = TEXT(#TName);                                                                             \
		static constexpr const TCHAR* ParamNameList = TEXT(ParamNames);                                                                    \
		static UFunction* StaticSignature();                                                                                               \
	}

// The wrapper's parentheses keep the commas of the template argument list from being taken as
// separators between macro arguments.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(TName) BRENN_DELEGATE_TYPE(TName, BRENN_COMMA_WRAP(TDynamicMulticastDelegate<TName>), "")
// With (FWeaponFiredEvent, ABaseBullet*, ShotBullet) the base becomes
// TDynamicMulticastDelegate<FWeaponFiredEvent, ABaseBullet*> and the name list "ShotBullet". A
// type with a comma of its own, such as a two-argument template, needs an alias first, or the
// macro would split it.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(TName, T1, N1)                                                                         \
	BRENN_DELEGATE_TYPE(TName, BRENN_COMMA_WRAP(TDynamicMulticastDelegate<TName, T1>), #N1)
// Adjacent literals join into one, so the names A and B give "A,B". They must stand in the same
// order as the types.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(TName, T1, N1, T2, N2)                                                                \
	BRENN_DELEGATE_TYPE(TName, BRENN_COMMA_WRAP(TDynamicMulticastDelegate<TName, T1, T2>), #N1 "," #N2)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(TName, T1, N1, T2, N2, T3, N3)                                                      \
	BRENN_DELEGATE_TYPE(TName, BRENN_COMMA_WRAP(TDynamicMulticastDelegate<TName, T1, T2, T3>), #N1 "," #N2 "," #N3)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(TName, T1, N1, T2, N2, T3, N3, T4, N4)                                               \
	BRENN_DELEGATE_TYPE(TName, BRENN_COMMA_WRAP(TDynamicMulticastDelegate<TName, T1, T2, T3, T4>), #N1 "," #N2 "," #N3 "," #N4)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(TName, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5)                                       \
	BRENN_DELEGATE_TYPE(TName, BRENN_COMMA_WRAP(TDynamicMulticastDelegate<TName, T1, T2, T3, T4, T5>), #N1 "," #N2 "," #N3 "," #N4 "," #N5)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_SixParams(TName, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6)                                \
	BRENN_DELEGATE_TYPE(                                                                                                                   \
		TName, BRENN_COMMA_WRAP(TDynamicMulticastDelegate<TName, T1, T2, T3, T4, T5, T6>), #N1 "," #N2 "," #N3 "," #N4 "," #N5 "," #N6)

// The void return type selects the branch of Execute that returns nothing.
#define DECLARE_DYNAMIC_DELEGATE(TName) BRENN_DELEGATE_TYPE(TName, BRENN_COMMA_WRAP(TDynamicDelegate<TName, void>), "")
#define DECLARE_DYNAMIC_DELEGATE_OneParam(TName, T1, N1)                                                                                   \
	BRENN_DELEGATE_TYPE(TName, BRENN_COMMA_WRAP(TDynamicDelegate<TName, void, T1>), #N1)
#define DECLARE_DYNAMIC_DELEGATE_TwoParams(TName, T1, N1, T2, N2)                                                                          \
	BRENN_DELEGATE_TYPE(TName, BRENN_COMMA_WRAP(TDynamicDelegate<TName, void, T1, T2>), #N1 "," #N2)
#define DECLARE_DYNAMIC_DELEGATE_ThreeParams(TName, T1, N1, T2, N2, T3, N3)                                                                \
	BRENN_DELEGATE_TYPE(TName, BRENN_COMMA_WRAP(TDynamicDelegate<TName, void, T1, T2, T3>), #N1 "," #N2 "," #N3)
// Here the return type comes before the delegate's name, unlike in the macros above.
#define DECLARE_DYNAMIC_DELEGATE_RetVal(TRet, TName) BRENN_DELEGATE_TYPE(TName, BRENN_COMMA_WRAP(TDynamicDelegate<TName, TRet>), "")
#define DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(TRet, TName, T1, N1)                                                                      \
	BRENN_DELEGATE_TYPE(TName, BRENN_COMMA_WRAP(TDynamicDelegate<TName, TRet, T1>), #N1)
#define DECLARE_DYNAMIC_DELEGATE_RetVal_TwoParams(TRet, TName, T1, N1, T2, N2)                                                             \
	BRENN_DELEGATE_TYPE(TName, BRENN_COMMA_WRAP(TDynamicDelegate<TName, TRet, T1, T2>), #N1 "," #N2)

// May follow the macros that mention it, because a macro name is looked up when it is expanded,
// not where it is written; it must still come before the first use of a DECLARE macro.
#define BRENN_COMMA_WRAP(...) __VA_ARGS__
