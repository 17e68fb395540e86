/*
 * Implements the RHI on an OpenGL 3.3 context that is handed in and owned from then on. Init makes
 * the context current, reads the driver's limits and sets the valid flag; a failed Init leaves it
 * unset. Pipeline state and stream bindings are cached, so mostly differences reach GL, and vertex
 * attributes are set up at the draw that needs them. Buffer and program handles may be dropped on
 * other threads: their GL names are queued and deleted at the end of a frame or in Shutdown, where
 * the context is current. A fence per frame keeps the CPU at most one frame ahead of the GPU.
 */
#include "OpenGL/OpenGLDynamicRHI.h"
#include "RHI/ResourceArray.h"

#include <epoxy/gl.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace
{
// GL objects whose handles were dropped on some thread; deleted by the RHI on its own thread.
struct FPendingDeletes
{
	struct FEntry
	{
		// Number of the RHI that made the object. Another context can hand out the same names, so
		// without it a late handle from an old context could delete a live object of the new one.
		uint32 Generation;
		// Programs and buffers have separate name spaces in GL; this picks the delete call.
		bool bProgram;
		GLuint Name;
	};
	// Guards Entries, which threads add to while the RHI takes the list.
	std::mutex Mutex;
	std::vector<FEntry> Entries;

	void Add(uint32 Generation, bool bProgram, GLuint Name)
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		Entries.push_back({Generation, bProgram, Name});
	}
};
FPendingDeletes GPendingDeletes;
// Starts at 1, so the 0 of a buffer state that was never created matches no RHI.
uint32 GNextGeneration = 1;

GLenum TranslateUsage(uint32 Usage)
{
	// Volatile wins when both usage flags are set.
	if (Usage & BUF_Volatile)
	{
		return GL_STREAM_DRAW;
	}
	return (Usage & BUF_Dynamic) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
}

// Buffer state shared by vertex and index buffers.
struct FOpenGLBufferState
{
	GLuint Name = 0;
	uint32 Generation = 0;
	// CPU copy of the locked range. The GL buffer itself is never mapped; the caller works on this
	// memory until Unlock frees it.
	std::vector<uint8> LockStaging;
	uint32 LockOffset = 0;
	bool bLocked = false;
	bool bLockForWrite = false;

	void Create(uint32 Size, uint32 Usage, FRHIResourceCreateInfo& CreateInfo, uint32 InGeneration)
	{
		Generation = InGeneration;
		glGenBuffers(1, &Name);
		// The copy target is used so that the index buffer binding of the bound vertex array is
		// not disturbed.
		glBindBuffer(GL_COPY_WRITE_BUFFER, Name);
		const void* Initial = nullptr;
		// glBufferData reads Size bytes from the source, so a shorter array must not be passed to
		// it. For a 100-byte buffer with 60 bytes of data, storage is allocated first and the 60
		// bytes are uploaded after it; the last 40 stay undefined.
		if (CreateInfo.ResourceArray && CreateInfo.ResourceArray->GetResourceDataSize() >= Size)
		{
			Initial = CreateInfo.ResourceArray->GetResourceData();
		}
		glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(Size), Initial, TranslateUsage(Usage));
		if (CreateInfo.ResourceArray && !Initial)
		{
			// Fewer bytes than the buffer: upload what there is.
			const uint32 Available = CreateInfo.ResourceArray->GetResourceDataSize();
			glBufferSubData(GL_COPY_WRITE_BUFFER, 0, GLsizeiptr(Available), CreateInfo.ResourceArray->GetResourceData());
		}
		if (CreateInfo.ResourceArray)
		{
			// Has to wait until the uploads above are done, as they read from the array.
			CreateInfo.ResourceArray->Discard();
		}
		glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
	}

	void* Lock(uint32 BufferSize, uint32 Offset, uint32 Size, EResourceLockMode Mode)
	{
		checkf(!bLocked, TEXT("buffer locked twice"));
		// Added in 64 bits so the sum cannot wrap: in 32 bits, offset 4294967280 plus 32 would
		// become 16 and pass.
		checkf(uint64(Offset) + Size <= BufferSize, TEXT("lock of %u bytes at %u outside a %u-byte buffer"), Size, Offset, BufferSize);
		bLocked = true;
		bLockForWrite = Mode == RLM_WriteOnly;
		LockOffset = Offset;
		LockStaging.resize(Size);
		// Only a read lock fetches the current contents, which may wait for the GPU. A write lock
		// starts from zeros, and Unlock uploads the whole range, so the caller must fill all of
		// it.
		if (!bLockForWrite && Size > 0)
		{
			glBindBuffer(GL_COPY_READ_BUFFER, Name);
			glGetBufferSubData(GL_COPY_READ_BUFFER, GLintptr(Offset), GLsizeiptr(Size), LockStaging.data());
			glBindBuffer(GL_COPY_READ_BUFFER, 0);
		}
		return LockStaging.data();
	}

	void Unlock()
	{
		checkf(bLocked, TEXT("buffer unlocked without a lock"));
		// Changes made through a read lock are not uploaded.
		if (bLockForWrite && !LockStaging.empty())
		{
			glBindBuffer(GL_COPY_WRITE_BUFFER, Name);
			glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(LockOffset), GLsizeiptr(LockStaging.size()), LockStaging.data());
			glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
		}
		bLocked = false;
		// Swapping with an empty vector gives the memory back; clear would keep the capacity for
		// as long as the buffer lives.
		std::vector<uint8>().swap(LockStaging);
	}

	void Destroy()
	{
		// A buffer that was never created has name 0 and queues nothing.
		if (Name)
		{
			GPendingDeletes.Add(Generation, false, Name);
		}
	}
};

