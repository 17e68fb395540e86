/*
 * Converts reflected property values to and from a JSON document, for both the text and the CBOR
 * file format. Writing starts at WriteProperties, which leaves out properties equal to their
 * defaults and hands the others to WriteValue; that calls back into WriteProperties for structs.
 * Reading mirrors this: ReadProperties looks up each key in the context's member cache and passes
 * the value to ReadValue with its kind. Because equal values are omitted, the container being read
 * must already hold the defaults the writer compared against. Failures return false with a message
 * naming the property's path, and values read before the failure stay changed.
 */
#include "Serialization/JsonPropertySerializer.h"

#include "UObject/PropertyText.h"
#include "UObject/Properties.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

namespace
{
// Scratch storage for one value of a property (map keys, set elements).
class FScratch
{
public:
	// Raises the alignment to at least that of a pointer and the size to at least one byte, then
	// initializes the value, so Get returns a live value and not raw memory.
	explicit FScratch(const UProperty* InProperty)
		: Property(InProperty), Alignment(FMath::Max(InProperty->GetMinAlignment(), int32(alignof(void*))))
	{
		Memory = ::operator new(SIZE_T(FMath::Max(Property->ElementSize, 1)), std::align_val_t(SIZE_T(Alignment)));
		Property->InitializeValue(Memory);
	}
	~FScratch()
	{
		// The value is destroyed before its memory goes, since it may own memory itself. The
		// delete must name the same alignment as the new.
		Property->DestroyValue(Memory);
		::operator delete(Memory, std::align_val_t(SIZE_T(Alignment)));
	}
	// A copy would destroy and free the same memory a second time.
	FScratch(const FScratch&) = delete;
	FScratch& operator=(const FScratch&) = delete;
	void* Get() const { return Memory; }

private:
	const UProperty* Property;
	int32 Alignment;
	void* Memory = nullptr;
};

// Describes the offending value for an error message: long strings are cut to 40 bytes plus dots,
// numbers and booleans are shown as written in JSON, and the rest by type alone.
FString Found(const FAssetJson& Value)
{
	switch (Value.type())
	{
		case FAssetJson::value_t::string:
		{
			std::string Text = Value.get_ref<const std::string&>();
			if (Text.size() > 40)
			{
				Text = Text.substr(0, 40) + "...";
			}
			return FString::Printf(TEXT("the string \"%s\""), Text.c_str());
		}
		case FAssetJson::value_t::number_integer:
		case FAssetJson::value_t::number_unsigned:
		case FAssetJson::value_t::number_float:
		case FAssetJson::value_t::boolean:
			return FString::Printf(TEXT("%s"), Value.dump().c_str());
		default:
			return FString(FAssetDocument::DescribeType(Value));
	}
}

// The result is false in each case, so a reader can report and leave in one statement: return
// Fail(...).
bool Fail(FString& OutError, const FJsonValuePath& Where, const FString& Expected, const FAssetJson& Value)
{
	OutError = FString::Printf(TEXT("property '%s': expected %s, found %s"), *Where.ToString(), *Expected, *Found(Value));
	return false;
}

bool FailText(FString& OutError, const FJsonValuePath& Where, const FString& Message)
{
	OutError = FString::Printf(TEXT("property '%s': %s"), *Where.ToString(), *Message);
	return false;
}

// Separates raw bytes from bytes that carry an enum. Arrays of the former may be stored as one
// block, while the latter are written by name.
bool IsPlainByte(const UProperty* Property)
{
	const UByteProperty* Byte = Cast<UByteProperty>(const_cast<UProperty*>(Property));
	return Byte && !Byte->Enum;
}

// Covers both ways a property can hold an enum, a dedicated enum property or a byte with an enum
// attached. Null means the value is to be treated as something else, a plain byte included.
UEnum* EnumOf(const UProperty* Property)
{
	if (const UEnumProperty* EnumProperty = Cast<UEnumProperty>(const_cast<UProperty*>(Property)))
	{
		return EnumProperty->GetEnum();
	}
	if (const UByteProperty* Byte = Cast<UByteProperty>(const_cast<UProperty*>(Property)))
	{
		return Byte->Enum;
	}
	return nullptr;
}

// Structs whose members are all plain numbers are written as a number array in member order.
bool IsNumericStruct(const UStruct* Struct)
{
	const TArray<UProperty*>& Members = Struct->GetProperties();
	// A struct without members or with more than 16 is written as an object instead.
	if (Members.IsEmpty() || Members.Num() > 16)
	{
		return false;
	}
	for (const UProperty* Member : Members)
	{
		// A byte with an enum is refused because it is written as a name, which has no place in an
		// array of numbers.
		if (Member->ArrayDim != 1 || !Member->IsA<UNumericProperty>() || EnumOf(Member))
		{
			return false;
		}
	}
	return true;
}

// The double whose shortest form is the float's shortest form, so JSON shows 0.1 and not 0.100000001.
double FloatForJson(float Value)
{
	// Infinities and NaN have no digits to shorten, so they skip the trip through text.
	if (!std::isfinite(Value))
	{
		return double(Value);
	}
	char Buffer[32];
	// Without a precision argument, to_chars gives the fewest digits that still parse back to the
	// same float. It writes no terminator, so one byte is held back for the zero that strtod
	// needs.
	const std::to_chars_result Result = std::to_chars(Buffer, Buffer + sizeof(Buffer) - 1, Value);
	*Result.ptr = 0;
	return std::strtod(Buffer, nullptr);
}

bool WriteNumber(const UNumericProperty* Property, const void* Value, FAssetJson& Out, EAssetFileFormat Format)
{
	if (Property->IsFloatingPoint())
	{
		if (Property->ElementSize == int32(sizeof(float)))
		{
			const float Number = *static_cast<const float*>(Value);
			// Only the text format gets the shortened digits; the other stores the float widened
			// exactly, as nobody reads its digits.
			Out = Format == EAssetFileFormat::Json ? FloatForJson(Number) : double(Number);
		}
		else
		{
			Out = Property->GetFloatingPointPropertyValue(Value);
		}
	}
	else if (Property->IsSigned())
	{
		Out = Property->GetSignedIntPropertyValue(Value);
	}
	else
	{
		Out = Property->GetUnsignedIntPropertyValue(Value);
	}
	return true;
}

// Checks type, range and clamp minimum before storing, so a refused number leaves Value untouched.
// Integers are tried as unsigned, signed and then floating-point JSON numbers, because the parser
// picks one of these from how the number was written: 5, -5 or 5.0.
bool ReadNumber(const UNumericProperty* Property, void* Value, const FAssetJson& In, const FJsonValuePath& Where, FString& OutError)
{
	auto BelowClampMin = [&]
	{ return Fail(OutError, Where, FString::Printf(TEXT("a number of at least %g"), Property->GetClampMin()), In); };
	if (Property->IsFloatingPoint())
	{
		if (!In.is_number())
		{
			return Fail(OutError, Where, TEXT("a number"), In);
		}
		const double Number = In.get<double>();
		// A finite double beyond the float range has no float to become, so 1e39 is refused.
		// Infinities and NaN pass this test.
		if (Property->ElementSize == int32(sizeof(float)) && std::isfinite(Number) &&
			std::fabs(Number) > double(std::numeric_limits<float>::max()))
		{
			return Fail(OutError, Where, TEXT("a number within the range of a float"), In);
		}
		if (!Property->IsWithinClampMin(Number))
		{
			return BelowClampMin();
		}
		Property->SetFloatingPointPropertyValue(Value, Number);
		return true;
	}

	const int32 Bits = Property->ElementSize * 8;
	const bool bSigned = Property->IsSigned();
	// The 64-bit cases stand apart because shifting by the full width, or past the sign bit, is
	// not valid. A signed one-byte property gives Bits 8, Min -128 and Max 127; an unsigned one
	// gives 0 to 255.
	const int64 Min = bSigned ? (Bits == 64 ? std::numeric_limits<int64>::min() : -(int64(1) << (Bits - 1))) : 0;
	const uint64 Max = bSigned ? (uint64(1) << (Bits - 1)) - 1
							   : (Bits == 64 ? std::numeric_limits<uint64>::max() : (uint64(1) << Bits) - 1);
	auto Expected = [&]
	{
		return bSigned ? FString::Printf(TEXT("an integer from %lld to %llu"), (long long)Min, (unsigned long long)Max)
					   : FString::Printf(TEXT("an integer from 0 to %llu"), (unsigned long long)Max);
	};

	// Has to come before the is_number_integer test, which is true for unsigned numbers as well
	// and would read those above the int64 maximum as negative.
	if (In.is_number_unsigned())
	{
		const uint64 Number = In.get<uint64>();
		if (Number > Max)
		{
			return Fail(OutError, Where, Expected(), In);
		}
		if (!Property->IsWithinClampMin(double(Number)))
		{
			return BelowClampMin();
		}
		Property->SetIntPropertyValue(Value, Number);
		return true;
	}
	if (In.is_number_integer())
	{
		const int64 Number = In.get<int64>();
		// The sign is tested before the cast to uint64, where -1 would turn into a huge number and
		// fail against Max.
		if (Number < Min || (Number > 0 && uint64(Number) > Max))
		{
			return Fail(OutError, Where, Expected(), In);
		}
		if (!Property->IsWithinClampMin(double(Number)))
		{
			return BelowClampMin();
		}
		Property->SetIntPropertyValue(Value, Number);
		return true;
	}
	if (In.is_number_float())
	{
		const double Number = In.get<double>();
		// Max is 2^Bits - 1 (or 2^(Bits-1) - 1), which a double rounds up to 2^Bits for 64 bits: compare
		// against the power of two itself, which is exact and just out of range.
		const double Limit = std::ldexp(1.0, bSigned ? Bits - 1 : Bits);
		// Accepts whole numbers such as 3.0 and refuses 3.5. For an unsigned byte Limit is 256, so
		// 255.0 passes and 256.0 does not. NaN fails the first comparison and infinities fail the
		// range tests.
		if (std::floor(Number) == Number && Number >= double(Min) && Number < Limit)
		{
			if (!Property->IsWithinClampMin(Number))
			{
				return BelowClampMin();
			}
			// The range test above is what makes these casts defined; converting an out-of-range
			// double to an integer is not.
			if (bSigned)
			{
				Property->SetIntPropertyValue(Value, int64(Number));
			}
			else
			{
				Property->SetIntPropertyValue(Value, uint64(Number));
			}
			return true;
		}
	}
	return Fail(OutError, Where, Expected(), In);
}

FString EnumChoices(const UEnum* Enum)
{
	TArray<FString> Names;
	for (int32 Index = 0; Index < Enum->NumEnums() - 1; ++Index) // the added _MAX entry is not offered
	{
		Names.Add(Enum->GetNameStringByIndex(Index));
	}
	return FString::Printf(TEXT("one of %s (%s)"), *FString::Join(Names, TEXT(", ")), *Enum->GetName());
}

// Takes a name or an integer the enum accepts; anything else is refused with the list of choices.
bool ReadEnum(
	const UProperty* Property, const UEnum* Enum, void* Value, const FAssetJson& In, const FJsonValuePath& Where, FString& OutError)
{
	int64 Number = 0;
	if (In.is_string())
	{
		const FString Name(In.get_ref<const std::string&>().c_str());
		const int32 Index = Enum->GetIndexByNameString(Name);
		if (Index == INDEX_NONE)
		{
			return Fail(OutError, Where, EnumChoices(Enum), In);
		}
		Number = Enum->GetValueByIndex(Index);
	}
	else if (In.is_number_integer() && Enum->IsValidEnumValue(In.get<int64>()))
	{
		Number = In.get<int64>();
	}
	else
	{
		return Fail(OutError, Where, EnumChoices(Enum), In);
	}
	// An enum property stores through its own accessor, which knows the width of its storage; a
	// byte with an enum is one byte written directly.
	if (const UEnumProperty* EnumProperty = Cast<UEnumProperty>(const_cast<UProperty*>(Property)))
	{
		EnumProperty->SetValue(Value, Number);
	}
	else
	{
		*static_cast<uint8*>(Value) = uint8(Number);
	}
	return true;
}

bool WriteEnum(const UProperty* Property, const UEnum* Enum, const void* Value, FAssetJson& Out)
{
	int64 Number = 0;
	if (const UEnumProperty* EnumProperty = Cast<UEnumProperty>(const_cast<UProperty*>(Property)))
	{
		Number = EnumProperty->GetValue(Value);
	}
	else
	{
		Number = *static_cast<const uint8*>(Value);
	}
	const FString Name = Enum->GetNameStringByValue(Number);
	if (Name.IsEmpty())
	{
		Out = Number; // a value outside the declared ones is kept as it is
	}
	else
	{
		Out = std::string(*Name);
	}
	return true;
}

std::string ToStd(const FString& Text)
{
	// Passing the length keeps characters that follow an embedded zero.
	return std::string(*Text, size_t(Text.Len()));
}

// A map key written as an object key: its text form.
bool IsTextKey(const UProperty* KeyProp)
{
	// Such keys read naturally as object keys. Maps with other key types are written as arrays of
	// pairs.
	return KeyProp->IsA<UNameProperty>() || KeyProp->IsA<UStrProperty>() || EnumOf(KeyProp) != nullptr;
}
}

