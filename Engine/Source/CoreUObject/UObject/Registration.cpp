/*
 * Turns the compiled-in types of the program into reflection objects. Records are only queued when
 * a registration is constructed, and a later processing pass creates the packages, builds the
 * types kind by kind, links them again, sets package GUIDs and creates default objects. The build
 * bodies store the new object before they fill it in, so types that refer to each other can be
 * built recursively. While a build or a pass is running, a request to process the queue does
 * nothing. The remaining functions add properties and functions to a type during its build.
 */
#include "UObject/Reflection.h"

#include "Misc/Crc.h"
#include "UObject/ObjectSystemInternals.h"
#include "UObject/UObjectArray.h"

#include <vector>

namespace
{
// Holds the pointers as given, without copying the strings, so both names must live as long as the
// record list.
struct FRecord
{
	EDeferredRegistrationKind Kind;
	const TCHAR* PackageName;
	const TCHAR* CppName;
	UObject* (*Build)();
};

// A local static is constructed on first use, so registrations made during static initialization
// find a valid list whichever source file runs first.
std::vector<FRecord>& GetRecords()
{
	static std::vector<FRecord> Records;
	return Records;
}

// Index of the first record not yet handled. It moves forward a whole batch at a time, after the
// batch has its default objects.
size_t GProcessedRecords = 0;
bool GProcessingRecords = false;
int32 GTypeBuildDepth = 0; // inside the build of a type: never start processing all records from there

// Counts instead of setting a flag because builds nest: a class that builds its super inside its
// own build brings the depth to 2, and it returns to 0 only when the outermost build ends.
struct FTypeBuildScope
{
	FTypeBuildScope() { ++GTypeBuildDepth; }
	~FTypeBuildScope() { --GTypeBuildDepth; }
};

// "AActor" -> "Actor", "FVector" -> "Vector", "EAIGoal" stays (enumerations keep their prefix).
const TCHAR* StripPrefix(const TCHAR* CppName)
{
	const TCHAR First = CppName[0];
	// A one-letter name is kept whole, since stripping it would leave an empty name.
	if ((First == 'U' || First == 'A' || First == 'F' || First == 'I') && CppName[1] != '\0')
	{
		return CppName + 1;
	}
	return CppName;
}

// Called repeatedly for the same name, by the processing pass and by the build bodies. This relies
// on CreatePackage giving back an existing package; setting the flags again then changes nothing.
UPackage* GetScriptPackage(const TCHAR* PackageName)
{
	UPackage* Package = CreatePackage(nullptr, PackageName);
	Package->SetPackageFlags(PKG_CompiledIn);
	Package->SetInternalFlags(EInternalObjectFlags::Native);
	return Package;
}
} // namespace

FDeferredRegistration::FDeferredRegistration(
	EDeferredRegistrationKind Kind, const TCHAR* PackageName, const TCHAR* CppName, UObject* (*Build)())
{
	GetRecords().push_back(FRecord{Kind, PackageName, CppName, Build});
}

// Cheap enough to call often: without new records it only compares the count. The depth test keeps
// a half-built type from starting a pass that would link it and create its default object.
COREUOBJECT_API void EnsureRegistrationProcessed()
{
	if (!GProcessingRecords && GTypeBuildDepth == 0 && GProcessedRecords < GetRecords().size())
	{
		ProcessNewlyLoadedUObjects();
	}
}

// Recurses to the root before linking, because a class is laid out on top of its super. Linked
// lasts for one batch, so a base shared by several classes is linked once per batch, and bases
// from earlier batches are linked again.
static void LinkClassAndSupers(UClass* Class, TArray<UClass*>& Linked)
{
	if (!Class || Linked.Contains(Class))
	{
		return;
	}
	LinkClassAndSupers(Class->GetSuperClass(), Linked);
	Class->Link();
	Linked.Add(Class);
}