class FOpenGLVertexBuffer : public FRHIVertexBuffer
{
public:
	using FRHIVertexBuffer::FRHIVertexBuffer;
	~FOpenGLVertexBuffer() override { State.Destroy(); }
	FOpenGLBufferState State;
};

class FOpenGLIndexBuffer : public FRHIIndexBuffer
{
public:
	using FRHIIndexBuffer::FRHIIndexBuffer;
	~FOpenGLIndexBuffer() override { State.Destroy(); }
	FOpenGLBufferState State;
};

class FOpenGLGraphicsProgram : public FRHIGraphicsProgram
{
public:
	// Takes over a linked program; the destructor queues its name for deletion.
	FOpenGLGraphicsProgram(GLuint InName, uint32 InGeneration) : Name(InName), Generation(InGeneration) {}
	~FOpenGLGraphicsProgram() override { GPendingDeletes.Add(Generation, true, Name); }

	// Location of "uniform vec4 Block[N]", -1 when the program has no such block.
	GLint GetBlockLocation(const TCHAR* BlockName)
	{
		for (const auto& Entry : Locations)
		{
			if (Entry.first == BlockName)
			{
				return Entry.second;
			}
		}
		// For an array this is the location of its first element. A miss is cached as -1 too, so
		// the driver is asked once per name and program.
		const GLint Location = glGetUniformLocation(Name, BlockName);
		Locations.emplace_back(BlockName, Location);
		return Location;
	}

	GLuint Name;
	uint32 Generation;

private:
	std::vector<std::pair<std::string, GLint>> Locations;
};

GLuint CompileShader(GLenum Kind, const char* Source, const TCHAR* DebugName, FString& OutLog)
{
	const GLuint Shader = glCreateShader(Kind);
	// The version line must come first in GLSL, so it is put in front here and sources must not
	// bring their own.
	const char* Sources[] = {"#version 330 core\n", Source};
	glShaderSource(Shader, 2, Sources, nullptr);
	glCompileShader(Shader);
	GLint Compiled = GL_FALSE;
	glGetShaderiv(Shader, GL_COMPILE_STATUS, &Compiled);
	if (!Compiled)
	{
		char Log[4096] = {};
		glGetShaderInfoLog(Shader, sizeof(Log), nullptr, Log);
		OutLog = FString::Printf(TEXT("%s %s shader: %s"), DebugName, Kind == GL_VERTEX_SHADER ? TEXT("vertex") : TEXT("pixel"), Log);
		glDeleteShader(Shader);
		// 0 is never the name of a shader, so the caller can use it as the sign of failure.
		return 0;
	}
	return Shader;
}

struct FGLVertexFormat
{
	GLint Size;
	GLenum Type;
	GLboolean bNormalized;
};

// Normalised bytes reach the shader as 0 to 1, so 255 becomes 1.0; VET_UByte4 is not normalised
// and its 255 arrives as 255.0.
FGLVertexFormat TranslateElementType(EVertexElementType Type)
{
	switch (Type)
	{
		case VET_Float1:
			return {1, GL_FLOAT, GL_FALSE};
		case VET_Float2:
			return {2, GL_FLOAT, GL_FALSE};
		case VET_Float3:
			return {3, GL_FLOAT, GL_FALSE};
		case VET_Float4:
			return {4, GL_FLOAT, GL_FALSE};
		case VET_PackedNormal:
			return {4, GL_UNSIGNED_BYTE, GL_TRUE};
		case VET_UByte4:
			return {4, GL_UNSIGNED_BYTE, GL_FALSE};
		case VET_UByte4N:
			return {4, GL_UNSIGNED_BYTE, GL_TRUE};
		case VET_Color:
			return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE}; // bytes B, G, R, A arrive as r, g, b, a
		case VET_Short2:
			return {2, GL_SHORT, GL_FALSE};
		case VET_Half2:
			return {2, GL_HALF_FLOAT, GL_FALSE};
		default:
			// Size 0 marks a type with no GL format; ApplyVertexInput skips such an element.
			return {0, GL_FLOAT, GL_FALSE};
	}
}

