/*
 * Gives each flag set of the object model an enum with typed bitwise operators, and gives
 * reflected types the static functions through which they are registered and constructed.
 * GENERATED_CLASS supplies __ConstructInPlace, which at compile time picks the constructor taking
 * an FObjectInitializer if the class has one and the default constructor otherwise. The two traits
 * compare ThisClass or ThisStruct with the type itself, so a subclass that lacks the macro and
 * merely inherits its base's alias reads false. Enumerations take a separate path, from
 * DECLARE_ENUM through TEnumRegistration to StaticEnum.
 */
#pragma once

// Flag enumerations of the object model and the declaration macros that reflected types carry in their
// headers. Registration itself lives in each type's .cpp (see UObject/Reflection.h).

#include "HAL/Platform.h"

#include <new>
#include <type_traits>

// The macros and StaticEnum name these types only through pointers and references, so declarations
// are enough and a header that includes this one does not pull in their definitions.
class UObject;
class UClass;
class UScriptStruct;
class UEnum;
class UFunction;
class FObjectInitializer;
// The builders are templates because StaticRegisterReflection takes one typed by what it
// registers: GENERATED_CLASS(AMyThing, AActor) gives it the parameter TClassBuilder<AMyThing>&.
template <typename T>
class TClassBuilder;
template <typename T>
class TStructBuilder;

// Bitwise operators for the flag enumerations below (plain enums with a fixed underlying type, so that
// RF_Public | RF_Standalone stays an EObjectFlags).
#define BRENN_ENUM_FLAG_OPERATORS(Enum)                                                                                                    \
	inline constexpr Enum operator|(Enum A, Enum B)                                                                                        \
	{                                                                                                                                      \
		return Enum(std::underlying_type_t<Enum>(A) | std::underlying_type_t<Enum>(B));                                                    \
	}                                                                                                                                      \
	inline constexpr Enum operator&(Enum A, Enum B)                                                                                        \
	{                                                                                                                                      \
		return Enum(std::underlying_type_t<Enum>(A) & std::underlying_type_t<Enum>(B));                                                    \
	}                                                                                                                                      \
	inline constexpr Enum operator^(Enum A, Enum B)                                                                                        \
	{                                                                                                                                      \
		return Enum(std::underlying_type_t<Enum>(A) ^ std::underlying_type_t<Enum>(B));                                                    \
	}                                                                                                                                      \
	inline constexpr Enum operator~(Enum A)                                                                                                \
	{                                                                                                                                      \
		return Enum(~std::underlying_type_t<Enum>(A));                                                                                     \
	}                                                                                                                                      \
	inline constexpr Enum& operator|=(Enum& A, Enum B)                                                                                     \
	{                                                                                                                                      \
		return A = A | B;                                                                                                                  \
	}                                                                                                                                      \
	inline constexpr Enum& operator&=(Enum& A, Enum B)                                                                                     \
	{                                                                                                                                      \
		return A = A & B;                                                                                                                  \
	}                                                                                                                                      \
	inline constexpr Enum& operator^=(Enum& A, Enum B)                                                                                     \
	{                                                                                                                                      \
		return A = A ^ B;                                                                                                                  \
	}

