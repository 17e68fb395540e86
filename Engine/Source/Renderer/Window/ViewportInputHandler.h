#pragma once

#include "CoreMinimal.h"
#include "Math/IntPoint.h"
#include "Math/Vector2D.h"

enum class EViewportKeyAction : uint8
{
	Pressed,
	Released,
	Repeat, // the key is held and the system repeats it
};

// Receives the window's keyboard and mouse events (game thread, from FGameWindow::PumpEvents).
// Keys are named as the engine's input names them: "A".."Z", "Zero".."Nine", "SpaceBar", "Enter",
// "Escape", "Tab", "BackSpace", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt",
// "RightAlt", "Up", "Down", "Left", "Right", "F1".."F12", "LeftMouseButton", "RightMouseButton",
// "MiddleMouseButton", "ThumbMouseButton", "ThumbMouseButton2"; unnamed keys arrive as "Key_<SDL name>".
class IViewportInputHandler
{
public:
	virtual ~IViewportInputHandler() = default;

	virtual void OnKey(FName Key, EViewportKeyAction Action)
	{
		(void)Key;
		(void)Action;
	}
	// Position in pixels from the top left of the window; Delta since the last event (also while the
	// mouse is captured in relative mode, when the position stays put).
	virtual void OnMouseMove(FVector2D Position, FVector2D Delta)
	{
		(void)Position;
		(void)Delta;
	}
	// Positive away from the user, in notches.
	virtual void OnMouseWheel(float Delta) { (void)Delta; }
	virtual void OnFocusChanged(bool bFocused) { (void)bFocused; }
	virtual void OnResize(FIntPoint NewSize) { (void)NewSize; }
};
