#pragma once

#include "CoreUObjectModule.h"
#include "UObject/Property.h"

// FString; text is the string in double quotes with \" and \\ escaped.
class COREUOBJECT_API UStrProperty : public TProperty<FString, UProperty>
{
	GENERATED_CLASS(UStrProperty, UProperty)

public:
	UStrProperty() = default;

	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override; // case-sensitive
	void ExportTextItem(FString& Out, const void* Value) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const override;
	FString GetCPPType() const override { return TEXT("FString"); }
};