enum EObjectFlags : uint32
{
	// Each flag below is one bit, so a value is a set of them: RF_Public | RF_Transient is 0x1 |
	// 0x40 = 0x41.
	RF_NoFlags = 0,
	// A counterpart that FindOrCreateCounterpart makes asks for only four flags of its source:
	// this one, RF_Transient, RF_DefaultSubObject and RF_Transactional. Flags that concern the
	// source's own lifetime, such as RF_Standalone, are not in that mask.
	RF_Public = 1u << 0,
	RF_Standalone = 1u << 1, // kept by garbage collection even when nothing refers to it
	RF_MarkAsNative = 1u << 2,
	RF_Transactional = 1u << 3,
	// InitPropertiesFromArchetype reads this on both sides: a native class's default object takes
	// nothing from its archetype, and an archetype carrying the flag gives an object of a native
	// class only its config values.
	RF_ClassDefaultObject = 1u << 4,
	// Instancing adds this to a copy even when its source lacks it: FindOrCreateCounterpart does
	// so if the destination root is a template, InstanceAddedSubobjects if the new outer is a
	// class default object.
	RF_ArchetypeObject = 1u << 5, // a template for other objects (not a default object)
	RF_Transient = 1u << 6,       // never saved
	RF_MarkAsRootSet = 1u << 7,   // creation asks to be rooted
	RF_TagGarbageTemp = 1u << 8,
	RF_NeedInitialization = 1u << 9, // construction is still running
	RF_NeedLoad = 1u << 10,
	RF_NeedPostLoad = 1u << 11,
	RF_BeginDestroyed = 1u << 12,
	RF_FinishDestroyed = 1u << 13,
	RF_WasLoaded = 1u << 14,
	RF_LoadCompleted = 1u << 15,
	// InstanceAddedSubobjects also sets this on the subobjects it makes from an archetype's, so
	// they look the same as those a constructor made.
	RF_DefaultSubObject = 1u << 16, // made by CreateDefaultSubobject
	RF_InheritableComponentTemplate = 1u << 17,
	// The mask covers bits 0 to 17 and equals 0x3FFFF. A flag added at bit 18 needs the shift
	// raised to 19, or code masking with RF_AllFlags would drop it.
	RF_AllFlags = (1u << 18) - 1,
};
// Has to follow the closing brace, since std::underlying_type_t needs the finished enum. The
// complement also sets bits that no flag uses: ~RF_Public is 0xFFFFFFFE, not RF_AllFlags without
// its lowest bit, so it suits clearing with &= rather than listing flags.
BRENN_ENUM_FLAG_OPERATORS(EObjectFlags)

// Flags the object system keeps for itself (not saved, not copied unless asked).
enum class EInternalObjectFlags : uint32
{
	// As a scoped enum this does not mix with EObjectFlags by accident: passing RF_Public where an
	// internal flag is wanted does not compile.
	None = 0,
	ReachableInCluster = 1u << 0,
	Native = 1u << 1, // made by static registration
	Async = 1u << 2,
	Unreachable = 1u << 3, // found unreachable by the last mark phase
	// The object still exists and can be found until then, which is why InstanceAddedSubobjects
	// tests for it and skips such templates.
	PendingKill = 1u << 4, // destroyed explicitly; references to it are cleared by the next collection
	// The state itself, whereas RF_MarkAsRootSet among the object flags is only the request made
	// at creation.
	RootSet = 1u << 5,     // AddToRoot
	// Spelled out name by name, so a new flag has to be added here as well. Inside the braces the
	// enumerators still have the type uint32, which is why | works before the operators below are
	// defined.
	AllFlags = ReachableInCluster | Native | Async | Unreachable | PendingKill | RootSet,
};
// A scoped enum has no built-in bitwise operators and does not convert to bool, so a test has to
// compare the result: (Flags & EInternalObjectFlags::RootSet) != EInternalObjectFlags::None.
BRENN_ENUM_FLAG_OPERATORS(EInternalObjectFlags)

enum EClassFlags : uint32
{
	// When adding a flag, decide whether it belongs in CLASS_Inherit too. CLASS_Abstract,
	// CLASS_Native and CLASS_Interface are left out of that mask, so a concrete class can derive
	// from an abstract one without becoming abstract through it.
	CLASS_None = 0,
	CLASS_Abstract = 1u << 0,
	CLASS_DefaultConfig = 1u << 1,
	CLASS_Config = 1u << 2,
	CLASS_Transient = 1u << 3,
	CLASS_Parsed = 1u << 4,
	CLASS_AdvancedDisplay = 1u << 5,
	CLASS_Native = 1u << 6,
	CLASS_NoExport = 1u << 7,
	CLASS_NotPlaceable = 1u << 8,
	CLASS_PerObjectConfig = 1u << 9,
	CLASS_EditInlineNew = 1u << 10,
	CLASS_CollapseCategories = 1u << 11,
	CLASS_Interface = 1u << 12,
	CLASS_Const = 1u << 13,
	CLASS_CompiledFromBlueprint = 1u << 14, // made at run time (data classes, test subclasses)
	CLASS_MinimalAPI = 1u << 15,
	CLASS_RequiredAPI = 1u << 16, // declared with the module's export macro
	CLASS_DefaultToInstanced = 1u << 17,
	CLASS_HasInstancedReference = 1u << 18,
	CLASS_Hidden = 1u << 19,
	CLASS_Deprecated = 1u << 20,
	CLASS_HideDropDown = 1u << 21,
	CLASS_GlobalUserConfig = 1u << 22,
	CLASS_Intrinsic = 1u << 23,
	CLASS_Constructed = 1u << 24,
	CLASS_ConfigDoNotCheckDefaults = 1u << 25,
	CLASS_NewerVersionExists = 1u << 26,
	// What a subclass takes over from its base class; the others belong to the declaring class only.
	CLASS_Inherit = CLASS_Transient | CLASS_DefaultConfig | CLASS_Config | CLASS_PerObjectConfig | CLASS_ConfigDoNotCheckDefaults |
		CLASS_NotPlaceable | CLASS_Const | CLASS_HasInstancedReference | CLASS_Deprecated | CLASS_DefaultToInstanced |
		CLASS_GlobalUserConfig,
	// Sets all 32 bits, including 27 to 31 that have no name yet, so unlike RF_AllFlags it need
	// not change when a flag is added.
	CLASS_AllFlags = 0xFFFFFFFFu,
};
BRENN_ENUM_FLAG_OPERATORS(EClassFlags)

