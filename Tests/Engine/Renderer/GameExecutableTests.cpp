// The game executable run as a player or CI starts it: its command line, its headless frames and its report.

#include "OpenGL/EGLOffscreenContext.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

// stb_image itself is compiled into this program by HeadlessFrameTests.cpp.
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#ifdef BRENN_GAME_EXECUTABLE

namespace
{
// The result of one child run. The exit code stays at -1 unless the command ended by exiting, so a
// run that could not be started matches none of the codes 0, 1 and 2 that the tests expect.
struct FRunResult
{
	int ExitCode = -1;
	std::string Output; // standard output and error together
};

// Wraps one argument in single quotes, so the shell passes spaces, dollar signs and the like
// through unchanged. A single quote cannot be escaped inside such quotes, so it closes them, adds
// an escaped quote and opens them again: it's becomes 'it'\''s'.
std::string Quote(const std::string& Arg)
{
	std::string Quoted = "'";
	for (char C : Arg)
	{
		Quoted += C == '\'' ? std::string("'\\''") : std::string(1, C);
	}
	return Quoted + "'";
}

// Runs the executable through the shell and blocks until it ends. The executable's path and each
// argument are quoted separately, so an argument with spaces still arrives as one.
FRunResult RunGame(const std::vector<std::string>& Args)
{
	std::string Command = Quote(BRENN_GAME_EXECUTABLE);
	for (const std::string& Arg : Args)
	{
		Command += ' ';
		Command += Quote(Arg);
	}
	// Added unquoted, because here the shell has to interpret it. Messages on standard error land
	// in the same pipe as the report, and the empty standard input keeps the game from waiting on
	// the terminal or the CI job that runs the tests.
	Command += " 2>&1 </dev/null";
	FRunResult Result;
	FILE* Pipe = popen(Command.c_str(), "r");
	if (!Pipe)
	{
		return Result;
	}
	char Buffer[4096];
	size_t Read = 0;
	// Reads to the end of the output before pclose, since a child that still writes would block on
	// a full pipe or fail on a closed one. Appending by count keeps any NUL bytes in the output.
	while ((Read = std::fread(Buffer, 1, sizeof(Buffer), Pipe)) > 0)
	{
		Result.Output.append(Buffer, Read);
	}
	const int Status = pclose(Pipe);
	// pclose returns a wait status, not the exit code itself, so the code has to be unpacked, and
	// that is meaningful just for a normal exit.
	Result.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
	return Result;
}

// Hands back the result of Folder.Write as a std::string, which the tests put on the game's
// command line as the path of the file.
std::string WriteFile(const FTestTempFolder& Folder, const std::string& Name, const std::string& Text)
{
	return std::string(*Folder.Write(Name, Text));
}

// A crate on a floor tile, the player start a few metres in front of it looking at its middle.
std::string WriteCrateMap(const FTestTempFolder& Folder)
{
	// The floor and the crate are both VoxelMeshActor, which is where the "VoxelMeshActor x2" in
	// the tests below comes from. Adding a mesh actor here changes that count.
	return WriteFile(Folder, "launch-crate-map.json", R"({
  "Actors": [
    {"Class": "/Script/Engine.PlayerStart", "Name": "Start", "Location": [-250, 0, 50], "Rotation": [0, 0, 0]},
    {"Class": "/Script/Voxels.VoxelMeshActor", "Name": "Floor", "Location": [0, 0, 0],
     "Components": {"RenderComponent": {"VoxelMesh": "/Game/Meshes/Floor/FloorTile_Grass.FloorTile_Grass"}}},
    {"Class": "/Script/Voxels.VoxelMeshActor", "Name": "Crate", "Location": [0, 0, 0],
     "Components": {"RenderComponent": {"VoxelMesh": "/Game/Meshes/Props/Crate.Crate"}}}
  ]
})");
}

// Sum of the differences in red, green and blue, from 0 to 765; a fourth byte is ignored. The
// bytes are widened to int before subtracting, so 10 - 200 gives -190 and not a wrapped value.
// (30, 20, 10) against black is 60, which the tests' "greater than 60" would still reject.
int ColourDistance(const unsigned char* A, const unsigned char* B)
{
	return std::abs(A[0] - B[0]) + std::abs(A[1] - B[1]) + std::abs(A[2] - B[2]);
}
} // namespace