GLenum TranslatePrimitiveType(EPrimitiveType Type)
{
	switch (Type)
	{
		case PT_TriangleStrip:
			return GL_TRIANGLE_STRIP;
		case PT_LineList:
			return GL_LINES;
		case PT_PointList:
			return GL_POINTS;
		default:
			return GL_TRIANGLES;
	}
}

GLenum TranslateCompare(ECompareFunction Func)
{
	switch (Func)
	{
		case CF_Less:
			return GL_LESS;
		case CF_LessEqual:
			return GL_LEQUAL;
		case CF_Greater:
			return GL_GREATER;
		case CF_GreaterEqual:
			return GL_GEQUAL;
		case CF_Equal:
			return GL_EQUAL;
		case CF_NotEqual:
			return GL_NOTEQUAL;
		case CF_Never:
			return GL_NEVER;
		default:
			return GL_ALWAYS;
	}
}

void SetCapability(GLenum Capability, bool bEnable)
{
	if (bEnable)
	{
		glEnable(Capability);
	}
	else
	{
		glDisable(Capability);
	}
}
} // namespace

// Makes no GL calls, since the context is not current until Init. The first RHI gets generation 1,
// the next one 2.
FOpenGLDynamicRHI::FOpenGLDynamicRHI(std::unique_ptr<IOpenGLContext> InContext)
	: Context(std::move(InContext)), Generation(GNextGeneration++)
{
}

FOpenGLDynamicRHI::~FOpenGLDynamicRHI() = default;

void FOpenGLDynamicRHI::Init()
{
	if (!Context || !Context->MakeCurrent())
	{
		UE_LOG(LogRHI, Error, TEXT("OpenGL RHI: the context could not be made current"));
		return;
	}
	// Major times ten plus minor, so 33 stands for 3.3. This needs the context made current above.
	const int32 Version = epoxy_gl_version();
	// Filled in before the version test so that the error below can name the driver.
	RendererDescription = FString::Printf(TEXT("%s, OpenGL %s (%s)"), reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
		reinterpret_cast<const char*>(glGetString(GL_VERSION)), Context->GetDescription());
	if (Version < 33)
	{
		UE_LOG(LogRHI, Error, TEXT("OpenGL RHI needs OpenGL 3.3; the context offers %d.%d (%s)"), Version / 10, Version % 10,
			*RendererDescription);
		return;
	}
	GLint ViewportDims[2] = {0, 0};
	GLint RenderbufferSize = 0;
	glGetIntegerv(GL_MAX_VIEWPORT_DIMS, ViewportDims);
	glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &RenderbufferSize);
	// A target has to fit both limits: a viewport limit of 32768 with a renderbuffer limit of
	// 16384 gives 16384.
	MaxViewportSize = FIntPoint(FMath::Min(ViewportDims[0], RenderbufferSize), FMath::Min(ViewportDims[1], RenderbufferSize));
	// A core profile draws only with a vertex array object bound. This one stays bound until
	// Shutdown and holds the attribute set-up of the draws.
	glGenVertexArrays(1, &VertexArray);
	glBindVertexArray(VertexArray);
	glGenBuffers(1, &StreamingBuffer);
	// Pixel rows are packed without padding between them.
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glFrontFace(GL_CCW);
	// A slot without an array reads a constant value, so each one gets its default now.
	// ApplyVertexInput restores it when an array goes away.
	for (uint8 Attribute = 0; Attribute < EVertexAttribute::Num; ++Attribute)
	{
		float Default[4];
		GetVertexAttributeDefault(Attribute, Default);
		glVertexAttrib4fv(Attribute, Default);
	}
	bValid = true;
	UE_LOG(LogRHI, Log, TEXT("OpenGL RHI: %s"), *RendererDescription);
}

void FOpenGLDynamicRHI::Shutdown()
{
	if (!Context)
	{
		return;
	}
	// The GL deletes need the context, so they all come before it is reset below.
	DeletePendingResources();
	if (LastFrameFence)
	{
		glDeleteSync(static_cast<GLsync>(LastFrameFence));
		LastFrameFence = nullptr;
	}
	if (VertexArray)
	{
		glBindVertexArray(0);
		glDeleteVertexArrays(1, &VertexArray);
		glDeleteBuffers(1, &StreamingBuffer);
		VertexArray = StreamingBuffer = 0;
	}
	glFinish();
	// Handles dropped after this still queue their names, but a later RHI has another generation
	// and skips them.
	Context.reset();
	bValid = false;
}

