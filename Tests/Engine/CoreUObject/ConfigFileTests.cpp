/*
 * Checks how config text becomes sections of ordered values, and how the global cache answers
 * queries over several files. The FConfigFile tests pass text straight to Combine, one call per
 * layer, and read the outcome back through Values and ToStd. The cache tests write files into a
 * project root and then ask GConfig, which lays the project's Default file over the engine's Base
 * file. Those files are written before the first query, because the cache reads its files once.
 */
#include "Config/ConfigFile.h"
#include "Logging/LogCapture.h"
#include "Misc/ConfigCacheIni.h"
#include "TestProjectRoot.h"

#include <gtest/gtest.h>

namespace
{
// Collects the values stored under a key, in the order MultiFind yields them. A missing section
// and a missing key both give an empty array, so a test that must tell them apart has to call
// FindSection itself.
TArray<FString> Values(const FConfigFile& File, const TCHAR* Section, const TCHAR* Key)
{
	TArray<FString> Result;
	if (const FConfigSection* Found = File.FindSection(Section))
	{
		TArray<FConfigValue> Entries;
		Found->MultiFind(FName(Key), Entries);
		for (const FConfigValue& Entry : Entries)
		{
			Result.Add(Entry.Value);
		}
	}
	return Result;
}

// Converts to standard types so that gtest can compare a whole list in one expectation and print
// both sides when it fails. Building a std::string from *String relies on TCHAR being a narrow
// character here.
std::vector<std::string> ToStd(const TArray<FString>& Strings)
{
	std::vector<std::string> Out;
	for (const FString& String : Strings)
	{
		Out.emplace_back(*String);
	}
	return Out;
}
}

TEST(ConfigFile, LaterLayerSetsKeysAndEditsArraysOfTheEarlierOne)
{
	FConfigFile File;
	// The first layer leaves Speed as 1, Names as A, B, C, and two values under Cleared: one
	// plain, one appended.
	ASSERT_TRUE(File.Combine(TEXT("[/Script/Test.Thing]\n"
								  "Speed=1\n"
								  "+Names=A\n"
								  "+Names=B\n"
								  "+Names=C\n"
								  "Cleared=1\n"
								  "+Cleared=2\n"),
		TEXT("Base.ini")));
	// Names goes step by step: '-' takes A out and leaves B, C; '+' with B changes nothing; '+'
	// with D gives B, C, D; '.' with D gives B, C, D, D.
	ASSERT_TRUE(File.Combine(TEXT("[/Script/Test.Thing]\n"
								  "Speed=2\n"
								  "-Names=A\n"
								  "+Names=B\n" // already there: not added twice
								  "+Names=D\n"
								  ".Names=D\n" // '.' adds even a value that is there
								  "!Cleared=\n"),
		TEXT("Default.ini")));

	EXPECT_EQ(ToStd(Values(File, TEXT("/Script/Test.Thing"), TEXT("Speed"))), std::vector<std::string>{"2"});
	EXPECT_EQ(ToStd(Values(File, TEXT("/Script/Test.Thing"), TEXT("Names"))), (std::vector<std::string>{"B", "C", "D", "D"}));
	// '!' drops both values of the key, the plain one as well as the appended one.
	EXPECT_TRUE(Values(File, TEXT("/Script/Test.Thing"), TEXT("Cleared")).IsEmpty());
	// A value remembers the file that set it last, so after the second layer Speed names
	// Default.ini and not Base.ini.
	EXPECT_EQ(File.FindSection(TEXT("/Script/Test.Thing"))->Find(FName(TEXT("Speed")))->SourceFile, FString(TEXT("Default.ini")));
}

TEST(ConfigFile, ReadsCommentsQuotesBlanksAndWindowsLineEnds)
{
	FConfigFile File;
	// The text starts with the three bytes of a UTF-8 byte order mark and ends its lines with CR
	// LF. Neither may end up in a name or a value.
	ASSERT_TRUE(File.Combine(TEXT("\xEF\xBB\xBF; a comment before any section\r\n"
								  "[Section]\r\n"
								  "  Spaced  =  value with spaces  \r\n"
								  "# another comment\r\n"
								  "Quoted=\"  keeps blanks; and \\\"quotes\\\"  \"\r\n"
								  "Struct=(Name=\"A, B\",X=1)\r\n"
								  "Semicolon=a;b\r\n"
								  "Empty=\r\n"
								  "\r\n"
								  "[ Other ]\r\n"
								  "Key=1\r\n"),
		TEXT("Test.ini")));

	EXPECT_EQ(ToStd(Values(File, TEXT("Section"), TEXT("Spaced"))), std::vector<std::string>{"value with spaces"});
	// Quotes keep the outer blanks and the semicolon, and each escaped quote loses its backslash.
	EXPECT_EQ(ToStd(Values(File, TEXT("Section"), TEXT("Quoted"))), std::vector<std::string>{"  keeps blanks; and \"quotes\"  "});
	// Quotes inside a value that does not itself start with one are kept as they stand, so struct
	// text arrives whole for a later parser.
	EXPECT_EQ(ToStd(Values(File, TEXT("Section"), TEXT("Struct"))), std::vector<std::string>{"(Name=\"A, B\",X=1)"});
	EXPECT_EQ(ToStd(Values(File, TEXT("Section"), TEXT("Semicolon"))), std::vector<std::string>{"a;b"});
	// A key with nothing after '=' still holds one value, the empty string. That differs from a
	// missing key, for which Values returns no elements.
	EXPECT_EQ(ToStd(Values(File, TEXT("Section"), TEXT("Empty"))), std::vector<std::string>{""});
	EXPECT_EQ(ToStd(Values(File, TEXT("other"), TEXT("key"))), std::vector<std::string>{"1"}); // names ignore case
}