TEST(GameExecutable, ABadCommandLineStopsWithOneMessageNamingTheArgument)
{
	const FTestTempFolder Folder;
	const std::string BadScript = WriteFile(Folder, "launch-bad-input.txt", "0 down W\n3 jump W\n");
	const std::string NulScript = WriteFile(Folder, "launch-nul-input.txt", std::string("0 down W\n2 up\0W\n", 16));
	struct FCase
	{
		std::vector<std::string> Args;
		int ExitCode;
		const char* Named; // in the message
		bool bUsage;       // the usage line follows
	};
	// Two kinds of failure: a command line that cannot be parsed exits with 2 and prints the usage
	// line, while well-formed options that name an unusable file or map exit with 1 and print no
	// usage. The "-map", "-nullrhi" case checks that an option is not swallowed as the map's name.
	const FCase Cases[] = {
		{{"-nosuchoption"}, 2, "-nosuchoption", true},
		{{"-frames", "ten"}, 2, "-frames", true},
		{{"-screenshot"}, 2, "-screenshot", true},
		{{"-res=800by600"}, 2, "-res", true},
		{{"-input"}, 2, "-input", true},
		{{"-nullrhi", "-input", "/nonexistent/run.txt"}, 1, "/nonexistent/run.txt", false},
		{{"-nullrhi", "-input", BadScript}, 1, "launch-bad-input.txt:2", false},
		{{"-nullrhi", "-input", NulScript}, 1, "launch-nul-input.txt:2: the file holds a NUL byte", false},
		{{"-nullrhi", "-input", std::string(*Folder.Path())}, 1, "is a folder", false},
		{{"-map", "-nullrhi"}, 2, "-map: a map name must follow, found the option '-nullrhi'", true},
		{{"-nullrhi", "-map", "../../../x"}, 1, "leaves the content folder", false},
	};
	for (const FCase& Case : Cases)
	{
		const FRunResult Run = RunGame(Case.Args);
		EXPECT_EQ(Run.ExitCode, Case.ExitCode) << Case.Args[0] << "\n" << Run.Output;
		EXPECT_NE(Run.Output.find(Case.Named), std::string::npos) << Run.Output;
		// Compares presence with the expected flag, so a usage line printed after a file error
		// fails as well as one missing after a parse error.
		EXPECT_EQ(Run.Output.find("usage: BrennGame") != std::string::npos, Case.bUsage) << Run.Output;
		EXPECT_EQ(Run.Output.find("BrennGame: ran map"), std::string::npos) << "no frame runs after bad input";
	}
}

TEST(GameExecutable, ANullRHIRunWithAScriptedInputFileReportsWhatRan)
{
	const FTestTempFolder Folder;
	const std::string Map = WriteCrateMap(Folder);
	const std::string Script = WriteFile(Folder, "launch-input.txt", "0 down W\n2 up W\n");
	const FRunResult Run = RunGame({"-nullrhi", "-map", Map, "-frames", "4", "-input", Script});
	ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
	// The step is 1/60 s, shown to four decimals.
	EXPECT_NE(Run.Output.find("headless: 4 frames of 0.0167 s"), std::string::npos) << Run.Output;
	EXPECT_NE(Run.Output.find("Null RHI"), std::string::npos) << Run.Output;
	EXPECT_NE(Run.Output.find("VoxelMeshActor x2"), std::string::npos) << Run.Output;
	// What came and left while it played: nothing on a map of crates.
	EXPECT_NE(Run.Output.find("came during the run: nothing"), std::string::npos) << Run.Output;
	EXPECT_NE(Run.Output.find("left during the run: nothing"), std::string::npos) << Run.Output;
}

