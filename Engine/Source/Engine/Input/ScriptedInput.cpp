/*
 * Keeps a timeline of input events sorted by frame and plays it into an FInputFeed one frame at a
 * time. Events come from chained calls such as KeyDown and Tap, or from text that Parse reads line
 * by line and passes to the same calls. All of them go through Insert, whose ordering both Feed
 * and GetLastFrame rely on. MakeInputHook wraps a copy of the timeline in a callback that advances
 * one frame per call.
 */
#include "Input/ScriptedInput.h"

#include "Input/InputFeed.h"
#include "Input/InputLog.h"
#include "Misc/FileHelper.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

// Searches back from the end and stops at the first event that is not later, so events of one
// frame keep the order they were added in. With frames 1, 3, 3 stored, a new 2 goes to index 1 and
// a new 3 to the end.
FScriptedInput& FScriptedInput::Insert(const FEvent& Event)
{
	int32 Index = Events.Num();
	while (Index > 0 && Events[Index - 1].Frame > Event.Frame)
	{
		--Index;
	}
	Events.Insert(Event, Index);
	return *this;
}

FScriptedInput& FScriptedInput::KeyDown(int32 Frame, const FKey& Key)
{
	return Insert(FEvent{Frame, EKind::KeyDown, Key});
}

FScriptedInput& FScriptedInput::KeyUp(int32 Frame, const FKey& Key)
{
	return Insert(FEvent{Frame, EKind::KeyUp, Key});
}

FScriptedInput& FScriptedInput::Tap(int32 Frame, const FKey& Key, int32 HoldFrames)
{
	KeyDown(Frame, Key);
	// The press is inserted first, so with a hold of 0, or a negative one, it still precedes the
	// release in the same frame. Tap at frame 10 with 3 frames releases at 13.
	return KeyUp(Frame + FMath::Max(HoldFrames, 0), Key);
}

FScriptedInput& FScriptedInput::MouseMove(int32 Frame, float DeltaX, float DeltaY)
{
	return Insert(FEvent{Frame, EKind::MouseMove, FKey(), DeltaX, DeltaY});
}

FScriptedInput& FScriptedInput::MousePosition(int32 Frame, float X, float Y)
{
	return Insert(FEvent{Frame, EKind::MousePosition, FKey(), X, Y});
}

FScriptedInput& FScriptedInput::MouseWheel(int32 Frame, float Delta)
{
	return Insert(FEvent{Frame, EKind::MouseWheel, FKey(), Delta, 0.f});
}

FScriptedInput& FScriptedInput::ViewportSize(int32 Frame, int32 SizeX, int32 SizeY)
{
	return Insert(FEvent{Frame, EKind::ViewportSize, FKey(), 0.f, 0.f, FIntPoint(SizeX, SizeY)});
}

// Keeps no position, so any frame can be fed again or out of order; a frame without events does
// nothing.
void FScriptedInput::Feed(int32 Frame, FInputFeed& Feed) const
{
	for (const FEvent& Event : Events)
	{
		if (Event.Frame != Frame)
		{
			continue;
		}
		switch (Event.Kind)
		{
			case EKind::KeyDown:
				Feed.KeyDown(Event.Key);
				break;
			case EKind::KeyUp:
				Feed.KeyUp(Event.Key);
				break;
			case EKind::MouseMove:
				Feed.MouseMove(Event.A, Event.B);
				break;
			case EKind::MousePosition:
				Feed.SetMousePosition(Event.A, Event.B);
				break;
			case EKind::MouseWheel:
				Feed.MouseWheel(Event.A);
				break;
			case EKind::ViewportSize:
				Feed.SetViewportSize(Event.Size.X, Event.Size.Y);
				break;
		}
	}
}