enum EPropertyFlags : uint64
{
	// These need 64 bits, as the named flags reach bit 56. The ull suffix matters: shifting a
	// 32-bit 1u by 32 or more is undefined. Some positions, such as 12, 15 and 20, are unused, so
	// a flag's bit cannot be told from its place in the list.
	CPF_None = 0,
	CPF_Edit = 1ull << 0,
	CPF_ConstParm = 1ull << 1,
	CPF_BlueprintVisible = 1ull << 2,
	CPF_ExportObject = 1ull << 3,
	CPF_BlueprintReadOnly = 1ull << 4,
	CPF_Net = 1ull << 5,
	CPF_EditFixedSize = 1ull << 6,
	CPF_Parm = 1ull << 7,
	CPF_OutParm = 1ull << 8,
	CPF_ZeroConstructor = 1ull << 9,
	CPF_ReturnParm = 1ull << 10,
	CPF_DisableEditOnTemplate = 1ull << 11,
	// InitPropertiesFromArchetype looks at this only when it is copying config values alone and
	// bCopyTransients is false. When an object takes every value from its archetype, transient
	// properties are copied with the rest.
	CPF_Transient = 1ull << 13,
	// Decides what an object of a native class takes from a default object: properties without
	// this flag keep what the constructor gave them, because the constructor has already set those
	// defaults.
	CPF_Config = 1ull << 14,
	CPF_DisableEditOnInstance = 1ull << 16,
	CPF_EditConst = 1ull << 17,
	CPF_GlobalConfig = 1ull << 18,
	CPF_InstancedReference = 1ull << 19,
	CPF_DuplicateTransient = 1ull << 21,
	CPF_SubobjectReference = 1ull << 22,
	CPF_SaveGame = 1ull << 24,
	CPF_NoClear = 1ull << 25,
	CPF_ReferenceParm = 1ull << 27,
	CPF_BlueprintAssignable = 1ull << 28,
	CPF_Deprecated = 1ull << 29,
	CPF_IsPlainOldData = 1ull << 30,
	CPF_RepSkip = 1ull << 31,
	// The first flag beyond 32 bits: its value is 0x100000000, so keeping property flags in a
	// uint32 would silently lose this one and those after it.
	CPF_RepNotify = 1ull << 32,
	CPF_Interp = 1ull << 33,
	CPF_NonTransactional = 1ull << 34,
	CPF_EditorOnly = 1ull << 35,
	CPF_NoDestructor = 1ull << 36,
	CPF_AutoWeak = 1ull << 38,
	CPF_ContainsInstancedReference = 1ull << 39,
	CPF_AssetRegistrySearchable = 1ull << 40,
	CPF_SimpleDisplay = 1ull << 41,
	CPF_AdvancedDisplay = 1ull << 42,
	CPF_Protected = 1ull << 43,
	CPF_BlueprintCallable = 1ull << 44,
	CPF_BlueprintAuthorityOnly = 1ull << 45,
	CPF_TextExportTransient = 1ull << 46,
	CPF_NonPIEDuplicateTransient = 1ull << 47,
	CPF_ExposeOnSpawn = 1ull << 48,
	CPF_PersistentInstance = 1ull << 49,
	// UClassProperty::GetCPPType reads this to tell TSubclassOf<T> from a bare UClass*; it also
	// needs a meta class to name T.
	CPF_UObjectWrapper = 1ull << 50,
	CPF_HasGetValueTypeHash = 1ull << 51,
	CPF_NativeAccessSpecifierPublic = 1ull << 52,
	CPF_NativeAccessSpecifierProtected = 1ull << 53,
	CPF_NativeAccessSpecifierPrivate = 1ull << 54,
	CPF_SkipSerialization = 1ull << 55,
	// Access as written in registrations; the native access specifier flags above are derived from them.
	CPF_Private = 1ull << 56,
	CPF_AllFlags = ~0ull,
};
// The operators work in the enum's own uint64, so ~CPF_Edit keeps the upper half set and clearing
// one flag with &= leaves flags such as CPF_RepNotify alone.
BRENN_ENUM_FLAG_OPERATORS(EPropertyFlags)

