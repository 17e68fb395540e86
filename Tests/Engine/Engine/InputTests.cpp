/*
 * Follows input from text to a moving pawn in three stages. Config lines and scripted timelines
 * are parsed, with good and bad text. Then UPlayerInput is driven by hand: a test reports keys
 * with InputKey, runs a frame over a stack of components, and reads what FInputRecorder noted.
 * Last, whole worlds are ticked, where a feed passes through the player controller to the pawn and
 * the debug HUD. Throughout, key events have to be given before the frame that should see them.
 */
#include "InputTestFixture.h"

#include "Components/InputComponent.h"
#include "Config/ConfigFile.h"
#include "Input/InputSettings.h"
#include "Input/ScriptedInput.h"
#include "Logging/LogCapture.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemComponent.h"
#include "Sound/SoundWave.h"
#include "TestTempFolder.h"

#include <cstdio>

namespace
{
FConfigFile MakeInputConfig(const FString& Lines)
{
	FConfigFile File;
	File.Combine(FString(TEXT("[/Script/Engine.InputSettings]\n")) + Lines, TEXT("Config/DefaultInput.ini"));
	return File;
}

// Returns null when no mapping fits. The pointer leads into the array, so it is good only until
// the array changes.
const FInputAxisKeyMapping* FindAxisMapping(const TArray<FInputAxisKeyMapping>& Mappings, const TCHAR* Axis, const FKey& Key)
{
	return Mappings.FindByPredicate(
		[&](const FInputAxisKeyMapping& Mapping) { return Mapping.AxisName == FName(Axis) && Mapping.Key == Key; });
}

// Records which handlers ran, in order, and the last axis values.
class FInputRecorder
{
public:
	TArray<FString> Log;
	// Holds one value per handler run, without a label. With several components, the order of the
	// calls tells whose value it is.
	TArray<float> WalkValues;

	// The order of adding fixes the indices: 0 is Fire pressed, 1 Fire released, 2 Jump pressed,
	// and tests pick bindings by them. The lambdas keep a pointer to this recorder, so it must not
	// move or go away while the component is in use.
	UInputComponent* MakeComponent(const TCHAR* Label)
	{
		UInputComponent* Component = NewObject<UInputComponent>(GetTransientPackage(), UInputComponent::StaticClass());
		const FString Name(Label);
		FInputActionBinding FirePressed(TEXT("Fire"), IE_Pressed);
		FirePressed.ActionDelegate.GetDelegateForManualSet().BindLambda([this, Name] { Log.Add(Name + TEXT(" FirePressed")); });
		Component->AddActionBinding(FirePressed);
		FInputActionBinding FireReleased(TEXT("Fire"), IE_Released);
		FireReleased.ActionDelegate.GetDelegateForManualSet().BindLambda([this, Name] { Log.Add(Name + TEXT(" FireReleased")); });
		Component->AddActionBinding(FireReleased);
		FInputActionBinding JumpPressed(TEXT("Jump"), IE_Pressed);
		JumpPressed.ActionDelegate.GetDelegateForManualSet().BindLambda([this, Name] { Log.Add(Name + TEXT(" JumpPressed")); });
		Component->AddActionBinding(JumpPressed);
		// BindAxis without a handler returns the new binding, whose delegate is filled in
		// afterwards.
		Component->BindAxis(TEXT("Walk")).AxisDelegate.GetDelegateForManualSet().BindLambda([this](float Value) { WalkValues.Add(Value); });
		return Component;
	}
};

class PlayerInputTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FHeadlessEngine::StartupObjectSystem();
		Input = NewObject<UPlayerInput>(GetTransientPackage(), UPlayerInput::StaticClass());
		// Fire has two keys, and Walk has three with different scales, so that sums and cancelling
		// can be tested. D is left unmapped for the case of a key that must not count.
		Input->AddActionMapping(FInputActionKeyMapping(TEXT("Fire"), EKeys::LeftMouseButton));
		Input->AddActionMapping(FInputActionKeyMapping(TEXT("Fire"), EKeys::SpaceBar));
		Input->AddActionMapping(FInputActionKeyMapping(TEXT("Jump"), EKeys::J));
		Input->AddAxisMapping(FInputAxisKeyMapping(TEXT("Walk"), EKeys::W, 1.f));
		Input->AddAxisMapping(FInputAxisKeyMapping(TEXT("Walk"), EKeys::S, -1.f));
		Input->AddAxisMapping(FInputAxisKeyMapping(TEXT("Walk"), EKeys::Up, 0.5f));
	}

	// Runs one frame of 1/60 s. Stack goes from bottom to top: its last component is asked first.
	void Frame(const TArray<UInputComponent*>& Stack, bool bPaused = false) { Input->ProcessInputStack(Stack, 1.f / 60.f, bPaused); }

	UPlayerInput* Input = nullptr;
	FInputRecorder Recorder;
};
} // namespace

