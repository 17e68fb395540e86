// 150 voxel-like meshes of 600 triangles each at 1280 x 720, drawn headless through the engine's whole
// path, and the same triangles drawn by a bare OpenGL loop from one buffer with the same shader.
// Run: build/<dir>/bin/RenderingBenchmark  (prints both frame times and their ratio)

#include "OffscreenGL.h"
#include "Rendering/PrimitiveUniformShaderParameters.h"
#include "Rendering/SceneView.h"
#include "RendererModule.h"
#include "RenderingThread.h"
#include "Scene.h"
#include "Shaders/ShaderSources.h"
#include "TestMeshComponent.h"
#include "TestObjectSystem.h"
#include "ViewUniformShaderParameters.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <map>
#include <string>

namespace
{
constexpr int32 ViewWidth = 1280;
constexpr int32 ViewHeight = 720;
constexpr int32 NumMeshes = 150;
// Equals the 5 * 5 * 2 positions in BuildVoxelMesh. With 150 meshes the whole scene has 90,000
// triangles.
constexpr int32 CubesPerMesh = 50; // 12 triangles each: 600 per mesh

FSceneViewInitOptions MakeView()
{
	FSceneViewInitOptions View;
	// From a height of 900 and tilted 30 degrees down, the view axis meets the ground 1559 units
	// ahead, near X = 159. The grid of meshes runs from X = 0 to 1620. Both sides draw with this
	// view.
	View.ViewLocation = FVector(-1400.f, 0.f, 900.f);
	View.ViewRotation = FRotator(-30.f, 0.f, 0.f);
	View.FOV = 90.f;
	View.ViewRectSize = FIntPoint(ViewWidth, ViewHeight);
	return View;
}

// A little voxel figure: 5 x 5 x 2 cubes of 16 units with gaps, colours varying per mesh.
void BuildVoxelMesh(UTestMeshComponent* Component, int32 MeshIndex)
{
	int32 Cube = 0;
	for (int32 Z = 0; Z < 2; ++Z)
	{
		for (int32 Y = 0; Y < 5; ++Y)
		{
			for (int32 X = 0; X < 5 && Cube < CubesPerMesh; ++X, ++Cube)
			{
				// Cubes start 20 units apart and are 16 wide, which leaves gaps of 4, so no faces
				// coincide between neighbours.
				const FVector Min(X * 20.f - 50.f, Y * 20.f - 50.f, Z * 20.f);
				// The remainder is taken before the base is added, so the channels stay within a
				// byte: red 80 to 249, green 60 to 239, blue 50 to 249.
				const FColor Color(uint8(80 + (MeshIndex * 37 + X * 20) % 170), uint8(60 + (MeshIndex * 53 + Y * 30) % 180),
					uint8(50 + (MeshIndex * 29 + Z * 90) % 200), 255);
				Component->AddBox(Min, Min + FVector(16.f, 16.f, 16.f), Color);
			}
		}
	}
}

FVector MeshLocation(int32 MeshIndex)
{
	const int32 Column = MeshIndex % 15;
	const int32 Row = MeshIndex / 15;
	// Fifteen columns centred on Y = 0 and ten rows going away from the camera. Mesh 17 is column
	// 2 of row 1, at (180, -800, 0).
	return FVector(Row * 180.f, (Column - 7) * 160.f, 0.f);
}

// Starts the object system and the offscreen RHI once per process. A failure is stored instead of
// ending the program, so that each benchmark can report itself as skipped.
struct FBenchmarkRHI
{
	bool bValid = false;
	std::string Error;

