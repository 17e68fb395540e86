// Text bodies of the composite property kinds (struct, array, map, set, object, class, weak object,
// delegates); the scalar kinds keep theirs next to their classes.

#include "UObject/PropertyText.h"

#include "Assets/AssetLoader.h"
#include "UObject/Properties.h"

#include <new>

namespace
{
bool IsBlank(TCHAR Char)
{
	return Char == ' ' || Char == '\t' || Char == '\r' || Char == '\n';
}

// Raw storage for one value of a property, initialised and destroyed with it.
class FScratchValue
{
public:
	// Holds one element (ElementSize, not GetSize), even for a fixed-size array member. The size
	// is raised to at least 1 and the alignment to at least that of a pointer.
	explicit FScratchValue(const UProperty* InProperty)
		: Property(InProperty), Alignment(FMath::Max(InProperty->GetMinAlignment(), int32(alignof(void*))))
	{
		Memory = ::operator new(SIZE_T(FMath::Max(Property->ElementSize, 1)), std::align_val_t(SIZE_T(Alignment)));
		Property->InitializeValue(Memory);
	}
	// The value is destroyed before its memory goes, and the delete must name the same alignment
	// as the new in the constructor.
	~FScratchValue()
	{
		Property->DestroyValue(Memory);
		::operator delete(Memory, std::align_val_t(SIZE_T(Alignment)));
	}
	// A copy would share Memory, and the value would then be destroyed and freed twice.
	FScratchValue(const FScratchValue&) = delete;
	FScratchValue& operator=(const FScratchValue&) = delete;

	void* Get() const { return Memory; }

private:
	const UProperty* Property;
	int32 Alignment;
	void* Memory = nullptr;
};

// Cuts text quoted in error messages to 40 characters plus "...", so a long config or asset text
// does not flood the message.
FString Shorten(const TCHAR* Text)
{
	FString Result(Text);
	if (Result.Len() > 40)
	{
		Result = Result.Left(40) + TEXT("...");
	}
	return Result;
}

void SetError(FString* OutError, const FString& Message)
{
	if (OutError)
	{
		*OutError = Message;
	}
}

// Imports one list element or struct member given as its own segment of text.
bool ImportSegment(const UProperty* Property, const FString& Segment, void* Data, const FString& Where, FString* OutError)
{
	FString Error;
	if (!FPropertyText::ImportWhole(Property, Segment, Data, Error))
	{
		// Each nesting level puts its own place in front, so a bad third element of an array
		// member Points reads "Points: element 2: ...".
		SetError(OutError, Where + TEXT(": ") + Error);
		return false;
	}
	return true;
}

// A list "(A,B,C)": calls Element for each item. Returns the position after ')' or nullptr.
template <typename TElementFn>
const TCHAR* ImportList(const TCHAR* Buffer, const TCHAR* What, FString* OutError, TElementFn&& Element)
{
	// The whole list is split before the first Element call, so a missing ')' is reported without
	// any item having been imported. When Element returns false it must have set the error itself;
	// nothing is added here.
	TArray<FString> Items;
	FString Error;
	const TCHAR* End = FPropertyText::ReadListItems(Buffer, What, Items, Error);
	if (!End)
	{
		SetError(OutError, Error);
		return nullptr;
	}
	for (int32 Index = 0; Index < Items.Num(); ++Index)
	{
		if (!Element(Index, Items[Index]))
		{
			return nullptr;
		}
	}
	return End;
}

// Reads an object path written bare, quoted, or as Class'Path'.
const TCHAR* ReadObjectPath(const TCHAR* Buffer, FString& OutPath)
{
	// A bare path ends at a blank, ',', ')' or the end of the text, so a reference can stand
	// inside a list. Nothing before such a character gives an empty path and still succeeds; the
	// callers read that as None. StaticMesh'/Game/A.A' gives /Game/A.A.
	const TCHAR* P = FPropertyText::SkipWhitespace(Buffer);
	if (*P == '"')
	{
		return FPropertyText::ReadQuoted(P, OutPath);
	}
	const TCHAR* Start = P;
	while (*P && *P != ',' && *P != ')' && *P != '\'' && !IsBlank(*P))
	{
		++P;
	}
	if (*P == '\'')
	{
		// ClassName'Path': the class name is only a hint; the property's class decides.
		const TCHAR* PathStart = ++P;
		while (*P && *P != '\'')
		{
			++P;
		}
		if (*P != '\'')
		{
			return nullptr;
		}
		OutPath = FString(int32(P - PathStart), PathStart);
		return P + 1;
	}
	OutPath = FString(int32(P - Start), Start);
	return P;
}

UObject* ResolveForProperty(const FString& Path, UClass* RequiredClass, FString& OutError)
{
	return FAssetLoader::ResolveReference(Path, RequiredClass, OutError);
}
}