// Looks up a member by its JSON key. The first request for a struct builds its list of names and
// kinds, so later objects of that type need no reclassifying. The result points into the cached
// list, which is not changed here once stored, so ReadProperties can hold it while nested structs
// add lists of their own.
const FJsonReadContext::FMember* FJsonReadContext::FindMember(const UStruct* Struct, const std::string& Name)
{
	auto Found = MemberCache.find(Struct);
	if (Found == MemberCache.end())
	{
		std::vector<FMember> Members;
		for (UProperty* Property : Struct->GetProperties())
		{
			Members.push_back(FMember{ToStd(Property->GetName()), Property, FJsonPropertySerializer::Classify(Property)});
		}
		Found = MemberCache.emplace(Struct, std::move(Members)).first;
	}
	// The exact pass covers the whole list first, so an exact match wins even if a member
	// differing only in case comes earlier.
	for (const FMember& Member : Found->second)
	{
		if (Member.Name == Name)
		{
			return &Member;
		}
	}
	// Names are matched without regard to case as a fallback, as FName compares.
	for (const FMember& Member : Found->second)
	{
		// Comparing sizes first rules out most candidates cheaply.
		if (Member.Name.size() == Name.size() && FCString::Stricmp(Member.Name.c_str(), Name.c_str()) == 0)
		{
			return &Member;
		}
	}
	return nullptr;
}

