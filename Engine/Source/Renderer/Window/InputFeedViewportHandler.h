#pragma once

#include "Window/ViewportInputHandler.h"

// Hands the window's keyboard and mouse to the engine's input feed (FInputFeed::Get()), which the
// player controller reads at the start of its frame. Key repeats are dropped; losing focus releases
// every held key.
class FInputFeedViewportHandler : public IViewportInputHandler
{
public:
	void OnKey(FName Key, EViewportKeyAction Action) override;
	void OnMouseMove(FVector2D Position, FVector2D Delta) override;
	void OnMouseWheel(float Delta) override;
	void OnFocusChanged(bool bFocused) override;
	void OnResize(FIntPoint NewSize) override;
};