	FBenchmarkRHI()
	{
		StartObjectSystem();
		FString Reason;
		const FOpenGLDynamicRHI* RHI = FOffscreenGL::Start(FIntPoint(ViewWidth, ViewHeight), Reason);
		if (!RHI)
		{
			Error = *Reason;
			return;
		}
		bValid = RHI->IsValid();
	}
};

FBenchmarkRHI& GetRHI()
{
	static FBenchmarkRHI RHI;
	return RHI;
}

// Body of both engine benchmarks, which differ in whether a rendering thread is started. It builds
// its own scene and tears it down again, so the next run starts afresh.
void EngineFrames(benchmark::State& State, bool bThreaded)
{
	if (!GetRHI().bValid)
	{
		State.SkipWithError(("no headless OpenGL: " + GetRHI().Error).c_str());
		return;
	}
	if (bThreaded)
	{
		StartRenderingThread();
	}
	FScene* Scene = new FScene(nullptr, GMaxRHIFeatureLevel);
	TArray<UTestMeshComponent*> Components;
	for (int32 Index = 0; Index < NumMeshes; ++Index)
	{
		UTestMeshComponent* Component = NewObject<UTestMeshComponent>(GetTransientPackage());
		// The local array does not protect the components from garbage collection, so they are
		// rooted here and unrooted in the teardown.
		Component->AddToRoot();
		BuildVoxelMesh(Component, Index);
		Component->SetWorldLocation(MeshLocation(Index));
		// The bounds follow the location, so this comes after the move and before the scene
		// receives the component.
		Component->UpdateBounds();
		Scene->AddPrimitive(Component);
		Components.Add(Component);
	}
	FRendererModule& Renderer = FRendererModule::Get();
	const FSceneViewInitOptions View = MakeView();
	auto Frame = [&]()
	{
		Renderer.BeginFrame();
		Renderer.RenderScene(Scene, View);
		Renderer.EndFrame();
		// The frame counts once the GPU (llvmpipe) has finished it.
		ENQUEUE_RENDER_COMMAND(FinishFrame)([]() { GDynamicRHI->RHIBlockUntilGPUIdle(); });
	};
	for (int32 Warmup = 0; Warmup < 3; ++Warmup)
	{
		Frame();
	}
	// Finishes the warm-up frames, so that none of their work runs into the measured ones.
	FlushRenderingCommands();
	for (auto _ : State)
	{
		Frame();
	}
	// The statistics are read after the queued frames have run, so they describe the last frame
	// drawn.
	FlushRenderingCommands();
	const FSceneRenderStats Stats = Renderer.GetLastFrameStats();
	State.counters["fps"] = benchmark::Counter(double(State.iterations()), benchmark::Counter::kIsRate);
	State.counters["triangles"] = double(Stats.NumTriangles);
	State.counters["draws"] = double(Stats.NumDrawCalls);
	for (UTestMeshComponent* Component : Components)
	{
		Scene->RemovePrimitive(Component);
		Component->RemoveFromRoot();
	}
	Scene->Release();
	// Runs whatever the removals and the release have queued while there is still a thread to run
	// it.
	FlushRenderingCommands();
	StopRenderingThread();
}

void BM_EngineFrame(benchmark::State& State)
{
	EngineFrames(State, true);
}

void BM_EngineFrameOneThread(benchmark::State& State)
{
	EngineFrames(State, false);
}

GLuint Compile(GLenum Kind, const char* Source)
{
	const GLuint Shader = glCreateShader(Kind);
	// GLSL wants #version ahead of the code, so it is passed as a first string. The null lengths
	// mean that both strings end in a zero.
	const char* Sources[] = {"#version 330 core\n", Source};
	glShaderSource(Shader, 2, Sources, nullptr);
	glCompileShader(Shader);
	return Shader;
}

void Upload(GLuint Program, const char* Name, const void* Data, size_t Size)
{
	// Sends a struct as an array of vec4, 16 bytes to an element: the 48 bytes of Material make 3.
	// Size should be a multiple of 16, as a remainder is dropped. The program must be in use,
	// because glUniform acts on the current one.
	glUniform4fv(glGetUniformLocation(Program, Name), GLsizei(Size / 16), static_cast<const GLfloat*>(Data));
}

// The same triangles, pre-placed in world space, in one buffer; one draw a frame with the base pass
// program and the same view, material and lighting constants.
void BM_BareGLFrame(benchmark::State& State)
{
	if (!GetRHI().bValid)
	{
		State.SkipWithError(("no headless OpenGL: " + GetRHI().Error).c_str());
		return;
	}
	// Its own context, so the RHI's cached GL state stays true whatever order the benchmarks run in.
	static std::unique_ptr<FEGLOffscreenContext> BareContext;
	if (!BareContext)
	{
		FString Reason;
		BareContext = FEGLOffscreenContext::Create(FIntPoint(ViewWidth, ViewHeight), Reason);
	}
	// The rendering thread is stopped before this thread switches to the bare context, so no
	// engine rendering goes on beside the measurement.
	StopRenderingThread();
	if (!BareContext || !BareContext->MakeCurrent())
	{
		State.SkipWithError("no second headless OpenGL context");
		return;
	}
	TArray<FTestRenderVertex> Vertices;
	TArray<int32> Indices;
	for (int32 Index = 0; Index < NumMeshes; ++Index)
	{
		// Serves just as a source of vertices and indices; it is not added to a scene.
		UTestMeshComponent* Component = NewObject<UTestMeshComponent>(GetTransientPackage());
		BuildVoxelMesh(Component, Index);
		const FVector Offset = MeshLocation(Index);
		// The meshes share one vertex buffer, so indices move up by the vertices already there:
		// with 1200 before it, index 5 becomes 1205.
		const int32 Base = Vertices.Num();
		for (const FTestMeshVertex& Source : Component->Vertices)
		{
			FTestRenderVertex Vertex = {};
			Vertex.Position[0] = Source.Position.X + Offset.X;
			Vertex.Position[1] = Source.Position.Y + Offset.Y;
			Vertex.Position[2] = Source.Position.Z + Offset.Z;
			Vertex.UV2[0] = 0.5f;
			Vertex.TangentX = FPackedNormal(FVector(1.f, 0.f, 0.f));
			Vertex.TangentZ = FPackedNormal(Source.Normal);
			// Set after the assignment above, which would overwrite it. The attribute is
			// normalised, so the shader reads 255 as 1.0.
			Vertex.TangentZ.Vector.W = 255;
			Vertex.Color = Source.Color;
			Vertices.Add(Vertex);
		}
		for (int32 VertexIndex : Component->Indices)
		{
			Indices.Add(Base + VertexIndex);
		}
	}

	const GLuint Program = glCreateProgram();
	const GLuint VertexShader = Compile(GL_VERTEX_SHADER, ShaderSources::BasePassVertex);
	const GLuint PixelShader = Compile(GL_FRAGMENT_SHADER, ShaderSources::BasePassPixel);
	glAttachShader(Program, VertexShader);
	glAttachShader(Program, PixelShader);
	glLinkProgram(Program);
	GLuint VertexArray = 0;
	GLuint Buffers[2] = {};
	glGenVertexArrays(1, &VertexArray);
	glBindVertexArray(VertexArray);
	glGenBuffers(2, Buffers);
	glBindBuffer(GL_ARRAY_BUFFER, Buffers[0]);
	glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(Vertices.Num() * sizeof(FTestRenderVertex)), Vertices.GetData(), GL_STATIC_DRAW);
	// The vertex array records this binding, so it must already be bound here.
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Buffers[1]);
	glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(Indices.Num() * sizeof(int32)), Indices.GetData(), GL_STATIC_DRAW);
	const GLsizei Stride = sizeof(FTestRenderVertex);
	glEnableVertexAttribArray(0);
	// With a buffer bound, the last argument is a byte offset into it. The locations must match
	// those in the base pass vertex shader.
	glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(offsetof(FTestRenderVertex, Position)));
	glEnableVertexAttribArray(2);
	glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, Stride, reinterpret_cast<void*>(offsetof(FTestRenderVertex, TangentZ)));
	glEnableVertexAttribArray(3);
	// GL_BGRA swaps red and blue on reading, for colours stored as blue, green, red, alpha.
	glVertexAttribPointer(3, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, Stride, reinterpret_cast<void*>(offsetof(FTestRenderVertex, Color)));
	glEnableVertexAttribArray(5);
	glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(offsetof(FTestRenderVertex, UV1)));
	glEnableVertexAttribArray(6);
	glVertexAttribPointer(6, 2, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(offsetof(FTestRenderVertex, UV2)));

	glUseProgram(Program);
	const FSceneView View(nullptr, MakeView());
	const FViewUniformShaderParameters ViewParameters = FViewUniformShaderParameters::Make(View, FSceneLighting());
	Upload(Program, "View", &ViewParameters, sizeof(ViewParameters));
	const FBoxSphereBounds Bounds(FVector(0.f, 0.f, 0.f), FVector(1.f, 1.f, 1.f), 1.f);
	// The matrix is the identity because the vertices were already moved into world space.
	const FPrimitiveUniformShaderParameters Primitive = GetPrimitiveUniformShaderParameters(
		FMatrix::Identity, FVector(0.f, 0.f, 0.f), Bounds, Bounds, true, false, false, false, true);
	Upload(Program, "Primitive", &Primitive, sizeof(Primitive));
	const float Material[12] = {1.f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 0.5f, 0.5f, 0.f};
	Upload(Program, "Material", Material, sizeof(Material));
	glBindFramebuffer(GL_FRAMEBUFFER, BareContext->GetFramebuffer());
	glViewport(0, 0, ViewWidth, ViewHeight);
	glEnable(GL_DEPTH_TEST);
	glDepthFunc(GL_LEQUAL);
	glEnable(GL_CULL_FACE); // the default material is one-sided: back faces culled, as the engine does
	glFrontFace(GL_CCW);
	glCullFace(GL_BACK);
	glDisable(GL_BLEND);
	// The mask also governs glClear: with depth writes off, the depth buffer would keep the
	// previous frame.
	glDepthMask(GL_TRUE);
	auto Frame = [&]()
	{
		glClearColor(0.5f, 0.6f, 0.7f, 1.f);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		glDrawElements(GL_TRIANGLES, GLsizei(Indices.Num()), GL_UNSIGNED_INT, nullptr);
		// Waits until the frame is finished, as the idle command does in the engine's frame, so
		// both times include the drawing itself.
		glFinish();
	};
	for (int32 Warmup = 0; Warmup < 3; ++Warmup)
	{
		Frame();
	}
	for (auto _ : State)
	{
		Frame();
	}
	State.counters["fps"] = benchmark::Counter(double(State.iterations()), benchmark::Counter::kIsRate);
	State.counters["triangles"] = double(Indices.Num() / 3);
	State.counters["draws"] = 1;
	// The objects belong to the bare context and are deleted while it is still current. After its
	// release the RHI takes this thread back, for engine benchmarks that may follow.
	glDeleteBuffers(2, Buffers);
	glDeleteVertexArrays(1, &VertexArray);
	glDeleteShader(VertexShader);
	glDeleteShader(PixelShader);
	glDeleteProgram(Program);
	BareContext->ReleaseCurrent();
	GDynamicRHI->RHIAcquireThreadOwnership();
}

