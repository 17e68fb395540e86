/*
 * Passes window events straight on to the shared input feed and keeps no state of its own.
 */
#include "Window/InputFeedViewportHandler.h"
#include "Input/InputFeed.h"

void FInputFeedViewportHandler::OnKey(FName Key, EViewportKeyAction Action)
{
	switch (Action)
	{
		case EViewportKeyAction::Pressed:
			FInputFeed::Get().KeyDown(FKey(Key));
			break;
		case EViewportKeyAction::Released:
			FInputFeed::Get().KeyUp(FKey(Key));
			break;
		case EViewportKeyAction::Repeat:
			break;
	}
}

void FInputFeedViewportHandler::OnMouseMove(FVector2D Position, FVector2D Delta)
{
	FInputFeed& Feed = FInputFeed::Get();
	// The position is updated even when the delta is zero.
	Feed.SetMousePosition(Position.X, Position.Y);
	// The window counts Y down the screen; the feed counts it up (away from the player).
	if (Delta.X != 0.f || Delta.Y != 0.f)
	{
		// Moving the mouse 5 down arrives as Delta.Y = 5 and is fed as -5.
		Feed.MouseMove(Delta.X, -Delta.Y);
	}
}

void FInputFeedViewportHandler::OnMouseWheel(float Delta)
{
	FInputFeed::Get().MouseWheel(Delta);
}

void FInputFeedViewportHandler::OnFocusChanged(bool bFocused)
{
	if (!bFocused)
	{
		// A key let go while another window has focus may send no release here and would otherwise
		// stay held.
		FInputFeed::Get().ReleaseAllKeys();
	}
}

void FInputFeedViewportHandler::OnResize(FIntPoint NewSize)
{
	FInputFeed::Get().SetViewportSize(NewSize.X, NewSize.Y);
}