TEST(InputSettings, ReadsMappingsInTheEngineForm)
{
	FHeadlessEngine::StartupObjectSystem();
	UInputSettings* Settings = NewObject<UInputSettings>(GetTransientPackage(), UInputSettings::StaticClass());
	TArray<FString> Errors;
	// Between them the lines cover quoted and bare names, blanks after commas, a number ending in
	// f, an omitted scale and a list nested in another.
	EXPECT_TRUE(Settings->LoadFromConfigFile(
		MakeInputConfig(TEXT("+AxisMappings=(AxisName=\"MoveForward\",Key=W,Scale=1.0)\n"
							 "+AxisMappings=(AxisName=MoveRight, Key=A, Scale=-1.f)\n"
							 "+AxisMappings=(AxisName=\"Look\",Key=MouseX)\n"
							 "+ActionMappings=(ActionName=\"PrimaryShootAction\",Key=LeftMouseButton)\n"
							 "+ActionMappings=(ActionName=\"Sprint\",Key=SpaceBar,bShift=True)\n"
							 "+AxisConfig=(AxisKeyName=\"MouseX\",AxisProperties=(DeadZone=0.0,Sensitivity=0.07))\n")),
		&Errors));
	EXPECT_TRUE(Errors.IsEmpty());
	ASSERT_EQ(Settings->AxisMappings.Num(), 3);
	EXPECT_EQ(Settings->AxisMappings[0], FInputAxisKeyMapping(TEXT("MoveForward"), EKeys::W, 1.f));
	EXPECT_EQ(Settings->AxisMappings[1], FInputAxisKeyMapping(TEXT("MoveRight"), EKeys::A, -1.f));
	EXPECT_EQ(Settings->AxisMappings[2], FInputAxisKeyMapping(TEXT("Look"), EKeys::MouseX, 1.f)) << "the scale defaults to 1";
	ASSERT_EQ(Settings->ActionMappings.Num(), 2);
	EXPECT_EQ(Settings->ActionMappings[0], FInputActionKeyMapping(TEXT("PrimaryShootAction"), EKeys::LeftMouseButton));
	// The third argument is the Shift flag, matching bShift=True in the line.
	EXPECT_EQ(Settings->ActionMappings[1], FInputActionKeyMapping(TEXT("Sprint"), EKeys::SpaceBar, true));
	ASSERT_EQ(Settings->AxisConfig.Num(), 1);
	EXPECT_FLOAT_EQ(Settings->AxisConfig[0].AxisProperties.Sensitivity, 0.07f);
	EXPECT_FLOAT_EQ(Settings->AxisConfig[0].AxisProperties.DeadZone, 0.f);
}

TEST(InputSettings, SkipsABadMappingWithOneMessageNamingFileLineAndField)
{
	FHeadlessEngine::StartupObjectSystem();
	struct FCase
	{
		const TCHAR* Line;
		const TCHAR* Message;
	};
	// Each line has a single fault. The last two hold text that many number readers accept: nan is
	// not finite, and 1e39 is beyond the largest float, about 3.4e38.
	const FCase Cases[] = {
		{TEXT("+AxisMappings=(AxisName=\"MoveForward\",Key=Q2,Scale=1.0)"), TEXT("AxisMappings: Key: unknown key 'Q2'")},
		{TEXT("+AxisMappings=(AxisName=\"MoveForward\",Scale=1.0)"), TEXT("AxisMappings: Key: missing")},
		{TEXT("+AxisMappings=(AxisName=\"MoveForward\",Key=W,Scale=fast)"), TEXT("AxisMappings: Scale: expected a number, found 'fast'")},
		{TEXT("+AxisMappings=(AxisName=\"MoveForward\",Key=W,Speed=2)"), TEXT("AxisMappings: unknown field 'Speed'")},
		{TEXT("+AxisMappings=AxisName=MoveForward"), TEXT("AxisMappings: expected a list (Name=Value,...) in parentheses")},
		{TEXT("+ActionMappings=(ActionName=\"Fire,Key=LeftMouseButton)"),
			TEXT("ActionMappings: ActionName: the quoted text is not closed")},
		{TEXT("+ActionMappings=(ActionName=Fire,Key=LeftMouseButton,bAlt=Maybe)"),
			TEXT("ActionMappings: bAlt: expected True or False, found 'Maybe'")},
		{TEXT("+AxisConfig=(AxisKeyName=MouseX,AxisProperties=(Sensitivity=x))"),
			TEXT("AxisConfig: AxisProperties.Sensitivity: expected a number")},
		{TEXT("+AxisMappings=(AxisName=\"MoveForward\",Key=W,Scale=nan)"), TEXT("AxisMappings: Scale: expected a number, found 'nan'")},
		{TEXT("+AxisConfig=(AxisKeyName=MouseX,AxisProperties=(Sensitivity=1e39))"),
			TEXT("AxisConfig: AxisProperties.Sensitivity: expected a number")},
	};
	for (const FCase& Case : Cases)
	{
		UInputSettings* Settings = NewObject<UInputSettings>(GetTransientPackage(), UInputSettings::StaticClass());
		FLogCapture Log;
		TArray<FString> Errors;
		// The bad line sits between two good ones: header on 1, MoveRight on 2, the bad one on 3,
		// Jump on 4. That gives the ":3:" expected below, and the two mappings that have to
		// survive.
		const FString Text = FString(TEXT("+AxisMappings=(AxisName=\"MoveRight\",Key=D,Scale=1.0)\n")) + Case.Line +
			TEXT("\n+ActionMappings=(ActionName=\"Jump\",Key=SpaceBar)\n");
		// False means that something was refused, not that nothing was loaded: the good lines are
		// kept all the same.
		EXPECT_FALSE(Settings->LoadFromConfigFile(MakeInputConfig(Text), &Errors)) << Case.Line;
		ASSERT_EQ(Errors.Num(), 1) << Case.Line;
		EXPECT_TRUE(Errors[0].StartsWith(TEXT("Config/DefaultInput.ini:3: [/Script/Engine.InputSettings] "))) << *Errors[0];
		EXPECT_TRUE(Errors[0].Contains(Case.Message)) << *Errors[0];
		EXPECT_EQ(Log.Count(ELogVerbosity::Error), 1) << "one message per bad line";
		EXPECT_EQ(Settings->AxisMappings.Num() + Settings->ActionMappings.Num(), 2) << "the good lines stay: " << Case.Line;
	}
}