// Buffer must not be null here, unlike in UProperty::SkipWhitespace, which lets null through.
const TCHAR* FPropertyText::SkipWhitespace(const TCHAR* Buffer)
{
	while (*Buffer && IsBlank(*Buffer))
	{
		++Buffer;
	}
	return Buffer;
}

// Counterpart of ReadQuoted: line breaks and tabs become \n, \r and \t, so the result stays on one
// line and reads back as the same text.
FString FPropertyText::Quote(const FString& Text)
{
	FString Out;
	Out.Reserve(Text.Len() + 2);
	Out += '"';
	for (const TCHAR Char : Text)
	{
		switch (Char)
		{
			case '"':
				Out += TEXT("\\\"");
				break;
			case '\\':
				Out += TEXT("\\\\");
				break;
			case '\n':
				Out += TEXT("\\n");
				break;
			case '\r':
				Out += TEXT("\\r");
				break;
			case '\t':
				Out += TEXT("\\t");
				break;
			default:
				Out += Char;
				break;
		}
	}
	Out += '"';
	return Out;
}

// Buffer must point straight at the opening quote; blanks before it are not skipped. Returns the
// position after the closing quote, or nullptr if there is none, in which case OutText holds
// whatever was read so far.
const TCHAR* FPropertyText::ReadQuoted(const TCHAR* Buffer, FString& OutText)
{
	OutText.Reset();
	if (*Buffer != '"')
	{
		return nullptr;
	}
	const TCHAR* P = Buffer + 1;
	while (*P && *P != '"')
	{
		if (*P == '\\' && P[1])
		{
			++P;
			switch (*P)
			{
				case 'n':
					OutText += '\n';
					break;
				case 'r':
					OutText += '\r';
					break;
				case 't':
					OutText += '\t';
					break;
				default:
					OutText += *P;
					break;
			}
			++P;
			continue;
		}
		OutText += *P++;
	}
	return *P == '"' ? P + 1 : nullptr;
}

// Cuts out the text up to the next ',' or ')' that belongs to the enclosing list, without
// interpreting it. The returned position is on that delimiter, or on the terminator, and the
// caller must check which. For "(X=1,Y=2),B" the segment is "(X=1,Y=2)", since the first comma is
// at depth 1, and the position is on the second comma.
const TCHAR* FPropertyText::ReadSegment(const TCHAR* Buffer, FString& OutSegment)
{
	const TCHAR* P = SkipWhitespace(Buffer);
	const TCHAR* Start = P;
	int32 Depth = 0;
	while (*P)
	{
		const TCHAR Char = *P;
		// Delimiters inside quotes do not count. Single quotes are included for references such as
		// Class'Path'. The quotes stay in the segment, and an unclosed one runs to the end of the
		// text.
		if (Char == '"' || Char == '\'')
		{
			++P;
			while (*P && *P != Char)
			{
				// An escaped character is stepped over together with its backslash, so \" does not
				// end the quoted part.
				P += (*P == '\\' && P[1]) ? 2 : 1;
			}
			if (*P)
			{
				++P;
			}
			continue;
		}
		if (Char == '(')
		{
			++Depth;
		}
		else if (Char == ')')
		{
			// A ')' at depth 0 closes the caller's list, so it is left for the caller to consume.
			if (Depth == 0)
			{
				break;
			}
			--Depth;
		}
		else if (Char == ',' && Depth == 0)
		{
			break;
		}
		++P;
	}
	const TCHAR* End = P;
	while (End > Start && IsBlank(End[-1]))
	{
		--End;
	}
	OutSegment = FString(int32(End - Start), Start);
	return P;
}

