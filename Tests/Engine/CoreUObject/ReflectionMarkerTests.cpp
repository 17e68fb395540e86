/*
 * Runs the marker scan in two ways. One test feeds it the project's own folders and expects no
 * disagreement. The other feeds it two invented files, held as text, and expects an exact list of
 * messages. Each test fills its own scan with sources before it calls Check, so nothing is shared
 * between them.
 */
#include "ReflectionMarkerScan.h"

#include "Config/ProjectPaths.h"

#include <gtest/gtest.h>

namespace
{
std::string Joined(const std::vector<std::string>& Lines)
{
	std::string Text;
	for (const std::string& Line : Lines)
	{
		Text += Line + "\n";
	}
	return Text;
}
} // namespace

// The engine, the plug-in, the game module (Source/) and the tests' own types: every reflected type's
// markers agree with its registration.
TEST(ReflectionMarkers, EveryMarkedMemberIsRegisteredAndEveryRegisteredOneMarked)
{
	const std::filesystem::path Root(*FProjectPaths::RootDir());
	FReflectionMarkerScan Scan;
	for (const char* Folder : {"Engine/Source", "Plugins", "Source", "Tools", "Tests", "Benchmarks"})
	{
		Scan.AddFolder(Root / Folder, Root);
	}
	// A missing folder adds nothing, so a wrong root would leave the problem list empty and let
	// the test pass. This count makes that case fail.
	EXPECT_GT(Scan.GetNumReflectedTypes(), 0);
	const std::vector<std::string> Problems = Scan.Check();
	EXPECT_TRUE(Problems.empty()) << Joined(Problems);
}

// This .cpp lies below Tests, so the test above scans it too. It stays clean there only if the
// scan takes no types or registrations from inside raw string literals.
TEST(ReflectionMarkers, TheScanFindsEachKindOfDriftAndOnlyThat)
{
	FReflectionMarkerScan Scan;
	Scan.AddText("Thing.h", R"cpp(
#pragma once
#define UPROPERTY(...)
struct FPlainBase
{
	UPROPERTY() int32 Inherited = 0;
	UPROPERTY() int32 NeverRegistered = 0;
};
UCLASS()
class THING_API UThing : public UObject
{
	GENERATED_CLASS(UThing, UObject)
public:
	UPROPERTY() TMap<FName, TArray<int32>> Table = {};
	UPROPERTY(EditAnywhere) float Speeds[3] = {1.f, 2.f, 3.f};
	UPROPERTY() uint8 bFlag : 1;
	UPROPERTY() UObject* Asset = nullptr; // registered under another name, as saved data knows it
	UPROPERTY() int32 Forgotten = 0;
	int32 Unmarked = 0;
	// UPROPERTY() int32 InAComment;
	const char* Text = "UPROPERTY() int32 InAString;";
	struct FNested
	{
		UPROPERTY() int32 Inner = 0;
	};
};
USTRUCT()
struct FRow : public FPlainBase
{
	GENERATED_STRUCT(FRow)
};
UCLASS()
class UUnregistered : public UObject
{
	GENERATED_CLASS(UUnregistered, UObject)
};
)cpp");
	Scan.AddText("Thing.cpp", R"cpp(
REGISTER_CLASS(UThing, "/Script/Things", CLASS_None)
{
	Builder.Property(TEXT("Table"), &UThing::Table);
	Builder.Property("Speeds", &UThing::Speeds, CPF_Edit);
	Builder.Property(
		"bFlag", &UThing::bFlag);
	Builder.Property(TEXT("AssetClass"), &UThing::Asset);
	Builder.Property(TEXT("Unmarked"), &UThing::Unmarked);
	Builder.Property(Names[0], &UThing::Table);
}
REGISTER_STRUCT(FRow, "/Script/Things")
{
	Builder.Property(TEXT("Inherited"), &FRow::Inherited);
}
REGISTER_CLASS(UGhost, "/Script/Things", CLASS_None)
{
	Builder.Property(TEXT("Haunts"), &UGhost::Haunts);
}
REGISTER_CLASS(UDeclaredByAMacro, "/Script/Things", CLASS_None)
{
}
)cpp");
	const std::vector<std::string> Expected = {
		"Thing.cpp:10: cannot read this registration",
		"Thing.h:7: FPlainBase::NeverRegistered is marked UPROPERTY(), but FPlainBase is not reflected",
		"Thing.h:18: UThing::Forgotten is marked UPROPERTY() but not registered in Thing.cpp:2",
		"Thing.cpp:9: UThing::Unmarked is registered but not marked UPROPERTY() in Thing.h",
		"Thing.h:24: FNested::Inner is marked UPROPERTY(), but FNested is not reflected",
		"Thing.h:33: UUnregistered is reflected but has no REGISTER_ block",
		"Thing.cpp:16: UGhost is registered but no class or struct of that name has a GENERATED_ line",
	};
	const std::vector<std::string> Problems = Scan.Check();
	ASSERT_EQ(Problems.size(), Expected.size()) << Joined(Problems);
	for (size_t Index = 0; Index < Expected.size(); ++Index)
	{
		// rfind from position 0 matches only at the start, so a message may go on after the
		// expected text.
		EXPECT_EQ(Problems[Index].rfind(Expected[Index], 0), 0u) << Problems[Index] << "\nexpected: " << Expected[Index];
	}
	// UThing, FRow and UUnregistered; FPlainBase and FNested have no GENERATED_ line.
	EXPECT_EQ(Scan.GetNumReflectedTypes(), 3);
}
