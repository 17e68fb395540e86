#pragma once

#include "CoreUObjectModule.h"
#include "UObject/Property.h"

// A plain one-byte bool, stored as 0 or 1; text "True" / "False".
class COREUOBJECT_API UBoolProperty : public TProperty<bool, UProperty>
{
	GENERATED_CLASS(UBoolProperty, UProperty)

public:
	UBoolProperty() = default;

	void ExportTextItem(FString& Out, const void* Value) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const override;
	FString GetCPPType() const override { return TEXT("bool"); }
};