// Splits "(A=1,B(2)=x)" into name, index and raw value text; nothing is converted here. "()" gives
// no fields, and a comma right before the ')' is accepted. Returns the position after the ')', so
// text may follow; SplitStructFields is the variant that forbids it.
const TCHAR* FPropertyText::ReadStructFields(const TCHAR* Buffer, const TCHAR* What, TArray<FStructTextField>& OutFields, FString& OutError)
{
	OutFields.Reset();
	const TCHAR* P = SkipWhitespace(Buffer);
	if (*P != '(')
	{
		OutError = FString::Printf(TEXT("expected %s in parentheses, found '%s'"), What, *Shorten(P));
		return nullptr;
	}
	++P;
	for (;;)
	{
		P = SkipWhitespace(P);
		if (*P == ')')
		{
			return P + 1;
		}
		if (!*P)
		{
			OutError = FString::Printf(TEXT("expected ',' or ')' in %s, found the end of the text"), What);
			return nullptr;
		}
		const TCHAR* NameStart = P;
		while (*P && *P != '=' && *P != ',' && *P != ')' && *P != '(' && !IsBlank(*P))
		{
			++P;
		}
		FStructTextField Field;
		Field.Name = FString(int32(P - NameStart), NameStart);
		if (*P == '(')
		{
			const TCHAR* IndexStart = ++P;
			// Only digits are taken, so an empty or negative index is an error. The upper bound is
			// checked in ImportStructText, where the member's ArrayDim is known.
			while (*P >= '0' && *P <= '9')
			{
				++P;
			}
			if (P == IndexStart || *P != ')')
			{
				OutError = FString::Printf(TEXT("expected a member index such as %s(0) in %s"), *Field.Name, What);
				return nullptr;
			}
			Field.ArrayIndex = FCString::Atoi(*FString(int32(P - IndexStart), IndexStart));
			++P;
		}
		P = SkipWhitespace(P);
		if (Field.Name.IsEmpty() || *P != '=')
		{
			OutError = FString::Printf(TEXT("expected Member=Value in %s, found '%s'"), What, *Shorten(NameStart));
			return nullptr;
		}
		P = ReadSegment(P + 1, Field.Value);
		// The quotes are only checked here, not removed: Field.Value keeps them so that a later
		// import can tell quoted text from bare text. The check catches an unclosed quote and
		// stray text such as "a" b while the member name is at hand.
		if (Field.Value.StartsWith(TEXT("\""), ESearchCase::CaseSensitive))
		{
			FString Unquoted;
			const TCHAR* AfterQuote = ReadQuoted(*Field.Value, Unquoted);
			if (!AfterQuote)
			{
				OutError = FString::Printf(TEXT("%s: the quoted text is not closed"), *Field.Name);
				return nullptr;
			}
			if (*SkipWhitespace(AfterQuote))
			{
				OutError = FString::Printf(
					TEXT("%s: expected ',' or ')' after the quoted text, found '%s'"), *Field.Name, *Shorten(AfterQuote));
				return nullptr;
			}
		}
		OutFields.Add(MoveTemp(Field));
		if (*P == ',')
		{
			++P;
		}
		else if (*P != ')')
		{
			// ReadSegment stops only at ',', ')' or the end of the text, so the end is the one
			// case left.
			OutError = FString::Printf(TEXT("expected ',' or ')' in %s, found the end of the text"), What);
			return nullptr;
		}
	}
}

