/*
 * Turns numbers into text and back for the numeric property classes, and registers those classes.
 * Import and set-from-string share ParseNumber, which checks the range of the C++ type; the
 * property's own minimum is tested afterwards, and memory is written only when both pass. Byte
 * properties put a layer of enumeration names on top and fall back to plain numbers.
 */
#include "UObject/NumericProperty.h"

#include "UObject/GarbageCollection.h"
#include "UObject/Reflection.h"

#include <cerrno>
#include <cstdlib>
#include <cmath>
#include <limits>

REGISTER_CLASS(UNumericProperty, "/Script/CoreUObject")
{
}
REGISTER_CLASS(UInt8Property, "/Script/CoreUObject")
{
}
REGISTER_CLASS(UInt16Property, "/Script/CoreUObject")
{
}
REGISTER_CLASS(UIntProperty, "/Script/CoreUObject")
{
}
REGISTER_CLASS(UInt64Property, "/Script/CoreUObject")
{
}
REGISTER_CLASS(UUInt16Property, "/Script/CoreUObject")
{
}
REGISTER_CLASS(UUInt32Property, "/Script/CoreUObject")
{
}
REGISTER_CLASS(UUInt64Property, "/Script/CoreUObject")
{
}
REGISTER_CLASS(UFloatProperty, "/Script/CoreUObject")
{
}
REGISTER_CLASS(UDoubleProperty, "/Script/CoreUObject")
{
}
REGISTER_CLASS(UByteProperty, "/Script/CoreUObject")
{
}

namespace
{
template <typename T>
const TCHAR* CppTypeName()
{
	// The last branch answers "double" for whatever was not matched, so a further numeric type
	// needs a branch of its own.
	if constexpr (std::is_same_v<T, int8>)
		return TEXT("int8");
	else if constexpr (std::is_same_v<T, int16>)
		return TEXT("int16");
	else if constexpr (std::is_same_v<T, int32>)
		return TEXT("int32");
	else if constexpr (std::is_same_v<T, int64>)
		return TEXT("int64");
	else if constexpr (std::is_same_v<T, uint8>)
		return TEXT("uint8");
	else if constexpr (std::is_same_v<T, uint16>)
		return TEXT("uint16");
	else if constexpr (std::is_same_v<T, uint32>)
		return TEXT("uint32");
	else if constexpr (std::is_same_v<T, uint64>)
		return TEXT("uint64");
	else if constexpr (std::is_same_v<T, float>)
		return TEXT("float");
	else
		return TEXT("double");
}

// Parses a number of type T at Text; returns the end of it or nullptr when it is not one (or out of range).
template <typename T>
const TCHAR* ParseNumber(const TCHAR* Text, T& Out)
{
	char* End = nullptr;
	// The strto functions set errno on failure but do not clear it on success, so a leftover
	// ERANGE would make a good number look out of range.
	errno = 0;
	if constexpr (std::is_floating_point_v<T>)
	{
		// Parsing goes through double even for float: "1e39" is a fine double but exceeds the
		// largest float, so the comparison with T's maximum refuses it.
		const double Value = std::strtod(Text, &End);
		// "inf" and "nan" are kept (they are what such values export as), a finite number too big for T is not.
		if (End == Text || errno == ERANGE || (std::isfinite(Value) && std::fabs(Value) > double(std::numeric_limits<T>::max())))
		{
			return nullptr;
		}
		Out = T(Value);
	}
	else if constexpr (std::is_signed_v<T>)
	{
		const long long Value = std::strtoll(Text, &End, 10);
		// Parsing in 64 bits first lets narrow types be checked before the cast: "200" for int8 is
		// above 127 and is refused instead of wrapping to -56.
		if (End == Text || errno == ERANGE || Value < (long long)std::numeric_limits<T>::min() ||
			Value > (long long)std::numeric_limits<T>::max())
		{
			return nullptr;
		}
		Out = T(Value);
	}
	else
	{
		// strtoull accepts a minus sign and wraps the result, so "-1" would pass as the largest
		// uint64. Only the first character is tested, hence Text must already be past its
		// whitespace, as both callers ensure.
		if (*Text == '-')
		{
			return nullptr;
		}
		const unsigned long long Value = std::strtoull(Text, &End, 10);
		if (End == Text || errno == ERANGE || Value > (unsigned long long)std::numeric_limits<T>::max())
		{
			return nullptr;
		}
		Out = T(Value);
	}
	return End;
}
} // namespace

