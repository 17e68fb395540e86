#pragma once

// NOTE: the reflection headers include each other in a fixed order; whichever of them is included first
// holds back Object.h's include of Class.h until its own class is complete, then includes Class.h.
#ifndef BRENN_REFLECTION_HEADER_OPEN
#define BRENN_REFLECTION_HEADER_OPEN
#define BRENN_FUNCTION_H_OPENED_REFLECTION
#endif

#include "CoreUObjectModule.h"
#include "UObject/Struct.h"

#include <functional>

// A reflected function or event. Its properties are its parameters in declaration order (CPF_Parm),
// the return value last as "ReturnValue" (CPF_ReturnParm); a parameter block is memory laid out like
// a C struct of the parameters' value types (natural alignment; bool one byte, 0 or 1).
class COREUOBJECT_API UFunction : public UStruct
{
	GENERATED_CLASS(UFunction, UStruct)

public:
	// Native body: receives the object and the parameter block, writes the return value into the block.
	using FNativeFuncPtr = std::function<void(UObject* Context, void* Parms)>;

	UFunction() = default;

	EFunctionFlags FunctionFlags = FUNC_None;
	bool HasAnyFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) != FUNC_None; }
	bool HasAllFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) == Flags; }

	// The function of the base class that this one overrides (its parameters are the same).
	UFunction* GetSuperFunction() const;

	int32 NumParms() const { return NumParmsValue; }
	int32 ParmsSize() const { return GetPropertiesSize(); }
	UProperty* GetReturnProperty() const;
	uint16 ReturnValueOffset() const { return ReturnOffset; }

	void SetNativeFunc(FNativeFuncPtr InFunc) { NativeFunc = std::move(InFunc); }
	const FNativeFuncPtr& GetNativeFunc() const { return NativeFunc; }
	bool HasNativeBody() const { return static_cast<bool>(NativeFunc); }

	// Runs this function's own body on Context (no dispatch by name); a function without a body (an
	// implementable event nobody implemented) does nothing.
	void Invoke(UObject* Context, void* Parms) const;

	// Default-initialises / destroys a parameter block of this function's layout.
	void InitializeParms(void* Parms) const { InitializeStruct(Parms); }
	void DestroyParms(void* Parms) const { DestroyStruct(Parms); }

	// Same parameter kinds and order (names may differ).
	bool IsSignatureCompatibleWith(const UFunction* Other) const;

	void Link() override;

private:
	FNativeFuncPtr NativeFunc;
	int32 NumParmsValue = 0;
	uint16 ReturnOffset = 0xFFFF;
};

// The signature function of a delegate type ("WeaponFiredEvent__DelegateSignature").
class COREUOBJECT_API UDelegateFunction : public UFunction
{
	GENERATED_CLASS(UDelegateFunction, UFunction)

public:
	UDelegateFunction() = default;
};

#ifdef BRENN_FUNCTION_H_OPENED_REFLECTION
#undef BRENN_FUNCTION_H_OPENED_REFLECTION
#undef BRENN_REFLECTION_HEADER_OPEN
#include "UObject/Class.h"
#endif