void ProcessNewlyLoadedUObjects()
{
	// A nested call returns at once; the outer loop picks up whatever was added meanwhile.
	if (GProcessingRecords)
	{
		return;
	}
	GProcessingRecords = true;
	std::vector<FRecord>& Records = GetRecords();
	while (GProcessedRecords < Records.size())
	{
		const size_t Begin = GProcessedRecords;
		// The end is fixed for this batch. Records appended by a Build call land behind it and get
		// their own turn of the while loop, with all the steps in order.
		const size_t End = Records.size();

		// Packages first, then the types in the order their users need them.
		for (size_t Index = Begin; Index < End; ++Index)
		{
			GetScriptPackage(Records[Index].PackageName);
		}
		const EDeferredRegistrationKind Order[] = {EDeferredRegistrationKind::DelegateSignature, EDeferredRegistrationKind::Enum,
			EDeferredRegistrationKind::Struct, EDeferredRegistrationKind::Class};
		for (EDeferredRegistrationKind Kind : Order)
		{
			for (size_t Index = Begin; Index < End; ++Index)
			{
				if (Records[Index].Kind == Kind)
				{
					Records[Index].Build();
				}
			}
		}

		// Types that referred to each other were built while the other was half done: link again now
		// that every flag and property is known, bases first.
		TArray<UClass*> Classes;
		TArray<UClass*> Linked;
		for (size_t Index = Begin; Index < End; ++Index)
		{
			if (Records[Index].Kind == EDeferredRegistrationKind::Class)
			{
				// Build is called a second time just for its result, which relies on it returning
				// the type made in the first round.
				Classes.Add(static_cast<UClass*>(Records[Index].Build()));
			}
			else if (Records[Index].Kind == EDeferredRegistrationKind::Struct)
			{
				static_cast<UScriptStruct*>(Records[Index].Build())->Link();
			}
		}
		for (UClass* Class : Classes)
		{
			LinkClassAndSupers(Class, Linked);
		}

		// Package GUIDs follow from what each package declares.
		for (size_t Index = Begin; Index < End; ++Index)
		{
			UPackage* Package = GetScriptPackage(Records[Index].PackageName);
			FString Declarations;
			// Scans all records, not just this batch, so a package that gains types in a later
			// batch gets a new GUID covering old and new ones. The text follows registration
			// order, for example "AActor;FVector;", so reordering changes the GUID too.
			for (const FRecord& Record : Records)
			{
				if (FCString::Strcmp(Record.PackageName, Records[Index].PackageName) == 0)
				{
					Declarations += Record.CppName;
					Declarations += TEXT(";");
				}
			}
			const uint32 A = FCrc::StrCrc32(*Declarations);
			Package->SetGuid(FGuid(
				A, FCrc::StrCrc32(*Declarations, A), FCrc::StrCrc32(*Declarations, ~A), FCrc::StrCrc32(Records[Index].PackageName, A)));
		}

		for (UClass* Class : Classes)
		{
			Class->GetDefaultObject();
		}
		GProcessedRecords = End;
	}
	GProcessingRecords = false;
}

UClass* GetPrivateStaticClassBody(UClass*& Storage, const FClassRegistrationInfo& Info)
{
	FTypeBuildScope BuildScope;
	// Constructed bare, without the usual construction parameters, as the class object describing
	// UClass may itself still be in the making. Name, outer and class are filled in below.
	UClass* Class = FObjectSystemInternals::ConstructBare<UClass>(RF_Public | RF_Standalone | RF_MarkAsNative);
	// Stored before the super, package and reflection data are touched, so code reached from there
	// that reads Storage finds this class.
	Storage = Class;
	Class->SetPropertiesSize(Info.Size, Info.Alignment);
	Class->ClassConstructor = Info.Constructor;
	Class->ClassAddReferencedObjects = Info.AddReferencedObjects;
	Class->ClassFlags = Info.Flags | CLASS_Native;
	Class->ClassConfigName = FName(TEXT("Engine"));
	static const TCHAR PrefixU[] = TEXT("U");
	static const TCHAR PrefixA[] = TEXT("A");
	FObjectSystemInternals::SetPrefixCPP(Class, Info.CppName[0] == 'A' ? PrefixA : PrefixU);

	if (Info.SuperStaticClass)
	{
		UClass* Super = Info.SuperStaticClass();
		Class->SetSuperStruct(Super);
		// Only the flags in CLASS_Inherit pass down, added to the class's own. The config name
		// from the super replaces the "Engine" default set above.
		Class->ClassFlags |= Super->ClassFlags & CLASS_Inherit;
		Class->ClassConfigName = Super->ClassConfigName;
		Class->ClassWithin = Super->ClassWithin;
	}
	FObjectSystemInternals::SetOuterAndName(Class, GetScriptPackage(Info.PackageName), FName(StripPrefix(Info.CppName)));
	if (!Class->GetClass())
	{
		FObjectSystemInternals::SetClass(Class, UClass::StaticClass());
	}
	// Covers a root class, and also a super whose own ClassWithin was still null when it was
	// copied.
	if (!Class->ClassWithin)
	{
		Class->ClassWithin = UObject::StaticClass();
	}

	// Properties must be added before Link can lay them out. The size was set earlier because
	// AddReflectedProperty checks offsets against it.
	Info.RegisterReflection(Class);
	Class->Link();
	return Class;
}