void FOpenGLDynamicRHI::RHIAcquireThreadOwnership()
{
	if (Context)
	{
		Context->MakeCurrent();
	}
}

void FOpenGLDynamicRHI::RHIReleaseThreadOwnership()
{
	if (Context)
	{
		// Submits the queued commands before the context leaves this thread.
		glFlush();
		Context->ReleaseCurrent();
	}
}

void FOpenGLDynamicRHI::DeletePendingResources()
{
	std::vector<FPendingDeletes::FEntry> Entries;
	{
		std::lock_guard<std::mutex> Lock(GPendingDeletes.Mutex);
		// Takes the list in one swap and deletes outside the lock, so a thread dropping a handle
		// does not wait for the driver.
		Entries.swap(GPendingDeletes.Entries);
	}
	for (const FPendingDeletes::FEntry& Entry : Entries)
	{
		if (Entry.Generation != Generation)
		{
			continue; // a name of a context that no longer exists
		}
		if (Entry.bProgram)
		{
			glDeleteProgram(Entry.Name);
		}
		else
		{
			glDeleteBuffers(1, &Entry.Name);
		}
	}
}

FVertexBufferRHIRef FOpenGLDynamicRHI::RHICreateVertexBuffer(uint32 Size, uint32 InUsage, FRHIResourceCreateInfo& CreateInfo)
{
	FOpenGLVertexBuffer* Buffer = new FOpenGLVertexBuffer(Size, InUsage);
	Buffer->State.Create(Size, InUsage, CreateInfo, Generation);
	return Buffer;
}

void* FOpenGLDynamicRHI::RHILockVertexBuffer(FRHIVertexBuffer* VertexBuffer, uint32 Offset, uint32 SizeRHI, EResourceLockMode LockMode)
{
	// The cast is unchecked: the buffer must have been created by this kind of RHI. The same goes
	// for the index buffer calls.
	return static_cast<FOpenGLVertexBuffer*>(VertexBuffer)->State.Lock(VertexBuffer->GetSize(), Offset, SizeRHI, LockMode);
}

void FOpenGLDynamicRHI::RHIUnlockVertexBuffer(FRHIVertexBuffer* VertexBuffer)
{
	static_cast<FOpenGLVertexBuffer*>(VertexBuffer)->State.Unlock();
}

FIndexBufferRHIRef FOpenGLDynamicRHI::RHICreateIndexBuffer(uint32 Stride, uint32 Size, uint32 InUsage, FRHIResourceCreateInfo& CreateInfo)
{
	FOpenGLIndexBuffer* Buffer = new FOpenGLIndexBuffer(Stride, Size, InUsage);
	Buffer->State.Create(Size, InUsage, CreateInfo, Generation);
	return Buffer;
}

void* FOpenGLDynamicRHI::RHILockIndexBuffer(FRHIIndexBuffer* IndexBuffer, uint32 Offset, uint32 SizeRHI, EResourceLockMode LockMode)
{
	return static_cast<FOpenGLIndexBuffer*>(IndexBuffer)->State.Lock(IndexBuffer->GetSize(), Offset, SizeRHI, LockMode);
}

void FOpenGLDynamicRHI::RHIUnlockIndexBuffer(FRHIIndexBuffer* IndexBuffer)
{
	static_cast<FOpenGLIndexBuffer*>(IndexBuffer)->State.Unlock();
}

FUniformBufferRHIRef FOpenGLDynamicRHI::RHICreateUniformBuffer(
	const void* Contents, const FRHIUniformBufferLayout& Layout, EUniformBufferUsage)
{
	// The contents stay on the CPU: they are handed to the program as uniforms at each draw, which the
	// driver copies with the draw (no buffer object that a pending draw could still be reading).
	return new FRHIUniformBuffer(Layout, Contents);
}

FVertexDeclarationRHIRef FOpenGLDynamicRHI::RHICreateVertexDeclaration(const FVertexDeclarationElementList& Elements)
{
	return new FRHIVertexDeclaration(Elements);
}