// Decides how ReadValue treats a property. The order of the tests matters where one type is a
// special case of another: enums come before numbers so a byte with an enum is read by name, and
// class properties come before the object properties they derive from.
EJsonValueKind FJsonPropertySerializer::Classify(const UProperty* Property)
{
	UProperty* P = const_cast<UProperty*>(Property);
	if (EnumOf(P))
	{
		return EJsonValueKind::Enum;
	}
	if (P->IsA<UNumericProperty>())
	{
		return EJsonValueKind::Number;
	}
	if (P->IsA<UBoolProperty>())
	{
		return EJsonValueKind::Bool;
	}
	if (P->IsA<UNameProperty>())
	{
		return EJsonValueKind::Name;
	}
	if (P->IsA<UStrProperty>())
	{
		return EJsonValueKind::String;
	}
	if (const UStructProperty* StructProperty = Cast<UStructProperty>(P))
	{
		// Both kinds are structs; the numeric one may also be read from a plain array of numbers.
		return IsNumericStruct(StructProperty->Struct) ? EJsonValueKind::NumericStruct : EJsonValueKind::Struct;
	}
	if (P->IsA<UArrayProperty>())
	{
		return EJsonValueKind::Array;
	}
	if (P->IsA<USetProperty>())
	{
		return EJsonValueKind::Set;
	}
	if (P->IsA<UMapProperty>())
	{
		return EJsonValueKind::Map;
	}
	if (P->IsA<UClassProperty>())
	{
		return EJsonValueKind::Class;
	}
	if (P->IsA<UObjectPropertyBase>())
	{
		return EJsonValueKind::Object;
	}
	return EJsonValueKind::Other;
}