UScriptStruct* GetStaticStructBody(UScriptStruct*& Storage, const FStructRegistrationInfo& Info)
{
	FTypeBuildScope BuildScope;
	FStaticConstructObjectParameters Params;
	Params.Class = UScriptStruct::StaticClass();
	Params.Outer = GetScriptPackage(Info.PackageName);
	Params.Name = FName(StripPrefix(Info.CppName));
	Params.SetFlags = RF_Public | RF_Standalone | RF_MarkAsNative;
	Params.InternalSetFlags = EInternalObjectFlags::Native;
	UScriptStruct* Struct = static_cast<UScriptStruct*>(StaticConstructObject_Internal(Params));
	Storage = Struct;
	Struct->SetCppStructOps(Info.Ops);
	Info.RegisterReflection(Struct);
	Struct->Link();
	return Struct;
}

UEnum* GetStaticEnumBody(UEnum*& Storage, const FEnumRegistrationInfo& Info)
{
	FTypeBuildScope BuildScope;
	FStaticConstructObjectParameters Params;
	Params.Class = UEnum::StaticClass();
	Params.Outer = GetScriptPackage(Info.PackageName);
	// The full name with its E is used, unlike classes and structs.
	Params.Name = FName(Info.CppName);
	Params.SetFlags = RF_Public | RF_Standalone | RF_MarkAsNative;
	Params.InternalSetFlags = EInternalObjectFlags::Native;
	UEnum* Enum = static_cast<UEnum*>(StaticConstructObject_Internal(Params));
	Storage = Enum;

	const FString Scope = FString(Info.CppName) + TEXT("::");
	TArray<TPair<FName, int64>> Names;
	// Starting at -1 gives an enumeration without entries a _MAX of 0. Names take their index as
	// value, Values bring their own: entries 1 and 8 give a _MAX of 9.
	int64 MaxValue = -1;
	for (int32 Index = 0; Index < Info.NumNames; ++Index)
	{
		Names.Add(TPair<FName, int64>(FName(*(Scope + Info.Names[Index])), int64(Index)));
		MaxValue = int64(Index) > MaxValue ? int64(Index) : MaxValue;
	}
	for (int32 Index = 0; Index < Info.NumValues; ++Index)
	{
		Names.Add(TPair<FName, int64>(FName(*(Scope + Info.Values[Index].Key)), Info.Values[Index].Value));
		MaxValue = Info.Values[Index].Value > MaxValue ? Info.Values[Index].Value : MaxValue;
	}
	Names.Add(TPair<FName, int64>(FName(*(Scope + Info.CppName + TEXT("_MAX"))), MaxValue + 1));
	Enum->SetEnums(Names, UEnum::ECppForm::EnumClass);
	Enum->SetCppType(FString(Info.CppName));
	return Enum;
}

UFunction* GetDelegateSignatureBody(UFunction*& Storage, const FDelegateRegistrationInfo& Info)
{
	FTypeBuildScope BuildScope;
	FStaticConstructObjectParameters Params;
	Params.Class = UDelegateFunction::StaticClass();
	Params.Outer = GetScriptPackage(Info.PackageName);
	// For example, "FOnHit" becomes "OnHit__DelegateSignature".
	Params.Name = FName(*(FString(StripPrefix(Info.CppName)) + TEXT("__DelegateSignature")));
	Params.SetFlags = RF_Public | RF_Standalone | RF_MarkAsNative;
	Params.InternalSetFlags = EInternalObjectFlags::Native;
	UFunction* Signature = static_cast<UFunction*>(StaticConstructObject_Internal(Params));
	Storage = Signature;
	Signature->FunctionFlags = FUNC_Public | FUNC_Delegate | (Info.bMulticast ? FUNC_MulticastDelegate : FUNC_None);
	Info.AddParams(Signature);
	return Signature;
}

