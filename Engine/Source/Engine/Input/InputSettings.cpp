/*
 * Reads the input mappings from the ini configuration and keeps them as editable lists on the
 * class default object. GetInputSettings loads them on first use through ReloadFromConfig and
 * LoadFromConfigFile, which hands each line to the parser for its kind. The parsers split a line
 * into fields, convert each by name and pass the first problem up as text in OutError; only
 * LoadFromConfigFile reports it, with file and line. Revision goes up with every load and every
 * call that adds or removes a mapping, so a reader that remembers the number can tell when its
 * copy is old.
 */
#include "Input/InputSettings.h"

#include "Misc/ConfigCacheIni.h"
#include "UObject/PropertyText.h"
#include "UObject/Reflection.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

REGISTER_STRUCT(FInputActionKeyMapping, "/Script/Engine")
{
	Builder.Property("ActionName", &FInputActionKeyMapping::ActionName, CPF_Edit);
	Builder.Property("Key", &FInputActionKeyMapping::Key, CPF_Edit);
	Builder.Property("bShift", &FInputActionKeyMapping::bShift, CPF_Edit);
	Builder.Property("bCtrl", &FInputActionKeyMapping::bCtrl, CPF_Edit);
	Builder.Property("bAlt", &FInputActionKeyMapping::bAlt, CPF_Edit);
	Builder.Property("bCmd", &FInputActionKeyMapping::bCmd, CPF_Edit);
}

REGISTER_STRUCT(FInputAxisKeyMapping, "/Script/Engine")
{
	Builder.Property("AxisName", &FInputAxisKeyMapping::AxisName, CPF_Edit);
	Builder.Property("Key", &FInputAxisKeyMapping::Key, CPF_Edit);
	Builder.Property("Scale", &FInputAxisKeyMapping::Scale, CPF_Edit);
}

REGISTER_STRUCT(FInputAxisProperties, "/Script/Engine")
{
	Builder.Property("DeadZone", &FInputAxisProperties::DeadZone, CPF_Edit);
	Builder.Property("Sensitivity", &FInputAxisProperties::Sensitivity, CPF_Edit);
	Builder.Property("Exponent", &FInputAxisProperties::Exponent, CPF_Edit);
	Builder.Property("bInvert", &FInputAxisProperties::bInvert, CPF_Edit);
}

REGISTER_STRUCT(FInputAxisConfigEntry, "/Script/Engine")
{
	Builder.Property("AxisKeyName", &FInputAxisConfigEntry::AxisKeyName, CPF_Edit);
	Builder.Property("AxisProperties", &FInputAxisConfigEntry::AxisProperties, CPF_Edit);
}

REGISTER_CLASS(UInputSettings, "/Script/Engine", CLASS_RequiredAPI)
{
	Builder.Property("ActionMappings", &UInputSettings::ActionMappings, CPF_Edit);
	Builder.Property("AxisMappings", &UInputSettings::AxisMappings, CPF_Edit);
	Builder.Property("AxisConfig", &UInputSettings::AxisConfig, CPF_Edit);
}

const TCHAR* UInputSettings::SectionName = TEXT("/Script/Engine.InputSettings");