// Follows the parent links to the root and builds the text on the way back. A node with an index
// adds brackets and one with a name adds a dot unless it is first, so Items, then index 2, then
// Scale gives Items[2].Scale. The nodes sit in the callers' stack frames and no text is made until
// a message needs it.
FString FJsonValuePath::ToString() const
{
	FString Prefix = Parent ? Parent->ToString() : FString();
	if (Index != INDEX_NONE)
	{
		return Prefix + FString::Printf(TEXT("[%d]"), Index);
	}
	if (Name)
	{
		return Prefix.IsEmpty() ? FString(Name) : Prefix + TEXT(".") + Name;
	}
	return Prefix;
}

bool FJsonPropertySerializer::IsSaved(const UProperty* Property)
{
	// Delegates are left out on writing only: ReadProperties tests just the two flags, so a
	// delegate found in the data is still loaded from its text form.
	return !Property->HasAnyPropertyFlags(CPF_Transient | CPF_SkipSerialization) && !Property->IsA<UDelegateProperty>() &&
		!Property->IsA<UMulticastDelegateProperty>();
}

// Turns one value into JSON, calling itself for what containers hold. Defaults matters only for a
// struct written as an object, where members equal to it are omitted; other kinds are written in
// full. On false, Out may be partly filled and is not to be used.
bool FJsonPropertySerializer::WriteValue(const UProperty* Property, const void* Value, FAssetJson& Out, const FJsonWriteContext& Context,
	FString& OutError, const void* Defaults)
{
	if (const UEnum* Enum = EnumOf(Property))
	{
		return WriteEnum(Property, Enum, Value, Out);
	}
	// Comes after the enum test, because a byte with an enum would otherwise be written as a bare
	// number.
	if (const UNumericProperty* Numeric = Cast<UNumericProperty>(const_cast<UProperty*>(Property)))
	{
		return WriteNumber(Numeric, Value, Out, Context.Format);
	}
	if (Property->IsA<UBoolProperty>())
	{
		Out = *static_cast<const bool*>(Value);
		return true;
	}
	if (Property->IsA<UNameProperty>())
	{
		Out = ToStd(static_cast<const FName*>(Value)->ToString());
		return true;
	}
	if (Property->IsA<UStrProperty>())
	{
		Out = ToStd(*static_cast<const FString*>(Value));
		return true;
	}
	if (const UStructProperty* StructProperty = Cast<UStructProperty>(const_cast<UProperty*>(Property)))
	{
		const UScriptStruct* Struct = StructProperty->Struct;
		// Written whole even when some members equal their defaults, since a number's position is
		// what tells its member: X 1, Y 0, Z 2 becomes [1,0,2].
		if (IsNumericStruct(Struct))
		{
			Out = FAssetJson::array();
			for (const UProperty* Member : Struct->GetProperties())
			{
				FAssetJson Number;
				WriteNumber(static_cast<const UNumericProperty*>(Member), Member->ContainerPtrToValuePtr(Value), Number, Context.Format);
				Out.push_back(std::move(Number));
			}
			return true;
		}
		if (Defaults)
		{
			return WriteProperties(Struct, Value, Defaults, Out, Context, OutError);
		}
		// Elements of containers start from the struct's own defaults.
		FScratch StructDefaults(Property);
		return WriteProperties(Struct, Value, StructDefaults.Get(), Out, Context, OutError);
	}
	if (const UArrayProperty* ArrayProperty = Cast<UArrayProperty>(const_cast<UProperty*>(Property)))
	{
		const int32 Count = ArrayProperty->Num(Value);
		// CBOR stores plain bytes as one binary value at any length. JSON uses base64 above 32
		// bytes, so 32 bytes stay a readable list of numbers and 33 become one string.
		if (IsPlainByte(ArrayProperty->Inner) && (Context.Format == EAssetFileFormat::Cbor || Count > 32))
		{
			// The property operations take a non-const pointer; the bytes are only read here.
			const uint8* Bytes = static_cast<const uint8*>(ArrayProperty->Ops->GetData(const_cast<void*>(Value)));
			if (Context.Format == EAssetFileFormat::Cbor)
			{
				Out = FAssetJson::binary(std::vector<uint8>(Bytes, Bytes + Count));
			}
			else
			{
				Out = FAssetDocument::EncodeBase64(Bytes, size_t(Count));
			}
			return true;
		}
		Out = FAssetJson::array();
		Out.get_ref<FAssetJson::array_t&>().reserve(size_t(Count));
		// One default element serves the whole array. It must match what the reader starts
		// elements from, because struct members equal to it are omitted.
		const FScratch ElementDefaults(ArrayProperty->Inner);
		for (int32 Index = 0; Index < Count; ++Index)
		{
			FAssetJson Element;
			if (!WriteValue(
					ArrayProperty->Inner, ArrayProperty->GetElement(Value, Index), Element, Context, OutError, ElementDefaults.Get()))
			{
				return false;
			}
			Out.push_back(std::move(Element));
		}
		return true;
	}
	if (const USetProperty* SetProperty = Cast<USetProperty>(const_cast<UProperty*>(Property)))
	{
		Out = FAssetJson::array();
		bool bOk = true;
		// The callback has no way to stop the iteration, so after a failure bOk keeps further
		// elements from being written, and with that the first error message is kept.
		SetProperty->Ops->ForEach(const_cast<void*>(Value),
			[&](void* Element)
			{
				FAssetJson Item;
				bOk = bOk && WriteValue(SetProperty->ElementProp, Element, Item, Context, OutError);
				Out.push_back(std::move(Item));
			});
		return bOk;
	}
	if (const UMapProperty* MapProperty = Cast<UMapProperty>(const_cast<UProperty*>(Property)))
	{
		const bool bTextKeys = IsTextKey(MapProperty->KeyProp);
		// JSON object keys must be strings, so other keys, such as integers or structs, need the
		// [key, value] form.
		Out = bTextKeys ? FAssetJson::object() : FAssetJson::array();
		bool bOk = true;
		MapProperty->Ops->ForEach(const_cast<void*>(Value),
			[&](void* Key, void* PairValue)
			{
				FAssetJson KeyJson;
				FAssetJson ValueJson;
				bOk = bOk && WriteValue(MapProperty->KeyProp, Key, KeyJson, Context, OutError) &&
					WriteValue(MapProperty->ValueProp, PairValue, ValueJson, Context, OutError);
				if (!bOk)
				{
					return;
				}
				if (bTextKeys)
				{
					Out[KeyJson.is_string() ? KeyJson.get<std::string>() : KeyJson.dump()] = std::move(ValueJson);
				}
				else
				{
					// The explicit array() keeps the pair an array. A bare brace list could become
					// an object if key and value were both two-item arrays starting with a string.
					Out.push_back(FAssetJson::array({std::move(KeyJson), std::move(ValueJson)}));
				}
			});
		return bOk;
	}
	if (const UObjectPropertyBase* ObjectProperty = Cast<UObjectPropertyBase>(const_cast<UProperty*>(Property)))
	{
		const UObject* Object = ObjectProperty->GetObjectPropertyValue(Value);
		if (!Object)
		{
			// A null reference is written as JSON null, distinct from a path, and ReadValue turns
			// it back into a null pointer.
			Out = nullptr;
			return true;
		}
		FString Path;
		// The context decides how an object is named and may refuse, in which case its error ends
		// the whole write.
		if (!Context.ReferenceToPath(Object, Path, OutError))
		{
			return false;
		}
		Out = ToStd(Path);
		return true;
	}
	// Anything else is kept in its text form.
	Out = ToStd(FPropertyText::Export(Property, Value));
	return true;
}

