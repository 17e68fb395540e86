// UObject::LoadConfig and SaveConfig: config properties of an object (usually a class default object)
// from and to the section of its class, "[/Script/Package.ClassName]" in the class's config file.
//
// NOTE: a class reads every config property it has (inherited ones too) from its own section first;
// a key its section does not set comes from the nearest base class's section that sets it, up to the
// class that declares the property. So "[/Script/BrennGame.AIGoal] TickRate=0.5" applies to every goal
// that does not configure its own, and a value nobody configures keeps the constructor's.
// Global config properties are read from the declaring class's section only.

#include "Misc/ConfigCacheIni.h"
#include "UObject/PropertyText.h"
#include "UObject/Properties.h"

#include <new>

namespace
{
// A value of one property outside any object, so that a bad config value changes nothing.
class FConfigScratch
{
public:
	explicit FConfigScratch(const UProperty* InProperty)
		: Property(InProperty), Alignment(FMath::Max(InProperty->GetMinAlignment(), int32(alignof(void*))))
	{
		Memory = ::operator new(SIZE_T(FMath::Max(Property->ElementSize, 1)), std::align_val_t(SIZE_T(Alignment)));
		Property->InitializeValue(Memory);
	}
	~FConfigScratch()
	{
		Property->DestroyValue(Memory);
		::operator delete(Memory, std::align_val_t(SIZE_T(Alignment)));
	}
	FConfigScratch(const FConfigScratch&) = delete;
	FConfigScratch& operator=(const FConfigScratch&) = delete;
	void* Get() const { return Memory; }

private:
	const UProperty* Property;
	int32 Alignment;
	void* Memory = nullptr;
};

void ReportValueError(const FConfigValue& Value, const FString& Section, const FString& Key, const FString& Error)
{
	GConfig->ReportError(FString::Printf(TEXT("%s:%d: [%s] %s: %s"), *Value.SourceFile, Value.Line, *Section, *Key, *Error));
}

void LoadProperty(UObject* Object, UProperty* Property, const FConfigSection& Section)
{
	const FString Key = Property->GetName();
	void* Value = Property->ContainerPtrToValuePtr(Object);
	TArray<FConfigValue> Values;
	Section.MultiFind(FName(*Key), Values);
	if (Values.IsEmpty())
	{
		return;
	}

	FConfigScratch Scratch(Property);
	FString Error;
	if (const UArrayProperty* Array = Cast<UArrayProperty>(Property))
	{
		// One line per element ("+Key=Value"); a single "Key=(A,B)" line is the array's text form.
		const bool bWholeArray = Values.Num() == 1 && Values[0].Value.TrimStartAndEnd().StartsWith(TEXT("("), ESearchCase::CaseSensitive) &&
			(Array->Inner->IsA<UNumericProperty>() || Array->Inner->IsA<UBoolProperty>() || Array->Inner->IsA<UEnumProperty>());
		if (bWholeArray)
		{
			if (!FPropertyText::ImportWhole(Property, Values[0].Value, Scratch.Get(), Error))
			{
				ReportValueError(Values[0], Section.GetName(), Key, Error);
				return;
			}
		}
		else
		{
			for (int32 Index = 0; Index < Values.Num(); ++Index)
			{
				const int32 Element = Array->AddDefaulted(Scratch.Get());
				if (!FPropertyText::ImportWhole(Array->Inner, Values[Index].Value, Array->GetElement(Scratch.Get(), Element), Error))
				{
					ReportValueError(Values[Index], Section.GetName(), Key, FString::Printf(TEXT("element %d: %s"), Index, *Error));
					return;
				}
			}
		}
	}
	else if (!FPropertyText::ImportWhole(Property, Values[0].Value, Scratch.Get(), Error))
	{
		ReportValueError(Values[0], Section.GetName(), Key, Error);
		return;
	}
	Property->CopyCompleteValue(Value, Scratch.Get());
}

void SaveProperty(const UObject* Object, const UProperty* Property, FConfigSection& Section)
{
	const FName Key(*Property->GetName());
	Section.RemoveKey(Key);
	const void* Value = Property->ContainerPtrToValuePtr(Object);
	FConfigValue Entry;
	Entry.SourceFile = TEXT("(saved at run time)");
	if (const UArrayProperty* Array = Cast<UArrayProperty>(const_cast<UProperty*>(Property)))
	{
		for (int32 Index = 0; Index < Array->Num(Value); ++Index)
		{
			Entry.Value = FPropertyText::Export(Array->Inner, Array->GetElement(Value, Index));
			Section.Add(Key, Entry);
		}
		return;
	}
	Entry.Value = FPropertyText::Export(Property, Value);
	Section.Add(Key, Entry);
}

FString ConfigFileOf(const UClass* Class, const TCHAR* Filename)
{
	if (Filename && *Filename)
	{
		return FString(Filename);
	}
	return Class->GetConfigName().IsNone() ? GEngineIni : Class->GetConfigName().ToString();
}

// Global config properties live in the section of the class that declares them.
const UClass* SectionClassFor(const UProperty* Property, const UClass* Class)
{
	if (Property->HasAnyPropertyFlags(CPF_GlobalConfig))
	{
		if (const UClass* Owner = Property->GetOwnerClass())
		{
			return Owner;
		}
	}
	return Class;
}
}

void UObject::LoadConfig(UClass* ConfigClass, const TCHAR* Filename)
{
	UClass* Class = ConfigClass ? ConfigClass : GetClass();
	if (!Class || !Class->HasAnyClassFlags(CLASS_Config))
	{
		return;
	}
	FConfigFile* File = GConfig->Find(ConfigFileOf(Class, Filename));
	for (UProperty* Property : Class->GetProperties())
	{
		if (!Property->HasAnyPropertyFlags(CPF_Config))
		{
			continue;
		}
		const FName Key(*Property->GetName());
		const UClass* Owner = Property->GetOwnerClass();
		for (const UClass* SectionClass = SectionClassFor(Property, Class); SectionClass; SectionClass = SectionClass->GetSuperClass())
		{
			const FConfigSection* Section = File->FindSection(SectionClass->GetPathName());
			if (Section && Section->Contains(Key))
			{
				LoadProperty(this, Property, *Section);
				break;
			}
			if (!Owner || SectionClass == Owner)
			{
				break;
			}
		}
	}
}

namespace
{
// Default objects read config as soon as they are built.
const bool GLoadConfigIntoDefaultObjects = []
{
	FCoreUObjectDelegates::AddDefaultObjectCreatedHook([](UObject* DefaultObject) { DefaultObject->LoadConfig(); });
	return true;
}();
}

void UObject::SaveConfig(const TCHAR* Filename)
{
	UClass* Class = GetClass();
	if (!Class->HasAnyClassFlags(CLASS_Config))
	{
		return;
	}
	FConfigFile* File = GConfig->Find(ConfigFileOf(Class, Filename));
	for (UProperty* Property : Class->GetProperties())
	{
		if (Property->HasAnyPropertyFlags(CPF_Config))
		{
			SaveProperty(this, Property, File->FindOrAddSection(SectionClassFor(Property, Class)->GetPathName()));
		}
	}
}
