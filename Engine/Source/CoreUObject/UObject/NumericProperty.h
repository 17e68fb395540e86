/*
 * Gives number properties one interface, so code holding a UNumericProperty can read and write a
 * value without knowing its C++ type. TProperty_Numeric implements that interface once per type by
 * casting the raw data pointer, and a macro stamps out the concrete classes. The text functions
 * honour an optional minimum stored in the base, whereas the typed setters write directly.
 */
#pragma once

// Number properties: the integer types, float and double (and byte, which may carry an enumeration).

#include "CoreUObjectModule.h"
#include "UObject/Property.h"

#include <type_traits>

class COREUOBJECT_API UNumericProperty : public UProperty
{
	GENERATED_CLASS(UNumericProperty, UProperty)

public:
	UNumericProperty() = default;

	virtual bool IsFloatingPoint() const = 0;
	virtual bool IsInteger() const { return !IsFloatingPoint(); }
	virtual bool IsSigned() const = 0;
	// The enumeration a byte property carries, if any.
	virtual UEnum* GetIntPropertyEnum() const { return nullptr; }

	// The two overloads differ only in signedness, so a plain int argument is ambiguous and has to
	// be cast to int64 or uint64.
	virtual void SetIntPropertyValue(void* Data, int64 Value) const = 0;
	virtual void SetIntPropertyValue(void* Data, uint64 Value) const = 0;
	virtual void SetFloatingPointPropertyValue(void* Data, double Value) const = 0;
	virtual int64 GetSignedIntPropertyValue(const void* Data) const = 0;
	virtual uint64 GetUnsignedIntPropertyValue(const void* Data) const = 0;
	virtual double GetFloatingPointPropertyValue(const void* Data) const = 0;

	// "12", "-3", "0.5" (floats as FString::SanitizeFloat)
	virtual FString GetNumericPropertyValueToString(const void* Data) const = 0;
	// Reads a whole number or a decimal; false when Text is not a number of this type's range.
	virtual bool SetNumericPropertyValueFromString(void* Data, const TCHAR* Text) const = 0;

	// The least value that maps, assets and config may give the property, for sizes that cannot be
	// negative: Cast<UNumericProperty>(Builder.Property("Radius", ...))->SetClampMin(0.0).
	void SetClampMin(double Min)
	{
		ClampMin = Min;
		bHasClampMin = true;
	}
	bool HasClampMin() const { return bHasClampMin; }
	double GetClampMin() const { return ClampMin; }
	// NOTE: with a least value, NaN is refused too.
	bool IsWithinClampMin(double Value) const { return !bHasClampMin || Value >= ClampMin; }

private:
	// The separate flag is what tells a minimum of 0.0 from no minimum, so ClampMin means nothing
	// while bHasClampMin is false.
	double ClampMin = 0.0;
	bool bHasClampMin = false;
};

template <typename TCpp>
class TProperty_Numeric : public TProperty<TCpp, UNumericProperty>
{
public:
	bool IsFloatingPoint() const override { return std::is_floating_point_v<TCpp>; }
	bool IsSigned() const override { return std::is_signed_v<TCpp>; }
	// A bare cast with neither range nor minimum check: 300 given to a uint8 property is stored as
	// 44. Callers that need checking must do it beforehand or go through the text functions.
	void SetIntPropertyValue(void* Data, int64 Value) const override { *static_cast<TCpp*>(Data) = TCpp(Value); }
	void SetIntPropertyValue(void* Data, uint64 Value) const override { *static_cast<TCpp*>(Data) = TCpp(Value); }
	// For integer types the fraction is dropped toward zero, so 2.9 becomes 2; the truncated value
	// must fit the type, since C++ leaves other conversions undefined.
	void SetFloatingPointPropertyValue(void* Data, double Value) const override { *static_cast<TCpp*>(Data) = TCpp(Value); }
	int64 GetSignedIntPropertyValue(const void* Data) const override { return int64(*static_cast<const TCpp*>(Data)); }
	// A negative integer wraps when read this way: an int8 of -1 comes back as
	// 18446744073709551615. Test IsSigned first to pick the right getter.
	uint64 GetUnsignedIntPropertyValue(const void* Data) const override { return uint64(*static_cast<const TCpp*>(Data)); }
	// An int64 or uint64 beyond 2^53 may be rounded here, as a double cannot hold every such
	// integer.
	double GetFloatingPointPropertyValue(const void* Data) const override { return double(*static_cast<const TCpp*>(Data)); }
	FString GetNumericPropertyValueToString(const void* Data) const override;
	bool SetNumericPropertyValueFromString(void* Data, const TCHAR* Text) const override;
	void ExportTextItem(FString& Out, const void* Value) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const override;
	FString GetCPPType() const override;
};

// Keeps including files from instantiating these templates themselves; the matching definitions
// are in NumericProperty.cpp, and the two lists have to agree.
extern template class TProperty_Numeric<int8>;
extern template class TProperty_Numeric<int16>;
extern template class TProperty_Numeric<int32>;
extern template class TProperty_Numeric<int64>;
extern template class TProperty_Numeric<uint8>;
extern template class TProperty_Numeric<uint16>;
extern template class TProperty_Numeric<uint32>;
extern template class TProperty_Numeric<uint64>;
extern template class TProperty_Numeric<float>;
extern template class TProperty_Numeric<double>;

// The class derives from the template in C++ but names UNumericProperty as its reflected parent,
// because the template in between is not a registered class.
#define BRENN_DECLARE_NUMERIC_PROPERTY(TClass, TCpp)                                                                                       \
	class COREUOBJECT_API TClass : public TProperty_Numeric<TCpp>                                                                          \
	{                                                                                                                                      \
		GENERATED_CLASS(TClass, UNumericProperty)                                                                                          \
	public:                                                                                                                                \
		TClass() = default;                                                                                                                \
	};

// Each class made here also needs a REGISTER_CLASS entry and a template instantiation for its type
// in NumericProperty.cpp.
BRENN_DECLARE_NUMERIC_PROPERTY(UInt8Property, int8)
BRENN_DECLARE_NUMERIC_PROPERTY(UInt16Property, int16)
BRENN_DECLARE_NUMERIC_PROPERTY(UIntProperty, int32)
BRENN_DECLARE_NUMERIC_PROPERTY(UInt64Property, int64)
BRENN_DECLARE_NUMERIC_PROPERTY(UUInt16Property, uint16)
BRENN_DECLARE_NUMERIC_PROPERTY(UUInt32Property, uint32)
BRENN_DECLARE_NUMERIC_PROPERTY(UUInt64Property, uint64)
BRENN_DECLARE_NUMERIC_PROPERTY(UFloatProperty, float)
BRENN_DECLARE_NUMERIC_PROPERTY(UDoubleProperty, double)

// uint8; with Enum set (TEnumAsByte members) its text is the enumeration's names.
class COREUOBJECT_API UByteProperty : public TProperty_Numeric<uint8>
{
	GENERATED_CLASS(UByteProperty, UNumericProperty)

public:
	UByteProperty() = default;

	// Null means a plain number. When set, it also takes part in SameType, so bytes with different
	// enumerations do not match.
	UEnum* Enum = nullptr;
	UEnum* GetIntPropertyEnum() const override { return Enum; }
	void ExportTextItem(FString& Out, const void* Value) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const override;
	bool SameType(const UProperty* Other) const override;
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);
};