// For a single value. Loops over many values classify once and call the overload that takes the
// kind.
bool FJsonPropertySerializer::ReadValue(
	const UProperty* Property, void* Value, const FAssetJson& In, FJsonReadContext& Context, const FJsonValuePath& Where, FString& OutError)
{
	return ReadValue(Property, Classify(Property), Value, In, Context, Where, OutError);
}

// Kind must be what Classify returns for Property, because the casts below rely on it without
// checking. On failure Value can be left half read, for example an array with only its first
// elements loaded.
bool FJsonPropertySerializer::ReadValue(const UProperty* Property, EJsonValueKind Kind, void* Value, const FAssetJson& In,
	FJsonReadContext& Context, const FJsonValuePath& Where, FString& OutError)
{
	switch (Kind)
	{
		case EJsonValueKind::Enum:
			return ReadEnum(Property, EnumOf(Property), Value, In, Where, OutError);

		case EJsonValueKind::Number:
			return ReadNumber(static_cast<const UNumericProperty*>(Property), Value, In, Where, OutError);

		case EJsonValueKind::Bool:
			if (!In.is_boolean())
			{
				return Fail(OutError, Where, TEXT("true or false"), In);
			}
			*static_cast<bool*>(Value) = In.get<bool>();
			return true;

		case EJsonValueKind::Name:
			if (!In.is_string())
			{
				return Fail(OutError, Where, TEXT("a name (a string)"), In);
			}
			*static_cast<FName*>(Value) = FName(In.get_ref<const std::string&>().c_str());
			return true;

		case EJsonValueKind::String:
			if (!In.is_string())
			{
				return Fail(OutError, Where, TEXT("a string"), In);
			}
			*static_cast<FString*>(Value) = FString(std::string_view(In.get_ref<const std::string&>()));
			return true;

		case EJsonValueKind::NumericStruct:
		case EJsonValueKind::Struct:
		{
			const UScriptStruct* Struct = static_cast<const UStructProperty*>(Property)->Struct;
			const bool bNumeric = Kind == EJsonValueKind::NumericStruct;
			// The short form needs one number for each member, as there are no names to tell which
			// is missing; the object form may leave members out.
			if (bNumeric && In.is_array())
			{
				const TArray<UProperty*>& Members = Struct->GetProperties();
				if (In.size() != size_t(Members.Num()))
				{
					TArray<FString> Names;
					for (const UProperty* Member : Members)
					{
						Names.Add(Member->GetName());
					}
					return Fail(OutError, Where,
						FString::Printf(TEXT("a %s as %d numbers [%s] or an object"), *Struct->GetName(), Members.Num(),
							*FString::Join(Names, TEXT(", "))),
						In);
				}
				for (int32 Index = 0; Index < Members.Num(); ++Index)
				{
					const UNumericProperty* Member = static_cast<const UNumericProperty*>(Members[Index]);
					void* MemberValue = Member->ContainerPtrToValuePtr(Value);
					if (!ReadNumber(Member, MemberValue, In[size_t(Index)], Where, OutError))
					{
						// The member's name goes into the message only when there is one to write.
						const FString MemberName = Member->GetName();
						const FJsonValuePath NamedPath{&Where, *MemberName, INDEX_NONE};
						// ReadNumber stores nothing when it fails, so the same input fails again,
						// this time replacing the message with one that names the member, such as
						// Location.Y.
						return ReadNumber(Member, MemberValue, In[size_t(Index)], NamedPath, OutError);
					}
				}
				return true;
			}
			if (!In.is_object())
			{
				return Fail(OutError, Where,
					FString::Printf(TEXT("a %s (an object of its members%s)"), *Struct->GetName(),
						bNumeric ? TEXT(" or an array of numbers") : TEXT("")),
					In);
			}
			// Members the object does not mention keep what Value already holds.
			return ReadProperties(Struct, Value, In, Context, Where, OutError);
		}

		case EJsonValueKind::Array:
		{
			const UArrayProperty* ArrayProperty = static_cast<const UArrayProperty*>(Property);
			// Both block forms are accepted whatever the file format or length. A list of numbers
			// takes the general path below.
			if (IsPlainByte(ArrayProperty->Inner) && (In.is_binary() || In.is_string()))
			{
				std::vector<uint8> Decoded;
				const std::vector<uint8>* Bytes = &Decoded;
				if (In.is_binary())
				{
					Bytes = &In.get_binary();
				}
				else if (!FAssetDocument::DecodeBase64(In.get_ref<const std::string&>(), Decoded))
				{
					return Fail(OutError, Where, TEXT("bytes as base64 text or an array of numbers"), In);
				}
				ArrayProperty->Resize(Value, int32(Bytes->size()));
				// An empty block may have no data pointer at all, so nothing is copied.
				if (!Bytes->empty())
				{
					FMemory::Memcpy(ArrayProperty->Ops->GetData(Value), Bytes->data(), Bytes->size());
				}
				return true;
			}
			if (!In.is_array())
			{
				return Fail(OutError, Where, TEXT("an array"), In);
			}
			const UProperty* Inner = ArrayProperty->Inner;
			const EJsonValueKind InnerKind = Classify(Inner);
			const int32 Count = int32(In.size());
			// Every element starts from its type's defaults (what the writer compared against), never from
			// what the array held before.
			ArrayProperty->Resize(Value, 0);
			ArrayProperty->Resize(Value, Count);
			// Fetched after the last Resize, which may move the storage. Reading the elements does
			// not resize this array, so the pointer holds for the loop.
			uint8* Elements = static_cast<uint8*>(ArrayProperty->Ops->GetData(Value));
			const int32 Stride = Inner->ElementSize;
			for (int32 Index = 0; Index < Count; ++Index)
			{
				const FJsonValuePath ElementPath{&Where, nullptr, Index};
				if (!ReadValue(
						Inner, InnerKind, Elements + size_t(Index) * size_t(Stride), In[size_t(Index)], Context, ElementPath, OutError))
				{
					return false;
				}
			}
			return true;
		}

		case EJsonValueKind::Set:
		{
			const USetProperty* SetProperty = static_cast<const USetProperty*>(Property);
			if (!In.is_array())
			{
				return Fail(OutError, Where, TEXT("an array of the set's elements"), In);
			}
			const EJsonValueKind ElementKind = Classify(SetProperty->ElementProp);
			// The loaded elements replace the old contents instead of joining them.
			SetProperty->Ops->Empty(Value);
			for (int32 Index = 0; Index < int32(In.size()); ++Index)
			{
				// A new scratch value for each element, so members omitted from one struct take
				// their defaults and not what the previous element held.
				FScratch Element(SetProperty->ElementProp);
				const FJsonValuePath ElementPath{&Where, nullptr, Index};
				if (!ReadValue(SetProperty->ElementProp, ElementKind, Element.Get(), In[size_t(Index)], Context, ElementPath, OutError))
				{
					return false;
				}
				SetProperty->Ops->Add(Value, Element.Get());
			}
			return true;
		}

		case EJsonValueKind::Map:
		{
			const UMapProperty* MapProperty = static_cast<const UMapProperty*>(Property);
			const EJsonValueKind KeyKind = Classify(MapProperty->KeyProp);
			const EJsonValueKind ValueKind = Classify(MapProperty->ValueProp);
			// The same three kinds as in IsTextKey: for these a JSON string is the key itself, for
			// others it is text to be parsed.
			const bool bTextKey = KeyKind == EJsonValueKind::Name || KeyKind == EJsonValueKind::String || KeyKind == EJsonValueKind::Enum;
			MapProperty->Ops->Empty(Value);
			// Shared by both map forms. Index is the pair's position in the data and serves only
			// the error path, which reads like Sockets[0].Key.
			auto ReadPair = [&](const FAssetJson& KeyJson, const FAssetJson& ValueJson, int32 Index)
			{
				FScratch Key(MapProperty->KeyProp);
				const FJsonValuePath PairPath{&Where, nullptr, Index};
				const FJsonValuePath KeyPath{&PairPath, TEXT("Key"), INDEX_NONE};
				// Lets a map with integer keys be given as an object: the key "5" is imported as
				// the number 5, although the writer would produce [5, value].
				if (KeyJson.is_string() && !bTextKey)
				{
					// An object key that stands for a number or another value: its text form.
					FString Error;
					if (!FPropertyText::ImportWhole(
							MapProperty->KeyProp, FString(std::string_view(KeyJson.get_ref<const std::string&>())), Key.Get(), Error))
					{
						return FailText(OutError, KeyPath, Error);
					}
				}
				else if (!ReadValue(MapProperty->KeyProp, KeyKind, Key.Get(), KeyJson, Context, KeyPath, OutError))
				{
					return false;
				}
				const FJsonValuePath ValuePath{&PairPath, TEXT("Value"), INDEX_NONE};
				// The key has to be complete by now, as it selects the storage into which the
				// value is read directly.
				return ReadValue(MapProperty->ValueProp, ValueKind, MapProperty->Ops->FindOrAdd(Value, Key.Get()), ValueJson, Context,
					ValuePath, OutError);
			};
			if (In.is_object())
			{
				int32 Index = 0;
				for (auto It = In.begin(); It != In.end(); ++It, ++Index)
				{
					// The object's key is wrapped as a JSON string so that ReadPair can treat it
					// like the first item of a pair.
					if (!ReadPair(FAssetJson(It.key()), It.value(), Index))
					{
						return false;
					}
				}
				return true;
			}
			if (!In.is_array())
			{
				return Fail(OutError, Where, TEXT("a map (an object, or an array of [key, value] pairs)"), In);
			}
			for (int32 Index = 0; Index < int32(In.size()); ++Index)
			{
				const FAssetJson& Pair = In[size_t(Index)];
				// Checked before indexing, since Pair[0] and Pair[1] need an array of two.
				if (!Pair.is_array() || Pair.size() != 2)
				{
					const FJsonValuePath PairPath{&Where, nullptr, Index};
					return Fail(OutError, PairPath, TEXT("a [key, value] pair"), Pair);
				}
				if (!ReadPair(Pair[0], Pair[1], Index))
				{
					return false;
				}
			}
			return true;
		}

		case EJsonValueKind::Object:
		case EJsonValueKind::Class:
		{
			const UObjectPropertyBase* ObjectProperty = static_cast<const UObjectPropertyBase*>(Property);
			const bool bClass = Kind == EJsonValueKind::Class;
			if (In.is_null())
			{
				ObjectProperty->SetObjectPropertyValue(Value, nullptr);
				return true;
			}
			if (!In.is_string())
			{
				return Fail(OutError, Where, bClass ? TEXT("a class path or null") : TEXT("an object path or null"), In);
			}
			const FString Path(std::string_view(In.get_ref<const std::string&>()));
			// An empty path and None in any letter case mean no object, the same as JSON null.
			if (Path.IsEmpty() || Path.Equals(TEXT("None"), ESearchCase::IgnoreCase))
			{
				ObjectProperty->SetObjectPropertyValue(Value, nullptr);
				return true;
			}
			FString Error;
			// A class reference is resolved against the MetaClass limit, an object reference
			// against the property's own class; the flag tells the resolver which is wanted.
			UObject* Object = bClass ? Context.ResolveReference(Path, static_cast<const UClassProperty*>(Property)->MetaClass, true, Error)
									 : Context.ResolveReference(Path, ObjectProperty->PropertyClass, false, Error);
			// An unresolved path fails the load and leaves the property as it was, instead of
			// quietly setting it to null.
			if (!Object)
			{
				return FailText(OutError, Where, Error);
			}
			ObjectProperty->SetObjectPropertyValue(Value, Object);
			return true;
		}

		case EJsonValueKind::Other:
			break;
	}
	// Other kinds (delegates) load from their text form.
	if (!In.is_string())
	{
		return Fail(OutError, Where, FString::Printf(TEXT("the text form of a %s"), *Property->GetCPPType()), In);
	}
	FString Error;
	if (!FPropertyText::ImportWhole(Property, FString(std::string_view(In.get_ref<const std::string&>())), Value, Error))
	{
		return FailText(OutError, Where, Error);
	}
	return true;
}