TEST(GameExecutable, StatsComeEveryIntervalOfGameTimeAndTheReportCountsObjects)
{
	const FTestTempFolder Folder;
	const std::string Map = WriteCrateMap(Folder);
	// 0.05 s at 1/60 s a frame: frames 3, 6 and 9, though three float steps fall short of 0.05.
	const FRunResult Run = RunGame({"-nullrhi", "-map", Map, "-frames", "10", "-stats", "0.05"});
	ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
	std::vector<std::string> Lines;
	// Each search starts one character past the previous hit, so it moves on to the next stats
	// line. On a last line without a newline, find gives npos and substr stops at the end of the
	// output.
	for (size_t At = Run.Output.find("BrennGame: stats at "); At != std::string::npos; At = Run.Output.find("BrennGame: stats at ", At + 1))
	{
		Lines.push_back(Run.Output.substr(At, Run.Output.find('\n', At) - At));
	}
	// An assertion, because the loop below indexes Frames by line and that array has three
	// entries. Ten frames hold three whole intervals of three frames; the tenth frame adds no
	// line.
	ASSERT_EQ(Lines.size(), 3u) << Run.Output;
	// The bracket and the comma pin the whole number, so frame 30 would not pass for frame 3.
	const char* Frames[] = {"(frame 3, ", "(frame 6, ", "(frame 9, "};
	for (size_t Index = 0; Index < Lines.size(); ++Index)
	{
		EXPECT_NE(Lines[Index].find(Frames[Index]), std::string::npos) << Lines[Index];
		EXPECT_NE(Lines[Index].find(" objects, "), std::string::npos) << Lines[Index];
		EXPECT_NE(Lines[Index].find("actors: WorldSettings x1"), std::string::npos) << Lines[Index];
		EXPECT_NE(Lines[Index].find("VoxelMeshActor x2"), std::string::npos) << Lines[Index];
	}
	// The map's load collected garbage once; the report counts what is left.
	EXPECT_NE(Lines[0].find("after the last of 1 collections"), std::string::npos) << Lines[0];
	EXPECT_NE(Run.Output.find("1 garbage collections; "), std::string::npos) << Run.Output;
	EXPECT_NE(Run.Output.find(" after the last collection"), std::string::npos) << Run.Output;
}

TEST(GameExecutable, TheReportSplitsAFramesTimeBetweenTheGameThreadTheRenderThreadAndTheGPU)
{
	const FTestTempFolder Folder;
	const std::string Map = WriteCrateMap(Folder);
	// The two modes print differently worded lines, so each needs its own format and its own count
	// of values.
	for (const bool bOneThread : {false, true})
	{
		std::vector<std::string> Args = {"-nullrhi", "-map", Map, "-frames", "30"};
		if (bOneThread)
		{
			Args.push_back("-onethread");
		}
		const FRunResult Run = RunGame(Args);
		ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
		const size_t At = Run.Output.find("  per frame ");
		ASSERT_NE(At, std::string::npos) << Run.Output;
		const std::string Line = Run.Output.substr(At, Run.Output.find('\n', At) - At);
		double Frame = -1, Game = -1, Wait = -1, Render = -1, GPU = -1;
		// sscanf stops at the first mismatch and returns how many numbers it stored, so 4 or 5
		// also proves the wording up to the last number. Text after that number is not compared.
		// Wait stays at -1 on one thread, where the line has no such value.
		const int Read = bOneThread
			? std::sscanf(Line.c_str(),
				  "  per frame %lf ms: game thread %lf ms; rendering %lf ms on the game thread and %lf ms waiting for the GPU", &Frame,
				  &Game, &Render, &GPU)
			: std::sscanf(Line.c_str(),
				  "  per frame %lf ms: game thread %lf ms and %lf ms waiting for the render thread; render thread %lf ms and %lf ms "
				  "waiting for the GPU",
				  &Frame, &Game, &Wait, &Render, &GPU);
		ASSERT_EQ(Read, bOneThread ? 4 : 5) << Line;
		EXPECT_GT(Frame, 0.0) << Line;
		EXPECT_GT(Game, 0.0) << Line;
		EXPECT_GE(Render, 0.0) << Line;
		// With a rendering thread, its times overlap those of the game thread and cannot be added
		// to them; the sum below therefore takes just the game thread's work and its wait in that
		// mode.
		EXPECT_GE(GPU, 0.0) << Line;
		// What the game thread did fits in the frames' time; so does all of it on one thread.
		EXPECT_LE(Game + (bOneThread ? Render + GPU : Wait), Frame + 0.02) << Line;
	}
}

TEST(GameExecutable, WithoutAMapItOpensTheProjectsDefaultMap)
{
	const FRunResult Run = RunGame({"-nullrhi", "-frames", "1"});
	ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
	// Tied to the project's settings: choosing another default map means changing this name too.
	EXPECT_NE(Run.Output.find("ran map '/Game/Maps/Demo'"), std::string::npos) << Run.Output;
}