enum EFunctionFlags : uint32
{
	// Only bits 4, 5 and 15 have no name here; once those are taken, another flag would need a
	// wider underlying type.
	FUNC_None = 0,
	FUNC_Final = 1u << 0,
	FUNC_RequiredAPI = 1u << 1,
	FUNC_BlueprintAuthorityOnly = 1u << 2,
	FUNC_BlueprintCosmetic = 1u << 3,
	FUNC_Net = 1u << 6,
	FUNC_NetReliable = 1u << 7,
	FUNC_NetRequest = 1u << 8,
	FUNC_Exec = 1u << 9,
	FUNC_Native = 1u << 10,
	FUNC_Event = 1u << 11,
	FUNC_NetResponse = 1u << 12,
	FUNC_Static = 1u << 13,
	FUNC_NetMulticast = 1u << 14,
	FUNC_MulticastDelegate = 1u << 16,
	// Access is three separate bits, not one field, so the type itself does not stop two of them
	// from being set together.
	FUNC_Public = 1u << 17,
	FUNC_Private = 1u << 18,
	FUNC_Protected = 1u << 19,
	FUNC_Delegate = 1u << 20,
	FUNC_NetServer = 1u << 21,
	FUNC_HasOutParms = 1u << 22,
	FUNC_HasDefaults = 1u << 23,
	FUNC_NetClient = 1u << 24,
	FUNC_DLLImport = 1u << 25,
	FUNC_BlueprintCallable = 1u << 26,
	FUNC_BlueprintEvent = 1u << 27,
	FUNC_BlueprintPure = 1u << 28,
	FUNC_EditorOnly = 1u << 29,
	FUNC_Const = 1u << 30,
	// The u suffix makes this 0x80000000. A signed 1 << 31 would be negative and could not
	// initialise a uint32 enumerator.
	FUNC_NetValidate = 1u << 31,
	FUNC_AllFlags = 0xFFFFFFFFu,
};
BRENN_ENUM_FLAG_OPERATORS(EFunctionFlags)

enum EStructFlags : uint32
{
	STRUCT_NoFlags = 0,
	STRUCT_Native = 1u << 0,
	STRUCT_IdenticalNative = 1u << 1, // the native type has operator== and Identical uses it
	STRUCT_HasInstancedReference = 1u << 2,
	STRUCT_NoExport = 1u << 3,
	STRUCT_Atomic = 1u << 4,
	STRUCT_Immutable = 1u << 5,
	STRUCT_AddStructReferencedObjects = 1u << 6,
	STRUCT_RequiredAPI = 1u << 9,
	// Says nothing about copying: a struct whose owning pointer starts as null may have an
	// all-zero default and still need its copy constructor, so test STRUCT_IsPlainOldData before
	// copying bytes.
	STRUCT_ZeroConstructor = 1u << 14, // all-zero bytes are its default value
	STRUCT_IsPlainOldData = 1u << 15,  // trivially copyable and destructible
	STRUCT_NoDestructor = 1u << 16,
	STRUCT_CopyNative = 1u << 18,
	// Flags that describe one native type's layout or operators stay out of this mask, because a
	// derived struct can add a member that breaks them: a string member ends being plain old data
	// whatever the base was.
	STRUCT_Inherit = STRUCT_HasInstancedReference | STRUCT_Atomic,
};
BRENN_ENUM_FLAG_OPERATORS(EStructFlags)