// Writes the properties that differ from Defaults, or all saved ones when Defaults is null. A
// reader can restore the omitted ones only by starting from equal defaults.
bool FJsonPropertySerializer::WriteProperties(const UStruct* Struct, const void* Container, const void* Defaults, FAssetJson& OutObject,
	const FJsonWriteContext& Context, FString& OutError)
{
	OutObject = FAssetJson::object();
	for (const UProperty* Property : Struct->GetProperties())
	{
		if (!IsSaved(Property))
		{
			continue;
		}
		if (Defaults && Property->Identical_InContainer(Container, Defaults))
		{
			bool bAllSame = true;
			// The test above covers element 0, so the loop starts at 1. With four elements of
			// which only index 2 differs, the loop stops there and the property is written.
			for (int32 Index = 1; Index < Property->ArrayDim && bAllSame; ++Index)
			{
				bAllSame = Property->Identical(
					Property->ContainerPtrToValuePtr(Container, Index), Property->ContainerPtrToValuePtr(Defaults, Index));
			}
			if (bAllSame)
			{
				continue;
			}
		}
		FAssetJson Value;
		if (Property->ArrayDim == 1)
		{
			// Passing the matching default down lets a nested struct omit its own unchanged
			// members too.
			if (!WriteValue(Property, Property->ContainerPtrToValuePtr(Container), Value, Context, OutError,
					Defaults ? Property->ContainerPtrToValuePtr(Defaults) : nullptr))
			{
				return false;
			}
		}
		else
		{
			Value = FAssetJson::array();
			// Equal elements are written as well, because an element's position in the array is
			// its index.
			for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
			{
				FAssetJson Element;
				if (!WriteValue(Property, Property->ContainerPtrToValuePtr(Container, Index), Element, Context, OutError,
						Defaults ? Property->ContainerPtrToValuePtr(Defaults, Index) : nullptr))
				{
					return false;
				}
				Value.push_back(std::move(Element));
			}
		}
		OutObject[ToStd(Property->GetName())] = std::move(Value);
	}
	return true;
}