TEST(InputSettings, TheProjectMapsTheGameInputNames)
{
	FHeadlessEngine::StartupObjectSystem();
	UInputSettings* Settings = NewObject<UInputSettings>(GetTransientPackage(), UInputSettings::StaticClass());
	FConfigFile File;
	TArray<FString> Errors;
	// The layers are combined in the order in which the paths are given, since a later one can
	// change what an earlier one set.
	for (const FString& Layer : FConfigCacheIni::GetLayerPaths(TEXT("Input")))
	{
		File.CombineFromFile(Layer, &Errors);
	}
	EXPECT_TRUE(Settings->LoadFromConfigFile(File, &Errors));
	EXPECT_TRUE(Errors.IsEmpty()) << (Errors.IsEmpty() ? "" : *Errors[0]);

	const TArray<FInputAxisKeyMapping>& Axes = Settings->AxisMappings;
	// Asserted before each use, because the line after it dereferences the result.
	ASSERT_NE(FindAxisMapping(Axes, TEXT("MoveForward"), EKeys::W), nullptr);
	EXPECT_EQ(FindAxisMapping(Axes, TEXT("MoveForward"), EKeys::W)->Scale, 1.f);
	ASSERT_NE(FindAxisMapping(Axes, TEXT("MoveForward"), EKeys::S), nullptr);
	EXPECT_EQ(FindAxisMapping(Axes, TEXT("MoveForward"), EKeys::S)->Scale, -1.f);
	ASSERT_NE(FindAxisMapping(Axes, TEXT("MoveRight"), EKeys::D), nullptr);
	EXPECT_EQ(FindAxisMapping(Axes, TEXT("MoveRight"), EKeys::D)->Scale, 1.f);
	ASSERT_NE(FindAxisMapping(Axes, TEXT("MoveRight"), EKeys::A), nullptr);
	EXPECT_EQ(FindAxisMapping(Axes, TEXT("MoveRight"), EKeys::A)->Scale, -1.f);
	// Only the names are required here; which keys turn the view is left open.
	for (const TCHAR* Axis : {TEXT("TurnForward"), TEXT("TurnRight")})
	{
		EXPECT_TRUE(Axes.ContainsByPredicate([Axis](const FInputAxisKeyMapping& M) { return M.AxisName == FName(Axis); })) << Axis;
	}
	EXPECT_TRUE(Settings->ActionMappings.Contains(FInputActionKeyMapping(TEXT("PrimaryShootAction"), EKeys::LeftMouseButton)));
	EXPECT_TRUE(Settings->ActionMappings.Contains(FInputActionKeyMapping(TEXT("SecondaryShootAction"), EKeys::RightMouseButton)));
	EXPECT_FALSE(Axes.ContainsByPredicate([](const FInputAxisKeyMapping& M) { return M.Key == EKeys::MouseX; }))
		<< "the mouse aims through the cursor; it must not turn the controller";
}