enum EPackageFlags : uint32
{
	// Neither this enum nor EStructFlags has an AllFlags mask, and the positions have gaps: bits
	// 3, 8 to 16, 18 and 19 are unnamed here.
	PKG_None = 0,
	PKG_NewlyCreated = 1u << 0,
	PKG_ClientOptional = 1u << 1,
	PKG_ServerSideOnly = 1u << 2,
	PKG_CompiledIn = 1u << 4, // holds the reflection data of native code
	PKG_ForDiffing = 1u << 5,
	PKG_EditorOnly = 1u << 6,
	PKG_Developer = 1u << 7,
	PKG_ContainsMap = 1u << 17,
	PKG_RuntimeGenerated = 1u << 20,
};
BRENN_ENUM_FLAG_OPERATORS(EPackageFlags)

// Markers kept for readers; registration is written in the .cpp.
#define UCLASS(...)
#define USTRUCT(...)
#define UENUM(...)
#define UPROPERTY(...)
#define UFUNCTION(...)
#define UPARAM(...)
#define UMETA(...)
#define UINTERFACE(...)
#define GENERATED_BODY(...)
#define GENERATED_UCLASS_BODY(...)
#define GENERATED_USTRUCT_BODY(...)

// First line of every reflected class: GENERATED_CLASS(AMyThing, AActor).
// NOTE: it leaves the access at private, as if it were not there.
#define GENERATED_CLASS(TClass, TSuperClass)                                                                                               \
public:                                                                                                                                    \
	using ThisClass = TClass;                                                                                                              \
	using Super = TSuperClass;                                                                                                             \
	static UClass* StaticClass();                                                                                                          \
	static void StaticRegisterReflection(TClassBuilder<TClass>& Builder);                                                                  \
	/* Runs the class's constructor on memory the object system provides (inside the class for access). */                                 \
	template <typename TSelf = TClass>                                                                                                     \
	static void __ConstructInPlace(void* Memory, const FObjectInitializer& ObjectInitializer)                                              \
	{                                                                                                                                      \
		if constexpr (requires(const FObjectInitializer& OI) { TSelf(OI); })                                                               \
			::new (Memory) TSelf(ObjectInitializer);                                                                                       \
		else                                                                                                                               \
			::new (Memory) TSelf();                                                                                                        \
	}                                                                                                                                      \
                                                                                                                                           \
private:

// First line of every reflected struct: GENERATED_STRUCT(FVoxelColor). Keeps the access at public.
#define GENERATED_STRUCT(TStruct)                                                                                                          \
public:                                                                                                                                    \
	using ThisStruct = TStruct;                                                                                                            \
	static UScriptStruct* StaticStruct();                                                                                                  \
	static void StaticRegisterReflection(TStructBuilder<TStruct>& Builder);

// True for a class that declares GENERATED_CLASS itself (not only through a base class).
template <typename T>
inline constexpr bool TIsReflectedClass_V = requires
{
	typename T::ThisClass;
	requires std::is_same_v<typename T::ThisClass, T>;
};

// True for a struct that declares GENERATED_STRUCT itself.
template <typename T>
inline constexpr bool TIsReflectedStruct_V = requires
{
	typename T::ThisStruct;
	requires std::is_same_v<typename T::ThisStruct, T>;
};

// Registered enumerations: DECLARE_ENUM(EAIGoal) after the enum in its header, REGISTER_ENUM in a .cpp.
template <typename TEnum>
struct TEnumRegistration
{
	// The answer for an enum without DECLARE_ENUM. This primary template has no Get, so StaticEnum
	// checks the constant to report the omission in words.
	static constexpr bool bRegistered = false;
};

// Use it at global scope, where TEnumRegistration lives, and before anything asks for StaticEnum
// of that enum; specialising a template after it was instantiated is an error. It only declares
// Get, so an enum that is declared but never registered compiles and then fails to link where
// StaticEnum is used.
#define DECLARE_ENUM(TEnum)                                                                                                                \
	template <>                                                                                                                            \
	struct TEnumRegistration<TEnum>                                                                                                        \
	{                                                                                                                                      \
		static constexpr bool bRegistered = true;                                                                                          \
		static UEnum* Get();                                                                                                               \
	};

// The enum type cannot be deduced as there are no parameters, so callers name it:
// StaticEnum<EAIGoal>().
template <typename TEnum>
UEnum* StaticEnum()
{
	// Stops an undeclared enum at compile time with a message that names the remedy.
	static_assert(TEnumRegistration<TEnum>::bRegistered, "StaticEnum needs DECLARE_ENUM(TEnum) after the enum");
	return TEnumRegistration<TEnum>::Get();
}
