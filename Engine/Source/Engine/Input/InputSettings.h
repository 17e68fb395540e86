#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"
#include "Input/InputCoreTypes.h"

class FConfigFile;

// An action name bound to one key (and the modifiers that must be held with it).
USTRUCT()
struct ENGINE_API FInputActionKeyMapping
{
	GENERATED_STRUCT(FInputActionKeyMapping)

	FInputActionKeyMapping() = default;
	FInputActionKeyMapping(
		FName InActionName, const FKey& InKey, bool bInShift = false, bool bInCtrl = false, bool bInAlt = false, bool bInCmd = false)
		: ActionName(InActionName), Key(InKey), bShift(bInShift), bCtrl(bInCtrl), bAlt(bInAlt), bCmd(bInCmd)
	{
	}

	UPROPERTY() FName ActionName;
	UPROPERTY() FKey Key;
	UPROPERTY() bool bShift = false;
	UPROPERTY() bool bCtrl = false;
	UPROPERTY() bool bAlt = false;
	UPROPERTY() bool bCmd = false;

	bool operator==(const FInputActionKeyMapping& Other) const
	{
		return ActionName == Other.ActionName && Key == Other.Key && bShift == Other.bShift && bCtrl == Other.bCtrl && bAlt == Other.bAlt &&
			bCmd == Other.bCmd;
	}
};

// An axis name fed by one key: the axis value is the sum of its keys' values times their scales.
USTRUCT()
struct ENGINE_API FInputAxisKeyMapping
{
	GENERATED_STRUCT(FInputAxisKeyMapping)

	FInputAxisKeyMapping() = default;
	FInputAxisKeyMapping(FName InAxisName, const FKey& InKey, float InScale = 1.f) : AxisName(InAxisName), Key(InKey), Scale(InScale) {}

	UPROPERTY() FName AxisName;
	UPROPERTY() FKey Key;
	UPROPERTY() float Scale = 1.f;

	bool operator==(const FInputAxisKeyMapping& Other) const
	{
		return AxisName == Other.AxisName && Key == Other.Key && Scale == Other.Scale;
	}
};

// How the raw value of an axis key is shaped before the mappings see it.
USTRUCT()
struct ENGINE_API FInputAxisProperties
{
	GENERATED_STRUCT(FInputAxisProperties)

	UPROPERTY() float DeadZone = 0.2f;   // magnitudes at or below this read 0; the rest is rescaled to 0..1
	UPROPERTY() float Sensitivity = 1.f; // multiplies the value (mouse: per pixel of motion)
	UPROPERTY() float Exponent = 1.f;
	UPROPERTY() bool bInvert = false;
};

USTRUCT()
struct ENGINE_API FInputAxisConfigEntry
{
	GENERATED_STRUCT(FInputAxisConfigEntry)

	UPROPERTY() FName AxisKeyName;
	UPROPERTY() FInputAxisProperties AxisProperties;
};

// The project's input mappings, read from the "Input" config ([/Script/Engine.InputSettings] of
// Engine/Config/BaseInput.ini, then Config/DefaultInput.ini), in the engine's form:
//   +AxisMappings=(AxisName="MoveForward",Key=W,Scale=1.0)
//   +ActionMappings=(ActionName="PrimaryShootAction",Key=LeftMouseButton)
//   +AxisConfig=(AxisKeyName="MouseX",AxisProperties=(DeadZone=0.0,Sensitivity=0.07))
// A mapping that cannot be read (unknown key, bad number, unknown field) is skipped with one message
// naming the file, the line and the field; the other mappings stay.
UCLASS()
class ENGINE_API UInputSettings : public UObject
{
	GENERATED_CLASS(UInputSettings, UObject)
public:
	UInputSettings();

	static const TCHAR* SectionName; // "/Script/Engine.InputSettings"

	UPROPERTY() TArray<FInputActionKeyMapping> ActionMappings;
	UPROPERTY() TArray<FInputAxisKeyMapping> AxisMappings;
	UPROPERTY() TArray<FInputAxisConfigEntry> AxisConfig;

	// The settings of the running program: the default object, filled from the "Input" config the first
	// time it is asked for.
	static UInputSettings* GetInputSettings();

	// Replaces the mappings with those of the section in File. Returns false when any line was refused;
	// each refusal is described in OutErrors (and reported to the config system's errors and the log).
	bool LoadFromConfigFile(const FConfigFile& File, TArray<FString>* OutErrors = nullptr);
	// Reads the "Input" config of the config cache again.
	void ReloadFromConfig();

	void AddActionMapping(const FInputActionKeyMapping& KeyMapping);
	void RemoveActionMapping(const FInputActionKeyMapping& KeyMapping);
	void AddAxisMapping(const FInputAxisKeyMapping& KeyMapping);
	void RemoveAxisMapping(const FInputAxisKeyMapping& KeyMapping);

	// Parsers of one mapping's text, "(AxisName=...,Key=...,Scale=...)". On failure OutError names the field.
	static bool ParseAxisMapping(const FString& Text, FInputAxisKeyMapping& OutMapping, FString& OutError);
	static bool ParseActionMapping(const FString& Text, FInputActionKeyMapping& OutMapping, FString& OutError);
	static bool ParseAxisConfig(const FString& Text, FInputAxisConfigEntry& OutEntry, FString& OutError);

	// Bumped on every change, so that player inputs know to rebuild their key maps.
	uint32 GetRevision() const { return Revision; }

private:
	bool bLoadedFromConfig = false;
	uint32 Revision = 0;
};