TEST_F(PlayerInputTest, ActionsFireOnPressAndReleaseInTheOrderTheKeysMoved)
{
	UInputComponent* Component = Recorder.MakeComponent(TEXT("Pawn"));
	// Three events arrive before one frame. The log has to follow the keys, not the bindings:
	// going through the bindings in turn would put FireReleased before JumpPressed.
	Input->InputKey(EKeys::LeftMouseButton, IE_Pressed);
	Input->InputKey(EKeys::J, IE_Pressed);
	Input->InputKey(EKeys::LeftMouseButton, IE_Released);
	Frame({Component});
	EXPECT_EQ(Recorder.Log, (TArray<FString>{TEXT("Pawn FirePressed"), TEXT("Pawn JumpPressed"), TEXT("Pawn FireReleased")}));

	Recorder.Log.Reset();
	Frame({Component});
	EXPECT_TRUE(Recorder.Log.IsEmpty()) << "a held key fires its action once";
	// J was never released above, so it is still down here.
	Input->InputKey(EKeys::J, IE_Pressed);
	Frame({Component});
	EXPECT_TRUE(Recorder.Log.IsEmpty()) << "pressing a held key again is a repeat, not a press";
	EXPECT_FALSE(Input->InputKey(EKeys::SpaceBar, IE_Released)) << "a key that is not down cannot go up";
}

TEST_F(PlayerInputTest, AnAxisIsTheSumOfItsHeldKeysTimesTheirScales)
{
	struct FCase
	{
		TArray<FKey> Held;
		float Expected;
	};
	// W and S cancel out, 1 - 1 = 0. W with Up gives 1 + 0.5 = 1.5, which shows that the sum is
	// not clamped to 1.
	const FCase Cases[] = {
		{{}, 0.f},
		{{EKeys::W}, 1.f},
		{{EKeys::S}, -1.f},
		{{EKeys::W, EKeys::S}, 0.f},
		{{EKeys::W, EKeys::Up}, 1.5f},
		{{EKeys::D}, 0.f},
	};
	UInputComponent* Component = Recorder.MakeComponent(TEXT("Pawn"));
	for (const FCase& Case : Cases)
	{
		for (const FKey& Key : Case.Held)
		{
			Input->InputKey(Key, IE_Pressed);
		}
		Recorder.WalkValues.Reset();
		Frame({Component});
		ASSERT_EQ(Recorder.WalkValues.Num(), 1) << "an axis handler runs every frame, 0 included";
		EXPECT_FLOAT_EQ(Recorder.WalkValues[0], Case.Expected);
		EXPECT_FLOAT_EQ(Component->GetAxisValue(TEXT("Walk")), Case.Expected);
		// Lets go of the keys and runs a frame, so the next case starts with none down. The value
		// this frame records is dropped by the Reset at the top of the loop.
		Input->FlushPressedKeys();
		Frame({Component});
	}
}

TEST_F(PlayerInputTest, AConsumingBindingHidesItsKeysFromTheComponentsBelow)
{
	UInputComponent* Bottom = Recorder.MakeComponent(TEXT("Bottom"));
	UInputComponent* Top = Recorder.MakeComponent(TEXT("Top"));
	Input->InputKey(EKeys::SpaceBar, IE_Pressed);
	Input->InputKey(EKeys::W, IE_Pressed);
	Frame({Bottom, Top});
	EXPECT_EQ(Recorder.Log, TArray<FString>{TEXT("Top FirePressed")});
	// The bottom handler still runs, but a consumed key reads as 0 for it.
	EXPECT_EQ(Recorder.WalkValues, (TArray<float>{1.f, 0.f})) << "the top takes the axis keys too";

	// Consuming is set on each binding by itself, so both the actions and the axis have to be
	// switched off.
	for (int32 Index = 0; Index < Top->GetNumActionBindings(); ++Index)
	{
		Top->GetActionBinding(Index).bConsumeInput = false;
	}
	Top->AxisBindings[0].bConsumeInput = false;
	Input->FlushPressedKeys();
	// This frame uses up the releases caused by the flush. The log is cleared only after it, or
	// those releases could mix with the presses that follow.
	Frame({Bottom, Top});
	Recorder.Log.Reset();
	Recorder.WalkValues.Reset();
	Input->InputKey(EKeys::SpaceBar, IE_Pressed);
	Input->InputKey(EKeys::W, IE_Pressed);
	Frame({Bottom, Top});
	EXPECT_EQ(Recorder.Log, (TArray<FString>{TEXT("Top FirePressed"), TEXT("Bottom FirePressed")}));
	EXPECT_EQ(Recorder.WalkValues, (TArray<float>{1.f, 1.f}));

	UInputComponent* Blocker = NewObject<UInputComponent>(GetTransientPackage(), UInputComponent::StaticClass());
	// The blocker has no bindings, so the flag alone does the hiding. W is still held and would
	// give 1; the empty WalkValues show that the handlers below are not even called, whereas a
	// consumed key still calls them with 0.
	Blocker->bBlockInput = true;
	Recorder.Log.Reset();
	Recorder.WalkValues.Reset();
	Input->InputKey(EKeys::J, IE_Pressed);
	Frame({Bottom, Top, Blocker});
	EXPECT_TRUE(Recorder.Log.IsEmpty()) << "a blocking component hides everything below it";
	EXPECT_TRUE(Recorder.WalkValues.IsEmpty());
}

