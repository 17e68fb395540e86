// Every input that once made a fuzz target fail, replayed through that target in the ordinary build:
// Tests/Fuzz/Regressions/<Target>/<what it was>. A target that crashes or breaks one of its checks on
// one of them fails its test here (and, in the sanitizer preset, so does any sanitizer report).

#include "FuzzTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
std::vector<std::string> TargetNames()
{
	std::vector<std::string> Names;
	for (const FFuzzTargets::FTarget& Target : FFuzzTargets::Get())
	{
		Names.push_back(Target.Name);
	}
	return Names;
}

class FuzzRegressions : public ::testing::TestWithParam<std::string>
{
};
} // namespace

TEST_P(FuzzRegressions, EveryInputThatOnceFailedIsHandled)
{
	const auto Target = std::find_if(
		FFuzzTargets::Get().begin(), FFuzzTargets::Get().end(), [](const FFuzzTargets::FTarget& Each) { return Each.Name == GetParam(); });
	ASSERT_NE(Target, FFuzzTargets::Get().end());
	const std::filesystem::path Folder = std::filesystem::path(BRENN_FUZZ_REGRESSIONS_DIR) / GetParam();
	if (!std::filesystem::is_directory(Folder))
	{
		return; // nothing has failed this target yet
	}
	std::vector<std::filesystem::path> Inputs;
	for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(Folder))
	{
		Inputs.push_back(Entry.path());
	}
	std::sort(Inputs.begin(), Inputs.end());
	for (const std::filesystem::path& Input : Inputs)
	{
		SCOPED_TRACE(Input.filename().string());
		std::ifstream Stream(Input, std::ios::binary);
		const std::vector<uint8_t> Bytes((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
		EXPECT_EQ(Target->Function(Bytes.data(), Bytes.size()), 0);
	}
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressions, ::testing::ValuesIn(TargetNames()),
	[](const ::testing::TestParamInfo<std::string>& Info) { return Info.param; });
