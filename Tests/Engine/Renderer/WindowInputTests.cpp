/*
 * Checks the way from window events to engine input in two steps. The first test turns SDL
 * keycodes and mouse buttons into key names and asks whether the input system accepts them. The
 * second sends key, mouse, focus and resize events through the viewport handler and reads the
 * resulting state back from the shared input feed.
 */
#include "Input/InputCoreTypes.h"
#include "Input/InputFeed.h"
#include "Window/GameWindow.h"
#include "Window/InputFeedViewportHandler.h"
#include "WorldFixture.h"

#include <gtest/gtest.h>

TEST(GameWindow, EveryKeyTheWindowNamesIsAKeyTheInputSystemKnows)
{
	FHeadlessEngine::StartupObjectSystem();
	// SDL keycodes: printable keys are their character; the others carry bit 30 with the scan code.
	struct FCase
	{
		int32 SDLKeycode;
		const TCHAR* Name;
	};
	// Covers both kinds of keycode: 0x40000052, for example, is bit 30 plus scan code 0x52, and
	// must come out as Up.
	const FCase Cases[] = {
		{'w', TEXT("W")},
		{'a', TEXT("A")},
		{'z', TEXT("Z")},
		{'0', TEXT("Zero")},
		{'7', TEXT("Seven")},
		{' ', TEXT("SpaceBar")},
		{'\r', TEXT("Enter")},
		{27, TEXT("Escape")},
		{'\t', TEXT("Tab")},
		{8, TEXT("BackSpace")},
		{0x400000E2, TEXT("LeftAlt")},
		{0x400000E1, TEXT("LeftShift")},
		{0x400000E0, TEXT("LeftControl")},
		{0x40000052, TEXT("Up")},
		{0x40000050, TEXT("Left")},
		{0x4000003A, TEXT("F1")},
		{0x40000045, TEXT("F12")},
		{'-', TEXT("Hyphen")},
		{'`', TEXT("Tilde")},
	};
	for (const FCase& Case : Cases)
	{
		const FName Name = FGameWindow::GetKeyName(Case.SDLKeycode);
		EXPECT_EQ(Name, FName(Case.Name)) << Case.SDLKeycode;
		// A name can match the table and still be unknown to the input system, so validity is
		// checked separately.
		EXPECT_TRUE(FKey(Name).IsValid()) << *Name.ToString();
	}
	for (int32 Button = 1; Button <= 5; ++Button)
	{
		EXPECT_TRUE(FKey(FGameWindow::GetMouseButtonName(Button)).IsValid()) << Button;
	}
}

TEST(InputFeedViewportHandler, FeedsKeysAndMouseToTheEngineInput)
{
	FHeadlessEngine::StartupObjectSystem();
	FInputFeed& Feed = FInputFeed::Get();
	// The feed is shared by the whole process; resetting it here and at the end keeps the event
	// counts below independent of other tests.
	Feed.Reset();
	FInputFeedViewportHandler Handler;

	Handler.OnKey(FName(TEXT("W")), EViewportKeyAction::Pressed);
	Handler.OnKey(FName(TEXT("W")), EViewportKeyAction::Repeat);
	Handler.OnKey(FName(TEXT("LeftMouseButton")), EViewportKeyAction::Pressed);
	EXPECT_TRUE(Feed.IsKeyHeld(EKeys::W));
	EXPECT_TRUE(Feed.IsKeyHeld(EKeys::LeftMouseButton));
	EXPECT_EQ(Feed.GetNumPendingEvents(), 2); // the repeat adds nothing

	Handler.OnMouseMove(FVector2D(320.f, 200.f), FVector2D(4.f, -3.f));
	float X = 0.f;
	float Y = 0.f;
	// X and Y are compared only if the feed has a position, hence the assert.
	ASSERT_TRUE(Feed.GetMousePosition(X, Y));
	EXPECT_EQ(X, 320.f);
	EXPECT_EQ(Y, 200.f);
	EXPECT_EQ(Feed.GetNumPendingEvents(), 4); // one axis event each for X and Y

	// No release was sent for either key, so losing focus alone must let go of both.
	Handler.OnFocusChanged(false);
	EXPECT_FALSE(Feed.IsKeyHeld(EKeys::W));
	EXPECT_FALSE(Feed.IsKeyHeld(EKeys::LeftMouseButton));

	Handler.OnResize(FIntPoint(1024, 600));
	EXPECT_EQ(Feed.GetViewportSize(), FIntPoint(1024, 600));
	Feed.Reset();
}
