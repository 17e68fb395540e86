/*
 * Opens an SDL window with an OpenGL 3.3 core context and turns SDL events into calls on a
 * viewport handler. Create has to succeed before TakeContext, which hands the context over; from
 * then on Destroy closes the window but leaves the context to its new owner. PumpEvents names keys
 * and buttons through the static name functions and sets a quit flag that stays set. The members
 * record how far Create came, so Destroy also cleans up after a partial start.
 */
#include "Window/GameWindow.h"
#include "OpenGL/SDLOpenGLContext.h"
#include "Window/ViewportInputHandler.h"

#include <epoxy/gl.h>
#include <SDL.h>

FGameWindow::~FGameWindow()
{
	Destroy();
}

bool FGameWindow::Create(const FString& Title, FIntPoint Size, FString& OutError)
{
	if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
	{
		OutError = FString::Printf(TEXT("SDL video could not start: %s"), SDL_GetError());
		return false;
	}
	// Set only after SDL started, so that Destroy balances this one start with one
	// SDL_QuitSubSystem and does nothing for a start that failed.
	bSDLVideoStarted = true;
	// SDL reads these attributes when it creates the window and the context, so they have to be
	// set before both.
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
	SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
	SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
	SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
	Window = SDL_CreateWindow(*Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Size.X, Size.Y,
		SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
	if (!Window)
	{
		// The error text is read before Destroy, whose own SDL calls could replace it.
		OutError = FString::Printf(TEXT("the window could not be created: %s"), SDL_GetError());
		Destroy();
		return false;
	}
	Context = SDL_GL_CreateContext(Window);
	if (!Context)
	{
		OutError = FString::Printf(TEXT("no OpenGL 3.3 core context for the window: %s"), SDL_GetError());
		Destroy();
		return false;
	}
	// epoxy reports major * 10 + minor, so 3.3 is 33 and 4.6 is 46. The query needs a current
	// context, which SDL_GL_CreateContext has just provided.
	if (epoxy_gl_version() < 33)
	{
		OutError = FString::Printf(TEXT("the window's OpenGL is %d.%d; 3.3 is needed"), epoxy_gl_version() / 10, epoxy_gl_version() % 10);
		Destroy();
		return false;
	}
	// Frame pacing is the engine loop's; presenting never waits for the display.
	SDL_GL_SetSwapInterval(0);
	return true;
}

std::unique_ptr<IOpenGLContext> FGameWindow::TakeContext()
{
	// Gives null before a successful Create, after Destroy and on a second call, so the context
	// never gets two owners.
	if (!Window || !Context || bContextTaken)
	{
		return nullptr;
	}
	bContextTaken = true;
	return std::make_unique<FSDLOpenGLContext>(Window, Context, GetDrawableSize());
}

void FGameWindow::Destroy()
{
	// Teardown runs in reverse order of creation: context, window, video subsystem. Each step
	// checks and clears its own state, so the destructor can follow an explicit Destroy without
	// releasing anything twice.
	if (Context && !bContextTaken)
	{
		SDL_GL_DeleteContext(static_cast<SDL_GLContext>(Context));
	}
	Context = nullptr;
	if (Window)
	{
		SDL_DestroyWindow(Window);
		Window = nullptr;
	}
	if (bSDLVideoStarted)
	{
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
		bSDLVideoStarted = false;
	}
}

bool FGameWindow::PumpEvents(IViewportInputHandler* Handler)
{
	SDL_Event Event;
	// Drains the whole queue even without a handler or after a quit request; events behind the
	// quit are still delivered in the same call.
	while (SDL_PollEvent(&Event))
	{
		switch (Event.type)
		{
			case SDL_QUIT:
				bQuitRequested = true;
				break;
			case SDL_WINDOWEVENT:
				if (Event.window.event == SDL_WINDOWEVENT_CLOSE)
				{
					bQuitRequested = true;
				}
				else if (Event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && Handler)
				{
					// Asks for the drawable size in pixels, because the event carries window
					// coordinates, which can be smaller on a high-DPI display.
					Handler->OnResize(GetDrawableSize());
				}
				else if ((Event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || Event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) &&
					Handler)
				{
					Handler->OnFocusChanged(Event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
				}
				break;
			case SDL_KEYDOWN:
			case SDL_KEYUP:
				// Escape requests the quit and still reaches the handler below as an ordinary key.
				if (Event.key.keysym.sym == SDLK_ESCAPE && Event.type == SDL_KEYDOWN)
				{
					bQuitRequested = true;
				}
				if (Handler)
				{
					// SDL reports a held key as further key-down events with repeat set, so only
					// the first one counts as Pressed.
					const EViewportKeyAction Action = Event.type == SDL_KEYUP
						? EViewportKeyAction::Released
						: (Event.key.repeat ? EViewportKeyAction::Repeat : EViewportKeyAction::Pressed);
					Handler->OnKey(GetKeyName(Event.key.keysym.sym), Action);
				}
				break;
			case SDL_MOUSEBUTTONDOWN:
			case SDL_MOUSEBUTTONUP:
				if (Handler)
				{
					Handler->OnKey(GetMouseButtonName(Event.button.button),
						Event.type == SDL_MOUSEBUTTONDOWN ? EViewportKeyAction::Pressed : EViewportKeyAction::Released);
				}
				break;
			case SDL_MOUSEMOTION:
				if (Handler)
				{
					Handler->OnMouseMove(FVector2D(float(Event.motion.x), float(Event.motion.y)),
						FVector2D(float(Event.motion.xrel), float(Event.motion.yrel)));
				}
				break;
			case SDL_MOUSEWHEEL:
				if (Handler)
				{
					// With flipped scrolling SDL reports the opposite sign; a y of -1 then becomes
					// a Delta of 1, which keeps positive pointing away from the user.
					const float Delta = float(Event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -Event.wheel.y : Event.wheel.y);
					Handler->OnMouseWheel(Delta);
				}
				break;
			default:
				break;
		}
	}
	return !bQuitRequested;
}

void FGameWindow::SetMouseCaptured(bool bCaptured)
{
	bMouseCaptured = bCaptured;
	if (Window)
	{
		SDL_SetRelativeMouseMode(bCaptured ? SDL_TRUE : SDL_FALSE);
	}
}

void FGameWindow::SetTitle(const FString& Title)
{
	if (Window)
	{
		SDL_SetWindowTitle(Window, *Title);
	}
}

FIntPoint FGameWindow::GetDrawableSize() const
{
	// Stays 0 x 0 while no window is open.
	int Width = 0;
	int Height = 0;
	if (Window)
	{
		SDL_GL_GetDrawableSize(Window, &Width, &Height);
	}
	return FIntPoint(Width, Height);
}

FName FGameWindow::GetKeyName(int32 SDLKeycode)
{
	// SDL's letter keycodes are the consecutive lower-case ASCII codes: SDLK_w lies 22 after
	// SDLK_a, and 'A' + 22 is 'W'.
	if (SDLKeycode >= SDLK_a && SDLKeycode <= SDLK_z)
	{
		const TCHAR Letter[2] = {TCHAR('A' + (SDLKeycode - SDLK_a)), 0};
		return FName(Letter);
	}
	if (SDLKeycode >= SDLK_0 && SDLKeycode <= SDLK_9)
	{
		static const TCHAR* const Digits[10] = {TEXT("Zero"), TEXT("One"), TEXT("Two"), TEXT("Three"), TEXT("Four"), TEXT("Five"),
			TEXT("Six"), TEXT("Seven"), TEXT("Eight"), TEXT("Nine")};
		return FName(Digits[SDLKeycode - SDLK_0]);
	}
	// These keycodes are consecutive too, so SDLK_F5 gives 4 + 1 and the name "F5".
	if (SDLKeycode >= SDLK_F1 && SDLKeycode <= SDLK_F12)
	{
		return FName(*FString::Printf(TEXT("F%d"), int32(SDLKeycode - SDLK_F1 + 1)));
	}
	struct FNamedKey
	{
		int32 Code;
		const TCHAR* Name;
	};
	static const FNamedKey NamedKeys[] = {
		{SDLK_SPACE, TEXT("SpaceBar")},
		{SDLK_RETURN, TEXT("Enter")},
		{SDLK_ESCAPE, TEXT("Escape")},
		{SDLK_TAB, TEXT("Tab")},
		{SDLK_BACKSPACE, TEXT("BackSpace")},
		{SDLK_LSHIFT, TEXT("LeftShift")},
		{SDLK_RSHIFT, TEXT("RightShift")},
		{SDLK_LCTRL, TEXT("LeftControl")},
		{SDLK_RCTRL, TEXT("RightControl")},
		{SDLK_LALT, TEXT("LeftAlt")},
		{SDLK_RALT, TEXT("RightAlt")},
		{SDLK_UP, TEXT("Up")},
		{SDLK_DOWN, TEXT("Down")},
		{SDLK_LEFT, TEXT("Left")},
		{SDLK_RIGHT, TEXT("Right")},
		{SDLK_DELETE, TEXT("Delete")},
		{SDLK_INSERT, TEXT("Insert")},
		{SDLK_HOME, TEXT("Home")},
		{SDLK_END, TEXT("End")},
		{SDLK_PAGEUP, TEXT("PageUp")},
		{SDLK_PAGEDOWN, TEXT("PageDown")},
		{SDLK_CAPSLOCK, TEXT("CapsLock")},
		{SDLK_MINUS, TEXT("Hyphen")},
		{SDLK_EQUALS, TEXT("Equals")},
		{SDLK_COMMA, TEXT("Comma")},
		{SDLK_PERIOD, TEXT("Period")},
		{SDLK_SLASH, TEXT("Slash")},
		{SDLK_SEMICOLON, TEXT("Semicolon")},
		{SDLK_BACKQUOTE, TEXT("Tilde")},
	};
	for (const FNamedKey& Named : NamedKeys)
	{
		if (Named.Code == SDLKeycode)
		{
			return FName(Named.Name);
		}
	}
	return FName(*FString::Printf(TEXT("Key_%s"), SDL_GetKeyName(SDL_Keycode(SDLKeycode))));
}

FName FGameWindow::GetMouseButtonName(int32 SDLButton)
{
	switch (SDLButton)
	{
		case SDL_BUTTON_LEFT:
			return FName(TEXT("LeftMouseButton"));
		case SDL_BUTTON_RIGHT:
			return FName(TEXT("RightMouseButton"));
		case SDL_BUTTON_MIDDLE:
			return FName(TEXT("MiddleMouseButton"));
		case SDL_BUTTON_X1:
			return FName(TEXT("ThumbMouseButton"));
		case SDL_BUTTON_X2:
			return FName(TEXT("ThumbMouseButton2"));
		default:
			// A button without a name of its own keeps its SDL number, so button 6 becomes
			// "MouseButton6".
			return FName(*FString::Printf(TEXT("MouseButton%d"), SDLButton));
	}
}