namespace
{
// One field of a config line as text, before its name is matched and its value converted.
struct FField
{
	FString Name;
	FString Value; // without the quotes of a quoted value
};

// "(Name=Value,Name="Quoted",Name=(Nested))" into its fields, in order.
bool SplitFields(const FString& Text, TArray<FField>& OutFields, FString& OutError)
{
	TArray<FStructTextField> Fields;
	// The quoted description is passed along for the splitter's error text. On failure OutFields
	// is left as it came in.
	if (!FPropertyText::SplitStructFields(Text, TEXT("a list (Name=Value,...)"), Fields, OutError))
	{
		return false;
	}
	for (const FStructTextField& Field : Fields)
	{
		// Unquoting here lets the parsers treat Key=W and Key="W" alike. A nested value such as
		// (DeadZone=0.2) stays one field, to be split again by ParseAxisProperties.
		OutFields.Add(FField{Field.Name, FPropertyText::Unquote(Field.Value)});
	}
	return true;
}

// Accepts the engine's number forms: "1", "-0.5", "1.0", "0.07f".
bool ParseFloat(const FString& Name, const FString& Text, float& OutValue, FString& OutError)
{
	FString Number = Text.TrimStartAndEnd();
	// One trailing f is removed, since strtod would stop at it: "0.07f" is read as "0.07". A lone
	// "f" becomes empty and is refused below.
	if (Number.EndsWith(TEXT("f")))
	{
		Number = Number.LeftChop(1);
	}
	char* EndPtr = nullptr;
	// EndPtr shows where reading stopped. Only the end of the text is accepted, so "1.5x" is
	// refused instead of being read as 1.5.
	const double Value = std::strtod(*Number, &EndPtr);
	// "nan", "inf" and numbers beyond a float's range parse, but would turn every axis value they touch into NaN or infinity.
	if (Number.IsEmpty() || EndPtr == nullptr || *EndPtr != '\0' || !std::isfinite(Value) || std::fabs(Value) > double(FLT_MAX))
	{
		OutError = FString::Printf(TEXT("%s: expected a number, found '%s'"), *Name, *Text);
		return false;
	}
	// The range check above makes this conversion fit: 1e39 was already refused, as a float ends
	// near 3.4e38.
	OutValue = float(Value);
	return true;
}

// Accepts three spellings for each value. Any other text, an empty one included, is an error and
// leaves OutValue alone.
bool ParseBool(const FString& Name, const FString& Text, bool& OutValue, FString& OutError)
{
	if (Text == TEXT("True") || Text == TEXT("1") || Text == TEXT("Yes"))
	{
		OutValue = true;
		return true;
	}
	if (Text == TEXT("False") || Text == TEXT("0") || Text == TEXT("No"))
	{
		OutValue = false;
		return true;
	}
	OutError = FString::Printf(TEXT("%s: expected True or False, found '%s'"), *Name, *Text);
	return false;
}

bool ParseKey(const FString& Name, const FString& Text, FKey& OutKey, FString& OutError)
{
	const FKey Key{FName(*Text)};
	// Checked against the key list here, so a misspelt key is reported with its config line
	// instead of becoming a mapping that no device can trigger.
	if (Text.IsEmpty() || !Key.IsValid())
	{
		OutError = FString::Printf(TEXT("%s: unknown key '%s'"), *Name, *Text);
		return false;
	}
	OutKey = Key;
	return true;
}

bool ParseName(const FString& Name, const FString& Text, FName& OutName, FString& OutError)
{
	if (Text.IsEmpty())
	{
		OutError = FString::Printf(TEXT("%s: the name is empty"), *Name);
		return false;
	}
	OutName = FName(*Text);
	return true;
}

// Returns bSeen unchanged, so callers can chain calls with ||: the first missing field ends the
// chain and its message is the one kept.
bool Require(bool bSeen, const TCHAR* Name, FString& OutError)
{
	if (!bSeen)
	{
		OutError = FString::Printf(TEXT("%s: missing"), Name);
	}
	return bSeen;
}

// Reads the nested list of an AxisConfig line. Fields are optional, and those left out keep the
// value OutProperties came in with. It writes directly into OutProperties, so a failure can leave
// it half filled; ParseAxisConfig passes part of a local entry that it then throws away.
bool ParseAxisProperties(const FString& Text, FInputAxisProperties& OutProperties, FString& OutError)
{
	TArray<FField> Fields;
	if (!SplitFields(Text, Fields, OutError))
	{
		// The prefix tells the reader that the nested list is at fault and not the line around it.
		OutError = FString(TEXT("AxisProperties: ")) + OutError;
		return false;
	}
	for (const FField& Field : Fields)
	{
		bool bOk = true;
		if (Field.Name == TEXT("DeadZone"))
		{
			bOk = ParseFloat(TEXT("AxisProperties.DeadZone"), Field.Value, OutProperties.DeadZone, OutError);
		}
		else if (Field.Name == TEXT("Sensitivity"))
		{
			bOk = ParseFloat(TEXT("AxisProperties.Sensitivity"), Field.Value, OutProperties.Sensitivity, OutError);
		}
		else if (Field.Name == TEXT("Exponent"))
		{
			bOk = ParseFloat(TEXT("AxisProperties.Exponent"), Field.Value, OutProperties.Exponent, OutError);
		}
		else if (Field.Name == TEXT("bInvert"))
		{
			bOk = ParseBool(TEXT("AxisProperties.bInvert"), Field.Value, OutProperties.bInvert, OutError);
		}
		else
		{
			// An unknown field is an error and not skipped, so a typing mistake in a field name is
			// noticed instead of silently leaving the default in place.
			OutError = FString::Printf(TEXT("AxisProperties: unknown field '%s'"), *Field.Name);
			bOk = false;
		}
		if (!bOk)
		{
			return false;
		}
	}
	return true;
}
} // namespace

UInputSettings::UInputSettings() = default;

