/*
 * Keeps one list of keys with their flags and expands it twice: into a plain array of names and
 * flags, and into the EKeys constants. The array fills a lookup table from key name to flags the
 * first time a key is asked about. An FKey stores just its name, so each of its tests looks that
 * name up through GetKeyFlags and checks bits. A key added to the list must also be declared in
 * EKeys, or its definition doesn't compile.
 */
#include "Input/InputCoreTypes.h"

#include "Input/InputLog.h"
#include "UObject/Reflection.h"

DEFINE_LOG_CATEGORY(LogInput);

REGISTER_STRUCT(FKey, "/Script/Engine")
{
	Builder.Property("KeyName", &FKey::KeyName);
}

namespace
{
// Bits that can be combined: a mouse axis has KF_Axis and KF_Mouse, 1 + 2 = 3. Plain keyboard keys
// have none, so KF_None says nothing about whether a key is known.
enum EKeyFlags : uint8
{
	KF_None = 0,
	KF_Axis = 1 << 0,
	KF_Mouse = 1 << 1,
	KF_Modifier = 1 << 2,
	KF_Gamepad = 1 << 3,
};

// One row of the key list. Name points to a string literal, so a row needs no constructor to run
// and no memory of its own.
struct FKeyInfo
{
	const TCHAR* Name;
	uint8 Flags;
};

// NOTE: the order here is the order of EKeys::GetAllKeys.
#define BRENN_KEYS(KEY)                                                                                                                    \
	KEY(MouseX, KF_Axis | KF_Mouse)                                                                                                        \
	KEY(MouseY, KF_Axis | KF_Mouse)                                                                                                        \
	KEY(MouseScrollUp, KF_Mouse) KEY(MouseScrollDown, KF_Mouse) KEY(MouseWheelAxis, KF_Axis | KF_Mouse) KEY(LeftMouseButton, KF_Mouse)     \
		KEY(RightMouseButton, KF_Mouse) KEY(MiddleMouseButton, KF_Mouse) KEY(ThumbMouseButton, KF_Mouse) KEY(ThumbMouseButton2, KF_Mouse)  \
			KEY(BackSpace, KF_None) KEY(Tab, KF_None) KEY(Enter, KF_None) KEY(Pause, KF_None) KEY(CapsLock, KF_None) KEY(Escape, KF_None)  \
				KEY(SpaceBar, KF_None) KEY(PageUp, KF_None) KEY(PageDown, KF_None) KEY(End, KF_None) KEY(Home, KF_None) KEY(Left, KF_None) \
					KEY(Up, KF_None) KEY(Right, KF_None) KEY(Down, KF_None) KEY(Insert, KF_None) KEY(Delete, KF_None) KEY(Zero, KF_None)   \
						KEY(One, KF_None) KEY(Two, KF_None) KEY(Three, KF_None) KEY(Four, KF_None) KEY(Five, KF_None) KEY(Six, KF_None)    \
							KEY(Seven, KF_None) KEY(Eight, KF_None) KEY(Nine, KF_None) KEY(A, KF_None) KEY(B, KF_None) KEY(C, KF_None)     \
								KEY(D, KF_None) KEY(E, KF_None) KEY(F, KF_None) KEY(G, KF_None) KEY(H, KF_None) KEY(I, KF_None) KEY(       \
									J, KF_None) KEY(K, KF_None) KEY(L, KF_None) KEY(M, KF_None) KEY(N, KF_None) KEY(O, KF_None)            \
									KEY(P, KF_None) KEY(Q, KF_None) KEY(R, KF_None) KEY(S, KF_None) KEY(T, KF_None) KEY(U, KF_None) KEY(   \
										V, KF_None) KEY(W, KF_None) KEY(X, KF_None) KEY(Y, KF_None) KEY(Z, KF_None) KEY(NumPadZero,        \
										KF_None) KEY(NumPadOne, KF_None) KEY(NumPadTwo, KF_None) KEY(NumPadThree, KF_None) KEY(NumPadFour, \
										KF_None) KEY(NumPadFive, KF_None) KEY(NumPadSix, KF_None) KEY(NumPadSeven, KF_None)                \
										KEY(NumPadEight, KF_None) KEY(NumPadNine, KF_None) KEY(Multiply, KF_None) KEY(Add, KF_None)        \
											KEY(Subtract, KF_None) KEY(Decimal, KF_None) KEY(Divide, KF_None) KEY(F1, KF_None) KEY(F2,     \
												KF_None) KEY(F3, KF_None) KEY(F4, KF_None) KEY(F5, KF_None) KEY(F6, KF_None) KEY(F7,       \
												KF_None) KEY(F8, KF_None) KEY(F9, KF_None) KEY(F10, KF_None) KEY(F11, KF_None) KEY(F12,    \
												KF_None) KEY(NumLock, KF_None) KEY(ScrollLock, KF_None) KEY(LeftShift,                     \
												KF_Modifier) KEY(RightShift, KF_Modifier) KEY(LeftControl, KF_Modifier) KEY(RightControl,  \
												KF_Modifier) KEY(LeftAlt, KF_Modifier) KEY(RightAlt, KF_Modifier) KEY(LeftCommand,         \
												KF_Modifier) KEY(RightCommand, KF_Modifier) KEY(Semicolon, KF_None)                        \
												KEY(Equals, KF_None) KEY(Comma, KF_None) KEY(Underscore, KF_None) KEY(Hyphen, KF_None)     \
													KEY(Period, KF_None) KEY(Slash, KF_None) KEY(Tilde, KF_None) KEY(                      \
														LeftBracket, KF_None) KEY(Backslash, KF_None) KEY(RightBracket, KF_None)           \
														KEY(Apostrophe, KF_None) KEY(Gamepad_LeftX, KF_Axis | KF_Gamepad) KEY(             \
															Gamepad_LeftY, KF_Axis | KF_Gamepad) KEY(Gamepad_RightX, KF_Axis | KF_Gamepad) \
															KEY(Gamepad_RightY, KF_Axis | KF_Gamepad) KEY(Gamepad_LeftTriggerAxis,         \
																KF_Axis | KF_Gamepad) KEY(Gamepad_RightTriggerAxis, KF_Axis | KF_Gamepad)  \
																KEY(Gamepad_FaceButton_Bottom, KF_Gamepad)                                 \
																	KEY(Gamepad_FaceButton_Right, KF_Gamepad)                              \
																		KEY(Gamepad_FaceButton_Left, KF_Gamepad)                           \
																			KEY(Gamepad_FaceButton_Top, KF_Gamepad)                        \
																				KEY(Gamepad_LeftShoulder, KF_Gamepad)                      \
																					KEY(Gamepad_RightShoulder, KF_Gamepad)                 \
																						KEY(Gamepad_LeftTrigger, KF_Gamepad)               \
																							KEY(Gamepad_RightTrigger, KF_Gamepad)          \
																								KEY(Gamepad_Special_Left, KF_Gamepad)      \
																									KEY(Gamepad_Special_Right, KF_Gamepad)

// Turns a list entry into a row: KEY(MouseX, KF_Axis | KF_Mouse) becomes {TEXT("MouseX"), 3}. The
// name is made from the same token that names the EKeys constant, so the two can't drift apart.
#define BRENN_KEY_INFO(Name, Flags) {TEXT(#Name), uint8(Flags)},
// Holds only literals and constant flags, so it is ready before any constructor of a static object
// runs. GetKeyFlagTable depends on that when it is called during static initialisation.
const FKeyInfo GKeyInfos[] = {BRENN_KEYS(BRENN_KEY_INFO)};
#undef BRENN_KEY_INFO

// Built on first use, so that keys made during static initialisation of other files still resolve.
const TMap<FName, uint8>& GetKeyFlagTable()
{
	// The lambda runs once, on the first call; later calls return the same table, which is not
	// changed afterwards.
	static const TMap<FName, uint8> Table = []
	{
		TMap<FName, uint8> Result;
		for (const FKeyInfo& Info : GKeyInfos)
		{
			Result.Add(FName(Info.Name), Info.Flags);
		}
		return Result;
	}();
	return Table;
}

// Unknown names and plain keys both give KF_None, so bOutKnown is what tells them apart: Tab gives
// 0 and true, a misspelt name 0 and false.
uint8 GetKeyFlags(FName KeyName, bool& bOutKnown)
{
	const uint8* Flags = GetKeyFlagTable().Find(KeyName);
	bOutKnown = Flags != nullptr;
	return Flags ? *Flags : uint8(KF_None);
}
} // namespace

