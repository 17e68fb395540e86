#pragma once

#include "CoreMinimal.h"
#include "Math/IntPoint.h"

// The surface and GL context the OpenGL RHI draws with: an SDL window or an EGL offscreen target.
// The RHI makes it current on the thread that owns the RHI and never on two threads at once.
class IOpenGLContext
{
public:
	virtual ~IOpenGLContext() = default;

	virtual const TCHAR* GetDescription() const = 0;
	virtual bool MakeCurrent() = 0;
	virtual void ReleaseCurrent() = 0;
	// The framebuffer a frame is drawn into (0 for a window). Context current.
	virtual uint32 GetFramebuffer() = 0;
	virtual FIntPoint GetSize() const = 0;
	// Context current. Offscreen targets reallocate; windows only take note (the window owns its size).
	virtual void Resize(FIntPoint NewSize) = 0;
	virtual void Present() = 0;
	virtual bool IsOffscreen() const = 0;
};