TEST_F(PlayerInputTest, BindingsWaitWhileTheGameIsPausedUnlessAskedToRun)
{
	UInputComponent* Component = Recorder.MakeComponent(TEXT("Pawn"));
	Input->InputKey(EKeys::SpaceBar, IE_Pressed);
	Frame({Component}, true);
	EXPECT_TRUE(Recorder.Log.IsEmpty());
	EXPECT_TRUE(Recorder.WalkValues.IsEmpty());

	// The flag belongs to one binding. The press binding and the axis keep their default and stay
	// silent in the second paused frame too.
	Component->GetActionBinding(1).bExecuteWhenPaused = true; // Fire released
	Input->InputKey(EKeys::SpaceBar, IE_Released);
	Frame({Component}, true);
	EXPECT_EQ(Recorder.Log, TArray<FString>{TEXT("Pawn FireReleased")});
}

TEST_F(PlayerInputTest, JustPressedLastsForTheFrameTheKeyWentDown)
{
	Input->InputKey(EKeys::C, IE_Pressed);
	// A frame with no components still advances the state of the keys.
	Frame({});
	EXPECT_TRUE(Input->IsPressed(EKeys::C));
	EXPECT_TRUE(Input->WasJustPressed(EKeys::C));
	Frame({});
	EXPECT_TRUE(Input->IsPressed(EKeys::C));
	EXPECT_FALSE(Input->WasJustPressed(EKeys::C));
	EXPECT_NEAR(Input->GetTimeDown(EKeys::C), 2.f / 60.f, 1e-5f) << "down since before the first of the two frames";
	Input->InputKey(EKeys::C, IE_Released);
	Frame({});
	EXPECT_FALSE(Input->IsPressed(EKeys::C));
	EXPECT_TRUE(Input->WasJustReleased(EKeys::C));
	EXPECT_EQ(Input->GetTimeDown(EKeys::C), 0.f);

	// Down and up between two frames: both events belong to the next frame.
	UInputComponent* Component = Recorder.MakeComponent(TEXT("Pawn"));
	Input->InputKey(EKeys::SpaceBar, IE_Pressed);
	Input->InputKey(EKeys::SpaceBar, IE_Released);
	Frame({Component});
	// The press is reported although the key is already up again. Code that only asks whether a
	// key is held would miss such a short tap.
	EXPECT_TRUE(Input->WasJustPressed(EKeys::SpaceBar));
	EXPECT_FALSE(Input->IsPressed(EKeys::SpaceBar));
	EXPECT_EQ(Recorder.Log, (TArray<FString>{TEXT("Pawn FirePressed"), TEXT("Pawn FireReleased")}));
}

TEST_F(PlayerInputTest, MouseMotionIsAPerFrameDeltaShapedByItsAxisConfig)
{
	FInputAxisConfigEntry Entry;
	Entry.AxisKeyName = EKeys::MouseX.GetFName();
	Entry.AxisProperties.DeadZone = 0.f;
	Entry.AxisProperties.Sensitivity = 0.07f;
	Input->AxisConfig = {Entry};
	// Moves within one frame are added up before the sensitivity is applied: 4 + 6 = 10, times
	// 0.07 is 0.7.
	Input->InputAxis(EKeys::MouseX, 4.f, 1.f / 60.f);
	Input->InputAxis(EKeys::MouseX, 6.f, 1.f / 60.f);
	Input->InputAxis(EKeys::MouseY, -3.f, 1.f / 60.f);
	Frame({});
	EXPECT_FLOAT_EQ(Input->GetKeyValue(EKeys::MouseX), 0.7f) << "10 pixels this frame at 0.07 a pixel";
	EXPECT_FLOAT_EQ(Input->GetKeyValue(EKeys::MouseY), -3.f) << "no axis config: the raw pixels";
	Frame({});
	EXPECT_EQ(Input->GetKeyValue(EKeys::MouseX), 0.f) << "no motion, no value";
}

