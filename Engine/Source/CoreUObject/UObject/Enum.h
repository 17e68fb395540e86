#pragma once

// NOTE: the reflection headers include each other in a fixed order; whichever of them is included first
// holds back Object.h's include of Class.h until its own class is complete, then includes Class.h.
#ifndef BRENN_REFLECTION_HEADER_OPEN
#define BRENN_REFLECTION_HEADER_OPEN
#define BRENN_ENUM_H_OPENED_REFLECTION
#endif

#include "CoreUObjectModule.h"
#include "UObject/Field.h"
#include "Templates/Tuple.h"

// A reflected enumeration. Registered names are in the scoped form "EAIGoal::Idle"; the last entry
// "EAIGoal::EAIGoal_MAX" is added by registration, one above the highest declared value.
class COREUOBJECT_API UEnum : public UField
{
	GENERATED_CLASS(UEnum, UField)

public:
	enum class ECppForm : uint8
	{
		Regular,
		Namespaced,
		EnumClass,
	};

	UEnum() = default;

	// Replaces the entries (names as registered, values) and the native type name.
	void SetEnums(const TArray<TPair<FName, int64>>& InNames, ECppForm InCppForm);
	void SetCppType(const FString& InCppType) { CppType = InCppType; }
	const FString& GetCppType() const { return CppType; }
	ECppForm GetCppForm() const { return CppForm; }

	int32 NumEnums() const { return Names.Num(); }
	FName GetNameByIndex(int32 Index) const; // "EAIGoal::Idle"; NAME_None when out of range
	FName GetNameByValue(int64 Value) const;
	FString GetNameStringByIndex(int32 Index) const; // short name "Idle"; empty when out of range
	FString GetNameStringByValue(int64 Value) const;
	FString GetEnumName(int32 Index) const { return GetNameStringByIndex(Index); }
	int64 GetValueByIndex(int32 Index) const; // INDEX_NONE when out of range
	int32 GetIndexByValue(int64 Value) const;
	// Accepts the scoped ("EFlee::Smart") or the short ("Smart") name; INDEX_NONE when unknown.
	int32 GetIndexByName(FName InName) const;
	int32 GetIndexByNameString(const FString& InName) const;
	int64 GetValueByName(FName InName) const;
	int64 GetValueByNameString(const FString& InName) const;
	int64 GetMaxEnumValue() const;
	bool IsValidEnumValue(int64 Value) const { return GetIndexByValue(Value) != INDEX_NONE; }
	bool IsValidEnumName(FName InName) const { return GetIndexByName(InName) != INDEX_NONE; }

	// Short form of a registered entry name: the text after the last "::".
	static FString StripScope(const FString& Name);

private:
	TArray<TPair<FName, int64>> Names;
	FString CppType;
	ECppForm CppForm = ECppForm::EnumClass;
};

#ifdef BRENN_ENUM_H_OPENED_REFLECTION
#undef BRENN_ENUM_H_OPENED_REFLECTION
#undef BRENN_REFLECTION_HEADER_OPEN
#include "UObject/Class.h"
#endif
