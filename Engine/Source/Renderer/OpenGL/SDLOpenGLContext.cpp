/*
 * Binds, unbinds, swaps and finally deletes one window's GL context through SDL.
 */
#include "OpenGL/SDLOpenGLContext.h"

#include <SDL.h>

FSDLOpenGLContext::~FSDLOpenGLContext()
{
	if (Context)
	{
		// Unbinding first keeps this thread from holding a deleted context.
		SDL_GL_MakeCurrent(Window, nullptr);
		SDL_GL_DeleteContext(static_cast<SDL_GLContext>(Context));
	}
}

bool FSDLOpenGLContext::MakeCurrent()
{
	return SDL_GL_MakeCurrent(Window, static_cast<SDL_GLContext>(Context)) == 0;
}

void FSDLOpenGLContext::ReleaseCurrent()
{
	SDL_GL_MakeCurrent(Window, nullptr);
}

void FSDLOpenGLContext::Present()
{
	SDL_GL_SwapWindow(Window);
}