bool FPropertyText::SplitStructFields(const FString& Text, const TCHAR* What, TArray<FStructTextField>& OutFields, FString& OutError)
{
	const TCHAR* End = ReadStructFields(*Text, What, OutFields, OutError);
	if (!End)
	{
		return false;
	}
	End = SkipWhitespace(End);
	if (*End)
	{
		OutError = FString::Printf(TEXT("expected the end of %s, found '%s' after it"), What, *Shorten(End));
		return false;
	}
	return true;
}

// Splits "(A,B)" into raw item texts. Unlike ReadStructFields it keeps empty items: "(A,)" gives
// "A" and an empty second item.
const TCHAR* FPropertyText::ReadListItems(const TCHAR* Buffer, const TCHAR* What, TArray<FString>& OutItems, FString& OutError)
{
	OutItems.Reset();
	const TCHAR* P = SkipWhitespace(Buffer);
	if (*P != '(')
	{
		OutError = FString::Printf(TEXT("expected %s in parentheses, found '%s'"), What, *Shorten(P));
		return nullptr;
	}
	P = SkipWhitespace(P + 1);
	// Without this case "()" would give one empty item instead of an empty list.
	if (*P == ')')
	{
		return P + 1;
	}
	for (;;)
	{
		FString Item;
		P = ReadSegment(P, Item);
		OutItems.Add(MoveTemp(Item));
		if (*P == ')')
		{
			return P + 1;
		}
		if (*P != ',')
		{
			OutError = FString::Printf(TEXT("expected ',' or ')' in %s, found the end of the text"), What);
			return nullptr;
		}
		++P;
	}
}

// Text that does not start with a quote, or whose quote is not closed, comes back unchanged.
// Anything after the closing quote is dropped.
FString FPropertyText::Unquote(const FString& Value)
{
	FString Unquoted;
	if (Value.StartsWith(TEXT("\""), ESearchCase::CaseSensitive) && ReadQuoted(*Value, Unquoted))
	{
		return Unquoted;
	}
	return Value;
}

// Imports a value that must fill the whole text, apart from blanks at both ends.
// Property->ImportText may stop early, since it also serves values inside longer text, so the rest
// is checked here. By then Data may already be written even though the result is false; the
// struct, array, map and set importers therefore pass storage inside a scratch value.
bool FPropertyText::ImportWhole(const UProperty* Property, const FString& Text, void* Data, FString& OutError)
{
	const FString Trimmed = Text.TrimStartAndEnd();
	// Bare strings and names are taken whole: "Tag=hello world" in a config file means that text.
	if (!Trimmed.StartsWith(TEXT("\""), ESearchCase::CaseSensitive))
	{
		if (Property->IsA<UStrProperty>())
		{
			*static_cast<FString*>(Data) = Trimmed;
			return true;
		}
		if (Property->IsA<UNameProperty>())
		{
			*static_cast<FName*>(Data) = FName(*Trimmed);
			return true;
		}
	}
	FString Error;
	const TCHAR* End = Property->ImportText(*Trimmed, Data, &Error);
	if (!End)
	{
		// An importer may fail without setting a message; the text and the C++ type then make up
		// one.
		OutError = Error.IsEmpty() ? FString::Printf(TEXT("cannot read '%s' as %s"), *Shorten(*Trimmed), *Property->GetCPPType()) : Error;
		return false;
	}
	End = SkipWhitespace(End);
	if (*End)
	{
		OutError = FString::Printf(TEXT("expected the end of the value, found '%s' after it"), *Shorten(End));
		return false;
	}
	return true;
}

FString FPropertyText::Export(const UProperty* Property, const void* Data)
{
	FString Out;
	Property->ExportTextItem(Out, Data);
	return Out;
}

namespace
{
// Declared ahead so that ImportText can stand next to ExportTextItem; the definition follows in
// the same unnamed namespace.
const TCHAR* ImportStructText(const UScriptStruct* Struct, const TCHAR* Buffer, void* Data, FString* OutError);
}

