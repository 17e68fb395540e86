#pragma once

#include "OpenGL/OpenGLContext.h"

struct SDL_Window;

// The GL context of an SDL window; draws into the window's back buffer. The window is owned by
// FGameWindow; this owns only the context.
class FSDLOpenGLContext : public IOpenGLContext
{
public:
	// Takes a context made current on the calling thread by SDL_GL_CreateContext.
	FSDLOpenGLContext(SDL_Window* InWindow, void* InContext, FIntPoint InSize) : Window(InWindow), Context(InContext), Size(InSize) {}
	~FSDLOpenGLContext() override;

	const TCHAR* GetDescription() const override { return TEXT("SDL window"); }
	bool MakeCurrent() override;
	void ReleaseCurrent() override;
	uint32 GetFramebuffer() override { return 0; }
	FIntPoint GetSize() const override { return Size; }
	void Resize(FIntPoint NewSize) override { Size = NewSize; }
	void Present() override;
	bool IsOffscreen() const override { return false; }

private:
	SDL_Window* Window;
	void* Context; // SDL_GLContext
	FIntPoint Size;
};
