/*
 * Compares the UPROPERTY() markers in type bodies with the Property calls in REGISTER_CLASS and
 * REGISTER_STRUCT blocks, working on source text alone. AddFolder reads files and passes each to
 * AddText, which masks the text and lets ParseTypes and ParseRegistrations append what they find
 * to shared lists. Check then crosses those lists, so it belongs after all sources have been
 * added: a type and its registration may sit in different files. Names are matched without
 * namespaces, and the nearest file path decides between types of the same name. Markers and
 * Property calls that cannot be read become problem lines.
 */
#include "ReflectionMarkerScan.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>

namespace
{
bool IsIdentChar(char C)
{
	// The cast matters: the cctype functions are undefined for negative values, which a plain char
	// can hold for bytes above 127.
	return std::isalnum(static_cast<unsigned char>(C)) || C == '_';
}

bool IsBlank(char C)
{
	return std::isspace(static_cast<unsigned char>(C)) != 0;
}

// Code: comments, preprocessor lines and the insides of string and character literals become blanks.
// Plain: the same with the literals kept. Both keep every offset and line break of Text.
void Mask(const std::string& Text, std::string& Code, std::string& Plain)
{
	Code = Text;
	Plain = Text;
	const size_t Size = Text.size();
	auto BlankBoth = [&](size_t At)
	{
		// Line breaks are kept so that line numbers computed from the masked text also hold for
		// the original.
		if (Text[At] != '\n')
		{
			Code[At] = ' ';
			Plain[At] = ' ';
		}
	};
	auto BlankCode = [&](size_t From, size_t To)
	{
		// Callers may pass an end beyond the text, for example after a backslash as the last
		// character, so the range is cut at Size.
		for (size_t At = From; At < To && At < Size; ++At)
		{
			if (Text[At] != '\n')
			{
				Code[At] = ' ';
			}
		}
	};
	bool bLineStart = true;
	size_t At = 0;
	while (At < Size)
	{
		const char C = Text[At];
		if (C == '\n')
		{
			bLineStart = true;
			++At;
			continue;
		}
		if (bLineStart && C == '#')
		{
			while (At < Size && Text[At] != '\n')
			{
				// A backslash before the line break continues the directive, so the next line is
				// blanked too. This keeps the bodies of multi-line macros from being parsed as
				// code.
				if (Text[At] == '\\' && At + 1 < Size && Text[At + 1] == '\n')
				{
					BlankBoth(At);
					At += 2;
					continue;
				}
				BlankBoth(At++);
			}
			continue;
		}
		if (!IsBlank(C))
		{
			bLineStart = false;
		}
		if (C == '/' && At + 1 < Size && Text[At + 1] == '/')
		{
			while (At < Size && Text[At] != '\n')
			{
				BlankBoth(At++);
			}
			continue;
		}
		if (C == '/' && At + 1 < Size && Text[At + 1] == '*')
		{
			const size_t End = Text.find("*/", At + 2);
			const size_t Stop = End == std::string::npos ? Size : End + 2;
			while (At < Stop)
			{
				BlankBoth(At++);
			}
			continue;
		}
		// Raw strings need their own branch, because quotes and backslashes inside them are
		// ordinary characters. The R must begin a word or follow an encoding prefix; an identifier
		// that merely ends in R does not count.
		if (C == 'R' && At + 1 < Size && Text[At + 1] == '"' &&
			(At == 0 || !IsIdentChar(Text[At - 1]) || std::string("8LuU").find(Text[At - 1]) != std::string::npos))
		{
			const size_t Open = Text.find('(', At + 2);
			if (Open != std::string::npos)
			{
				// Builds the terminator from the delimiter: R"x(a"b)x" has the delimiter x and
				// ends at )x", so the quote after a is passed over.
				std::string Closing(1, ')');
				Closing.append(Text, At + 2, Open - At - 2);
				Closing.push_back('"');
				const size_t End = Text.find(Closing, Open);
				const size_t Stop = End == std::string::npos ? Size : End + Closing.size();
				BlankCode(At + 2, Stop - 1);
				At = Stop;
				continue;
			}
		}
		// An apostrophe after an identifier character is taken as a digit separator, as in 1'000,
		// and does not open a literal. The quotes themselves stay in Code, where
		// ParseRegistrations looks for them.
		if (C == '"' || (C == '\'' && (At == 0 || !IsIdentChar(Text[At - 1]))))
		{
			size_t End = At + 1;
			while (End < Size && Text[End] != C && Text[End] != '\n')
			{
				// An escape takes two characters, so an escaped quote does not end the literal.
				End += Text[End] == '\\' ? 2 : 1;
			}
			BlankCode(At + 1, End);
			At = End + 1;
			continue;
		}
		++At;
	}
}

// The line (from 1) of an offset.
class FLines
{
public:
	explicit FLines(const std::string& Text)
	{
		for (size_t At = 0; At < Text.size(); ++At)
		{
			if (Text[At] == '\n')
			{
				Breaks.push_back(At);
			}
		}
	}
	int At(size_t Offset) const { return int(std::lower_bound(Breaks.begin(), Breaks.end(), Offset) - Breaks.begin()) + 1; }

private:
	std::vector<size_t> Breaks;
};

size_t SkipBlanks(const std::string& Code, size_t At)
{
	while (At < Code.size() && IsBlank(Code[At]))
	{
		++At;
	}
	return At;
}

// Skips blanks, returns the identifier found there and leaves At just past it. When no identifier
// starts there the result is empty, which callers use as their end or failure signal.
std::string ReadIdent(const std::string& Code, size_t& At)
{
	At = SkipBlanks(Code, At);
	const size_t Start = At;
	while (At < Code.size() && IsIdentChar(Code[At]))
	{
		++At;
	}
	return Code.substr(Start, At - Start);
}

// The offset just past the bracket that closes the one at Open, or npos.
size_t SkipBalanced(const std::string& Code, size_t Open)
{
	const char OpenChar = Code[Open];
	const char CloseChar = OpenChar == '(' ? ')' : (OpenChar == '{' ? '}' : ']');
	// Only the bracket kind found at Open is counted. This relies on masked text, since a bracket
	// inside a string or comment would upset the depth.
	int Depth = 0;
	for (size_t At = Open; At < Code.size(); ++At)
	{
		if (Code[At] == OpenChar)
		{
			++Depth;
		}
		else if (Code[At] == CloseChar && --Depth == 0)
		{
			return At + 1;
		}
	}
	return std::string::npos;
}

// True when the whole word Word starts at At.
bool IsWordAt(const std::string& Code, size_t At, const char* Word)
{
	const size_t Length = std::char_traits<char>::length(Word);
	// Both neighbours are checked, so "class" is not found inside "subclass" or "classes".
	return Code.compare(At, Length, Word) == 0 && (At == 0 || !IsIdentChar(Code[At - 1])) &&
		(At + Length >= Code.size() || !IsIdentChar(Code[At + Length]));
}

// The member a declaration names: "TArray<int32> Items = {}" -> Items, "uint8 bFlag : 1" -> bFlag.
std::string DeclaredName(const std::string& Declaration)
{
	std::string Text = Declaration;
	int Angle = 0;
	int Paren = 0;
	for (size_t At = 0; At < Text.size(); ++At)
	{
		const char C = Text[At];
		Angle += C == '<' ? 1 : (C == '>' ? -1 : 0);
		Paren += C == '(' ? 1 : (C == ')' ? -1 : 0);
		// The initializer is cut off only outside angle brackets and parentheses, so an equals
		// sign within template arguments does not end the declaration early.
		if (Angle == 0 && Paren == 0 && (C == '=' || C == '{'))
		{
			Text.resize(At);
			break;
		}
	}
	// Array bounds go next: "int32 Grid[4]" becomes "int32 Grid".
	for (size_t Bracket = Text.find('['); Bracket != std::string::npos; Bracket = Text.find('['))
	{
		Text.resize(Bracket);
	}
	for (size_t At = Text.size(); At-- > 0;)
	{
		// Only a lone colon marks a bit-field width. Both characters of "::" have a colon beside
		// them, so a qualified type name stays whole.
		if (Text[At] == ':' && (At == 0 || Text[At - 1] != ':') && (At + 1 >= Text.size() || Text[At + 1] != ':'))
		{
			Text.resize(At);
			break;
		}
	}
	// What remains ends with the member name, so the last identifier is read backwards from the
	// end.
	size_t End = Text.size();
	while (End > 0 && !IsIdentChar(Text[End - 1]))
	{
		--End;
	}
	size_t Start = End;
	while (Start > 0 && IsIdentChar(Text[Start - 1]))
	{
		--Start;
	}
	return Text.substr(Start, End - Start);
}

size_t CommonPrefix(const std::string& A, const std::string& B)
{
	size_t Length = 0;
	while (Length < A.size() && Length < B.size() && A[Length] == B[Length])
	{
		++Length;
	}
	return Length;
}
} // namespace