UProperty* NewPropertyObject(UClass* PropertyClass, UObject* Outer, FName Name, EPropertyFlags Flags)
{
	FStaticConstructObjectParameters Params;
	Params.Class = PropertyClass;
	Params.Outer = Outer;
	Params.Name = Name;
	Params.SetFlags = RF_Public | RF_MarkAsNative;
	Params.InternalSetFlags = EInternalObjectFlags::Native;
	UProperty* Property = static_cast<UProperty*>(StaticConstructObject_Internal(Params));
	// Assigned, not combined: flags set during construction are lost, so Flags must be complete.
	Property->PropertyFlags = Flags;
	return Property;
}

// The offset is stored first because IsInContainer reads it from the property. An owner of size 0
// skips the range test, as for a new function, whose size comes only with FinishReflectedFunction.
void AddReflectedProperty(UStruct* Owner, UProperty* Property, int32 Offset)
{
	Property->SetOffset_Internal(Offset);
	checkf(Offset >= 0 && (Owner->GetPropertiesSize() == 0 || Property->IsInContainer(Owner->GetPropertiesSize())),
		TEXT("Property %s lies outside of %s"), *Property->GetName(), *Owner->GetName());
	Owner->AddOwnProperty(Property);
}

UFunction* NewReflectedFunction(UClass* Owner, FName Name, EFunctionFlags Flags)
{
	FStaticConstructObjectParameters Params;
	Params.Class = UFunction::StaticClass();
	Params.Outer = Owner;
	Params.Name = Name;
	Params.SetFlags = RF_Public | RF_MarkAsNative;
	Params.InternalSetFlags = Owner->IsNative() ? EInternalObjectFlags::Native : EInternalObjectFlags::None;
	UFunction* Function = static_cast<UFunction*>(StaticConstructObject_Internal(Params));
	Function->FunctionFlags = Flags;
	// The function is in the owner's map from here on, although its parameters and size are still
	// to come.
	Owner->AddFunctionToFunctionMap(Function, Name);
	return Function;
}

void FinishReflectedFunction(UFunction* Function, int32 ParmsSize, int32 ParmsAlignment)
{
	Function->SetPropertiesSize(ParmsSize, ParmsAlignment);
	Function->Link();
	for (UProperty* Parm : Function->GetProperties())
	{
		// Return values and const parameters don't count, even when they carry CPF_OutParm.
		if (Parm->HasAnyPropertyFlags(CPF_OutParm) && !Parm->HasAnyPropertyFlags(CPF_ReturnParm | CPF_ConstParm))
		{
			Function->FunctionFlags |= FUNC_HasOutParms;
		}
	}
}

// Private wins if both access flags are set, and neither means public.
EPropertyFlags NormalizeAccessFlags(EPropertyFlags Flags)
{
	if (Flags & CPF_Private)
	{
		return Flags | CPF_NativeAccessSpecifierPrivate;
	}
	if (Flags & CPF_Protected)
	{
		return Flags | CPF_NativeAccessSpecifierProtected;
	}
	return Flags | CPF_NativeAccessSpecifierPublic;
}

void CheckParamNameCount(const UFunction* Function, int32 NumNames, int32 NumParams)
{
	checkf(
		NumNames == NumParams, TEXT("Function %s: %d parameter names given for %d parameters"), *Function->GetName(), NumNames, NumParams);
}

// The terminator acts as a last comma, so the final name is stored before the loop ends. Blank
// entries are dropped: "Target, Amount,," gives two names, an empty list none. List must not be
// null.
TArray<FName> SplitParamNameList(const TCHAR* List)
{
	TArray<FName> Names;
	FString Current;
	for (const TCHAR* Char = List;; ++Char)
	{
		if (*Char == ',' || *Char == '\0')
		{
			Current.TrimStartAndEndInline();
			if (!Current.IsEmpty())
			{
				Names.Add(FName(*Current));
			}
			Current.Empty();
			if (*Char == '\0')
			{
				break;
			}
		}
		else
		{
			Current += *Char;
		}
	}
	return Names;
}

void SetClassConfigName(UClass* Class, const TCHAR* ConfigName)
{
	Class->SetConfigName(FName(ConfigName));
}