template <typename TCpp>
FString TProperty_Numeric<TCpp>::GetNumericPropertyValueToString(const void* Data) const
{
	const TCpp Value = *static_cast<const TCpp*>(Data);
	if constexpr (std::is_floating_point_v<TCpp>)
	{
		return FString::SanitizeFloat(double(Value));
	}
	else if constexpr (std::is_signed_v<TCpp>)
	{
		// Widening to long long matches the format and makes an int8 print as digits, not as a
		// character.
		return FString::Printf(TEXT("%lld"), (long long)Value);
	}
	else
	{
		return FString::Printf(TEXT("%llu"), (unsigned long long)Value);
	}
}

template <typename TCpp>
bool TProperty_Numeric<TCpp>::SetNumericPropertyValueFromString(void* Data, const TCHAR* Text) const
{
	TCpp Value{};
	const TCHAR* End = ParseNumber<TCpp>(UProperty::SkipWhitespace(Text), Value);
	// The whole text has to be one number: "12 " is accepted, "12abc" is not. ImportText differs,
	// as it stops after the number and leaves the rest to its caller.
	if (!End || *UProperty::SkipWhitespace(End) != '\0' || !this->IsWithinClampMin(double(Value)))
	{
		return false;
	}
	*static_cast<TCpp*>(Data) = Value;
	return true;
}

template <typename TCpp>
void TProperty_Numeric<TCpp>::ExportTextItem(FString& Out, const void* Value) const
{
	Out += GetNumericPropertyValueToString(Value);
}

template <typename TCpp>
const TCHAR* TProperty_Numeric<TCpp>::ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const
{
	Buffer = UProperty::SkipWhitespace(Buffer);
	TCpp Value{};
	const TCHAR* End = ParseNumber<TCpp>(Buffer, Value);
	if (!End)
	{
		this->SetImportError(OutError, std::is_floating_point_v<TCpp> ? TEXT("A number") : TEXT("A whole number in range"), Buffer);
		return nullptr;
	}
	if constexpr (std::is_floating_point_v<TCpp>)
	{
		// strtod stops before a C++ style suffix, so "0.5f" leaves End on the 'f', which is
		// stepped over here.
		if (*End == 'f' || *End == 'F')
		{
			++End;
		}
	}
	if (!this->IsWithinClampMin(double(Value)))
	{
		const FString Expected = FString::Printf(TEXT("A number of at least %g"), this->GetClampMin());
		this->SetImportError(OutError, *Expected, Buffer);
		return nullptr;
	}
	*static_cast<TCpp*>(Data) = Value;
	return End;
}

template <typename TCpp>
FString TProperty_Numeric<TCpp>::GetCPPType() const
{
	return FString(CppTypeName<TCpp>());
}

// The member bodies are defined in this source file only, so a type without its line here would
// leave other files with unresolved symbols.
template class TProperty_Numeric<int8>;
template class TProperty_Numeric<int16>;
template class TProperty_Numeric<int32>;
template class TProperty_Numeric<int64>;
template class TProperty_Numeric<uint8>;
template class TProperty_Numeric<uint16>;
template class TProperty_Numeric<uint32>;
template class TProperty_Numeric<uint64>;
template class TProperty_Numeric<float>;
template class TProperty_Numeric<double>;

void UByteProperty::ExportTextItem(FString& Out, const void* Value) const
{
	if (Enum)
	{
		const FString Name = Enum->GetNameStringByValue(*static_cast<const uint8*>(Value));
		// A value that has no name in the enumeration is written as its number, which ImportText
		// can read back.
		Out += Name.IsEmpty() ? GetNumericPropertyValueToString(Value) : Name;
		return;
	}
	TProperty_Numeric<uint8>::ExportTextItem(Out, Value);
}

const TCHAR* UByteProperty::ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const
{
	if (Enum)
	{
		FString Token;
		const TCHAR* End = ReadToken(Buffer, Token);
		// Text starting with a digit goes to the number parser below, while anything else must be
		// a known name; an unknown one is an error and does not fall through.
		if (End && !Token.IsEmpty() && !(Token[0] >= '0' && Token[0] <= '9'))
		{
			const int64 Value = Enum->GetValueByNameString(Token);
			if (Value == INDEX_NONE)
			{
				SetImportError(OutError, *(FString(TEXT("A value of ")) + Enum->GetName()), *Token);
				return nullptr;
			}
			*static_cast<uint8*>(Data) = uint8(Value);
			return End;
		}
	}
	return TProperty_Numeric<uint8>::ImportText(Buffer, Data, OutError);
}

bool UByteProperty::SameType(const UProperty* Other) const
{
	// The base test runs first, so the cast is reached only once it has accepted Other.
	return UProperty::SameType(Other) && static_cast<const UByteProperty*>(Other)->Enum == Enum;
}

void UByteProperty::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Collector.AddReferencedObject(static_cast<UByteProperty*>(InThis)->Enum, InThis);
	Super::AddReferencedObjects(InThis, Collector);
}