TEST(ConfigFile, MalformedLinesAreReportedByFileAndLineAndTheRestStillApplies)
{
	struct FCase
	{
		const char* Text;
		const char* Expected;
	};
	const FCase Cases[] = {
		{"Key=1\n", "Bad.ini:1: expected a '[Section]' header"},
		{"[S]\nJustText\n", "Bad.ini:2: expected 'Key=Value', found 'JustText'"},
		{"[S]\n\n[Unclosed\n", "Bad.ini:3: expected a section header '[Name]'"},
		{"[]\n", "Bad.ini:1: expected a section name"},
		{"[S]\n=1\n", "Bad.ini:2: expected a key name before '='"},
		{"[S]\n+=1\n", "Bad.ini:2: expected a key name before '='"},
		{"[S]\nKey=\"open\n", "Bad.ini:2: expected a closing '\"' in the value of 'Key'"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Text);
		FConfigFile File;
		TArray<FString> Errors;
		// A good section follows the broken line. It shows that parsing picks up again on the next
		// line, even after a value whose quote was left open.
		const FString Text = FString(Case.Text) + TEXT("[Good]\nKept=yes\n");
		// Combine returns false when a line was bad, though the good lines have been applied; the
		// result does not mean that nothing changed.
		EXPECT_FALSE(File.Combine(Text, TEXT("Bad.ini"), &Errors));
		ASSERT_EQ(Errors.Num(), 1);
		EXPECT_TRUE(Errors[0].StartsWith(Case.Expected)) << *Errors[0];
		EXPECT_EQ(ToStd(Values(File, TEXT("Good"), TEXT("Kept"))), std::vector<std::string>{"yes"});
	}
}

TEST(ConfigFile, WrittenTextReadsBackToTheSameValues)
{
	FConfigFile File;
	// Picks values that are easy to lose in writing: a repeated array element, and a quoted part
	// followed by more text.
	ASSERT_TRUE(File.Combine(TEXT("[A]\nKey=  padded  \n+List=1\n+List=2\n.List=2\n[B]\nName=\"x\"y\n"), TEXT("In.ini")));
	FConfigFile Again;
	ASSERT_TRUE(Again.Combine(File.ToString(), TEXT("Out.ini")));
	// The second 2 survives only if the written text adds it in a way that permits duplicates;
	// read back through '+', it would be dropped as already there.
	EXPECT_EQ(ToStd(Values(Again, TEXT("A"), TEXT("List"))), (std::vector<std::string>{"1", "2", "2"}));
	// Compares with what the first read made of the odd quoting, so the test demands a stable
	// round trip without fixing what that reading is.
	EXPECT_EQ(ToStd(Values(Again, TEXT("B"), TEXT("Name"))), ToStd(Values(File, TEXT("B"), TEXT("Name"))));
}