// Writes every member, with no comparison against defaults. Elements of a fixed-size array become
// separate entries, such as (Name=A,Slots(0)=B,Slots(1)=C), which is the form ReadStructFields
// takes apart.
void UStructProperty::ExportTextItem(FString& Out, const void* Value) const
{
	Out += '(';
	bool bFirst = true;
	for (UProperty* Member : Struct->GetProperties())
	{
		for (int32 Index = 0; Index < Member->ArrayDim; ++Index)
		{
			if (!bFirst)
			{
				Out += ',';
			}
			bFirst = false;
			Out += Member->GetName();
			if (Member->ArrayDim > 1)
			{
				Out += FString::Printf(TEXT("(%d)"), Index);
			}
			Out += '=';
			Member->ExportTextItem(Out, Member->ContainerPtrToValuePtr(Value, Index));
		}
	}
	Out += ')';
}

const TCHAR* UStructProperty::ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const
{
	// Members missing from the text keep their values; a failure leaves the value as it was.
	FScratchValue Copy(this);
	CopyCompleteValue(Copy.Get(), Data);
	const TCHAR* End = ImportStructText(Struct, Buffer, Copy.Get(), OutError);
	if (End)
	{
		CopyCompleteValue(Data, Copy.Get());
	}
	return End;
}

namespace
{
// Writes members into Data one by one in text order, so an error halfway leaves the earlier ones
// changed; the caller passes a copy for that reason. A member named twice is imported twice, the
// second time over the first result.
const TCHAR* ImportStructText(const UScriptStruct* Struct, const TCHAR* Buffer, void* Data, FString* OutError)
{
	const FString StructName = Struct->GetName();
	TArray<FStructTextField> Fields;
	FString Error;
	const TCHAR* End = FPropertyText::ReadStructFields(
		Buffer, *FString::Printf(TEXT("a %s value (Member=Value,...)"), *StructName), Fields, Error);
	if (!End)
	{
		SetError(OutError, Error);
		return nullptr;
	}
	for (const FStructTextField& Field : Fields)
	{
		UProperty* Member = Struct->FindPropertyByName(FName(*Field.Name));
		if (!Member)
		{
			TArray<FString> Names;
			for (UProperty* Known : Struct->GetProperties())
			{
				Names.Add(Known->GetName());
			}
			SetError(OutError,
				FString::Printf(
					TEXT("'%s' is not a member of %s: expected one of %s"), *Field.Name, *StructName, *FString::Join(Names, TEXT(", "))));
			return nullptr;
		}
		// An ArrayDim of 2 admits indices 0 and 1; a plain member has ArrayDim 1 and admits only
		// 0.
		if (Field.ArrayIndex >= Member->ArrayDim)
		{
			SetError(OutError,
				FString::Printf(TEXT("member %s of %s has %d elements, index %d is out of range"), *Field.Name, *StructName,
					Member->ArrayDim, Field.ArrayIndex));
			return nullptr;
		}
		if (!ImportSegment(Member, Field.Value, Member->ContainerPtrToValuePtr(Data, Field.ArrayIndex), Field.Name, OutError))
		{
			return nullptr;
		}
	}
	return End;
}
}

void UArrayProperty::ExportTextItem(FString& Out, const void* Value) const
{
	Out += '(';
	const int32 Count = Num(Value);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		if (Index > 0)
		{
			Out += ',';
		}
		Inner->ExportTextItem(Out, GetElement(Value, Index));
	}
	Out += ')';
}