void FReflectionMarkerScan::AddFolder(const std::filesystem::path& Folder, const std::filesystem::path& ShownRelativeTo)
{
	namespace fs = std::filesystem;
	// The error code overloads keep file system errors from throwing; a folder that does not exist
	// adds nothing.
	std::error_code Error;
	if (!fs::is_directory(Folder, Error))
	{
		return;
	}
	std::vector<fs::path> Files;
	for (fs::recursive_directory_iterator It(Folder, Error), End; !Error && It != End; It.increment(Error))
	{
		const std::string Extension = It->path().extension().string();
		if (It->is_regular_file(Error) && (Extension == ".h" || Extension == ".inl" || Extension == ".cpp"))
		{
			Files.push_back(It->path());
		}
	}
	// Directory order is unspecified. Sorting makes the order of the reports repeatable, and also
	// the choice between equally near types, where the earlier entry can win.
	std::sort(Files.begin(), Files.end());
	for (const fs::path& File : Files)
	{
		std::ifstream Stream(File, std::ios::binary);
		const std::string Text((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
		AddText(File.lexically_relative(ShownRelativeTo).generic_string(), Text);
	}
}

void FReflectionMarkerScan::AddText(const std::string& FileName, const std::string& Text)
{
	std::string Code;
	std::string Plain;
	Mask(Text, Code, Plain);
	ParseTypes(FileName, Code);
	ParseRegistrations(FileName, Code, Plain);
}

void FReflectionMarkerScan::ParseTypes(const std::string& FileName, const std::string& Code)
{
	const FLines Lines(Code);
	// The scan goes on inside a body it has just read, so nested types get entries of their own.
	for (size_t Keyword = 0; Keyword < Code.size(); ++Keyword)
	{
		const bool bClass = IsWordAt(Code, Keyword, "class");
		if (!bClass && !IsWordAt(Code, Keyword, "struct"))
		{
			continue;
		}
		size_t At = Keyword + (bClass ? 5 : 6);
		std::string Name = ReadIdent(Code, At);
		// An export macro such as ENGINE_API can stand between the keyword and the name; the name
		// is then the next identifier.
		if (Name.size() > 4 && Name.compare(Name.size() - 4, 4, "_API") == 0)
		{
			Name = ReadIdent(Code, At);
		}
		if (Name.empty())
		{
			continue;
		}
		size_t AfterFinal = At;
		if (ReadIdent(Code, AfterFinal) == "final")
		{
			At = AfterFinal;
		}
		At = SkipBlanks(Code, At);
		FType Type;
		Type.Name = Name;
		Type.File = FileName;
		Type.Line = Lines.At(Keyword);
		// A single colon opens a base list, whereas "::" would belong to a qualified name.
		if (At < Code.size() && Code[At] == ':' && (At + 1 >= Code.size() || Code[At + 1] != ':'))
		{
			const size_t ListEnd = Code.find_first_of("{;", At);
			// A semicolon before any brace means a declaration without a body, such as "enum class
			// EKind : uint8;", so there is nothing to record.
			if (ListEnd == std::string::npos || Code[ListEnd] == ';')
			{
				continue;
			}
			// "public FBase, private TOther<T>": the last name before any template arguments of each entry.
			std::string Entry;
			int Angle = 0;
			// The loop includes the brace at ListEnd because the last entry has no comma to finish
			// it.
			for (size_t Char = At + 1; Char <= ListEnd; ++Char)
			{
				const char C = Code[Char];
				if (Char == ListEnd || (C == ',' && Angle == 0))
				{
					size_t Cursor = 0;
					std::string Base;
					for (std::string Word = ReadIdent(Entry, Cursor); !Word.empty(); Word = ReadIdent(Entry, Cursor))
					{
						if (Word != "public" && Word != "protected" && Word != "private" && Word != "virtual")
						{
							Base = Word;
						}
						// Steps over punctuation between words, so that "Outer::FBase" goes on to
						// FBase, the last word, which is the one kept.
						while (Cursor < Entry.size() && !IsIdentChar(Entry[Cursor]))
						{
							++Cursor;
						}
					}
					Type.Bases.push_back(Base);
					Entry.clear();
					continue;
				}
				Angle += C == '<' ? 1 : (C == '>' ? -1 : 0);
				if (Angle == 0 && C != '>')
				{
					Entry += C;
				}
			}
			At = ListEnd;
		}
		if (At >= Code.size() || Code[At] != '{')
		{
			continue;
		}
		const size_t BodyEnd = SkipBalanced(Code, At);
		if (BodyEnd == std::string::npos)
		{
			continue;
		}
		int Depth = 0;
		// BodyEnd lies just past the closing brace, so the bound leaves that brace out of the
		// depth count.
		for (size_t Char = At + 1; Char + 1 < BodyEnd; ++Char)
		{
			if (Code[Char] == '{')
			{
				++Depth;
				continue;
			}
			if (Code[Char] == '}')
			{
				--Depth;
				continue;
			}
			// Only the type's own level counts. Markers in nested types are picked up when the
			// outer loop reaches those types, and function bodies are ignored.
			if (Depth != 0)
			{
				continue;
			}
			if (IsWordAt(Code, Char, "GENERATED_CLASS") || IsWordAt(Code, Char, "GENERATED_STRUCT"))
			{
				size_t Cursor = Code.find('(', Char);
				const std::string Declared = Cursor == std::string::npos ? std::string() : ReadIdent(Code, ++Cursor);
				// The macro's first argument must repeat the type name. A mismatch is reported and
				// leaves the type unreflected.
				if (Declared == Name)
				{
					Type.bReflected = true;
				}
				else
				{
					ParseProblems.push_back(FileName + ":" + std::to_string(Lines.At(Char)) + ": the GENERATED_ line of " + Declared +
						" stands in the body of " + Name);
				}
				Char = Cursor == std::string::npos ? Char : Cursor;
				continue;
			}
			if (!IsWordAt(Code, Char, "UPROPERTY"))
			{
				continue;
			}
			const int Line = Lines.At(Char);
			size_t Cursor = SkipBlanks(Code, Char + 9);
			const size_t AfterSpecifiers = Cursor < Code.size() && Code[Cursor] == '(' ? SkipBalanced(Code, Cursor) : std::string::npos;
			size_t End = AfterSpecifiers;
			int Nesting = 0;
			// A semicolon ends the declaration only outside brackets, so one inside a braced
			// initializer or a lambda is passed over.
			while (End != std::string::npos && End < BodyEnd && !(Nesting == 0 && Code[End] == ';'))
			{
				const char C = Code[End];
				Nesting += (C == '(' || C == '{' || C == '[') ? 1 : ((C == ')' || C == '}' || C == ']') ? -1 : 0);
				++End;
			}
			const std::string Member = End == std::string::npos || End >= BodyEnd
				? std::string()
				: DeclaredName(Code.substr(AfterSpecifiers, End - AfterSpecifiers));
			if (Member.empty())
			{
				ParseProblems.push_back(FileName + ":" + std::to_string(Line) + ": cannot read the member this UPROPERTY() marks");
				continue;
			}
			Type.Marked.emplace(Member, Line);
			// Continues from the semicolon, so the initializer's braces, already balanced, are not
			// visited again.
			Char = End;
		}
		Types.push_back(std::move(Type));
	}
}

void FReflectionMarkerScan::ParseRegistrations(const std::string& FileName, const std::string& Code, const std::string& Plain)
{
	const FLines Lines(Code);
	for (size_t Macro = 0; Macro < Code.size(); ++Macro)
	{
		const bool bClass = IsWordAt(Code, Macro, "REGISTER_CLASS");
		if (!bClass && !IsWordAt(Code, Macro, "REGISTER_STRUCT"))
		{
			continue;
		}
		size_t At = SkipBlanks(Code, Macro + (bClass ? 14 : 15));
		// Without an argument list and a body in braces after it, this is no registration block
		// and is skipped silently.
		if (At >= Code.size() || Code[At] != '(')
		{
			continue;
		}
		size_t Cursor = At + 1;
		FRegistration Registration;
		Registration.Type = ReadIdent(Code, Cursor);
		Registration.File = FileName;
		Registration.Line = Lines.At(Macro);
		const size_t AfterArguments = SkipBalanced(Code, At);
		const size_t Open = AfterArguments == std::string::npos ? std::string::npos : SkipBlanks(Code, AfterArguments);
		if (Open == std::string::npos || Open >= Code.size() || Code[Open] != '{')
		{
			continue;
		}
		const size_t BodyEnd = SkipBalanced(Code, Open);
		for (size_t Call = Open; BodyEnd != std::string::npos && Call < BodyEnd; ++Call)
		{
			if (!IsWordAt(Code, Call, "Property"))
			{
				continue;
			}
			// Looks back over blanks, so chained calls that begin on a new line are recognised.
			// The opening brace is not blank and stops the walk inside the block.
			size_t Before = Call;
			while (Before > Open && IsBlank(Code[Before - 1]))
			{
				--Before;
			}
			// Only member calls through a dot or an arrow count; a variable or function merely
			// named Property is passed over.
			if (Code[Before - 1] != '.' && !(Code[Before - 1] == '>' && Code[Before - 2] == '-'))
			{
				continue;
			}
			// Property( [TEXT(] "Name" [)] , & Owner :: Member
			const int Line = Lines.At(Call);
			auto Refuse = [&]()
			{
				ParseProblems.push_back(FileName + ":" + std::to_string(Line) +
					": cannot read this registration: expected Builder.Property(\"Name\", &Owner::Member, ...)");
			};
			size_t P = SkipBlanks(Code, Call + 8);
			if (P >= BodyEnd || Code[P] != '(')
			{
				Refuse();
				continue;
			}
			++P;
			// Looks ahead on a copy, so P stays at the quote when there is no TEXT wrapper.
			size_t AfterText = P;
			const bool bText = ReadIdent(Code, AfterText) == "TEXT";
			if (bText)
			{
				P = SkipBlanks(Code, AfterText);
				if (Code[P] != '(')
				{
					Refuse();
					continue;
				}
				++P;
			}
			P = SkipBlanks(Code, P);
			// The contents are blank in Code, so the next quote found is the real closing one even
			// if the name holds an escaped quote. The same offsets are valid in Plain. The quoted
			// name only has to be non-empty; Check compares the C++ member name read further on.
			const size_t CloseQuote = Code[P] == '"' ? Code.find('"', P + 1) : std::string::npos;
			if (CloseQuote == std::string::npos || Plain.substr(P + 1, CloseQuote - P - 1).empty())
			{
				Refuse();
				continue;
			}
			P = SkipBlanks(Code, CloseQuote + 1);
			if (bText)
			{
				if (Code[P] != ')')
				{
					Refuse();
					continue;
				}
				P = SkipBlanks(Code, P + 1);
			}
			if (Code[P] != ',' || Code[SkipBlanks(Code, P + 1)] != '&')
			{
				Refuse();
				continue;
			}
			P = SkipBlanks(Code, P + 1) + 1;
			FRegisteredMember Member;
			Member.Owner = ReadIdent(Code, P);
			P = SkipBlanks(Code, P);
			if (Member.Owner.empty() || Code.compare(P, 2, "::") != 0)
			{
				Refuse();
				continue;
			}
			P += 2;
			Member.Member = ReadIdent(Code, P);
			Member.Line = Line;
			if (Member.Member.empty())
			{
				Refuse();
				continue;
			}
			Registration.Members.push_back(Member);
		}
		// Blocks without readable properties are kept too, because Check needs to know that the
		// type has a block at all.
		Registrations.push_back(std::move(Registration));
	}
}

const FReflectionMarkerScan::FType* FReflectionMarkerScan::FindType(const std::string& Name, const std::string& NearFile) const
{
	const FType* Best = nullptr;
	size_t BestShared = 0;
	for (const FType& Type : Types)
	{
		// The shared length of the two paths measures nearness: Engine/A.h and Engine/A.cpp share
		// 9 characters, more than files in different folders usually do. On a tie a reflected type
		// replaces an unreflected one; otherwise the first found stays. An unknown name gives
		// null.
		const size_t Shared = CommonPrefix(Type.File, NearFile);
		if (Type.Name == Name && (!Best || Shared > BestShared || (Type.bReflected && !Best->bReflected && Shared == BestShared)))
		{
			Best = &Type;
			BestShared = Shared;
		}
	}
	return Best;
}

const FReflectionMarkerScan::FRegistration* FReflectionMarkerScan::FindRegistration(
	const std::string& Name, const std::string& NearFile) const
{
	const FRegistration* Best = nullptr;
	size_t BestShared = 0;
	for (const FRegistration& Registration : Registrations)
	{
		const size_t Shared = CommonPrefix(Registration.File, NearFile);
		if (Registration.Type == Name && (!Best || Shared > BestShared))
		{
			Best = &Registration;
			BestShared = Shared;
		}
	}
	return Best;
}

bool FReflectionMarkerScan::DerivesFrom(const FType& Type, const std::string& BaseName, int Depth) const
{
	for (const std::string& Name : Type.Bases)
	{
		const FType* Base = FindType(Name, Type.File);
		// The name is compared before the looked-up type is used, so a base that was never scanned
		// still matches. The depth limit ends the recursion when names resolve in a circle.
		if (Name == BaseName || (Base && Depth < 32 && DerivesFrom(*Base, BaseName, Depth + 1)))
		{
			return true;
		}
	}
	return false;
}

// Looks at the bases only, not at the type itself; Check tests the type's own markers first. Bases
// whose source was not scanned contribute nothing.
bool FReflectionMarkerScan::IsMarkedInBases(const FType& Type, const std::string& Member, int Depth) const
{
	for (const std::string& BaseName : Type.Bases)
	{
		const FType* Base = FindType(BaseName, Type.File);
		if (Base && Depth < 32 && (Base->Marked.count(Member) || IsMarkedInBases(*Base, Member, Depth + 1)))
		{
			return true;
		}
	}
	return false;
}

std::vector<std::string> FReflectionMarkerScan::Check() const
{
	// Starting from the parse problems means a marker or registration that could not be read is
	// reported as well.
	std::vector<std::string> Problems = ParseProblems;
	for (const FType& Type : Types)
	{
		const std::string Where = Type.File + ":";
		if (!Type.bReflected)
		{
			// Markers of a plain base count for the reflected types that derive from it and register them.
			for (const auto& [Member, Line] : Type.Marked)
			{
				bool bRegistered = false;
				for (const FRegistration& Registration : Registrations)
				{
					const FType* Derived = FindType(Registration.Type, Registration.File);
					for (const FRegisteredMember& Registered : Registration.Members)
					{
						// One registration is enough, and it must belong to a type that derives
						// from this one; an equal member name in an unrelated type does not count.
						bRegistered |= Registered.Member == Member && Derived && DerivesFrom(*Derived, Type.Name, 0);
					}
				}
				if (!bRegistered)
				{
					Problems.push_back(Where + std::to_string(Line) + ": " + Type.Name + "::" + Member + " is marked UPROPERTY(), but " +
						Type.Name + " is not reflected and no reflected type registers it");
				}
			}
			continue;
		}
		const FRegistration* Registration = FindRegistration(Type.Name, Type.File);
		if (!Registration)
		{
			// Without a block each marked member would be missing, so one message for the type
			// replaces one per member.
			Problems.push_back(Where + std::to_string(Type.Line) + ": " + Type.Name + " is reflected but has no REGISTER_ block");
			continue;
		}
		std::set<std::string> Registered;
		for (const FRegisteredMember& Member : Registration->Members)
		{
			Registered.insert(Member.Member);
		}
		for (const auto& [Member, Line] : Type.Marked)
		{
			if (!Registered.count(Member))
			{
				Problems.push_back(Where + std::to_string(Line) + ": " + Type.Name + "::" + Member +
					" is marked UPROPERTY() but not registered in " + Registration->File + ":" + std::to_string(Registration->Line));
			}
		}
		for (const FRegisteredMember& Member : Registration->Members)
		{
			// A type may register a member it inherits, so the marker is also looked for in its
			// bases before this is reported.
			if (!Type.Marked.count(Member.Member) && !IsMarkedInBases(Type, Member.Member, 0))
			{
				Problems.push_back(Registration->File + ":" + std::to_string(Member.Line) + ": " + Type.Name + "::" + Member.Member +
					" is registered but not marked UPROPERTY() in " + Type.File);
			}
		}
	}
	for (const FRegistration& Registration : Registrations)
	{
		// A registration without properties has nothing to compare (types declared by a macro have none).
		const FType* Type = FindType(Registration.Type, Registration.File);
		// Covers the direction the loop over types cannot see: a block whose type was not found or
		// has no matching GENERATED_ line.
		if (!Registration.Members.empty() && (!Type || !Type->bReflected))
		{
			Problems.push_back(Registration.File + ":" + std::to_string(Registration.Line) + ": " + Registration.Type +
				" is registered but no class or struct of that name has a GENERATED_ line");
		}
	}
	return Problems;
}

int FReflectionMarkerScan::GetNumReflectedTypes() const
{
	return int(std::count_if(Types.begin(), Types.end(), [](const FType& Type) { return Type.bReflected; }));
}

int FReflectionMarkerScan::GetNumMarkers() const
{
	int Count = 0;
	for (const FType& Type : Types)
	{
		// Counts markers in plain types as well, so the total is not limited to the types counted
		// by GetNumReflectedTypes.
		Count += int(Type.Marked.size());
	}
	return Count;
}