FGraphicsProgramRHIRef FOpenGLDynamicRHI::RHICreateGraphicsProgram(
	const char* VertexSource, const char* PixelSource, const TCHAR* DebugName)
{
	FString Log;
	const GLuint Vertex = CompileShader(GL_VERTEX_SHADER, VertexSource, DebugName, Log);
	// Skipped when the vertex shader failed, so Log still holds that first error.
	const GLuint Pixel = Vertex ? CompileShader(GL_FRAGMENT_SHADER, PixelSource, DebugName, Log) : 0;
	if (!Vertex || !Pixel)
	{
		if (Vertex)
		{
			glDeleteShader(Vertex);
		}
		UE_LOG(LogRHI, Error, TEXT("%s"), *Log);
		// Callers must expect null; the canvas renderer, for one, tests its program before
		// drawing.
		return nullptr;
	}
	const GLuint Program = glCreateProgram();
	glAttachShader(Program, Vertex);
	glAttachShader(Program, Pixel);
	glLinkProgram(Program);
	// The linked program keeps its own code. A shader that is still attached would only be marked
	// for deletion and live as long as the program.
	glDetachShader(Program, Vertex);
	glDetachShader(Program, Pixel);
	glDeleteShader(Vertex);
	glDeleteShader(Pixel);
	GLint Linked = GL_FALSE;
	glGetProgramiv(Program, GL_LINK_STATUS, &Linked);
	if (!Linked)
	{
		char LinkLog[4096] = {};
		glGetProgramInfoLog(Program, sizeof(LinkLog), nullptr, LinkLog);
		UE_LOG(LogRHI, Error, TEXT("%s: link failed: %s"), DebugName, LinkLog);
		glDeleteProgram(Program);
		return nullptr;
	}
	return new FOpenGLGraphicsProgram(Program, Generation);
}

void FOpenGLDynamicRHI::RHIResizeViewport(uint32 SizeX, uint32 SizeY)
{
	// The limits are known only after a successful Init, so they are compared only then.
	if (bValid && (SizeX > uint32(MaxViewportSize.X) || SizeY > uint32(MaxViewportSize.Y)))
	{
		UE_LOG(LogRHI, Error, TEXT("OpenGL RHI: a %ux%u viewport is larger than the driver can draw (at most %dx%d); size kept"), SizeX,
			SizeY, MaxViewportSize.X, MaxViewportSize.Y);
		return;
	}
	Context->Resize(FIntPoint(int32(SizeX), int32(SizeY)));
}

FIntPoint FOpenGLDynamicRHI::RHIGetViewportSize() const
{
	return Context ? Context->GetSize() : FIntPoint(0, 0);
}

void FOpenGLDynamicRHI::RHIBeginFrame()
{
	DrawCalls = 0;
	Primitives = 0;
}

void FOpenGLDynamicRHI::RHIEndFrame(bool bPresent)
{
	// Keeps the totals of the finished frame apart from the counters that the next RHIBeginFrame
	// resets.
	LastFrameDrawCalls = DrawCalls;
	LastFramePrimitives = Primitives;
	if (bPresent)
	{
		Context->Present();
	}
	DeletePendingResources();
	if (!bValid)
	{
		return;
	}
	void* ThisFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
	glFlush(); // the driver starts on this frame while the game describes the next
	// Waits for the previous frame and not for this one: the end of frame 5 waits until the GPU
	// has finished frame 4. The CPU and GPU can overlap, but frames do not pile up.
	WaitForFrameFence(LastFrameFence);
	LastFrameFence = ThisFrame;
}

void FOpenGLDynamicRHI::WaitForFrameFence(void*& Fence)
{
	if (!Fence)
	{
		return;
	}
	GLsync Sync = static_cast<GLsync>(Fence);
	constexpr GLuint64 OneSecond = 1000000000ull;
	GLenum Status = GL_TIMEOUT_EXPIRED;
	while (Status == GL_TIMEOUT_EXPIRED)
	{
		// A timeout means the GPU is still busy, so it waits again; any other status, a failed
		// wait included, ends the loop. The flush bit makes sure the fence itself has been
		// submitted.
		Status = glClientWaitSync(Sync, GL_SYNC_FLUSH_COMMANDS_BIT, OneSecond);
	}
	glDeleteSync(Sync);
	Fence = nullptr;
}

void FOpenGLDynamicRHI::RHIBlockUntilGPUIdle()
{
	glFinish();
	// After glFinish the fence has nothing left to wait for, so the next RHIEndFrame starts
	// without one.
	if (LastFrameFence)
	{
		glDeleteSync(static_cast<GLsync>(LastFrameFence));
		LastFrameFence = nullptr;
	}
}