TEST(ConfigCache, LayersEngineBaseUnderProjectDefaultAndAnswersTypedQueries)
{
	FTestProjectRoot Project;
	Project.Write("Engine/Config/BaseGame.ini",
		"[/Script/Test.Goal]\nTickRate=0.5\nEnabled=False\nCount=3\n+Tags=Base\n[/Script/Test.Untouched]\nValue=7\n");
	Project.Write("Config/DefaultGame.ini", "[/Script/Test.Goal]\nTickRate=0.7\nEnabled=True\n+Tags=Project\n");

	// The start values differ from the expected ones, so a getter that returned true without
	// writing its result would fail.
	float TickRate = 0.f;
	bool bEnabled = false;
	int32 Count = 0;
	int32 Value = 0;
	TArray<FString> Tags;
	TArray<FString> Lines;
	EXPECT_TRUE(GConfig->GetFloat(TEXT("/Script/Test.Goal"), TEXT("TickRate"), TickRate, GGameIni));
	EXPECT_FLOAT_EQ(TickRate, 0.7f);
	EXPECT_TRUE(GConfig->GetBool(TEXT("/Script/Test.Goal"), TEXT("Enabled"), bEnabled, GGameIni));
	EXPECT_TRUE(bEnabled);
	// Count and the Untouched section appear only in the engine's file; the project's file changes
	// single keys and does not replace whole sections.
	EXPECT_TRUE(GConfig->GetInt(TEXT("/Script/Test.Goal"), TEXT("Count"), Count, GGameIni));
	EXPECT_EQ(Count, 3);
	EXPECT_TRUE(GConfig->GetInt(TEXT("/Script/Test.Untouched"), TEXT("Value"), Value, GGameIni));
	EXPECT_EQ(Value, 7);
	EXPECT_EQ(GConfig->GetArray(TEXT("/Script/Test.Goal"), TEXT("Tags"), Tags, GGameIni), 2);
	EXPECT_EQ(ToStd(Tags), (std::vector<std::string>{"Base", "Project"}));
	EXPECT_TRUE(GConfig->GetSection(TEXT("/Script/Test.Goal"), Lines, GGameIni));
	// An overridden key keeps the place it had in the base layer, and array elements come out as
	// plain Key=Value lines without their '+'.
	EXPECT_EQ(ToStd(Lines), (std::vector<std::string>{"TickRate=0.7", "Enabled=True", "Count=3", "Tags=Base", "Tags=Project"}));

	FString Missing;
	EXPECT_FALSE(GConfig->GetString(TEXT("/Script/Test.Goal"), TEXT("Nothing"), Missing, GGameIni));
	EXPECT_FALSE(GConfig->GetString(TEXT("/Script/Test.Nowhere"), TEXT("TickRate"), Missing, GGameIni));
	EXPECT_FALSE(GConfig->GetString(TEXT("/Script/Test.Goal"), TEXT("TickRate"), Missing, GInputIni)); // no such files: empty
	// A query that finds nothing is an ordinary answer and adds no error.
	EXPECT_TRUE(GConfig->GetErrors().IsEmpty());
}

TEST(ConfigCache, ReportsMalformedLinesWithTheFileRelativeToTheRoot)
{
	FTestProjectRoot Project;
	Project.Write("Config/DefaultEngine.ini", "[Section]\nGood=1\nnot a line\n");
	// Capturing starts ahead of the first query, so an error logged while the file is being read
	// is counted.
	FLogCapture Log;
	int32 Good = 0;
	// The broken third line does not cost the good key before it.
	EXPECT_TRUE(GConfig->GetInt(TEXT("Section"), TEXT("Good"), Good, GEngineIni));
	EXPECT_EQ(Good, 1);
	ASSERT_EQ(GConfig->GetErrors().Num(), 1);
	EXPECT_TRUE(GConfig->GetErrors()[0].StartsWith(TEXT("Config/DefaultEngine.ini:3: expected 'Key=Value'"))) << *GConfig->GetErrors()[0];
	EXPECT_EQ(Log.Count(ELogVerbosity::Error), 1);
}

TEST(ConfigCache, AFileWithANulByteIsRefusedWholeNamingItsLine)
{
	FTestProjectRoot Project;
	Project.Write("Engine/Config/BaseEngine.ini", "[Section]\nBase=1\n");
	// The length is given because the literal holds a NUL, at which a std::string made from the
	// bare pointer would stop. The 32 bytes are 10 for the header, 7 for Good, 8 for Half with its
	// NUL and line end, and 7 for Lost.
	Project.Write("Config/DefaultEngine.ini", std::string("[Section]\nGood=1\nHalf=2\0\nLost=3\n", 32));
	FLogCapture Log;
	int32 Value = 0;
	EXPECT_TRUE(GConfig->GetInt(TEXT("Section"), TEXT("Base"), Value, GEngineIni)) << "the other layers still apply";
	// Good stands before the NUL and Lost after it; both must be missing, so the file is not
	// applied up to the bad byte.
	EXPECT_FALSE(GConfig->GetInt(TEXT("Section"), TEXT("Good"), Value, GEngineIni)) << "nothing of the refused file";
	EXPECT_FALSE(GConfig->GetInt(TEXT("Section"), TEXT("Lost"), Value, GEngineIni));
	ASSERT_EQ(GConfig->GetErrors().Num(), 1);
	EXPECT_TRUE(GConfig->GetErrors()[0].StartsWith(TEXT("Config/DefaultEngine.ini:3: the file holds a NUL byte")))
		<< *GConfig->GetErrors()[0];
	EXPECT_EQ(Log.Count(ELogVerbosity::Error), 1);
}
