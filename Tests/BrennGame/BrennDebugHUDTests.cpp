/*
 * Plays short key scripts into the player's input feed, frame by frame, and checks whether the
 * HUD's debug flag flipped. The expected results show that the press of C counts, and only while
 * Left Alt is already down.
 */
#include "GameTestWorld.h"

#include "BrennDebugHUD.h"
#include "Input/InputFeed.h"
#include "Input/ScriptedInput.h"

namespace
{
// Tests/BrennGame/Maps/Undirected.json brings the player in under the game's game mode, with its HUD;
// the player reads a feed of the test's own.
class DebugHUD : public FGameTestWorld
{
protected:
	FString GetStartMap() const override { return TEXT("Tests/BrennGame/Maps/Undirected.json"); }

	void SetUp() override
	{
		FGameTestWorld::SetUp();
		ASSERT_NE(GetPlayerController(), nullptr);
		Feed.SetViewportSize(1280, 720);
		GetPlayerController()->SetInputFeed(&Feed);
	}

	FInputFeed Feed;
};
} // namespace

TEST_F(DebugHUD, PressingCWhileLeftAltIsHeldFlipsTheDebugFlag)
{
	const struct
	{
		const TCHAR* Name;
		const TCHAR* Script;
		// The state at the end of the script: two presses flip the flag on and off again, so they
		// expect false.
		bool bShowDebug;
	} Cases[] = {
		{TEXT("C alone"), TEXT("0 tap C\n"), false},
		{TEXT("Right Alt with C"), TEXT("0 down RightAlt\n1 tap C\n2 up RightAlt\n"), false},
		{TEXT("Left Alt after C"), TEXT("0 down C\n1 down LeftAlt\n3 up C\n3 up LeftAlt\n"), false},
		{TEXT("Left Alt held, C once"), TEXT("0 down LeftAlt\n2 tap C\n5 up LeftAlt\n"), true},
		{TEXT("Left Alt held, C twice"), TEXT("0 down LeftAlt\n1 tap C\n3 tap C\n5 up LeftAlt\n"), false},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ABrennDebugHUD* HUD = Cast<ABrennDebugHUD>(GetPlayerController()->GetHUD());
		ASSERT_NE(HUD, nullptr);
		// The HUD outlives the case, so the flag is reset.
		HUD->bShowDebug = false;
		FScriptedInput Script;
		FString Error;
		ASSERT_TRUE(FScriptedInput::Parse(Case.Script, Case.Name, Script, Error)) << *Error;
		// Runs one frame past the script's last: a last frame of 5 gives frames 0 to 6.
		for (int32 Frame = 0; Frame <= Script.GetLastFrame() + 1; ++Frame)
		{
			Script.Feed(Frame, Feed);
			Tick(1);
		}
		EXPECT_EQ(HUD->bShowDebug, Case.bShowDebug);
	}
}
