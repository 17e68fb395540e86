#pragma once

#include "CoreMinimal.h"
#include "Math/IntPoint.h"

#include <memory>

struct SDL_Window;
class IOpenGLContext;
class IViewportInputHandler;

// The game's resizable SDL2 window with an OpenGL 3.3 core context. Game thread only; the context it
// makes is handed to the OpenGL RHI.
class FGameWindow
{
public:
	FGameWindow() = default;
	FGameWindow(const FGameWindow&) = delete;
	FGameWindow& operator=(const FGameWindow&) = delete;
	~FGameWindow();

	// Opens the window and makes its context current on this thread. False with the reason (no
	// display, no GL 3.3) in OutError.
	bool Create(const FString& Title, FIntPoint Size, FString& OutError);
	// The window's context for the RHI, which then owns it. Once, after Create.
	std::unique_ptr<IOpenGLContext> TakeContext();
	void Destroy();

	// Reads every pending event and hands keys and mouse to Handler (may be none). False once the
	// window was closed or Escape was pressed.
	bool PumpEvents(IViewportInputHandler* Handler);
	bool IsQuitRequested() const { return bQuitRequested; }

	// Relative mode hides the cursor and reports only movement (mouse look); absolute mode reports
	// positions with the cursor shown.
	void SetMouseCaptured(bool bCaptured);
	bool IsMouseCaptured() const { return bMouseCaptured; }
	void SetTitle(const FString& Title);
	FIntPoint GetDrawableSize() const;
	bool IsOpen() const { return Window != nullptr; }

	// The engine's name of an SDL keycode ("W", "SpaceBar", "LeftAlt" ...; "Key_<name>" otherwise).
	static FName GetKeyName(int32 SDLKeycode);
	static FName GetMouseButtonName(int32 SDLButton);

private:
	SDL_Window* Window = nullptr;
	void* Context = nullptr; // SDL_GLContext until taken by the RHI
	bool bContextTaken = false;
	bool bQuitRequested = false;
	bool bMouseCaptured = false;
	bool bSDLVideoStarted = false;
};