const TCHAR* UArrayProperty::ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const
{
	// Starts from an empty array, not from Data, so the text replaces the old elements instead of
	// adding to them. Data is assigned only once every element has been read.
	FScratchValue Result(this);
	const TCHAR* End = ImportList(Buffer, TEXT("an array (A,B,...)"), OutError,
		[&](int32 Index, const FString& Segment)
		{
			// The element's address is looked up after the add, because growing an array can move
			// its storage.
			const int32 NewIndex = AddDefaulted(Result.Get());
			return ImportSegment(Inner, Segment, GetElement(Result.Get(), NewIndex), FString::Printf(TEXT("element %d"), Index), OutError);
		});
	if (End)
	{
		CopyCompleteValue(Data, Result.Get());
	}
	return End;
}

// Each pair gets its own parentheses, as in ((A,1),(B,2)), so that ImportMapPairs can split first
// the pairs and then key from value.
void UMapProperty::ExportTextItem(FString& Out, const void* Value) const
{
	Out += '(';
	bool bFirst = true;
	// ForEach takes a non-const map, hence the cast; the callback only reads keys and values.
	Ops->ForEach(const_cast<void*>(Value),
		[&](void* Key, void* PairValue)
		{
			if (!bFirst)
			{
				Out += ',';
			}
			bFirst = false;
			Out += '(';
			KeyProp->ExportTextItem(Out, Key);
			Out += ',';
			ValueProp->ExportTextItem(Out, PairValue);
			Out += ')';
		});
	Out += ')';
}

namespace
{
const TCHAR* ImportMapPairs(const UMapProperty* Map, const TCHAR* Buffer, void* Data, FString* OutError);
}

const TCHAR* UMapProperty::ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const
{
	// The pairs go into a fresh map, so a successful import replaces the old contents and a failed
	// one leaves Data as it was.
	FScratchValue Result(this);
	const TCHAR* End = ImportMapPairs(this, Buffer, Result.Get(), OutError);
	if (End)
	{
		CopyCompleteValue(Data, Result.Get());
	}
	return End;
}

namespace
{
// Handles each pair in two steps: ImportList yields the segment "(A,(X=1,Y=2))", then ReadSegment
// takes A up to the comma and "(X=1,Y=2)" up to the last ')'. Data is filled as the pairs are
// read, so it must be the caller's scratch map.
const TCHAR* ImportMapPairs(const UMapProperty* Map, const TCHAR* Buffer, void* Data, FString* OutError)
{
	const TCHAR* End = ImportList(Buffer, TEXT("a map ((Key,Value),...)"), OutError,
		[&](int32 Index, const FString& Segment)
		{
			const FString Where = FString::Printf(TEXT("pair %d"), Index);
			const TCHAR* P = FPropertyText::SkipWhitespace(*Segment);
			if (*P != '(')
			{
				SetError(OutError, Where + FString::Printf(TEXT(": expected (Key,Value), found '%s'"), *Shorten(P)));
				return false;
			}
			FString KeyText;
			FString ValueText;
			P = FPropertyText::ReadSegment(P + 1, KeyText);
			if (*P != ',')
			{
				SetError(OutError, Where + TEXT(": expected (Key,Value) with a ',' between them"));
				return false;
			}
			P = FPropertyText::ReadSegment(P + 1, ValueText);
			// Rejects a third part, as in (A,1,2), where the segment ends on ',' instead of ')',
			// and also any text after the pair.
			if (*P != ')' || *FPropertyText::SkipWhitespace(P + 1))
			{
				SetError(OutError, Where + TEXT(": expected ')' after (Key,Value)"));
				return false;
			}
			// The key is read completely in scratch storage first, because it selects the slot.
			// The value is then imported straight into the address FindOrAdd returns.
			FScratchValue Key(Map->KeyProp);
			if (!ImportSegment(Map->KeyProp, KeyText, Key.Get(), Where + TEXT(" key"), OutError))
			{
				return false;
			}
			return ImportSegment(Map->ValueProp, ValueText, Map->Ops->FindOrAdd(Data, Key.Get()), Where + TEXT(" value"), OutError);
		});
	return End;
}
}