// Defines the static members that EKeys declares, each built from its own name. AnyKey is defined
// separately and is not in the list, so it has no table entry: IsValid returns false for it and
// GetAllKeys leaves it out.
#define BRENN_KEY_DEFINE(Name, Flags) const FKey EKeys::Name(TEXT(#Name));
BRENN_KEYS(BRENN_KEY_DEFINE)
#undef BRENN_KEY_DEFINE
const FKey EKeys::AnyKey(TEXT("AnyKey"));

void EKeys::GetAllKeys(TArray<FKey>& OutKeys)
{
	// Whatever the caller's array held is dropped, so the result is exactly the key list.
	OutKeys.Reset();
	for (const FKeyInfo& Info : GKeyInfos)
	{
		// Made from the name in the row and not copied from the EKeys constant, so the result
		// doesn't depend on those constants being constructed yet.
		OutKeys.Add(FKey(Info.Name));
	}
}

// Valid means that the name is in the key list; the flags don't matter here. A default FKey goes
// through the same lookup.
bool FKey::IsValid() const
{
	bool bKnown = false;
	GetKeyFlags(KeyName, bKnown);
	return bKnown;
}

bool FKey::IsFloatAxis() const
{
	bool bKnown = false;
	// bKnown can be ignored here: an unknown key has no flags, so the test is false for it. The
	// modifier and gamepad tests rely on the same rule.
	return (GetKeyFlags(KeyName, bKnown) & KF_Axis) != 0;
}

bool FKey::IsMouseButton() const
{
	bool bKnown = false;
	const uint8 Flags = GetKeyFlags(KeyName, bKnown);
	// Mouse keys that are not axes: LeftMouseButton (2) passes, MouseX (3) doesn't. The scroll
	// keys MouseScrollUp and MouseScrollDown carry KF_Mouse alone, so they count as buttons too.
	return (Flags & KF_Mouse) != 0 && (Flags & KF_Axis) == 0;
}

bool FKey::IsModifierKey() const
{
	bool bKnown = false;
	return (GetKeyFlags(KeyName, bKnown) & KF_Modifier) != 0;
}

bool FKey::IsGamepadKey() const
{
	bool bKnown = false;
	// True for sticks and trigger axes as well as for buttons, since both carry KF_Gamepad.
	return (GetKeyFlags(KeyName, bKnown) & KF_Gamepad) != 0;
}