// Remembers the real time per iteration of each benchmark to print the ratio at the end.
class FRatioReporter : public benchmark::ConsoleReporter
{
public:
	void ReportRuns(const std::vector<Run>& Runs) override
	{
		for (const Run& Result : Runs)
		{
			// One run, or the mean of repetitions.
			const bool bUse = Result.run_type == Run::RT_Iteration ? Result.repetitions <= 1 : Result.aggregate_name == "mean";
			if (!Result.error_occurred && bUse)
			{
				// The time per iteration is in the run's own unit, so 12.5 ms is divided by 1000
				// and stored as 0.0125 s. The key is the bare function name, without the suffixes
				// that options such as MinTime add.
				Seconds[Result.run_name.function_name] = Result.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(Result.time_unit);
			}
		}
		ConsoleReporter::ReportRuns(Runs);
	}

	std::map<std::string, double> Seconds;
};
} // namespace

// Real time is used because the drawing happens partly outside the main thread, whose CPU time
// would miss it.
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_EngineFrameOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_BareGLFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

int main(int ArgC, char** ArgV)
{
	benchmark::Initialize(&ArgC, ArgV);
	FRatioReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	auto Find = [&](const char* Prefix)
	{
		for (const auto& [Name, Time] : Reporter.Seconds)
		{
			// True if Name starts with Prefix. Without a match the result is 0.0, which suppresses
			// the ratio below.
			if (Name.rfind(Prefix, 0) == 0)
			{
				return Time;
			}
		}
		return 0.0;
	};
	const double Bare = Find("BM_BareGLFrame");
	for (const char* Engine : {"BM_EngineFrame", "BM_EngineFrameOneThread"})
	{
		// An exact lookup, since BM_EngineFrame is also the start of BM_EngineFrameOneThread and a
		// prefix search could return the wrong time.
		const auto Found = Reporter.Seconds.find(Engine);
		const double Time = Found == Reporter.Seconds.end() ? 0.0 : Found->second;
		// A benchmark that was filtered out or skipped has no time, and its line is left out. For
		// 12 ms against 10 ms the line shows 83.3 fps and a ratio of 1.20.
		if (Bare > 0.0 && Time > 0.0)
		{
			std::printf("%-24s %7.2f ms/frame (%5.1f fps), bare GL %7.2f ms/frame (%5.1f fps): ratio %.2f (target <= 1.30, >= 60 fps)\n",
				Engine, Time * 1e3, 1.0 / Time, Bare * 1e3, 1.0 / Bare, Time / Bare);
		}
	}
	benchmark::Shutdown();
	// The thread stops first, then the renderer gives up its resources while the RHI still exists,
	// and the RHI goes last.
	StopRenderingThread();
	FRendererModule::Get().ReleaseRHIResources();
	RHIExit();
	return 0;
}