// Reads a line such as (AxisName="MoveForward",Key=W,Scale=-1.0). The fields may come in any order
// and a repeated one overrides the earlier. AxisName and Key are required; without Scale the
// mapping keeps its default.
bool UInputSettings::ParseAxisMapping(const FString& Text, FInputAxisKeyMapping& OutMapping, FString& OutError)
{
	TArray<FField> Fields;
	if (!SplitFields(Text, Fields, OutError))
	{
		return false;
	}
	// Filled locally and copied out only at the end, so OutMapping is unchanged when the line is
	// refused. The other two line parsers work the same way.
	FInputAxisKeyMapping Mapping;
	bool bName = false;
	bool bKey = false;
	for (const FField& Field : Fields)
	{
		bool bOk = true;
		if (Field.Name == TEXT("AxisName"))
		{
			bOk = ParseName(Field.Name, Field.Value, Mapping.AxisName, OutError);
			// Set even if the name was refused; that does no harm, because the loop then returns
			// before Require looks at it.
			bName = true;
		}
		else if (Field.Name == TEXT("Key"))
		{
			bOk = ParseKey(Field.Name, Field.Value, Mapping.Key, OutError);
			bKey = true;
		}
		else if (Field.Name == TEXT("Scale"))
		{
			bOk = ParseFloat(Field.Name, Field.Value, Mapping.Scale, OutError);
		}
		else
		{
			OutError = FString::Printf(TEXT("unknown field '%s'"), *Field.Name);
			bOk = false;
		}
		if (!bOk)
		{
			return false;
		}
	}
	if (!Require(bName, TEXT("AxisName"), OutError) || !Require(bKey, TEXT("Key"), OutError))
	{
		return false;
	}
	OutMapping = Mapping;
	return true;
}

// Works like ParseAxisMapping, with four optional modifier flags in place of the scale. For
// (ActionName="Jump",Key=SpaceBar,bShift=True) only bShift is read from the text; the other three
// keep their defaults.
bool UInputSettings::ParseActionMapping(const FString& Text, FInputActionKeyMapping& OutMapping, FString& OutError)
{
	TArray<FField> Fields;
	if (!SplitFields(Text, Fields, OutError))
	{
		return false;
	}
	FInputActionKeyMapping Mapping;
	bool bName = false;
	bool bKey = false;
	for (const FField& Field : Fields)
	{
		bool bOk = true;
		if (Field.Name == TEXT("ActionName"))
		{
			bOk = ParseName(Field.Name, Field.Value, Mapping.ActionName, OutError);
			bName = true;
		}
		else if (Field.Name == TEXT("Key"))
		{
			bOk = ParseKey(Field.Name, Field.Value, Mapping.Key, OutError);
			bKey = true;
		}
		else if (Field.Name == TEXT("bShift"))
		{
			bOk = ParseBool(Field.Name, Field.Value, Mapping.bShift, OutError);
		}
		else if (Field.Name == TEXT("bCtrl"))
		{
			bOk = ParseBool(Field.Name, Field.Value, Mapping.bCtrl, OutError);
		}
		else if (Field.Name == TEXT("bAlt"))
		{
			bOk = ParseBool(Field.Name, Field.Value, Mapping.bAlt, OutError);
		}
		else if (Field.Name == TEXT("bCmd"))
		{
			bOk = ParseBool(Field.Name, Field.Value, Mapping.bCmd, OutError);
		}
		else
		{
			OutError = FString::Printf(TEXT("unknown field '%s'"), *Field.Name);
			bOk = false;
		}
		if (!bOk)
		{
			return false;
		}
	}
	if (!Require(bName, TEXT("ActionName"), OutError) || !Require(bKey, TEXT("Key"), OutError))
	{
		return false;
	}
	OutMapping = Mapping;
	return true;
}

// Reads a line such as (AxisKeyName="MouseX",AxisProperties=(Sensitivity=0.07)). Only the key name
// is required; without AxisProperties the entry keeps its default properties.
bool UInputSettings::ParseAxisConfig(const FString& Text, FInputAxisConfigEntry& OutEntry, FString& OutError)
{
	TArray<FField> Fields;
	if (!SplitFields(Text, Fields, OutError))
	{
		return false;
	}
	FInputAxisConfigEntry Entry;
	bool bName = false;
	for (const FField& Field : Fields)
	{
		bool bOk = true;
		if (Field.Name == TEXT("AxisKeyName"))
		{
			// The text goes through ParseKey only to check that the key is known; the entry stores
			// just the name. Whether the key is really an axis is not checked.
			FKey Key;
			bOk = ParseKey(Field.Name, Field.Value, Key, OutError);
			Entry.AxisKeyName = Key.GetFName();
			bName = true;
		}
		else if (Field.Name == TEXT("AxisProperties"))
		{
			bOk = ParseAxisProperties(Field.Value, Entry.AxisProperties, OutError);
		}
		else
		{
			OutError = FString::Printf(TEXT("unknown field '%s'"), *Field.Name);
			bOk = false;
		}
		if (!bOk)
		{
			return false;
		}
	}
	if (!Require(bName, TEXT("AxisKeyName"), OutError))
	{
		return false;
	}
	OutEntry = Entry;
	return true;
}