void USetProperty::ExportTextItem(FString& Out, const void* Value) const
{
	Out += '(';
	bool bFirst = true;
	Ops->ForEach(const_cast<void*>(Value),
		[&](void* Element)
		{
			if (!bFirst)
			{
				Out += ',';
			}
			bFirst = false;
			ElementProp->ExportTextItem(Out, Element);
		});
	Out += ')';
}

const TCHAR* USetProperty::ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const
{
	FScratchValue Result(this);
	const TCHAR* End = ImportList(Buffer, TEXT("a set (A,B,...)"), OutError,
		[&](int32 Index, const FString& Segment)
		{
			// The element is complete before it is added, since its value determines its place in
			// the set. The index in an error counts items in the text, not elements of the set.
			FScratchValue Element(ElementProp);
			if (!ImportSegment(ElementProp, Segment, Element.Get(), FString::Printf(TEXT("element %d"), Index), OutError))
			{
				return false;
			}
			Ops->Add(Result.Get(), Element.Get());
			return true;
		});
	if (End)
	{
		CopyCompleteValue(Data, Result.Get());
	}
	return End;
}

// A null reference is written as None, which ImportText turns back into null.
void UObjectPropertyBase::ExportTextItem(FString& Out, const void* Value) const
{
	const UObject* Object = GetObjectPropertyValue(Value);
	Out += Object ? Object->GetPathName() : FString(TEXT("None"));
}

// Data changes only on success: a path that does not resolve returns nullptr and leaves the old
// reference in place.
const TCHAR* UObjectPropertyBase::ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const
{
	FString Path;
	const TCHAR* End = ReadObjectPath(Buffer, Path);
	if (!End)
	{
		SetError(OutError, FString::Printf(TEXT("expected a closing ' in the reference '%s'"), *Shorten(Buffer)));
		return nullptr;
	}
	// An empty path counts as None, so the array text (A,,B) has a null reference in the middle.
	if (Path.IsEmpty() || Path.Equals(TEXT("None"), ESearchCase::IgnoreCase))
	{
		SetObjectPropertyValue(Data, nullptr);
		return End;
	}
	FString Error;
	UObject* Object = ResolveForProperty(Path, PropertyClass, Error);
	if (!Object)
	{
		SetError(OutError, Error);
		return nullptr;
	}
	SetObjectPropertyValue(Data, Object);
	return End;
}

// Same steps as the base version, but the path is resolved as a class and against MetaClass, not
// PropertyClass.
const TCHAR* UClassProperty::ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const
{
	FString Path;
	const TCHAR* End = ReadObjectPath(Buffer, Path);
	if (!End)
	{
		SetError(OutError, FString::Printf(TEXT("expected a closing ' in the class reference '%s'"), *Shorten(Buffer)));
		return nullptr;
	}
	if (Path.IsEmpty() || Path.Equals(TEXT("None"), ESearchCase::IgnoreCase))
	{
		SetObjectPropertyValue(Data, nullptr);
		return End;
	}
	FString Error;
	UClass* Class = FAssetLoader::ResolveClassReference(Path, MetaClass, Error);
	if (!Class)
	{
		SetError(OutError, Error);
		return nullptr;
	}
	SetObjectPropertyValue(Data, Class);
	return End;
}

// Delegates: "ObjectPath.Function" or None; multicast "(ObjectPath.Function,...)".

