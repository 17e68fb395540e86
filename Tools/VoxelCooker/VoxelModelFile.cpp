/*
 * Turns voxel model text into an FVoxelModel and back, and moves that text to and from disk.
 * Reading splits the text into statements, then feeds them in order to a parser that stops at the
 * first error and reports its line. Writing checks the palette and cells while building the whole
 * text in memory, and only then touches the disk. Both directions share the rule for palette
 * symbols and the default material values, so a value left out on writing comes back the same on
 * reading.
 */
#include "VoxelModelFile.h"

#include "Config/ProjectPaths.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace
{
// One line that still holds something after its comment and outer blanks are gone. Line counts
// from 1 in the source text, skipped lines included, so messages point at the right place.
struct FStatement
{
	int32 Line = 0;
	std::string Text;                // comment and surrounding blanks removed
	std::vector<std::string> Tokens; // Text split at blanks
};

bool IsBlank(char C)
{
	// Counting '\r' as a blank lets files with CRLF line ends parse like those with LF, as getline
	// only removes the '\n'.
	return C == ' ' || C == '\t' || C == '\r' || C == '\v' || C == '\f';
}

std::vector<FStatement> SplitStatements(const std::string& Text)
{
	std::vector<FStatement> Result;
	std::istringstream Stream(Text);
	std::string Line;
	int32 Number = 0;
	while (std::getline(Stream, Line))
	{
		++Number;
		if (const size_t Hash = Line.find('#'); Hash != std::string::npos)
		{
			// The comment goes before trimming, so a line with nothing but a comment becomes empty
			// and is skipped below.
			Line.erase(Hash);
		}
		size_t Begin = 0;
		size_t End = Line.size();
		while (Begin < End && IsBlank(Line[Begin]))
		{
			++Begin;
		}
		while (End > Begin && IsBlank(Line[End - 1]))
		{
			--End;
		}
		if (Begin == End)
		{
			continue;
		}
		FStatement Statement;
		Statement.Line = Number;
		Statement.Text = Line.substr(Begin, End - Begin);
		std::string Token;
		for (const char C : Statement.Text)
		{
			if (IsBlank(C))
			{
				if (!Token.empty())
				{
					Statement.Tokens.push_back(std::move(Token));
					// A moved-from string holds an unspecified value, so it is cleared before the
					// next token is collected.
					Token.clear();
				}
			}
			else
			{
				Token += C;
			}
		}
		// Text ends in a non-blank, so the last token is still pending here and is never empty.
		// Each statement therefore has at least one token, and the parser reads Tokens[0] without
		// checking.
		Statement.Tokens.push_back(std::move(Token));
		Result.push_back(std::move(Statement));
	}
	return Result;
}

bool ParseInt(const std::string& Text, int32& Out)
{
	const char* End = Text.data() + Text.size();
	const auto [Ptr, Error] = std::from_chars(Text.data(), End, Out);
	// The number must use up the whole token: "8" passes, "8x" stops early and is refused, and an
	// out-of-range value sets Error.
	return Error == std::errc() && Ptr == End;
}

bool ParseFloat(const std::string& Text, float& Out)
{
	const char* End = Text.data() + Text.size();
	const auto [Ptr, Error] = std::from_chars(Text.data(), End, Out);
	// from_chars also accepts "inf" and "nan", which the range checks of the callers should not
	// have to deal with.
	return Error == std::errc() && Ptr == End && std::isfinite(Out);
}

bool ParseHexColor(const std::string& Text, FColor& Out)
{
	if (Text.size() != 6)
	{
		return false;
	}
	uint32 Value = 0;
	// With an unsigned target and base 16, from_chars takes neither a sign nor a "0x" prefix, so
	// success over all 6 characters means six hex digits. "FF8000" becomes 0xFF8000, which the
	// shifts below split into R 255, G 128 and B 0.
	const auto [Ptr, Error] = std::from_chars(Text.data(), Text.data() + 6, Value, 16);
	if (Error != std::errc() || Ptr != Text.data() + 6)
	{
		return false;
	}
	Out = FColor(uint8(Value >> 16), uint8(Value >> 8), uint8(Value));
	return true;
}

std::string FloatText(float Value)
{
	char Buffer[32];
	// Without a precision, to_chars writes the shortest text that from_chars reads back as the
	// same float, so 0.1f is written as "0.1" and saving then loading does not drift.
	const auto [Ptr, Error] = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
	return Error == std::errc() ? std::string(Buffer, Ptr) : std::string("0");
}

// The statement's text after its keyword, for messages.
const char* Rest(const FStatement& S)
{
	// Text has no leading blanks, so the keyword starts at its first character and can be skipped
	// by length. The result points into S.Text, lives only as long as S, and is an empty string
	// when the keyword stands alone.
	const char* Text = S.Text.c_str() + S.Tokens[0].size();
	while (*Text && IsBlank(*Text))
	{
		++Text;
	}
	return Text;
}

bool IsPaletteSymbol(char C)
{
	// Blanks would split a row into tokens and '#' would cut it off as a comment. Bytes above 126
	// fail whether char is signed (negative, so not above ' ') or unsigned (not below 127).
	return C > ' ' && C < 127 && C != FVoxelModelFile::EmptySymbol && C != '#';
}

// Reads statements as a small state machine: while a layer is open each statement is a row of
// cells, otherwise its first token is a keyword. It keeps references to the name, model and error
// it is given, so those must outlive it. A failed run leaves the model half filled.
class FModelParser
{
public:
	FModelParser(const FString& InShown, FVoxelModel& InModel, FString& InError) : Shown(InShown), Model(InModel), Error(InError) {}

	bool Run(const std::string& Text)
	{
		Model = FVoxelModel();
		const std::vector<FStatement> Statements = SplitStatements(Text);
		if (Statements.empty() || Statements[0].Tokens[0] != "vmodel")
		{
			return FailFile(TEXT("expected 'vmodel 1' as the first statement"));
		}
		// Statements must stay unchanged during this loop, because Headers keeps pointers to its
		// elements.
		for (size_t I = 0; I < Statements.size(); ++I)
		{
			if (!Statement(Statements[I], I == 0))
			{
				return false;
			}
		}
		return Finish(Statements.empty() ? 0 : Statements.back().Line);
	}

private:
	// A layer whose rows are being read.
	struct FOpenLayer
	{
		// -1 means no layer is open, which is how Statement chooses between a row and a keyword.
		int32 Z = -1;
		int32 Line = 0;
		int32 RowsRead = 0;
	};

	// Always returns false, so a caller can report and leave in one statement. The format
	// attribute counts the hidden this as argument 1, which makes Format number 3 and its values
	// start at 4. Text beyond 511 characters is cut off.
	bool Fail(int32 Line, const TCHAR* Format, ...) __attribute__((format(printf, 3, 4)))
	{
		char Buffer[512];
		va_list Args;
		va_start(Args, Format);
		std::vsnprintf(Buffer, sizeof(Buffer), Format, Args);
		va_end(Args);
		Error = FString::Printf(TEXT("%s:%d: %s"), *Shown, Line, Buffer);
		return false;
	}

	bool FailFile(const TCHAR* Message)
	{
		Error = FString::Printf(TEXT("%s: %s"), *Shown, Message);
		return false;
	}

	bool Statement(const FStatement& S, bool bFirst)
	{
		// This comes before any keyword check, so even a line reading "frame" or "layer" counts as
		// a row until the open layer has all its rows.
		if (Layer.Z >= 0)
		{
			return Row(S);
		}
		const std::string& Key = S.Tokens[0];
		const int32 NumArgs = int32(S.Tokens.size()) - 1;
		if (Key == "vmodel")
		{
			if (!bFirst)
			{
				return Fail(S.Line, TEXT("vmodel: belongs on the first line only"));
			}
			if (NumArgs != 1 || S.Tokens[1] != "1")
			{
				return Fail(S.Line, TEXT("vmodel: expected version 1, found '%s'"), Rest(S));
			}
			return true;
		}
		if (Key == "frame")
		{
			if (NumArgs != 0)
			{
				return Fail(S.Line, TEXT("frame: takes no value"));
			}
			return BeginFrame(S.Line);
		}
		if (Key == "layer")
		{
			return BeginLayer(S, NumArgs);
		}

		static const char* const HeaderKeys[] = {"size", "voxelsize", "anchor", "offset", "mesher", "fps", "color"};
		bool bHeader = false;
		for (const char* Header : HeaderKeys)
		{
			bHeader |= Key == Header;
		}
		if (!bHeader)
		{
			return Fail(S.Line,
				TEXT("'%s' is not a statement (expected size, voxelsize, anchor, offset, mesher, fps, color, frame or layer)"),
				Key.c_str());
		}
		// Frames are allocated from the size, and rows are translated through the palette as they
		// are read, so neither may change once a frame exists.
		if (Model.Frames.Num() > 0)
		{
			return Fail(S.Line, TEXT("%s: belongs before the first frame or layer"), Key.c_str());
		}
		// Only color may repeat, since each one adds an entry. The other header keywords are
		// remembered so that a second use can name the line of the first.
		if (Key != "color")
		{
			for (const FStatement* Seen : Headers)
			{
				if (Seen->Tokens[0] == Key)
				{
					return Fail(S.Line, TEXT("%s: given twice (first on line %d)"), Key.c_str(), Seen->Line);
				}
			}
			Headers.push_back(&S);
		}

		if (Key == "size")
		{
			int32 Sizes[3] = {};
			for (int32 Axis = 0; Axis < 3; ++Axis)
			{
				// The count is tested first, so Tokens[Axis + 1] is read only when it exists. With
				// each side at most 255, the cell count stays at or below 16,581,375 and fits an
				// int32.
				if (NumArgs != 3 || !ParseInt(S.Tokens[Axis + 1], Sizes[Axis]) || Sizes[Axis] < 1 ||
					Sizes[Axis] > FVoxelModel::MaxCellsPerAxis)
				{
					return Fail(S.Line, TEXT("size: expected three whole numbers from 1 to %d (X Y Z), found '%s'"),
						FVoxelModel::MaxCellsPerAxis, Rest(S));
				}
			}
			Model.SizeX = Sizes[0];
			Model.SizeY = Sizes[1];
			Model.SizeZ = Sizes[2];
			return true;
		}
		if (Key == "voxelsize")
		{
			// Zero is refused here, which lets Finish take a VoxelSize of 0 to mean that the
			// statement was never given.
			if (NumArgs != 1 || !ParseFloat(S.Tokens[1], Model.VoxelSize) || !(Model.VoxelSize > 0.f))
			{
				return Fail(S.Line, TEXT("voxelsize: expected centimetres per cell (a number above 0), found '%s'"), Rest(S));
			}
			return true;
		}
		if (Key == "anchor" || Key == "offset")
		{
			FVector& Target = Key == "anchor" ? Model.Anchor : Model.Offset;
			if (NumArgs != 3 || !ParseFloat(S.Tokens[1], Target.X) || !ParseFloat(S.Tokens[2], Target.Y) ||
				!ParseFloat(S.Tokens[3], Target.Z))
			{
				return Fail(S.Line, TEXT("%s: expected three numbers (X Y Z), found '%s'"), Key.c_str(), Rest(S));
			}
			return true;
		}
		if (Key == "mesher")
		{
			if (NumArgs == 1 && S.Tokens[1] == "greedy")
			{
				Model.Mesher = EVoxelModelMesher::Greedy;
				return true;
			}
			if (NumArgs == 1 && S.Tokens[1] == "outsidefaces")
			{
				Model.Mesher = EVoxelModelMesher::OutsideFaces;
				return true;
			}
			return Fail(S.Line, TEXT("mesher: expected greedy or outsidefaces, found '%s'"), Rest(S));
		}
		if (Key == "fps")
		{
			if (NumArgs != 1 || !ParseFloat(S.Tokens[1], Model.FPS) || !(Model.FPS > 0.f))
			{
				return Fail(S.Line, TEXT("fps: expected frames per second (a number above 0), found '%s'"), Rest(S));
			}
			return true;
		}
		// The remaining header keyword is color, as the branches above return for each of the
		// others.
		return Color(S, NumArgs);
	}

	bool Color(const FStatement& S, int32 NumArgs)
	{
		if (NumArgs < 2 || S.Tokens[1].size() != 1 || !IsPaletteSymbol(S.Tokens[1][0]))
		{
			return Fail(S.Line, TEXT("color: expected a character (not '.') and a colour RRGGBB, found '%s'"), Rest(S));
		}
		const char Symbol = S.Tokens[1][0];
		for (const FVoxelModelColor& Entry : Model.Palette)
		{
			if (Entry.Symbol == Symbol)
			{
				// The entry's distance from the start of the array plus 1 is its palette index, so
				// the first entry is reported as 1.
				return Fail(
					S.Line, TEXT("color: '%c' already names palette entry %d"), Symbol, int32(&Entry - Model.Palette.GetData()) + 1);
			}
		}
		if (Model.Palette.Num() >= FVoxelModel::MaxPaletteEntries)
		{
			return Fail(S.Line, TEXT("color: more than %d palette entries"), FVoxelModel::MaxPaletteEntries);
		}
		FColor Rgb;
		if (!ParseHexColor(S.Tokens[2], Rgb))
		{
			return Fail(S.Line, TEXT("color '%c': expected a colour as six hex digits RRGGBB, found '%s'"), Symbol, S.Tokens[2].c_str());
		}
		// Values, Names and bGiven share one order, which is also the order in which the
		// FVoxelColor constructor is called below. Values that the line does not name keep these
		// defaults.
		float Values[4] = {0.f, FVoxelModel::DefaultRoughness, FVoxelModel::DefaultSpecular, 0.f};
		static const char* const Names[4] = {"metallic", "roughness", "specular", "emissive"};
		bool bGiven[4] = {};
		for (int32 Arg = 3; Arg <= NumArgs; ++Arg)
		{
			const std::string& Option = S.Tokens[Arg];
			const size_t Equals = Option.find('=');
			int32 Which = -1;
			for (int32 N = 0; N < 4 && Equals != std::string::npos; ++N)
			{
				// Compares all the text before '=' with the full name, so "rough=0.5" does not
				// match roughness. An option without '=' skips the loop and is refused as unknown.
				if (Option.compare(0, Equals, Names[N]) == 0)
				{
					Which = N;
				}
			}
			if (Which < 0)
			{
				return Fail(S.Line,
					TEXT("color '%c': '%s' is not a material value (expected metallic=, roughness=, specular= or emissive=)"), Symbol,
					Option.c_str());
			}
			if (bGiven[Which])
			{
				return Fail(S.Line, TEXT("color '%c': %s given twice"), Symbol, Names[Which]);
			}
			bGiven[Which] = true;
			const float Max = Which == 3 ? 64.f : 1.f;
			if (!ParseFloat(Option.substr(Equals + 1), Values[Which]) || Values[Which] < 0.f || Values[Which] > Max)
			{
				return Fail(S.Line, TEXT("color '%c': %s: expected a number from 0 to %g, found '%s'"), Symbol, Names[Which], double(Max),
					Option.c_str() + Equals + 1);
			}
		}
		// The entry is added only after every check has passed. Its position fixes its palette
		// index, so the order of color lines matters.
		FVoxelModelColor& Entry = Model.Palette.AddDefaulted_GetRef();
		Entry.Symbol = Symbol;
		Entry.Color = FVoxelColor(Rgb, Values[0], Values[1], Values[2], Values[3]);
		return true;
	}

	bool BeginFrame(int32 Line)
	{
		if (Model.SizeX == 0)
		{
			return Fail(Line, TEXT("frame: size must come before the first frame"));
		}
		// A new frame may start only when the previous one has all its layers. For the first frame
		// there is nothing to check and EndFrame returns true.
		if (!EndFrame())
		{
			return false;
		}
		Model.AddFrame();
		FrameLine = Line;
		// One slot per z, cleared for each frame, so the same layer number can be used again in
		// the next frame.
		LayersSeen.assign(size_t(Model.SizeZ), 0);
		return true;
	}

	bool BeginLayer(const FStatement& S, int32 NumArgs)
	{
		if (Model.SizeX == 0)
		{
			return Fail(S.Line, TEXT("layer: size must come before the first layer"));
		}
		// A layer without a preceding frame statement opens frame 0 itself. A frame statement
		// later in such a file therefore starts frame 1.
		if (Model.Frames.Num() == 0 && !BeginFrame(S.Line))
		{
			return false;
		}
		int32 Z = -1;
		if (NumArgs != 1 || !ParseInt(S.Tokens[1], Z) || Z < 0 || Z >= Model.SizeZ)
		{
			return Fail(S.Line, TEXT("layer: expected a z from 0 to %d, found '%s'"), Model.SizeZ - 1, Rest(S));
		}
		if (LayersSeen[size_t(Z)] != 0)
		{
			return Fail(
				S.Line, TEXT("layer %d: given twice in frame %d (first on line %d)"), Z, Model.Frames.Num() - 1, LayersSeen[size_t(Z)]);
		}
		// Line numbers start at 1, so storing the line both marks the layer as given and lets a
		// duplicate point back to it.
		LayersSeen[size_t(Z)] = S.Line;
		Layer = {Z, S.Line, 0};
		return true;
	}

	bool Row(const FStatement& S)
	{
		const int32 Y = Layer.RowsRead;
		// A row is a single token of exactly SizeX characters. More than one token usually means
		// that the layer is short of rows and the next statement has been reached, so that case
		// gets its own message with the number of rows read.
		if (S.Tokens.size() > 1 || int32(S.Text.size()) != Model.SizeX)
		{
			if (S.Tokens.size() > 1)
			{
				return Fail(S.Line,
					TEXT("layer %d: row y = %d: expected %d cell characters, found the statement '%s' (the layer has %d of its %d rows)"),
					Layer.Z, Y, Model.SizeX, S.Tokens[0].c_str(), Y, Model.SizeY);
			}
			return Fail(
				S.Line, TEXT("layer %d: row y = %d: expected %d cell characters, found %d"), Layer.Z, Y, Model.SizeX, int32(S.Text.size()));
		}
		TArray<uint8>& Cells = Model.Frames.Last();
		for (int32 X = 0; X < Model.SizeX; ++X)
		{
			const char C = S.Text[size_t(X)];
			uint8 Value = 0;
			if (C != FVoxelModelFile::EmptySymbol)
			{
				const int32 Index = Model.Palette.IndexOfByPredicate([C](const FVoxelModelColor& Entry) { return Entry.Symbol == C; });
				if (Index == INDEX_NONE)
				{
					return Fail(S.Line, TEXT("layer %d: row y = %d, x = %d: '%c' is no palette character (and not '.', an empty cell)"),
						Layer.Z, Y, X, C);
				}
				// Palette indices start at 1: a character found at array position 0 is stored as
				// 1, leaving 0 for '.'.
				Value = uint8(Index + 1);
			}
			Cells[Model.CellIndex(X, Y, Layer.Z)] = Value;
		}
		// The last row closes the layer by resetting Z to -1, so the next statement is read as a
		// keyword again. With SizeY 10, this happens after the row y = 9.
		if (++Layer.RowsRead == Model.SizeY)
		{
			Layer = FOpenLayer();
		}
		return true;
	}

	// Checks that the current frame has every layer. Layers may come in any order, so a gap can
	// only be found once the frame is over: at the next frame statement or at the end of the text.
	bool EndFrame()
	{
		if (Model.Frames.Num() == 0)
		{
			return true;
		}
		for (int32 Z = 0; Z < Model.SizeZ; ++Z)
		{
			if (LayersSeen[size_t(Z)] == 0)
			{
				return Fail(FrameLine, TEXT("frame %d: layer %d is missing (every frame holds layers 0 to %d)"), Model.Frames.Num() - 1, Z,
					Model.SizeZ - 1);
			}
		}
		return true;
	}

	bool Finish(int32 LastLine)
	{
		// An unfinished layer is reported first, since it is more precise than the checks below
		// and has a line to point at.
		if (Layer.Z >= 0)
		{
			return Fail(LastLine, TEXT("layer %d: the file ends after %d of its %d rows"), Layer.Z, Layer.RowsRead, Model.SizeY);
		}
		if (Model.SizeX == 0)
		{
			return FailFile(TEXT("size: missing"));
		}
		if (Model.VoxelSize == 0.f)
		{
			return FailFile(TEXT("voxelsize: missing"));
		}
		if (Model.Frames.Num() == 0)
		{
			return FailFile(TEXT("layer: none given, so the model has no cells"));
		}
		// No further frame statement follows the last frame, so its layers are checked here.
		return EndFrame();
	}

	const FString& Shown;
	FVoxelModel& Model;
	FString& Error;
	std::vector<const FStatement*> Headers;
	std::vector<int32> LayersSeen; // per z: the line of the current frame's layer, 0 when not yet given
	int32 FrameLine = 0;
	FOpenLayer Layer;
};
} // namespace