void FOpenGLDynamicRHI::RHIBeginRenderPass(const FRHIRenderPassInfo& Info)
{
	// For an offscreen context this may create the render targets, which happens on first use.
	glBindFramebuffer(GL_FRAMEBUFFER, Context->GetFramebuffer());
	const FIntPoint Size = Context->GetSize();
	glViewport(0, 0, Size.X, Size.Y);
	GLbitfield Mask = 0;
	if (Info.bClearColor)
	{
		glClearColor(Info.ClearColor[0], Info.ClearColor[1], Info.ClearColor[2], Info.ClearColor[3]);
		Mask |= GL_COLOR_BUFFER_BIT;
	}
	if (Info.bClearDepth)
	{
		// glClear obeys the depth mask, so with writes off the depth clear would do nothing.
		// CurrentState is updated along with it so that the next pipeline state that wants no
		// depth writes is seen as a change.
		glDepthMask(GL_TRUE);
		CurrentState.bDepthWrite = true;
		glClearDepth(1.0);
		Mask |= GL_DEPTH_BUFFER_BIT;
	}
	if (Mask)
	{
		glClear(Mask);
	}
}

bool FOpenGLDynamicRHI::RHIReadViewportPixels(TArray<FColor>& OutPixels, FIntPoint& OutSize)
{
	if (!bValid)
	{
		return false;
	}
	OutSize = Context->GetSize();
	if (OutSize.X > MaxViewportSize.X || OutSize.Y > MaxViewportSize.Y)
	{
		return false; // no such target can exist: nothing to read, and nothing worth allocating for
	}
	std::vector<uint8> Rgba(size_t(OutSize.X) * OutSize.Y * 4);
	glBindFramebuffer(GL_READ_FRAMEBUFFER, Context->GetFramebuffer());
	// An offscreen target has a colour attachment, a window a back buffer. The back buffer is
	// undefined after a swap, so a window has to be read before the frame is presented.
	glReadBuffer(Context->IsOffscreen() ? GL_COLOR_ATTACHMENT0 : GL_BACK);
	glReadPixels(0, 0, OutSize.X, OutSize.Y, GL_RGBA, GL_UNSIGNED_BYTE, Rgba.data());
	OutPixels.SetNumUninitialized(OutSize.X * OutSize.Y);
	for (int32 Y = 0; Y < OutSize.Y; ++Y)
	{
		// Output rows start at the top: in a 720-row image, output row 0 comes from GL row 719.
		const uint8* Row = Rgba.data() + size_t(OutSize.Y - 1 - Y) * OutSize.X * 4; // GL rows start at the bottom
		for (int32 X = 0; X < OutSize.X; ++X)
		{
			const uint8* Pixel = Row + X * 4;
			OutPixels[Y * OutSize.X + X] = FColor(Pixel[0], Pixel[1], Pixel[2], Pixel[3]);
		}
	}
	return true;
}

void FOpenGLDynamicRHI::RHISetViewport(uint32 MinX, uint32 MinY, uint32 MaxX, uint32 MaxY)
{
	const FIntPoint Size = Context->GetSize();
	// Callers count Y from the top and GL from the bottom: in a 720-high target, MinY 100 and MaxY
	// 300 give a GL origin of 420 and a height of 200.
	glViewport(GLint(MinX), GLint(Size.Y) - GLint(MaxY), GLsizei(MaxX - MinX), GLsizei(MaxY - MinY));
}

void FOpenGLDynamicRHI::ApplyPipelineState(const FGraphicsPipelineState& State, bool bForce)
{
	// Refers to CurrentState itself, so the assignment at the end must stay after the comparisons.
	// bForce sends the state regardless, for the first call, when CurrentState does not yet
	// describe what GL has.
	const FGraphicsPipelineState& Old = CurrentState;
	if (bForce || State.Program != Old.Program)
	{
		glUseProgram(State.Program ? static_cast<FOpenGLGraphicsProgram*>(State.Program)->Name : 0);
	}
	if (bForce || State.CullMode != Old.CullMode)
	{
		SetCapability(GL_CULL_FACE, State.CullMode != CM_None);
		if (State.CullMode != CM_None)
		{
			// Front faces are counter-clockwise on screen, so culling clockwise ones culls back faces.
			glCullFace(State.CullMode == CM_CW ? GL_BACK : GL_FRONT);
		}
	}
	if (bForce || State.FillMode != Old.FillMode)
	{
		glPolygonMode(GL_FRONT_AND_BACK, State.FillMode == FM_Wireframe ? GL_LINE : GL_FILL);
	}
	if (bForce || State.bDepthTest != Old.bDepthTest || State.DepthFunc != Old.DepthFunc)
	{
		// Depth writes need the test enabled in GL, so "no test" is an always-passing test.
		glEnable(GL_DEPTH_TEST);
		glDepthFunc(State.bDepthTest ? TranslateCompare(State.DepthFunc) : GL_ALWAYS);
	}
	if (bForce || State.bDepthWrite != Old.bDepthWrite)
	{
		glDepthMask(State.bDepthWrite ? GL_TRUE : GL_FALSE);
	}
	if (bForce || State.BlendMode != Old.BlendMode)
	{
		SetCapability(GL_BLEND, State.BlendMode != BLEND_RHI_Opaque);
		if (State.BlendMode == BLEND_RHI_AlphaBlend)
		{
			// Alpha has its own factors so that coverage adds up: source alpha 0.5 over 0 leaves
			// 0.5, where the colour factors would leave 0.25.
			glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
		}
		else if (State.BlendMode == BLEND_RHI_Additive)
		{
			// Adds the colour weighted by source alpha and leaves the target's alpha as it was.
			glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
		}
	}
	// Only marked here. The attributes depend on the streams as well, so both can be set in either
	// order before the draw.
	if (State.VertexDeclaration != Old.VertexDeclaration)
	{
		bVertexInputDirty = true;
	}
	CurrentState = State;
}