std::function<void(UWorld*, float)> FScriptedInput::MakeInputHook(FInputFeed* InFeed) const
{
	// Shared by all copies of the returned function, so copying the hook does not restart the
	// timeline. It counts calls from 0 and ignores the elapsed time.
	auto NextFrame = std::make_shared<int32>(0);
	// The timeline is captured by value, so later edits to this object do not reach the hook.
	// InFeed is kept as a plain pointer and must outlive it; when null, the feed is looked up at
	// each call.
	return [Timeline = *this, InFeed, NextFrame](UWorld*, float) { Timeline.Feed((*NextFrame)++, InFeed ? *InFeed : FInputFeed::Get()); };
}

int32 FScriptedInput::GetLastFrame() const
{
	return Events.IsEmpty() ? INDEX_NONE : Events.Last().Frame;
}

namespace
{
bool ParseNumber(const FString& Text, double& OutValue)
{
	if (Text.IsEmpty())
	{
		return false;
	}
	char* End = nullptr;
	// End must reach the terminator, so trailing text as in "1.5x" is refused.
	OutValue = std::strtod(*Text, &End);
	// "nan", "inf" and values beyond a float would reach the game as NaN or infinite mouse input.
	return End && *End == '\0' && std::isfinite(OutValue) && std::fabs(OutValue) <= double(FLT_MAX);
}

bool ParseWhole(const FString& Text, int32& OutValue)
{
	double Value = 0.0;
	// The range is tested before the cast, since converting an out-of-range double to an integer
	// is undefined. "1e2" is taken as 100, while "2.5" fails because the cast yields 2.
	if (!ParseNumber(Text, Value) || Value < -2147483648.0 || Value > 2147483647.0 || Value != double(int64(Value)))
	{
		return false;
	}
	OutValue = int32(Value);
	return true;
}
} // namespace