namespace
{
// A delegate without a live object or a function name is written as None, which ImportBinding
// reads as unbound.
void ExportBinding(FString& Out, const FScriptDelegate& Delegate)
{
	const UObject* Object = Delegate.GetUObject();
	if (!Object || Delegate.GetFunctionName().IsNone())
	{
		Out += TEXT("None");
		return;
	}
	Out += Object->GetPathName() + TEXT(".") + Delegate.GetFunctionName().ToString();
}

// Unbinds OutDelegate before reading, so after a failure it is unbound, not left at its former
// binding. None or empty text succeeds with the delegate unbound.
bool ImportBinding(const FString& Text, FScriptDelegate& OutDelegate, FString* OutError)
{
	OutDelegate.Unbind();
	FString Trimmed = Text.TrimStartAndEnd();
	if (Trimmed.StartsWith(TEXT("\""), ESearchCase::CaseSensitive))
	{
		FString Unquoted;
		if (!FPropertyText::ReadQuoted(*Trimmed, Unquoted))
		{
			SetError(OutError, TEXT("expected a closing '\"' in the delegate binding"));
			return false;
		}
		Trimmed = Unquoted;
	}
	if (Trimmed.IsEmpty() || Trimmed.Equals(TEXT("None"), ESearchCase::IgnoreCase))
	{
		return true;
	}
	// Object paths contain dots themselves, so the last one separates the function:
	// /Game/A.A.OnHit gives the object /Game/A.A and the function OnHit. The check below rejects a
	// text with no dot, with nothing before it or with nothing after it.
	const int32 Dot = Trimmed.Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	if (Dot <= 0 || Dot == Trimmed.Len() - 1)
	{
		SetError(OutError, FString::Printf(TEXT("expected a delegate binding ObjectPath.FunctionName, found '%s'"), *Shorten(*Trimmed)));
		return false;
	}
	FString Error;
	UObject* Object = FAssetLoader::ResolveReference(Trimmed.Left(Dot), UObject::StaticClass(), Error);
	if (!Object)
	{
		SetError(OutError, Error);
		return false;
	}
	const FName FunctionName(*Trimmed.RightChop(Dot + 1));
	// Checked before binding, so a misspelt function name is reported at import and not left to
	// show up when the delegate is called.
	if (!Object->FindFunction(FunctionName))
	{
		SetError(OutError, FString::Printf(TEXT("'%s' has no function '%s' to bind"), *Object->GetPathName(), *FunctionName.ToString()));
		return false;
	}
	OutDelegate.BindUFunction(Object, FunctionName);
	return true;
}
}

void UDelegateProperty::ExportTextItem(FString& Out, const void* Value) const
{
	ExportBinding(Out, *static_cast<const FScriptDelegate*>(Value));
}

const TCHAR* UDelegateProperty::ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const
{
	// ReadSegment finds where the binding ends, so End lies on the ',' or ')' that the enclosing
	// text continues with.
	FString Segment;
	const TCHAR* End = FPropertyText::ReadSegment(Buffer, Segment);
	return ImportBinding(Segment, *static_cast<FScriptDelegate*>(Data), OutError) ? End : nullptr;
}

void UMulticastDelegateProperty::ExportTextItem(FString& Out, const void* Value) const
{
	Out += '(';
	bool bFirst = true;
	for (const FScriptDelegate& Binding : static_cast<const FMulticastScriptDelegate*>(Value)->GetInvocationList())
	{
		// Bindings whose object is gone are skipped before the comma is written, so they leave
		// neither an entry nor a stray separator.
		if (!Binding.GetUObject())
		{
			continue;
		}
		if (!bFirst)
		{
			Out += ',';
		}
		bFirst = false;
		ExportBinding(Out, Binding);
	}
	Out += ')';
}

const TCHAR* UMulticastDelegateProperty::ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const
{
	// Bindings gather in Result, so an error in one entry leaves the delegate in Data untouched,
	// while success replaces its whole list.
	FMulticastScriptDelegate Result;
	const TCHAR* End = ImportList(Buffer, TEXT("a list of delegate bindings (Object.Function,...)"), OutError,
		[&](int32 Index, const FString& Segment)
		{
			FScriptDelegate Binding;
			FString Error;
			if (!ImportBinding(Segment, Binding, &Error))
			{
				SetError(OutError, FString::Printf(TEXT("binding %d: %s"), Index, *Error));
				return false;
			}
			// An entry of None is valid text but has no object, so it adds nothing to the list.
			if (Binding.GetUObject())
			{
				Result.Add(Binding);
			}
			return true;
		});
	if (End)
	{
		*static_cast<FMulticastScriptDelegate*>(Data) = Result;
	}
	return End;
}
