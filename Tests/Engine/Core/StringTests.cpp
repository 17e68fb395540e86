/*
 * Exercises string formatting, comparison, searching, slicing, splitting and number parsing.
 * FString's == ignores case, so results whose casing matters are compared as C strings with
 * EXPECT_STREQ or through Equals. Tables carry the edge cases: empty text, counts out of range,
 * search start positions and malformed numbers. The last test expects the process to stop on a bad
 * index.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

TEST(String, SanitizeFloatDropsTrailingZerosDownToOneDecimal)
{
	struct FCase
	{
		double Value;
		const char* Expected;
	};
	// The value is printed with six decimals, then trailing zeros are removed until one decimal is
	// left. So 12.3456f becomes 12.345600 and then 12.3456, while 1e-7 is already 0.000000 and
	// ends as 0.0.
	const FCase Cases[] = {
		{1.5, "1.5"}, {2.0, "2.0"}, {3.0, "3.0"}, {12.0, "12.0"},
		{12.3456f, "12.3456"}, // a float widened to double still prints six decimals first
		{1.999f, "1.999"}, {0.005f, "0.005"}, {0.0, "0.0"}, {-0.0, "-0.0"}, {-2.25, "-2.25"}, {1e-7, "0.0"}, // below the sixth decimal
		{0.1234567, "0.123457"},                        // rounded by %f, nothing to drop
		{123456789.0, "123456789.0"}, {100.0, "100.0"}, // zeros before the point stay
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_STREQ(*FString::SanitizeFloat(Case.Value), Case.Expected) << "for " << Case.Value;
	}
}

TEST(String, EqualityOperatorsIgnoreCaseButEqualsAndCompareDoNotByDefault)
{
	const FString Name(TEXT("Hello"));
	EXPECT_TRUE(Name == TEXT("hELLO"));
	EXPECT_TRUE(Name == FString(TEXT("HELLO")));
	EXPECT_FALSE(Name != TEXT("hello"));
	EXPECT_FALSE(Name.Equals(TEXT("hello")));
	EXPECT_TRUE(Name.Equals(TEXT("hello"), ESearchCase::IgnoreCase));
	EXPECT_NE(Name.Compare(TEXT("hello")), 0);
	EXPECT_EQ(Name.Compare(TEXT("hello"), ESearchCase::IgnoreCase), 0);
	EXPECT_LT(FString(TEXT("apple")).Compare(TEXT("banana")), 0);
	EXPECT_TRUE(FString(TEXT("apple")) < FString(TEXT("Banana"))); // < ignores case too
	// Strings that compare equal must hash equally, so the hash has to ignore case as well.
	EXPECT_EQ(GetTypeHash(Name), GetTypeHash(FString(TEXT("HELLO"))));
	EXPECT_TRUE(FString() == TEXT(""));
	EXPECT_TRUE(FString(nullptr).IsEmpty());
}

TEST(String, FindHonoursCaseDirectionAndStartPosition)
{
	const FString Text(TEXT("abcABCabc"));
	struct FCase
	{
		const char* Sub;
		ESearchCase::Type Case;
		ESearchDir::Type Dir;
		int32 Start;
		int32 Expected;
	};
	// The text is nine characters long. Searching backward from 8 rules out the match at 6, which
	// would end at 9, and leaves the one at 3. From 2 no three-character match fits. An empty
	// search text is found at 0 going forward and at the length, 9, going backward.
	const FCase Cases[] = {
		{"ABC", ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, 0},
		{"ABC", ESearchCase::CaseSensitive, ESearchDir::FromStart, INDEX_NONE, 3},
		{"abc", ESearchCase::CaseSensitive, ESearchDir::FromEnd, INDEX_NONE, 6},
		{"abc", ESearchCase::IgnoreCase, ESearchDir::FromStart, 1, 3},
		{"abc", ESearchCase::CaseSensitive, ESearchDir::FromStart, 1, 6},
		{"abc", ESearchCase::IgnoreCase, ESearchDir::FromEnd, 8, 3}, // a backward match ends by the start position
		{"abc", ESearchCase::IgnoreCase, ESearchDir::FromEnd, 2, INDEX_NONE},
		{"abc", ESearchCase::IgnoreCase, ESearchDir::FromStart, 7, INDEX_NONE},
		{"xyz", ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, INDEX_NONE},
		{"abcABCabcd", ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, INDEX_NONE},
		{"", ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, 0},
		{"", ESearchCase::IgnoreCase, ESearchDir::FromEnd, INDEX_NONE, 9},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Text.Find(Case.Sub, Case.Case, Case.Dir, Case.Start), Case.Expected)
			<< Case.Sub << " case " << Case.Case << " dir " << Case.Dir << " start " << Case.Start;
	}
	EXPECT_TRUE(Text.Contains(TEXT("CAB")));
	EXPECT_FALSE(Text.Contains(TEXT("CAB"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Text.StartsWith(TEXT("ABC")));
	EXPECT_FALSE(Text.StartsWith(TEXT("ABC"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Text.EndsWith(TEXT("BC")));
	EXPECT_TRUE(Text.StartsWith(TEXT("")));
	int32 Index = 0;
	// Character search is case-sensitive: the later 'a' at 6 is passed over for the 'A' at 3.
	EXPECT_TRUE(Text.FindLastChar('A', Index));
	EXPECT_EQ(Index, 3);
	EXPECT_FALSE(Text.FindChar('z', Index));
	// A failed search overwrites the index with INDEX_NONE instead of leaving the earlier 3.
	EXPECT_EQ(Index, INDEX_NONE);
}

TEST(String, SubstringsClampOutOfRangeCounts)
{
	const FString Text(TEXT("Hello"));
	EXPECT_EQ(Text.Left(2), TEXT("He"));
	EXPECT_EQ(Text.Left(10), TEXT("Hello"));
	// Counts are clamped to the text: a negative one gives an empty string, and one past the end
	// gives all of it.
	EXPECT_EQ(Text.Left(-1), TEXT(""));
	EXPECT_EQ(Text.LeftChop(2), TEXT("Hel"));
	EXPECT_EQ(Text.LeftChop(9), TEXT(""));
	EXPECT_EQ(Text.Right(3), TEXT("llo"));
	EXPECT_EQ(Text.RightChop(1), TEXT("ello"));
	EXPECT_EQ(Text.RightChop(9), TEXT(""));
	EXPECT_EQ(Text.Mid(1, 3), TEXT("ell"));
	EXPECT_EQ(Text.Mid(3), TEXT("lo"));
	// The requested range covers positions -2 to 1. Just 0 and 1 exist, so the part before the
	// start uses up the count instead of shifting it.
	EXPECT_EQ(Text.Mid(-2, 4), TEXT("He"));
	EXPECT_EQ(Text.Mid(7, 2), TEXT(""));

	FString Inline(TEXT("  padded\t\n"));
	Inline.TrimStartAndEndInline();
	EXPECT_STREQ(*Inline, "padded");
	// The Inline versions change the string itself. RightChopInline drops characters from the
	// left, so padded loses its first three.
	Inline.RightChopInline(3);
	EXPECT_STREQ(*Inline, "ded");
	EXPECT_STREQ(*FString(TEXT(" \t ")).TrimStartAndEnd(), "");
}

TEST(String, ReplaceSplitAndCaseConversion)
{
	EXPECT_STREQ(*FString(TEXT("a-b-A")).Replace(TEXT("a"), TEXT("xy")), "xy-b-xy");
	EXPECT_STREQ(*FString(TEXT("a-b-A")).Replace(TEXT("a"), TEXT("xy"), ESearchCase::CaseSensitive), "xy-b-A");
	// The scan continues after each match and does not look at inserted text again: the first two
	// letters become a, and the last one is left over.
	EXPECT_STREQ(*FString(TEXT("aaa")).Replace(TEXT("aa"), TEXT("a")), "aa"); // no overlapping matches
	EXPECT_STREQ(*FString(TEXT("abc")).Replace(TEXT(""), TEXT("x")), "abc");
	FString Path(TEXT("/Game/Maps/Level.Level"));
	// ReplaceInline returns the number of replacements. Both Level and .Level match because case
	// is ignored by default.
	EXPECT_EQ(Path.ReplaceInline(TEXT("level"), TEXT("Map")), 2);
	EXPECT_STREQ(*Path, "/Game/Maps/Map.Map");

	FString Left;
	FString Right;
	// Split cuts at the first separator by default and leaves later ones in the right half.
	// Searching from the end cuts at the last one.
	EXPECT_TRUE(FString(TEXT("Key=Value=More")).Split(TEXT("="), &Left, &Right));
	EXPECT_STREQ(*Left, "Key");
	EXPECT_STREQ(*Right, "Value=More");
	EXPECT_TRUE(FString(TEXT("Key=Value=More")).Split(TEXT("="), &Left, &Right, ESearchCase::IgnoreCase, ESearchDir::FromEnd));
	EXPECT_STREQ(*Left, "Key=Value");
	EXPECT_STREQ(*Right, "More");
	EXPECT_FALSE(FString(TEXT("NoEquals")).Split(TEXT("="), &Left, &Right));
	EXPECT_STREQ(*Left, "Key=Value"); // untouched

	EXPECT_STREQ(*FString(TEXT("MiXeD 1 é")).ToUpper(), "MIXED 1 é"); // only ASCII letters have a case
	EXPECT_STREQ(*FString(TEXT("MiXeD")).ToLower(), "mixed");
}

TEST(String, ParseIntoArrayCullsEmptyPiecesOnlyWhenAsked)
{
	struct FCase
	{
		const char* Text;
		const char* Delim;
		bool bCullEmpty;
		TArray<FString> Expected;
	};
	// Without culling, a leading, trailing or doubled delimiter yields an empty piece, so ",a,"
	// gives three. With culling, an empty text gives no pieces.
	const FCase Cases[] = {
		{"a,b,,c", ",", true, {TEXT("a"), TEXT("b"), TEXT("c")}}, {"a,b,,c", ",", false, {TEXT("a"), TEXT("b"), TEXT(""), TEXT("c")}},
		{",a,", ",", false, {TEXT(""), TEXT("a"), TEXT("")}}, {"", ",", true, {}}, {"one", ",", true, {TEXT("one")}},
		{"a::b::c", "::", true, {TEXT("a"), TEXT("b"), TEXT("c")}},
		{"aXbxc", "x", true, {TEXT("aXb"), TEXT("c")}}, // the delimiter matches case-sensitively
	};
	for (const FCase& Case : Cases)
	{
		// The stale entry shows that the output array is emptied first and not appended to.
		TArray<FString> Out{TEXT("stale")};
		EXPECT_EQ(FString(Case.Text).ParseIntoArray(Out, Case.Delim, Case.bCullEmpty), Case.Expected.Num());
		EXPECT_EQ(Out, Case.Expected) << Case.Text;
	}
	TArray<FString> Words;
	// The whitespace version splits on spaces, tabs and newlines, and runs of them leave no empty
	// pieces.
	FString(TEXT("  one\ttwo \n three ")).ParseIntoArrayWS(Words);
	EXPECT_EQ(Words, (TArray<FString>{TEXT("one"), TEXT("two"), TEXT("three")}));
}

TEST(String, IsNumericAcceptsOneSignDigitsAndOnePoint)
{
	struct FCase
	{
		const char* Text;
		bool bExpected;
	};
	// At least one digit is required, on either side of the point. Exponents, surrounding spaces
	// and trailing letters are refused, so passing this test is stricter than being readable by
	// Atof.
	const FCase Cases[] = {
		{"0", true},
		{"-12", true},
		{"+3.5", true},
		{".5", true},
		{"5.", true},
		{"", false},
		{"-", false},
		{".", false},
		{"1.2.3", false},
		{"1e5", false},
		{" 1", false},
		{"12a", false},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FString(Case.Text).IsNumeric(), Case.bExpected) << "'" << Case.Text << "'";
	}
}

TEST(String, PrintfHandlesTextLongerThanItsFirstBuffer)
{
	const FString Long = FString::ChrN(1000, 'x');
	const FString Formatted = FString::Printf(TEXT("[%s|%d|%.2f]"), *Long, 42, 1.25);
	// One bracket, 1000 letters and the nine characters of |42|1.25] make 1010, so nothing was cut
	// off.
	EXPECT_EQ(Formatted.Len(), 1010);
	EXPECT_TRUE(Formatted.StartsWith(TEXT("[xxx")));
	EXPECT_TRUE(Formatted.EndsWith(TEXT("x|42|1.25]")));
}

TEST(String, ConcatenationAppendAndPaths)
{
	FString Text = FString(TEXT("a")) + TEXT("b") + FString(TEXT("c")) + 'd';
	Text += TEXT("e");
	Text.AppendInt(-5);
	EXPECT_STREQ(*Text, "abcde-5");
	EXPECT_STREQ(*(TEXT("x") + Text), "xabcde-5");
	EXPECT_STREQ(*(FString(TEXT("Content")) / TEXT("Maps")), "Content/Maps");
	// The / operator leaves exactly one slash between the parts, even when both bring their own.
	// An empty left side adds none.
	EXPECT_STREQ(*(FString(TEXT("Content/")) / TEXT("/Maps")), "Content/Maps");
	EXPECT_STREQ(*(FString() / TEXT("Maps")), "Maps");
	EXPECT_STREQ(*FString::Join(TArray<FString>{TEXT("a"), TEXT("b"), TEXT("c")}, TEXT(", ")), "a, b, c");
	EXPECT_STREQ(*FString::Join(TArray<FString>{}, TEXT(", ")), "");

	// Appending a string to itself.
	FString Twice(TEXT("ab"));
	Twice += Twice;
	// The source pointer lies inside the string being appended to, so growing the buffer must not
	// lose it. From abab, two characters starting at index 1 are ba, which gives ababba.
	Twice.Append(*Twice + 1, 2);
	EXPECT_STREQ(*Twice, "ababba");
}

TEST(String, CStringConversionsStopAtTheFirstCharacterThatDoesNotFit)
{
	// Leading spaces are skipped and parsing ends at the first non-digit. With no digits the
	// result is 0, and too large a number stops at the int32 maximum.
	EXPECT_EQ(FCString::Atoi(TEXT("  42abc")), 42);
	EXPECT_EQ(FCString::Atoi(TEXT("abc")), 0);
	EXPECT_EQ(FCString::Atoi(TEXT("99999999999")), 2147483647);
	EXPECT_FLOAT_EQ(FCString::Atof(TEXT("-1.25e2x")), -125.0f);
	EXPECT_EQ(FCString::Strtoi(TEXT("ff"), nullptr, 16), 255);
	TCHAR* End = nullptr;
	const TCHAR* Source = TEXT("12 rest");
	EXPECT_EQ(FCString::Strtoi(Source, &End, 10), 12);
	// End points at the first character not consumed, the space after 12.
	EXPECT_EQ(End, Source + 2);
	EXPECT_EQ(FCString::Stricmp(TEXT("abc"), TEXT("ABD")) < 0, true);
	// Stristr returns a pointer into the searched text, so the original casing shows.
	EXPECT_STREQ(FCString::Stristr(TEXT("Hello World"), TEXT("WORLD")), "World");
	EXPECT_TRUE(FCString::ToBool(TEXT("True")));
	EXPECT_TRUE(FCString::ToBool(TEXT("1")));
	EXPECT_FALSE(FCString::ToBool(TEXT("off")));
}

TEST(String, LexToStringAndLexFromStringRoundTrip)
{
	EXPECT_STREQ(*LexToString(-7), "-7");
	// The largest uint64 would print as -1 if it passed through a signed type.
	EXPECT_STREQ(*LexToString(static_cast<uint64>(18446744073709551615ull)), "18446744073709551615");
	EXPECT_STREQ(*LexToString(true), "true");
	EXPECT_STREQ(*LexToString(0.5f), "0.5");
	int32 Int = 0;
	LexFromString(Int, TEXT("-31"));
	EXPECT_EQ(Int, -31);
	float Float = 0.0f;
	LexFromString(Float, TEXT("2.5"));
	EXPECT_EQ(Float, 2.5f);
	bool bValue = false;
	// Reading a bool accepts more words than LexToString writes: yes also counts as true.
	LexFromString(bValue, TEXT("yes"));
	EXPECT_TRUE(bValue);
}

TEST(StringDeathTest, IndexOutOfRangeStopsTheProgram)
{
	FString Text(TEXT("abc"));
	// Index 3 equals the length, so it is the first invalid one for writing. EXPECT_DEATH runs the
	// statement in a child process and matches the message against its error output, so the test
	// run itself survives.
	EXPECT_DEATH(Text[3] = 'x', "String index out of bounds");
}
