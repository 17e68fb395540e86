/*
 * Holds an enumeration as an ordered list of name and value pairs and translates between index,
 * name and value. Lookups by name or value first find an index by linear search and then read the
 * entry, so an unknown input travels on as INDEX_NONE and ends as an empty name or as -1.
 */
#include "UObject/Enum.h"

#include "UObject/Reflection.h"

REGISTER_CLASS(UEnum, "/Script/CoreUObject")
{
}

void UEnum::SetEnums(const TArray<TPair<FName, int64>>& InNames, ECppForm InCppForm)
{
	Names = InNames;
	CppForm = InCppForm;
}

FString UEnum::StripScope(const FString& Name)
{
	// For "EAIGoal::Idle" the last "::" is at 7, so 9 characters are dropped and "Idle" remains.
	const int32 Scope = Name.Find(TEXT("::"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	return Scope == INDEX_NONE ? Name : Name.RightChop(Scope + 2);
}

FName UEnum::GetNameByIndex(int32 Index) const
{
	return Names.IsValidIndex(Index) ? Names[Index].Key : FName(NAME_None);
}

FName UEnum::GetNameByValue(int64 Value) const
{
	return GetNameByIndex(GetIndexByValue(Value));
}

FString UEnum::GetNameStringByIndex(int32 Index) const
{
	return Names.IsValidIndex(Index) ? StripScope(Names[Index].Key.ToString()) : FString();
}

FString UEnum::GetNameStringByValue(int64 Value) const
{
	return GetNameStringByIndex(GetIndexByValue(Value));
}

int64 UEnum::GetValueByIndex(int32 Index) const
{
	// The failure result equals a real value of -1; where that matters, test the index instead.
	return Names.IsValidIndex(Index) ? Names[Index].Value : int64(INDEX_NONE);
}

int32 UEnum::GetIndexByValue(int64 Value) const
{
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		// When several entries share a value, the first one supplies the name.
		if (Names[Index].Value == Value)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

int32 UEnum::GetIndexByName(FName InName) const
{
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		if (Names[Index].Key == InName)
		{
			return Index;
		}
	}
	// The exact match above is cheap; the string search lets a short name such as "Idle" find its
	// scoped entry.
	return InName.IsNone() ? INDEX_NONE : GetIndexByNameString(InName.ToString());
}

int32 UEnum::GetIndexByNameString(const FString& InName) const
{
	const FString Short = StripScope(InName);
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		const FString Full = Names[Index].Key.ToString();
		// Only the short parts have to agree, and the first match in list order wins.
		if (Full == InName || StripScope(Full) == Short)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

int64 UEnum::GetValueByName(FName InName) const
{
	return GetValueByIndex(GetIndexByName(InName));
}

int64 UEnum::GetValueByNameString(const FString& InName) const
{
	return GetValueByIndex(GetIndexByNameString(InName));
}

int64 UEnum::GetMaxEnumValue() const
{
	// Starting at 0 means an empty list, or one with only negative values, yields 0.
	int64 Max = 0;
	for (const TPair<FName, int64>& Entry : Names)
	{
		Max = Entry.Value > Max ? Entry.Value : Max;
	}
	return Max;
}
