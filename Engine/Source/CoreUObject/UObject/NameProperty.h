#pragma once

#include "CoreUObjectModule.h"
#include "UObject/Property.h"

// FName; text is the name as it prints ("None" for none), quoted when it holds separators.
class COREUOBJECT_API UNameProperty : public TProperty<FName, UProperty>
{
	GENERATED_CLASS(UNameProperty, UProperty)

public:
	UNameProperty() = default;

	void ExportTextItem(FString& Out, const void* Value) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const override;
	FString GetCPPType() const override { return TEXT("FName"); }
};