bool FVoxelModelFile::Parse(const std::string& Text, const FString& ShownName, FVoxelModel& OutModel, FString& OutError)
{
	// Parsing fills a local model, so OutModel keeps its old contents when the text is refused.
	FVoxelModel Model;
	if (!FModelParser(ShownName, Model, OutError).Run(Text))
	{
		return false;
	}
	OutModel = MoveTemp(Model);
	return true;
}

bool FVoxelModelFile::Load(const FString& Filename, FVoxelModel& OutModel, FString& OutError)
{
	const FString Shown = FProjectPaths::MakeRelativeToRoot(Filename);
	std::ifstream Stream(*Filename, std::ios::binary);
	if (!Stream)
	{
		OutError = FString::Printf(TEXT("%s: the model file does not exist or cannot be read"), *Shown);
		return false;
	}
	std::ostringstream Buffer;
	// An empty file yields empty text, which Parse then refuses for lacking its first statement.
	Buffer << Stream.rdbuf();
	return Parse(Buffer.str(), Shown, OutModel, OutError);
}

bool FVoxelModelFile::Format(const FVoxelModel& Model, const FString& Header, std::string& OutText, FString& OutError)
{
	for (const FVoxelModelColor& Entry : Model.Palette)
	{
		// FindByPredicate returns the first entry with this symbol. If that is another entry, the
		// symbol was already used, and Parse would refuse the second color line.
		if (!IsPaletteSymbol(Entry.Symbol) ||
			Model.Palette.FindByPredicate([&Entry](const FVoxelModelColor& Other) { return Other.Symbol == Entry.Symbol; }) != &Entry)
		{
			OutError = FString::Printf(TEXT("palette entry %d: '%c' cannot stand for a palette entry (a printable character other than '.' "
											"and '#', once per palette)"),
				int32(&Entry - Model.Palette.GetData()) + 1, Entry.Symbol);
			return false;
		}
	}
	if (Model.Palette.Num() > FVoxelModel::MaxPaletteEntries)
	{
		OutError = FString::Printf(TEXT("more than %d palette entries"), FVoxelModel::MaxPaletteEntries);
		return false;
	}

	std::ostringstream Out;
	if (!Header.IsEmpty())
	{
		TArray<FString> Lines;
		// Passing false keeps empty lines, so blank lines inside the header survive as bare
		// comment lines.
		Header.ParseIntoArray(Lines, TEXT("\n"), false);
		for (const FString& Line : Lines)
		{
			Out << "# " << *Line << "\n";
		}
	}
	Out << "vmodel 1\n";
	Out << "size " << Model.SizeX << " " << Model.SizeY << " " << Model.SizeZ << "\n";
	Out << "voxelsize " << FloatText(Model.VoxelSize) << "\n";
	Out << "anchor " << FloatText(Model.Anchor.X) << " " << FloatText(Model.Anchor.Y) << " " << FloatText(Model.Anchor.Z) << "\n";
	if (!Model.Offset.IsZero())
	{
		Out << "offset " << FloatText(Model.Offset.X) << " " << FloatText(Model.Offset.Y) << " " << FloatText(Model.Offset.Z) << "\n";
	}
	Out << "mesher " << (Model.Mesher == EVoxelModelMesher::Greedy ? "greedy" : "outsidefaces") << "\n";
	if (Model.IsAnimation())
	{
		Out << "fps " << FloatText(Model.FPS) << "\n";
	}
	// Entries are written in array order because Parse numbers them in the order it reads them,
	// and the cells refer to those numbers.
	for (const FVoxelModelColor& Entry : Model.Palette)
	{
		char Hex[8];
		std::snprintf(Hex, sizeof(Hex), "%02X%02X%02X", Entry.Color.Color.R, Entry.Color.Color.G, Entry.Color.Color.B);
		Out << "color " << Entry.Symbol << " " << Hex;
		if (Entry.Color.Metallic != 0.f)
		{
			Out << " metallic=" << FloatText(Entry.Color.Metallic);
		}
		// Omitting a value is lossless only because Parse fills in the same constant. A different
		// default in either place would change models on reloading.
		if (Entry.Color.Roughness != FVoxelModel::DefaultRoughness)
		{
			Out << " roughness=" << FloatText(Entry.Color.Roughness);
		}
		if (Entry.Color.Specular != FVoxelModel::DefaultSpecular)
		{
			Out << " specular=" << FloatText(Entry.Color.Specular);
		}
		if (Entry.Color.Emissive != 0.f)
		{
			Out << " emissive=" << FloatText(Entry.Color.Emissive);
		}
		Out << "\n";
	}
	// A single frame needs no frame line, as its first layer opens it on reading. With several,
	// each one gets a line, the first included; the number after '#' is only a comment.
	const bool bNameFrames = Model.Frames.Num() > 1;
	for (int32 Frame = 0; Frame < Model.Frames.Num(); ++Frame)
	{
		if (bNameFrames)
		{
			Out << "\nframe  # " << Frame << "\n";
		}
		for (int32 Z = 0; Z < Model.SizeZ; ++Z)
		{
			Out << "\nlayer " << Z << "\n";
			for (int32 Y = 0; Y < Model.SizeY; ++Y)
			{
				std::string Row(size_t(Model.SizeX), EmptySymbol);
				for (int32 X = 0; X < Model.SizeX; ++X)
				{
					const uint8 Value = Model.Frames[Frame][Model.CellIndex(X, Y, Z)];
					// An index equal to the palette size is the last entry. With 3 entries the
					// values 0 to 3 can be written, and 4 is refused.
					if (Value > Model.Palette.Num())
					{
						OutError = FString::Printf(
							TEXT("frame %d, cell (%d, %d, %d): palette index %d has no palette entry"), Frame, X, Y, Z, int32(Value));
						return false;
					}
					Row[size_t(X)] = Value == 0 ? EmptySymbol : Model.Palette[Value - 1].Symbol;
				}
				Out << Row << "\n";
			}
		}
	}
	// Assigned only at the end, so a failure above leaves OutText as it was.
	OutText = Out.str();
	return true;
}