bool UInputSettings::LoadFromConfigFile(const FConfigFile& File, TArray<FString>* OutErrors)
{
	// The lists are emptied first, so a load replaces earlier mappings, those added in code
	// included, and a file without the section leaves no mappings at all.
	ActionMappings.Reset();
	AxisMappings.Reset();
	AxisConfig.Reset();
	++Revision;

	const FConfigSection* Section = File.FindSection(FString(SectionName));
	if (!Section)
	{
		// A missing section is not an error: there was nothing to read, so nothing was refused.
		return true;
	}
	bool bAllRead = true;
	// Reports a bad line and carries on, so one mistake costs only that line. The message reads
	// like "Input.ini:12: [/Script/Engine.InputSettings] AxisMappings: Key: unknown key 'Foo'".
	// OutErrors may be null; the report to GConfig is made either way.
	auto Refuse = [&](const FConfigValue& Value, const TCHAR* Key, const FString& Error)
	{
		const FString Message = FString::Printf(TEXT("%s:%d: [%s] %s: %s"), *Value.SourceFile, Value.Line, SectionName, Key, *Error);
		GConfig->ReportError(Message);
		if (OutErrors)
		{
			OutErrors->Add(Message);
		}
		bAllRead = false;
	};

	TArray<FConfigValue> Values;
	Section->MultiFind(FName(TEXT("AxisMappings")), Values);
	for (const FConfigValue& Value : Values)
	{
		FInputAxisKeyMapping Mapping;
		FString Error;
		if (ParseAxisMapping(Value.Value, Mapping, Error))
		{
			// Added without a check for duplicates, so a mapping written twice in the file is in
			// the list twice, unlike one added through AddAxisMapping.
			AxisMappings.Add(Mapping);
		}
		else
		{
			Refuse(Value, TEXT("AxisMappings"), Error);
		}
	}
	// Emptied before the array is used again, so that axis lines can't reach the action parser.
	Values.Reset();
	Section->MultiFind(FName(TEXT("ActionMappings")), Values);
	for (const FConfigValue& Value : Values)
	{
		FInputActionKeyMapping Mapping;
		FString Error;
		if (ParseActionMapping(Value.Value, Mapping, Error))
		{
			ActionMappings.Add(Mapping);
		}
		else
		{
			Refuse(Value, TEXT("ActionMappings"), Error);
		}
	}
	Values.Reset();
	Section->MultiFind(FName(TEXT("AxisConfig")), Values);
	for (const FConfigValue& Value : Values)
	{
		FInputAxisConfigEntry Entry;
		FString Error;
		if (ParseAxisConfig(Value.Value, Entry, Error))
		{
			AxisConfig.Add(Entry);
		}
		else
		{
			Refuse(Value, TEXT("AxisConfig"), Error);
		}
	}
	// False if any line was refused, although the good lines are in the lists by then.
	return bAllRead;
}

void UInputSettings::ReloadFromConfig()
{
	// Set before loading and whatever the outcome, so a config with bad lines is not read and
	// reported again on each GetInputSettings call.
	bLoadedFromConfig = true;
	LoadFromConfigFile(*GConfig->Find(GInputIni));
}

UInputSettings* UInputSettings::GetInputSettings()
{
	// The class default object is the one shared instance, so changes made through the returned
	// pointer are seen by every caller.
	UInputSettings* Settings = GetMutableDefault<UInputSettings>();
	if (!Settings->bLoadedFromConfig)
	{
		Settings->ReloadFromConfig();
	}
	return Settings;
}

// Changes the list in memory only; nothing is written back to the config, and the next reload
// discards it.
void UInputSettings::AddActionMapping(const FInputActionKeyMapping& KeyMapping)
{
	ActionMappings.AddUnique(KeyMapping);
	// Counts up even when the mapping was already there and the list is unchanged; the other three
	// methods that edit mappings do the same. At worst a reader refreshes once for nothing.
	++Revision;
}

void UInputSettings::RemoveActionMapping(const FInputActionKeyMapping& KeyMapping)
{
	ActionMappings.Remove(KeyMapping);
	++Revision;
}

void UInputSettings::AddAxisMapping(const FInputAxisKeyMapping& KeyMapping)
{
	AxisMappings.AddUnique(KeyMapping);
	++Revision;
}

void UInputSettings::RemoveAxisMapping(const FInputAxisKeyMapping& KeyMapping)
{
	// A mapping that isn't in the list is no error; the call then changes only Revision.
	AxisMappings.Remove(KeyMapping);
	++Revision;
}
