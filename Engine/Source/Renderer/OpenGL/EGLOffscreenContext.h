#pragma once

#include "OpenGL/OpenGLContext.h"

#include <memory>

// A GL 3.3 core context without any window: EGL on Mesa's surfaceless platform, drawing into an RGBA8 +
// depth-24 framebuffer object. Works with no display server (llvmpipe).
class FEGLOffscreenContext : public IOpenGLContext
{
public:
	// Null, with the reason in OutError, when EGL or a suitable context is not available.
	static std::unique_ptr<FEGLOffscreenContext> Create(FIntPoint Size, FString& OutError);
	~FEGLOffscreenContext() override;

	const TCHAR* GetDescription() const override { return TEXT("EGL surfaceless offscreen"); }
	bool MakeCurrent() override;
	void ReleaseCurrent() override;
	uint32 GetFramebuffer() override;
	FIntPoint GetSize() const override { return Size; }
	void Resize(FIntPoint NewSize) override;
	void Present() override {}
	bool IsOffscreen() const override { return true; }

private:
	FEGLOffscreenContext() = default;
	void CreateTargets();
	void DestroyTargets();

	void* Display = nullptr; // EGLDisplay
	void* Context = nullptr; // EGLContext
	FIntPoint Size = FIntPoint(0, 0);
	uint32 Framebuffer = 0;
	uint32 ColorRenderbuffer = 0;
	uint32 DepthRenderbuffer = 0;
	bool bTargetsValid = false;
};