// Driven by the keys in the data, not by the struct's members, so properties without a key keep
// the container's current values.
bool FJsonPropertySerializer::ReadProperties(const UStruct* Struct, void* Container, const FAssetJson& Object, FJsonReadContext& Context,
	const FJsonValuePath& Where, FString& OutError)
{
	if (!Object.is_object())
	{
		return Fail(OutError, Where, FString::Printf(TEXT("an object of %s properties"), *Struct->GetName()), Object);
	}
	for (auto It = Object.begin(); It != Object.end(); ++It)
	{
		const std::string& Key = It.key();
		const FJsonReadContext::FMember* Member = Context.FindMember(Struct, Key);
		const FJsonValuePath PropertyPath{&Where, Key.c_str(), INDEX_NONE};
		if (!Member)
		{
			// An unknown key is skipped and not treated as an error, so data naming a property the
			// struct lacks still loads. Warnings may be null, and then the skip is silent.
			if (Context.Warnings)
			{
				Context.Warnings->Add(
					FString::Printf(TEXT("property '%s' is not a property of %s; skipped"), *PropertyPath.ToString(), *Struct->GetName()));
			}
			continue;
		}
		const UProperty* Property = Member->Property;
		// Checked on reading too, so data that names such a property cannot overwrite its runtime
		// value.
		if (Property->HasAnyPropertyFlags(CPF_Transient | CPF_SkipSerialization))
		{
			if (Context.Warnings)
			{
				Context.Warnings->Add(FString::Printf(
					TEXT("property '%s' of %s is transient and never loaded; skipped"), *PropertyPath.ToString(), *Struct->GetName()));
			}
			continue;
		}
		if (Property->ArrayDim == 1)
		{
			if (!ReadValue(
					Property, Member->Kind, Property->ContainerPtrToValuePtr(Container), It.value(), Context, PropertyPath, OutError))
			{
				return false;
			}
			continue;
		}
		const FAssetJson& Elements = It.value();
		// A shorter list is accepted and leaves the remaining elements alone: two values for a
		// property of four set indices 0 and 1. A longer one is refused, as it would write past
		// the property.
		if (!Elements.is_array() || Elements.size() > size_t(Property->ArrayDim))
		{
			return Fail(OutError, PropertyPath, FString::Printf(TEXT("an array of at most %d values"), Property->ArrayDim), Elements);
		}
		for (int32 Index = 0; Index < int32(Elements.size()); ++Index)
		{
			const FJsonValuePath ElementPath{&PropertyPath, nullptr, Index};
			if (!ReadValue(Property, Member->Kind, Property->ContainerPtrToValuePtr(Container, Index), Elements[size_t(Index)], Context,
					ElementPath, OutError))
			{
				return false;
			}
		}
	}
	return true;
}