void FOpenGLDynamicRHI::RHISetGraphicsPipelineState(const FGraphicsPipelineState& State)
{
	ApplyPipelineState(State, !bHaveAppliedState);
	bHaveAppliedState = true;
}

void FOpenGLDynamicRHI::RHISetStreamSource(uint32 StreamIndex, FRHIVertexBuffer* VertexBuffer, uint32 Offset)
{
	check(StreamIndex < uint32(MaxStreams));
	FStreamBinding& Binding = Streams[StreamIndex];
	// Binding the same buffer and offset again costs no new attribute set-up.
	if (Binding.Buffer != VertexBuffer || Binding.Offset != Offset)
	{
		Binding.Buffer = VertexBuffer;
		Binding.Offset = Offset;
		bVertexInputDirty = true;
	}
}

void FOpenGLDynamicRHI::RHISetShaderUniformBuffer(FRHIUniformBuffer* UniformBuffer)
{
	// The value goes into the current program, so a uniform buffer set before any program is
	// ignored.
	if (!UniformBuffer || !CurrentState.Program)
	{
		return;
	}
	FOpenGLGraphicsProgram* Program = static_cast<FOpenGLGraphicsProgram*>(CurrentState.Program);
	const GLint Location = Program->GetBlockLocation(UniformBuffer->GetLayout().Name);
	if (Location >= 0)
	{
		// Sends whole vec4s: 64 bytes make 4 of them. GL stores the values in the program object,
		// so another program needs them set again.
		glUniform4fv(Location, GLsizei(UniformBuffer->GetSize() / 16), reinterpret_cast<const GLfloat*>(UniformBuffer->GetContents()));
	}
}

// Points the attributes at the bound streams, or at UserPointerBuffer when it is not 0. The early
// return covers repeated draws with the same declaration and streams.
void FOpenGLDynamicRHI::ApplyVertexInput(uint32 UserPointerBuffer)
{
	if (!bVertexInputDirty && !UserPointerBuffer)
	{
		return;
	}
	uint32 NewEnabled = 0;
	if (const FRHIVertexDeclaration* Declaration = CurrentState.VertexDeclaration)
	{
		for (const FVertexElement& Element : Declaration->GetElements())
		{
			GLuint BufferName = 0;
			uint32 StreamOffset = 0;
			if (UserPointerBuffer)
			{
				// User-pointer data is a single stream, so elements of other streams are left out
				// and their slots read the constant.
				if (Element.StreamIndex != 0)
				{
					continue;
				}
				BufferName = UserPointerBuffer;
			}
			else if (Element.StreamIndex < MaxStreams && Streams[Element.StreamIndex].Buffer)
			{
				BufferName = static_cast<FOpenGLVertexBuffer*>(Streams[Element.StreamIndex].Buffer)->State.Name;
				StreamOffset = Streams[Element.StreamIndex].Offset;
			}
			const FGLVertexFormat Format = TranslateElementType(Element.Type);
			if (!BufferName || Format.Size == 0 || Element.AttributeIndex >= EVertexAttribute::Num)
			{
				// The slot's bit stays clear in NewEnabled, so the loop below turns off an array
				// left over from an earlier draw.
				continue;
			}
			// glVertexAttribPointer records the buffer bound at this moment, so the binding must
			// come first.
			glBindBuffer(GL_ARRAY_BUFFER, BufferName);
			glVertexAttribPointer(Element.AttributeIndex, Format.Size, Format.Type, Format.bNormalized, Element.Stride,
				reinterpret_cast<const void*>(uintptr_t(StreamOffset + Element.Offset)));
			// With divisor 1 the attribute advances once per instance and not once per vertex.
			glVertexAttribDivisor(Element.AttributeIndex, Element.bUseInstanceIndex ? 1 : 0);
			NewEnabled |= 1u << Element.AttributeIndex;
		}
	}
	for (uint8 Attribute = 0; Attribute < EVertexAttribute::Num; ++Attribute)
	{
		const uint32 Bit = 1u << Attribute;
		// Only slots that changed reach GL: going from slots 0, 1, 2 to slots 0, 2 just disables
		// slot 1.
		if ((NewEnabled & Bit) && !(EnabledAttributes & Bit))
		{
			glEnableVertexAttribArray(Attribute);
		}
		else if (!(NewEnabled & Bit) && (EnabledAttributes & Bit))
		{
			// The constant of a slot is only reloaded when its array goes away: setting it on every draw
			// makes the driver revalidate all vertex input.
			glDisableVertexAttribArray(Attribute);
			float Default[4];
			GetVertexAttributeDefault(Attribute, Default);
			glVertexAttrib4fv(Attribute, Default);
		}
	}
	EnabledAttributes = NewEnabled;
	// A user-pointer draw leaves stream 0 pointing at the streaming buffer.
	bVertexInputDirty = UserPointerBuffer != 0;
}