// Stops at the first bad line and describes it in OutError. OutInput is assigned only after the
// whole text was read, so a failure leaves it as it was. The line "10 tap W 3" adds a press at
// frame 10 and a release at 13.
bool FScriptedInput::Parse(const FString& Text, const FString& SourceName, FScriptedInput& OutInput, FString& OutError)
{
	FScriptedInput Result;
	TArray<FString> Lines;
	// Empty lines are kept so that LineIndex + 1 matches the line number in the source.
	Text.ParseIntoArray(Lines, TEXT("\n"), false);
	for (int32 LineIndex = 0; LineIndex < Lines.Num(); ++LineIndex)
	{
		FString Line = Lines[LineIndex];
		const int32 Comment = Line.Find(TEXT("#"), ESearchCase::CaseSensitive);
		if (Comment != INDEX_NONE)
		{
			Line = Line.Left(Comment);
		}
		TArray<FString> Words;
		Line.ParseIntoArrayWS(Words);
		if (Words.IsEmpty())
		{
			continue;
		}
		auto Fail = [&](const FString& Field, const FString& What)
		{
			// The result is always false, which lets callers report and leave in one return
			// statement.
			OutError = FString::Printf(TEXT("%s:%d: %s: %s"), *SourceName, LineIndex + 1, *Field, *What);
			return false;
		};

		int32 Frame = 0;
		if (!ParseWhole(Words[0], Frame) || Frame < 0)
		{
			return Fail(TEXT("frame"), FString::Printf(TEXT("expected a frame number (0 or more), found '%s'"), *Words[0]));
		}
		if (Words.Num() < 2)
		{
			return Fail(TEXT("event"), TEXT("missing; expected down, up, tap, mouse, move, wheel or viewport"));
		}
		const FString& Command = Words[1];
		const TArray<FString> Args(Words.GetData() + 2, Words.Num() - 2);
		auto ExpectArgs = [&](int32 Min, int32 Max, const TCHAR* Usage)
		{
			if (Args.Num() < Min || Args.Num() > Max)
			{
				return Fail(Command, FString::Printf(TEXT("expected %s"), Usage));
			}
			return true;
		};
		auto ReadKey = [&](FKey& OutKey)
		{
			// Reads Args[0] unchecked, so ExpectArgs has to run first; the short-circuit
			// conditions below ensure that.
			OutKey = FKey{FName(*Args[0])};
			if (!OutKey.IsValid())
			{
				return Fail(Command, FString::Printf(TEXT("unknown key '%s'"), *Args[0]));
			}
			return true;
		};
		auto ReadFloat = [&](int32 Index, const TCHAR* Name, float& OutValue)
		{
			double Value = 0.0;
			if (!ParseNumber(Args[Index], Value))
			{
				return Fail(Command, FString::Printf(TEXT("%s: expected a number, found '%s'"), Name, *Args[Index]));
			}
			OutValue = float(Value);
			return true;
		};

		if (Command == TEXT("down") || Command == TEXT("up"))
		{
			FKey Key;
			if (!ExpectArgs(1, 1, TEXT("one key name")) || !ReadKey(Key))
			{
				return false;
			}
			Command == TEXT("down") ? Result.KeyDown(Frame, Key) : Result.KeyUp(Frame, Key);
		}
		else if (Command == TEXT("tap"))
		{
			FKey Key;
			int32 Hold = 1;
			if (!ExpectArgs(1, 2, TEXT("a key name and, optionally, the frames to hold it")) || !ReadKey(Key))
			{
				return false;
			}
			if (Args.Num() == 2 && (!ParseWhole(Args[1], Hold) || Hold < 1))
			{
				return Fail(Command, FString::Printf(TEXT("frames: expected a whole number of 1 or more, found '%s'"), *Args[1]));
			}
			// Written as a subtraction because Frame + Hold could overflow. Frame is never
			// negative here, so the subtraction cannot.
			if (Hold > std::numeric_limits<int32>::max() - Frame)
			{
				return Fail(Command,
					FString::Printf(TEXT("frames: the key would be let go after the last frame (%d)"), std::numeric_limits<int32>::max()));
			}
			Result.Tap(Frame, Key, Hold);
		}
		else if (Command == TEXT("mouse") || Command == TEXT("move"))
		{
			float X = 0.f;
			float Y = 0.f;
			if (!ExpectArgs(2, 2, TEXT("two numbers, x and y")) || !ReadFloat(0, TEXT("x"), X) || !ReadFloat(1, TEXT("y"), Y))
			{
				return false;
			}
			// "mouse" sets an absolute position, "move" adds a relative motion.
			Command == TEXT("mouse") ? Result.MousePosition(Frame, X, Y) : Result.MouseMove(Frame, X, Y);
		}
		else if (Command == TEXT("wheel"))
		{
			float Delta = 0.f;
			if (!ExpectArgs(1, 1, TEXT("one number of notches")) || !ReadFloat(0, TEXT("notches"), Delta))
			{
				return false;
			}
			Result.MouseWheel(Frame, Delta);
		}
		else if (Command == TEXT("viewport"))
		{
			int32 SizeX = 0;
			int32 SizeY = 0;
			if (!ExpectArgs(2, 2, TEXT("a width and a height in pixels")))
			{
				return false;
			}
			if (!ParseWhole(Args[0], SizeX) || !ParseWhole(Args[1], SizeY) || SizeX < 1 || SizeY < 1)
			{
				return Fail(Command, TEXT("expected a width and a height of 1 pixel or more"));
			}
			Result.ViewportSize(Frame, SizeX, SizeY);
		}
		else
		{
			return Fail(TEXT("event"),
				FString::Printf(TEXT("unknown event '%s'; expected down, up, tap, mouse, move, wheel or viewport"), *Command));
		}
	}
	OutInput = MoveTemp(Result);
	return true;
}

bool FScriptedInput::LoadFromFile(const FString& Path, FScriptedInput& OutInput, FString* OutError)
{
	FString Error;
	FString Text;
	// Parse runs only if the file was loaded, so Error holds the message of the step that failed.
	// The path doubles as the source name in parse messages.
	const bool bOk = FFileHelper::LoadFileToString(Text, Path, Path, Error) && Parse(Text, Path, OutInput, Error);
	if (!bOk)
	{
		UE_LOG(LogInput, Error, TEXT("%s"), *Error);
		if (OutError)
		{
			*OutError = Error;
		}
	}
	return bOk;
}
