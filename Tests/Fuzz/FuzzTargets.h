#pragma once

// Fuzz targets: functions that take any bytes and must neither crash nor trip a sanitizer. Each target
// file defines one with BRENN_FUZZ_TARGET(Name) { ... return 0; }. Built with BRENN_LIBFUZZER (the fuzz
// preset, one libFuzzer program per target) it is also that program's LLVMFuzzerTestOneInput; in the
// ordinary build every target registers itself, and FuzzRegressionTests replays the inputs that once
// failed through it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

class FFuzzTargets
{
public:
	using FFunction = int (*)(const uint8_t* Data, size_t Size);
	struct FTarget
	{
		std::string Name;
		FFunction Function = nullptr;
	};

	static bool Register(const char* Name, FFunction Function)
	{
		Targets().push_back(FTarget{Name, Function});
		return true;
	}
	static const std::vector<FTarget>& Get() { return Targets(); }

private:
	static std::vector<FTarget>& Targets()
	{
		static std::vector<FTarget> List;
		return List;
	}
};

// A property every input must keep (a refusal says why, a parsed file formats back...): when it
// breaks, the input is a finding like a crash.
inline void FuzzCheck(bool bHolds, const char* What)
{
	if (!bHolds)
	{
		std::fprintf(stderr, "fuzz check failed: %s\n", What);
		std::abort();
	}
}

#ifdef BRENN_LIBFUZZER
#define BRENN_FUZZ_ENTRY(Name)                                                                                                             \
	extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)                                                                \
	{                                                                                                                                      \
		return BrennFuzz##Name(Data, Size);                                                                                                \
	}
#else
#define BRENN_FUZZ_ENTRY(Name)
#endif

#define BRENN_FUZZ_TARGET(Name)                                                                                                            \
	static int BrennFuzz##Name(const uint8_t* Data, size_t Size);                                                                          \
	[[maybe_unused]] static const bool GBrennFuzzRegistered##Name = FFuzzTargets::Register(#Name, &BrennFuzz##Name);                       \
	BRENN_FUZZ_ENTRY(Name)                                                                                                                 \
	static int BrennFuzz##Name(const uint8_t* Data, size_t Size)