TEST(ScriptedInput, ReadsATimelineAndRefusesABadLineByLineAndField)
{
	FScriptedInput Script;
	FString Error;
	ASSERT_TRUE(FScriptedInput::Parse(TEXT("# a run\n"
										   "0 down W   # forward\n"
										   "0 mouse 640 360\n"
										   "2 tap LeftMouseButton 2\n"
										   "3 move 4 -2\n"
										   "5 up W\n"),
		TEXT("run.txt"), Script, Error))
		<< *Error;
	// Five event lines give six events, because a tap is stored as two: down at frame 2 and up at
	// frame 2 + 2 = 4. Comments add nothing, and the last frame is that of "up W".
	EXPECT_EQ(Script.Num(), 6);
	EXPECT_EQ(Script.GetLastFrame(), 5);

	FInputFeed Feed;
	Script.Feed(0, Feed);
	EXPECT_TRUE(Feed.IsKeyHeld(EKeys::W));
	float X = 0.f;
	float Y = 0.f;
	ASSERT_TRUE(Feed.GetMousePosition(X, Y));
	EXPECT_EQ(X, 640.f);
	EXPECT_EQ(Y, 360.f);
	Script.Feed(2, Feed);
	EXPECT_TRUE(Feed.IsKeyHeld(EKeys::LeftMouseButton));
	Script.Feed(4, Feed);
	EXPECT_FALSE(Feed.IsKeyHeld(EKeys::LeftMouseButton)) << "a tap of 2 frames lets go 2 frames later";

	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Message;
	};
	const FCase Cases[] = {
		{TEXT("0 down W\nsoon down W\n"), TEXT("run.txt:2: frame: expected a frame number (0 or more), found 'soon'")},
		{TEXT("-1 down W\n"), TEXT("run.txt:1: frame:")},
		{TEXT("0 down WW\n"), TEXT("run.txt:1: down: unknown key 'WW'")},
		{TEXT("0 jump W\n"), TEXT("run.txt:1: event: unknown event 'jump'")},
		{TEXT("0\n"), TEXT("run.txt:1: event: missing")},
		{TEXT("\n\n0 mouse 10\n"), TEXT("run.txt:3: mouse: expected two numbers, x and y")},
		{TEXT("0 move 1 up\n"), TEXT("run.txt:1: move: y: expected a number, found 'up'")},
		{TEXT("0 tap C 0\n"), TEXT("run.txt:1: tap: frames: expected a whole number of 1 or more")},
		{TEXT("0 viewport 0 720\n"), TEXT("run.txt:1: viewport:")},
		{TEXT("0 move nan 1\n"), TEXT("run.txt:1: move: x: expected a number, found 'nan'")},
		{TEXT("0 wheel 1e39\n"), TEXT("run.txt:1: wheel: notches: expected a number")},
		{TEXT("2147483646 tap C 5\n"), TEXT("run.txt:1: tap: frames: the key would be let go after the last frame")},
	};
	for (const FCase& Case : Cases)
	{
		// One event is put in beforehand, so a parser that cleared or filled its output before
		// failing would be noticed.
		FScriptedInput Kept;
		Kept.KeyDown(0, EKeys::A);
		EXPECT_FALSE(FScriptedInput::Parse(Case.Text, TEXT("run.txt"), Kept, Error)) << Case.Text;
		EXPECT_TRUE(Error.StartsWith(Case.Message)) << *Error;
		EXPECT_EQ(Kept.Num(), 1) << "a refused file changes nothing";
	}

	// Files that are no timeline: missing, a folder, or text cut short by a NUL byte.
	const FTestTempFolder Folder;
	// The explicit length keeps the text behind the NUL: 9 characters for the first line, 4 for "2
	// up", 1 for the NUL and 2 for the rest make 16. Without it the string would end after "2 up".
	const FString Nul = Folder.Write("nul.txt", std::string("0 down W\n2 up\0W\n", 16));
	// Each pair is a path and the start of the error expected for it.
	const FString Files[][2] = {
		{TEXT("/nonexistent/run.txt"), TEXT("/nonexistent/run.txt: cannot be opened")},
		{Folder.Path(), Folder.Path() + TEXT(": is a folder, not a file")},
		{Nul, Nul + TEXT(":2: the file holds a NUL byte")},
	};
	for (const FString(&File)[2] : Files)
	{
		FLogCapture Log;
		FScriptedInput Kept;
		Kept.KeyDown(0, EKeys::A);
		EXPECT_FALSE(FScriptedInput::LoadFromFile(File[0], Kept, &Error));
		EXPECT_TRUE(Error.StartsWith(File[1])) << *Error;
		EXPECT_EQ(Log.Count(ELogVerbosity::Error), 1);
		EXPECT_EQ(Kept.Num(), 1) << "a refused file changes nothing";
	}
}

TEST(ScriptedInput, ViewportSizesReachTheFeedToThePixelHoweverLarge)
{
	// 16777217 is 2^24 + 1, the first whole number a float cannot hold; it would become 16777216.
	// 2147483647 would round up to 2^31, which no longer fits an int32.
	const FIntPoint Sizes[] = {FIntPoint(1, 1), FIntPoint(1280, 720), FIntPoint(16777217, 3), FIntPoint(2147483647, 2147483647)};
	for (const FIntPoint& Size : Sizes)
	{
		FScriptedInput Script;
		FString Error;
		ASSERT_TRUE(FScriptedInput::Parse(FString::Printf(TEXT("0 viewport %d %d\n"), Size.X, Size.Y), TEXT("run.txt"), Script, Error))
			<< *Error;
		FInputFeed Feed;
		Script.Feed(0, Feed);
		EXPECT_EQ(Feed.GetViewportSize(), Size) << "a float would round it, and past 2^31 not even fit back";
	}
}

