#include "OpenGL/EGLOffscreenContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

// NOTE: the surfaceless display is initialised once and never terminated. Terminating it unloads the
// driver, which keeps allocations for the life of the process and would then lose them; keeping it
// also saves reloading the driver for every new context.

std::unique_ptr<FEGLOffscreenContext> FEGLOffscreenContext::Create(FIntPoint Size, FString& OutError)
{
	if (!epoxy_has_egl())
	{
		OutError = TEXT("no EGL library is installed");
		return nullptr;
	}
	// Client extensions are queried without a display; surfaceless needs the platform extension.
	if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base") ||
		!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
	{
		OutError = TEXT("EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
		return nullptr;
	}
	EGLDisplay Display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
	EGLint Major = 0;
	EGLint Minor = 0;
	if (Display == EGL_NO_DISPLAY || !eglInitialize(Display, &Major, &Minor))
	{
		OutError = FString::Printf(TEXT("eglInitialize failed (error 0x%x)"), unsigned(eglGetError()));
		return nullptr;
	}
	if (!eglBindAPI(EGL_OPENGL_API))
	{
		OutError = TEXT("EGL cannot bind the desktop OpenGL API");
		return nullptr;
	}
	const EGLint ConfigAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
	EGLConfig Config = nullptr;
	EGLint NumConfigs = 0;
	eglChooseConfig(Display, ConfigAttributes, &Config, 1, &NumConfigs);
	const EGLint ContextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
		EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
	EGLContext Context = eglCreateContext(Display, NumConfigs > 0 ? Config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, ContextAttributes);
	if (Context == EGL_NO_CONTEXT)
	{
		OutError = FString::Printf(TEXT("no OpenGL 3.3 core context (EGL error 0x%x)"), unsigned(eglGetError()));
		return nullptr;
	}
	std::unique_ptr<FEGLOffscreenContext> Result(new FEGLOffscreenContext());
	Result->Display = Display;
	Result->Context = Context;
	Result->Size = FIntPoint(FMath::Max(Size.X, 1), FMath::Max(Size.Y, 1));
	return Result;
}

FEGLOffscreenContext::~FEGLOffscreenContext()
{
	if (Context)
	{
		if (eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, Context))
		{
			DestroyTargets();
		}
		eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
		eglDestroyContext(Display, Context);
	}
}

bool FEGLOffscreenContext::MakeCurrent()
{
	// NOTE: the targets are made on first use (GetFramebuffer), not here: the RHI first checks that the
	// driver can make targets of this size at all.
	return eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, Context);
}

void FEGLOffscreenContext::ReleaseCurrent()
{
	eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

uint32 FEGLOffscreenContext::GetFramebuffer()
{
	if (!bTargetsValid)
	{
		CreateTargets();
	}
	return Framebuffer;
}

void FEGLOffscreenContext::Resize(FIntPoint NewSize)
{
	NewSize = FIntPoint(FMath::Max(NewSize.X, 1), FMath::Max(NewSize.Y, 1));
	if (NewSize == Size && bTargetsValid)
	{
		return;
	}
	Size = NewSize;
	DestroyTargets();
	CreateTargets();
}

void FEGLOffscreenContext::CreateTargets()
{
	DestroyTargets();
	glGenFramebuffers(1, &Framebuffer);
	glGenRenderbuffers(1, &ColorRenderbuffer);
	glGenRenderbuffers(1, &DepthRenderbuffer);
	glBindRenderbuffer(GL_RENDERBUFFER, ColorRenderbuffer);
	glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, Size.X, Size.Y);
	glBindRenderbuffer(GL_RENDERBUFFER, DepthRenderbuffer);
	glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, Size.X, Size.Y);
	glBindRenderbuffer(GL_RENDERBUFFER, 0);
	glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
	glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, ColorRenderbuffer);
	glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, DepthRenderbuffer);
	bTargetsValid = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void FEGLOffscreenContext::DestroyTargets()
{
	if (Framebuffer)
	{
		glDeleteFramebuffers(1, &Framebuffer);
		glDeleteRenderbuffers(1, &ColorRenderbuffer);
		glDeleteRenderbuffers(1, &DepthRenderbuffer);
	}
	Framebuffer = ColorRenderbuffer = DepthRenderbuffer = 0;
	bTargetsValid = false;
}