TEST(GameExecutable, AHeadlessRunWritesAScreenshotOfTheLastFrameSeenFromThePlayer)
{
	{
		// Tries a small context first, so a machine without EGL skips the test instead of failing
		// it. GTEST_SKIP returns from the test body, so nothing below runs then.
		FString Error;
		if (!FEGLOffscreenContext::Create(FIntPoint(16, 16), Error))
		{
			GTEST_SKIP() << "no EGL offscreen OpenGL here: " << *Error;
		}
	}
	const FTestTempFolder Folder;
	const std::string Map = WriteCrateMap(Folder);
	const std::string Shot = std::string(*Folder.Path("launch-headless.png"));
	const FRunResult Run = RunGame({"-headless", "-map", Map, "-frames", "3", "-res=160x96", "-screenshot", Shot});
	ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_NE(Run.Output.find("OpenGL"), std::string::npos) << Run.Output;
	EXPECT_NE(Run.Output.find("screenshot " + Shot), std::string::npos) << Run.Output;

	int Width = 0;
	int Height = 0;
	int Channels = 0;
	// The final 4 makes stb_image deliver four bytes a pixel whatever the file holds; Channels
	// receives the file's own count and is not used for addressing.
	unsigned char* Pixels = stbi_load(Shot.c_str(), &Width, &Height, &Channels, 4);
	ASSERT_NE(Pixels, nullptr) << Shot << " is missing or not a PNG";
	EXPECT_EQ(Width, 160);
	EXPECT_EQ(Height, 96);
	// Rows follow one another from the top, four bytes a pixel: the middle pixel (80, 48) of
	// 160x96 starts at byte (48 * 160 + 80) * 4 = 31040.
	auto At = [&](int X, int Y) { return Pixels + (size_t(Y) * Width + X) * 4; };
	const unsigned char Black[3] = {0, 0, 0};
	// The sky above the crate is drawn (not an empty target), and the crate in the middle stands out from it.
	EXPECT_GT(ColourDistance(At(Width / 2, 2), Black), 60);
	EXPECT_GT(ColourDistance(At(Width / 2, Height / 2), At(Width / 2, 2)), 60);
	// The checks since the load are expectations, which do not return early, so the pixels are
	// freed even when one of them fails.
	stbi_image_free(Pixels);

	// A screenshot that cannot be written fails the run, naming the file.
	const std::string Unwritable = std::string(*Folder.Path("no-such-folder/launch-headless.png"));
	const FRunResult Failed = RunGame({"-headless", "-map", Map, "-frames", "2", "-res=160x96", "-screenshot", Unwritable});
	EXPECT_EQ(Failed.ExitCode, 1) << Failed.Output;
	EXPECT_NE(Failed.Output.find("-screenshot " + Unwritable + ": "), std::string::npos) << Failed.Output;
}

TEST(GameExecutable, AResolutionLargerThanTheDriverDrawsIsRefusedBeforeAnythingIsAllocated)
{
	{
		FString Error;
		if (!FEGLOffscreenContext::Create(FIntPoint(16, 16), Error))
		{
			GTEST_SKIP() << "no EGL offscreen OpenGL here: " << *Error;
		}
	}
	const std::string Shot = ::testing::TempDir() + "launch-too-large.png";
	// The last pair has an acceptable width and one excessive side, so each dimension has to be
	// checked and not just their product.
	const std::vector<std::string> Sizes[] = {{"-res=99999x99999"}, {"-res=20000x20000"}, {"-ResX=640", "-ResY=99999"}};
	for (const std::vector<std::string>& Size : Sizes)
	{
		std::vector<std::string> Args = {"-headless", "-frames", "1", "-screenshot", Shot};
		Args.insert(Args.end(), Size.begin(), Size.end());
		// Removes what an earlier run may have left, or the check for a missing screenshot below
		// could find an old file.
		std::remove(Shot.c_str());
		const FRunResult Run = RunGame(Args);
		EXPECT_EQ(Run.ExitCode, 1) << Size[0] << "\n" << Run.Output;
		EXPECT_NE(Run.Output.find("larger than the OpenGL driver can draw (at most "), std::string::npos) << Run.Output;
		EXPECT_EQ(Run.Output.find("BrennGame: ran map"), std::string::npos) << "no frame runs";
		EXPECT_FALSE(std::ifstream(Shot).good()) << "no screenshot is written";
	}
}

#endif // BRENN_GAME_EXECUTABLE