namespace
{
class PlayerControllerInput : public FPlayerWorldFixture
{
};
} // namespace

TEST_F(PlayerControllerInput, LeftAltHeldWhenCGoesDownFlipsTheDebugFlagOncePerPress)
{
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* Script;
		int32 Flips;
	};
	// In "Left Alt after C", C goes down at frame 0 and Alt at frame 1, so no frame has Alt held
	// with C newly down. In "C held through Left Alt", C is new only at frame 1, so holding it
	// until frame 4 adds no flip.
	const FCase Cases[] = {
		{TEXT("C alone"), TEXT("0 tap C\n"), 0},
		{TEXT("Right Alt with C"), TEXT("0 down RightAlt\n1 tap C\n2 up RightAlt\n"), 0},
		{TEXT("Left Alt after C"), TEXT("0 down C\n1 down LeftAlt\n3 up C\n3 up LeftAlt\n"), 0},
		{TEXT("Left Alt held, C once"), TEXT("0 down LeftAlt\n2 tap C\n5 up LeftAlt\n"), 1},
		{TEXT("Left Alt held, C twice"), TEXT("0 down LeftAlt\n1 tap C\n3 tap C\n5 up LeftAlt\n"), 2},
		{TEXT("Left Alt and C in one frame"), TEXT("0 down LeftAlt\n0 tap C\n3 up LeftAlt\n"), 1},
		{TEXT("C held through Left Alt"), TEXT("0 down LeftAlt\n1 down C\n4 up C\n5 up LeftAlt\n"), 1},
	};
	for (const FCase& Case : Cases)
	{
		ADebugKeyTestHUD* HUD = GetTestHUD();
		ASSERT_NE(HUD, nullptr);
		// The cases share one world and one HUD, so the flag and the count of the last case have
		// to be cleared.
		HUD->bShowDebug = false;
		HUD->NumFlips = 0;
		FScriptedInput Script;
		FString Error;
		ASSERT_TRUE(FScriptedInput::Parse(Case.Script, Case.Name, Script, Error)) << *Error;
		// Runs one frame past the last event, so that the releases are processed and the next case
		// starts with its keys up.
		for (int32 Frame = 0; Frame <= Script.GetLastFrame() + 1; ++Frame)
		{
			Script.Feed(Frame, Feed);
			Tick(1);
		}
		EXPECT_EQ(HUD->NumFlips, Case.Flips) << Case.Name;
		// The flag starts cleared, so an odd number of flips leaves it set.
		EXPECT_EQ(HUD->bShowDebug, Case.Flips % 2 == 1) << Case.Name;
		EXPECT_FALSE(Player->IsInputKeyDown(EKeys::LeftAlt)) << Case.Name;
	}
}

TEST_F(PlayerControllerInput, TheControllerStackAsksItsOwnComponentBeforeThePawns)
{
	bool bControllerFired = false;
	FInputActionBinding Binding(TEXT("PrimaryShootAction"), IE_Pressed);
	Binding.ActionDelegate.GetDelegateForManualSet().BindLambda([&bControllerFired] { bControllerFired = true; });
	// The binding consumes its key by default, as the pawn's own do, and the controller's
	// component lies above the pawn's.
	Player->InputComponent->AddActionBinding(Binding);
	Feed.KeyDown(EKeys::LeftMouseButton);
	Tick(1);
	EXPECT_TRUE(bControllerFired);
	EXPECT_EQ(Pawn->NumShotsStarted, 0) << "the controller's binding consumed the key";

	// A component pushed on the stack comes above the controller's own.
	UInputComponent* Menu = NewObject<UInputComponent>(Player, UInputComponent::StaticClass());
	Menu->bBlockInput = true;
	Player->PushInputComponent(Menu);
	Feed.KeyDown(EKeys::W);
	Tick(1);
	// The menu keeps the handler from running, so the field still has its initial 0.
	EXPECT_EQ(Pawn->LastForward, 0.f);
	EXPECT_TRUE(Player->PopInputComponent(Menu));
	// W has been down all along. An axis reads held keys, so the pawn gets its 1 as soon as the
	// menu is gone, with no new press.
	Tick(1);
	EXPECT_EQ(Pawn->LastForward, 1.f);
}