void FOpenGLDynamicRHI::RHIDrawPrimitive(uint32 BaseVertexIndex, uint32 NumPrimitives, uint32 NumInstances)
{
	ApplyVertexInput(0);
	const GLsizei Count = GLsizei(GetVertexCountForPrimitiveCount(NumPrimitives, CurrentState.PrimitiveType));
	const GLenum Mode = TranslatePrimitiveType(CurrentState.PrimitiveType);
	// An instance count of 0 or 1 draws once, and the statistics below count it the same way.
	if (NumInstances > 1)
	{
		glDrawArraysInstanced(Mode, GLint(BaseVertexIndex), Count, GLsizei(NumInstances));
	}
	else
	{
		glDrawArrays(Mode, GLint(BaseVertexIndex), Count);
	}
	++DrawCalls;
	// 12 triangles in 5 instances add 60.
	Primitives += NumPrimitives * FMath::Max(NumInstances, 1u);
}

void FOpenGLDynamicRHI::RHIDrawIndexedPrimitive(
	FRHIIndexBuffer* IndexBuffer, int32 BaseVertexIndex, uint32, uint32, uint32 StartIndex, uint32 NumPrimitives, uint32 NumInstances)
{
	if (!IndexBuffer || NumPrimitives == 0)
	{
		return;
	}
	ApplyVertexInput(0);
	// Bound on each indexed draw, as the index buffer is not part of the cached vertex input.
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<FOpenGLIndexBuffer*>(IndexBuffer)->State.Name);
	// A stride of 2 means 16-bit indices; any other stride is read as 32-bit.
	const GLenum IndexType = IndexBuffer->GetStride() == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
	const GLsizei Count = GLsizei(GetVertexCountForPrimitiveCount(NumPrimitives, CurrentState.PrimitiveType));
	// GL takes a byte offset into the index buffer: start index 30 with 2-byte indices is byte 60.
	const void* Offset = reinterpret_cast<const void*>(uintptr_t(StartIndex) * IndexBuffer->GetStride());
	const GLenum Mode = TranslatePrimitiveType(CurrentState.PrimitiveType);
	if (NumInstances > 1)
	{
		glDrawElementsInstancedBaseVertex(Mode, Count, IndexType, Offset, GLsizei(NumInstances), BaseVertexIndex);
	}
	else
	{
		glDrawElementsBaseVertex(Mode, Count, IndexType, Offset, BaseVertexIndex);
	}
	++DrawCalls;
	Primitives += NumPrimitives * FMath::Max(NumInstances, 1u);
}

void FOpenGLDynamicRHI::RHIDrawPrimitiveUP(uint32 NumPrimitives, const void* VertexData, uint32 VertexDataStride)
{
	const uint32 NumVertices = GetVertexCountForPrimitiveCount(NumPrimitives, CurrentState.PrimitiveType);
	// Returns before any GL call, so the streams set up for other draws stay valid.
	if (NumVertices == 0 || !VertexData)
	{
		return;
	}
	glBindBuffer(GL_ARRAY_BUFFER, StreamingBuffer);
	// Fresh storage for every draw, so no earlier draw still reading the buffer stalls this one.
	glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(NumVertices) * VertexDataStride, VertexData, GL_STREAM_DRAW);
	// Comes after the streaming buffer has its data, and marks the vertex input dirty so that the
	// next ordinary draw goes back to its own streams.
	ApplyVertexInput(StreamingBuffer);
	glDrawArrays(TranslatePrimitiveType(CurrentState.PrimitiveType), 0, GLsizei(NumVertices));
	++DrawCalls;
	Primitives += NumPrimitives;
}