bool FVoxelModelFile::Save(const FVoxelModel& Model, const FString& Header, const FString& Filename, FString& OutError)
{
	const FString Shown = FProjectPaths::MakeRelativeToRoot(Filename);
	std::string Text;
	// Formatting comes before any file work, so a model that cannot be written leaves an existing
	// file untouched.
	if (!Format(Model, Header, Text, OutError))
	{
		OutError = Shown + TEXT(": ") + OutError;
		return false;
	}
	namespace fs = std::filesystem;
	const fs::path Target(*Filename);
	// concat appends without a separator, so "tree.vmodel" gives "tree.vmodel.tmp" in the same
	// folder, and the rename below stays within one directory.
	const fs::path Temporary = fs::path(Target).concat(".tmp");
	std::error_code Ignored;
	if (Target.has_parent_path())
	{
		// An error here is not reported on its own: if the folder is still missing, opening the
		// temporary file fails and the stream check below catches it.
		fs::create_directories(Target.parent_path(), Ignored);
	}
	{
		std::ofstream Stream(Temporary, std::ios::binary | std::ios::trunc);
		Stream << Text;
		// Closing flushes what is still buffered, so a late write error, such as a full disk,
		// shows in the check below. A failed open ends up there too.
		Stream.close();
		if (!Stream)
		{
			fs::remove(Temporary, Ignored);
			OutError = FString::Printf(TEXT("%s: cannot be written"), *Shown);
			return false;
		}
	}
	std::error_code RenameError;
	// The target is replaced only now, when the new text is complete and its stream closed. If
	// this fails, the temporary file is removed and the old target remains.
	fs::rename(Temporary, Target, RenameError);
	if (RenameError)
	{
		fs::remove(Temporary, Ignored);
		OutError = FString::Printf(TEXT("%s: cannot be written (%s)"), *Shown, RenameError.message().c_str());
		return false;
	}
	return true;
}