TEST_F(PlayerControllerInput, APossessedPawnMovesOnItsInputInTheFrameTheKeyWentDown)
{
	// A controller spawned after its pawn would otherwise tick after it: the pawn would move a frame late.
	APlayerController* Later = GetWorld()->SpawnActor<APlayerController>(APlayerController::StaticClass());
	ASSERT_NE(Later, nullptr);
	// The feed moves from one controller to the other, so that only Later acts on the key.
	Player->SetInputFeed(nullptr);
	Later->SetInputFeed(&Feed);
	Later->Possess(Pawn);
	ASSERT_EQ(Pawn->GetController(), Later);

	const float StartX = Pawn->GetActorLocation().X;
	Feed.KeyDown(EKeys::W);
	Tick(1);
	// One full step of movement. If the pawn ticked before its controller, it would have consumed
	// an empty sum and the difference would be 0.
	EXPECT_NEAR(Pawn->GetActorLocation().X - StartX, Pawn->Speed * FixedStep, 0.01f);

	const TArray<FTickPrerequisite>& Prerequisites = Pawn->PrimaryActorTick.GetPrerequisites();
	ASSERT_EQ(Prerequisites.Num(), 1) << "the first controller's ordering left with it";
	EXPECT_EQ(Prerequisites[0].PrerequisiteObject.Get(), Later);

	// Giving up the pawn has to remove the ordering as well, or its tick would go on depending on
	// a controller it no longer has.
	Later->UnPossess();
	EXPECT_TRUE(Pawn->PrimaryActorTick.GetPrerequisites().IsEmpty());
}

TEST_F(PlayerControllerInput, AScriptedHeadlessRunMovesThePawnAndRecordsItsSoundsAndEffects)
{
	USoundWave* Shot = NewObject<USoundWave>(GetTransientPackage(), USoundWave::StaticClass(), FName(TEXT("Shot")));
	FWaveData Wave;
	Wave.NumChannels = 1;
	Wave.SampleRate = 22050;
	Wave.Samples = {0, 1000, -1000, 0};
	Shot->SetWaveData(Wave);
	UParticleSystem* Sparks = NewObject<UParticleSystem>(GetTransientPackage(), UParticleSystem::StaticClass());
	// The lifetimes are short so that the sparks of the second shot, fired at frame 40, end before
	// frame 60: 20 frames last about 0.33 s, well over the 0.1 s maximum.
	Sparks->MinLifetime = 0.05f;
	Sparks->MaxLifetime = 0.1f;
	Pawn->ShotSound = Shot;
	Pawn->ShotEffect = Sparks;

	const FTestTempFolder Folder;
	const FString Path = Folder.Write("scripted-run.txt",
		"# forward for half a second, then right; two shots on the way\n"
		"0  down W\n"
		"5  tap  LeftMouseButton\n"
		"30 up   W\n"
		"30 down D\n"
		"40 tap  LeftMouseButton 3\n"
		"45 up   D\n");
	FScriptedInput Script;
	FString Error;
	ASSERT_TRUE(FScriptedInput::LoadFromFile(Path, Script, &Error)) << *Error;
	// The hook gets the feed by pointer and passes on the script's events as the frames run, so
	// this test needs no Feed call of its own.
	GetEngine()->ProcessInputHook = Script.MakeInputHook(&Feed);

	// The last event is at frame 45; the frames after it give the effects time to end.
	Tick(60);
	GetEngine()->ProcessInputHook = nullptr;

	// 30 frames forward and 15 right at 10 cm a frame, along the arm's axes.
	EXPECT_NEAR(Pawn->GetActorLocation().X, 300.f, 0.1f);
	EXPECT_NEAR(Pawn->GetActorLocation().Y, 150.f, 0.1f);
	EXPECT_NEAR(Pawn->GetActorLocation().Z, 100.f, 0.1f);
	EXPECT_EQ(Pawn->ActionLog,
		(TArray<FString>{TEXT("PrimaryPressed"), TEXT("PrimaryReleased"), TEXT("PrimaryPressed"), TEXT("PrimaryReleased")}));

	const TArray<FPlayedSound>& Played = Audio->GetPlayedSounds();
	ASSERT_EQ(Played.Num(), 2);
	for (const FPlayedSound& Sound : Played)
	{
		EXPECT_EQ(Sound.Sound.Get(), Shot);
		EXPECT_TRUE(Sound.bHasLocation);
		EXPECT_EQ(Sound.VolumeMultiplier, 1.f);
	}
	// At frame 5 the pawn stands at 50 or 60, depending on whether the shot or that frame's
	// movement comes first; the tolerance of 10.1 admits both. The second shot's Y follows the
	// same way: ten frames to the right by frame 40 make 100, or 110.
	EXPECT_NEAR(Played[0].Location.X, 50.f, 10.1f) << "the first shot was fired while walking forward";
	// Forward movement had ended by the second shot, so X is exact here.
	EXPECT_NEAR(Played[1].Location.X, 300.f, 0.1f);
	EXPECT_NEAR(Played[1].Location.Y, 100.f, 10.1f);

	// The entries outlast their components, so this counts the effects that were spawned, while
	// the loop checks that none is left.
	ASSERT_EQ(Pawn->SpawnedEffects.Num(), 2);
	for (const TWeakObjectPtr<UParticleSystemComponent>& Effect : Pawn->SpawnedEffects)
	{
		EXPECT_EQ(Effect.Get(), nullptr) << "each effect removed itself once its sparks were gone";
	}
}
