/*
 * Moves asset documents between files, bytes and an in-memory tree. Reading takes the whole file
 * into memory and feeds it through a SAX builder that limits nesting and memory use. Writing
 * encodes the tree to CBOR or to compactly laid out JSON text, then swaps the finished file into
 * place. The Base64 functions at the end turn bytes into text and back, independently of the rest.
 * Failures come back as false, with a message naming the file where the function has an OutError.
 */
#include "Serialization/AssetDocument.h"

#include "Config/ProjectPaths.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

EAssetFileFormat FAssetDocument::FormatForFilename(const FString& Filename)
{
	return Filename.EndsWith(TEXT(".cbor"), ESearchCase::IgnoreCase) ? EAssetFileFormat::Cbor : EAssetFileFormat::Json;
}

bool FAssetDocument::ReadFile(const FString& Filename, FAssetJson& OutDocument, FString& OutError)
{
	const FString Shown = FProjectPaths::MakeRelativeToRoot(Filename);
	std::ifstream Stream(*Filename, std::ios::binary);
	if (!Stream)
	{
		OutError = FString::Printf(TEXT("%s: cannot open the file"), *Shown);
		return false;
	}
	std::vector<uint8> Bytes((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
	return Parse(Bytes, FormatForFilename(Filename), Shown, OutDocument, OutError);
}

namespace
{
// Deeper documents are refused: the CBOR reader recurses once per level, so a file of nested
// one-element arrays would otherwise run the stack out.
constexpr std::size_t MaxNestingDepth = 256;

// Builds the document from parse events. Unlike the library's own builder it reserves arrays and
// objects whose size the data states (CBOR does), which makes large assets load several times faster.
class FDocumentBuilder : public nlohmann::json_sax<FAssetJson>
{
public:
	FDocumentBuilder(FAssetJson& InRoot, std::size_t InInputSize) : Root(InRoot), InputSize(InInputSize) {}

	bool null() override
	{
		Put(nullptr);
		return true;
	}
	bool boolean(bool Value) override
	{
		Put(Value);
		return true;
	}
	bool number_integer(number_integer_t Value) override
	{
		Put(Value);
		return true;
	}
	bool number_unsigned(number_unsigned_t Value) override
	{
		Put(Value);
		return true;
	}
	bool number_float(number_float_t Value, const string_t&) override
	{
		Put(Value);
		return true;
	}
	bool string(string_t& Value) override
	{
		Put(std::move(Value));
		return true;
	}
	bool binary(binary_t& Value) override
	{
		Put(FAssetJson::binary(std::move(Value)));
		return true;
	}
	bool key(string_t& Value) override
	{
		// Held until the value that belongs to it arrives; Put then moves it into the member.
		PendingKey = std::move(Value);
		return true;
	}

	bool start_object(std::size_t Elements) override
	{
		if (!EnterLevel())
		{
			return false;
		}
		FAssetJson* Object = Put(FAssetJson::value_t::object);
		// The parser passes -1 when the size is not known up front, as with JSON text, and then
		// nothing is reserved.
		if (Elements != std::size_t(-1))
		{
			Object->get_ref<FAssetJson::object_t&>().reserve(Believable(Elements));
		}
		Stack.push_back(Object);
		return true;
	}
	bool end_object() override
	{
		Stack.pop_back();
		return true;
	}
	bool start_array(std::size_t Elements) override
	{
		if (!EnterLevel())
		{
			return false;
		}
		FAssetJson* Array = Put(FAssetJson::value_t::array);
		if (Elements != std::size_t(-1))
		{
			Array->get_ref<FAssetJson::array_t&>().reserve(Believable(Elements));
		}
		Stack.push_back(Array);
		return true;
	}
	bool end_array() override
	{
		Stack.pop_back();
		return true;
	}

	// Reached for malformed input. Returning false ends the parse; Parse builds its message from
	// the two fields kept here.
	bool parse_error(std::size_t Position, const std::string&, const nlohmann::detail::exception& Error) override
	{
		ErrorByte = Position;
		ErrorText = Error.what();
		return false;
	}

	std::size_t ErrorByte = 0;
	std::string ErrorText;
	bool bTooDeep = false;

private:
	bool EnterLevel()
	{
		// 256 containers may be open at once; the 257th sets the flag and stops the parse. As
		// nothing is entered after that, the flag stays set for Parse to see.
		bTooDeep = Stack.size() >= MaxNestingDepth;
		return !bTooDeep;
	}

	// A stated element count is only a hint: every element takes at least one byte of the input,
	// so a count beyond that is a lie and must not decide how much memory is taken.
	std::size_t Believable(std::size_t Elements) const { return Elements < InputSize ? Elements : InputSize; }

	// Stores a value where the parse currently stands: as the root when no container is open, as a
	// new element of an open array, or under PendingKey in an open object. Returns the stored
	// value's address so that a container can be pushed on Stack.
	template <typename TValue>
	FAssetJson* Put(TValue&& Value)
	{
		if (Stack.empty())
		{
			Root = FAssetJson(std::forward<TValue>(Value));
			return &Root;
		}
		FAssetJson* Top = Stack.back();
		if (Top->is_array())
		{
			FAssetJson::array_t& Array = Top->get_ref<FAssetJson::array_t&>();
			Array.emplace_back(std::forward<TValue>(Value));
			return &Array.back();
		}
		// NOTE: a key written twice is kept twice; readers that walk the members apply both in order.
		FAssetJson::object_t& Object = Top->get_ref<FAssetJson::object_t&>();
		// ordered_json keeps its members in a vector, so this appends without searching for the
		// key, and back() is the member just added.
		Object.emplace_back(std::move(PendingKey), FAssetJson(std::forward<TValue>(Value)));
		return &Object.back().second;
	}

	FAssetJson& Root;
	std::size_t InputSize;
	// The open containers, outermost first. The pointers stay valid because only the innermost
	// container grows, and its earlier children have already been popped when it does.
	std::vector<FAssetJson*> Stack;
	std::string PendingKey;
};
}

bool FAssetDocument::Parse(
	const std::vector<uint8>& Bytes, EAssetFileFormat Format, const FString& ShownName, FAssetJson& OutDocument, FString& OutError)
{
	const char* FormatName = Format == EAssetFileFormat::Cbor ? "CBOR" : "JSON";
	OutDocument = FAssetJson();
	FDocumentBuilder Builder(OutDocument, Bytes.size());
	bool bParsed = false;
	try
	{
		bParsed = FAssetJson::sax_parse(Bytes.begin(), Bytes.end(), &Builder,
			Format == EAssetFileFormat::Cbor ? FAssetJson::input_format_t::cbor : FAssetJson::input_format_t::json);
	}
	catch (const std::exception& Error)
	{
		// An exception leaves bParsed false, so it is reported below as a malformed document, with
		// the exception's text in the message.
		Builder.ErrorText = Error.what();
	}
	// Tested before the general failure, because refusing a level also leaves bParsed false but
	// gives no parser message or byte position.
	if (!bParsed && Builder.bTooDeep)
	{
		OutDocument = FAssetJson();
		OutError = FString::Printf(TEXT("%s: expected at most %d levels of nested arrays and objects"), *ShownName, int32(MaxNestingDepth));
		return false;
	}
	if (!bParsed)
	{
		OutDocument = FAssetJson();
		OutError = FString::Printf(TEXT("%s: malformed %s at byte %d: expected a valid document (%s)"), *ShownName, FormatName,
			static_cast<int32>(Builder.ErrorByte), Builder.ErrorText.c_str());
		return false;
	}
	// A well-formed document such as [1, 2] parses but is refused here. OutDocument still holds
	// the parsed value, which DescribeType needs for the message.
	if (!OutDocument.is_object())
	{
		OutError = FString::Printf(TEXT("%s: expected the document to be an object, found %s"), *ShownName, DescribeType(OutDocument));
		return false;
	}
	return true;
}

namespace
{
bool IsContainer(const FAssetJson& Value)
{
	return Value.is_array() || Value.is_object();
}

// Looks at direct children only, and is true for an empty container.
bool HasOnlyScalars(const FAssetJson& Value)
{
	for (const FAssetJson& Element : Value)
	{
		if (IsContainer(Element))
		{
			return false;
		}
	}
	return true;
}

// Writes a value of any depth without line breaks, for example {"A": [1, 2], "B": true}. Scalars
// go through dump(), which quotes and escapes strings and throws on text that is not valid UTF-8.
void WriteInline(const FAssetJson& Value, std::string& Out)
{
	if (!IsContainer(Value))
	{
		Out += Value.dump();
		return;
	}
	const bool bArray = Value.is_array();
	Out += bArray ? '[' : '{';
	bool bFirst = true;
	for (auto It = Value.begin(); It != Value.end(); ++It)
	{
		Out += bFirst ? "" : ", ";
		bFirst = false;
		if (!bArray)
		{
			// Wrapping the key in a JSON value gives it the same quoting and escaping as a string.
			Out += FAssetJson(It.key()).dump() + ": ";
		}
		WriteInline(It.value(), Out);
	}
	Out += bArray ? ']' : '}';
}

// One line for containers of scalars ("Position": [1.0, 2.0, 3.0]) and for short ones of those,
// one line per member otherwise.
bool FitsOnOneLine(const FAssetJson& Value)
{
	// Containers of scalars stay on one line whatever their length; the limit of 100 below does
	// not apply to them.
	if (HasOnlyScalars(Value))
	{
		return true;
	}
	// Anything nested two levels below Value is refused before any text is made, so the trial line
	// is built for shallow values only.
	for (const FAssetJson& Element : Value)
	{
		if (IsContainer(Element) && !HasOnlyScalars(Element))
		{
			return false;
		}
	}
	std::string Line;
	WriteInline(Value, Line);
	// Counts the bytes of the value itself, without its key or indentation. [[1, 2], [3, 4]] is 16
	// long and stays on one line.
	return Line.size() <= 100;
}

// Depth is the indentation of the line the value starts on. The caller has already written that
// indentation and any key, so the opening bracket follows directly, members get Depth + 1 tabs and
// the closing bracket gets Depth.
void WriteText(const FAssetJson& Value, int Depth, std::string& Out)
{
	if (!IsContainer(Value) || Value.empty() || FitsOnOneLine(Value))
	{
		WriteInline(Value, Out);
		return;
	}
	const bool bArray = Value.is_array();
	Out += bArray ? "[\n" : "{\n";
	bool bFirst = true;
	for (auto It = Value.begin(); It != Value.end(); ++It)
	{
		Out += bFirst ? "" : ",\n";
		bFirst = false;
		Out.append(size_t(Depth + 1), '\t');
		if (!bArray)
		{
			Out += FAssetJson(It.key()).dump() + ": ";
		}
		WriteText(It.value(), Depth + 1, Out);
	}
	Out += '\n';
	Out.append(size_t(Depth), '\t');
	Out += bArray ? ']' : '}';
}
}

std::string FAssetDocument::ToText(const FAssetJson& Document)
{
	std::string Text;
	WriteText(Document, 0, Text);
	Text += '\n';
	return Text;
}

std::vector<uint8> FAssetDocument::Encode(const FAssetJson& Document, EAssetFileFormat Format)
{
	if (Format == EAssetFileFormat::Cbor)
	{
		return FAssetJson::to_cbor(Document);
	}
	const std::string Text = ToText(Document);
	return std::vector<uint8>(Text.begin(), Text.end());
}

bool FAssetDocument::WriteFile(const FString& Filename, const FAssetJson& Document, FString& OutError)
{
	namespace fs = std::filesystem;
	const FString Shown = FProjectPaths::MakeRelativeToRoot(Filename);
	std::vector<uint8> Bytes;
	try
	{
		// Encoding comes before any work on the disk, so a document that cannot be encoded leaves
		// folders and files untouched.
		Bytes = Encode(Document, FormatForFilename(Filename));
	}
	catch (const std::exception& Error)
	{
		OutError = FString::Printf(TEXT("%s: cannot encode the document: %s"), *Shown, Error.what());
		return false;
	}

	std::error_code Error;
	const fs::path Path(*Filename);
	if (Path.has_parent_path())
	{
		// The error_code overload does not throw. If the folder cannot be made, opening the
		// temporary file in it fails and is reported there.
		fs::create_directories(Path.parent_path(), Error);
	}
	// Sits beside the target, Hero.json.saving for Hero.json, so the rename stays within one
	// folder.
	fs::path Temporary = Path;
	Temporary += ".saving";
	{
		// The enclosing block closes the stream before the rename, since Windows does not normally
		// rename a file that is still open.
		std::ofstream Stream(Temporary, std::ios::binary | std::ios::trunc);
		Stream.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
		if (!Stream)
		{
			OutError = FString::Printf(TEXT("%s: cannot write the file"), *Shown);
			return false;
		}
	}
	fs::rename(Temporary, Path, Error);
	if (Error)
	{
		// This call overwrites Error, so the reason for the failed rename is gone afterwards.
		fs::remove(Temporary, Error);
		OutError = FString::Printf(TEXT("%s: cannot replace the file"), *Shown);
		return false;
	}
	return true;
}

namespace
{
constexpr char Base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of Base64Alphabet: the 6-bit value of a character, or -1 for one outside the alphabet.
// That includes '=', which the decoder handles before calling this.
int Base64Value(char Char)
{
	if (Char >= 'A' && Char <= 'Z')
		return Char - 'A';
	if (Char >= 'a' && Char <= 'z')
		return Char - 'a' + 26;
	if (Char >= '0' && Char <= '9')
		return Char - '0' + 52;
	if (Char == '+')
		return 62;
	if (Char == '/')
		return 63;
	return -1;
}
}

std::string FAssetDocument::EncodeBase64(const uint8* Data, size_t Num)
{
	std::string Out;
	// Rounds up to whole groups of three bytes, each giving four characters: 4 bytes make 2 groups
	// and 8 characters.
	Out.reserve((Num + 2) / 3 * 4);
	for (size_t Index = 0; Index < Num; Index += 3)
	{
		// Packs three bytes into 24 bits, with zeros for those past the end, and cuts them into
		// four 6-bit indices. The two bytes of "Ma" give 0x4D6100, indices 19, 22 and 4, and so
		// "TWE=".
		const uint32 Chunk = (uint32(Data[Index]) << 16) | (Index + 1 < Num ? uint32(Data[Index + 1]) << 8 : 0u) |
			(Index + 2 < Num ? uint32(Data[Index + 2]) : 0u);
		Out += Base64Alphabet[(Chunk >> 18) & 63];
		Out += Base64Alphabet[(Chunk >> 12) & 63];
		Out += Index + 1 < Num ? Base64Alphabet[(Chunk >> 6) & 63] : '=';
		Out += Index + 2 < Num ? Base64Alphabet[Chunk & 63] : '=';
	}
	return Out;
}

// Accepts only whole groups of four, so line breaks and missing padding are refused. Empty text
// decodes to no bytes and succeeds. On failure OutBytes may hold the groups decoded before the bad
// one.
bool FAssetDocument::DecodeBase64(const std::string& Text, std::vector<uint8>& OutBytes)
{
	OutBytes.clear();
	if (Text.size() % 4 != 0)
	{
		return false;
	}
	OutBytes.reserve(Text.size() / 4 * 3);
	for (size_t Index = 0; Index < Text.size(); Index += 4)
	{
		int Values[4];
		int Padding = 0;
		for (int Part = 0; Part < 4; ++Part)
		{
			const char Char = Text[Index + Part];
			// Padding counts only in the last two places of the final group; elsewhere '=' falls
			// through to the check below and is refused.
			if (Char == '=' && Index + 4 == Text.size() && Part >= 2)
			{
				Values[Part] = 0;
				++Padding;
				continue;
			}
			// Once padding has begun nothing but '=' may follow, so "TW=E" fails. The assignment
			// in the condition stores the value that the range test looks at.
			if (Padding > 0 || (Values[Part] = Base64Value(Char)) < 0)
			{
				return false;
			}
		}
		// Reverses the packing: "TWE=" gives 19, 22, 4 and 0, so 0x4D6100. One padding character
		// drops the last byte and two drop the last two, leaving 0x4D and 0x61 here.
		const uint32 Chunk = (uint32(Values[0]) << 18) | (uint32(Values[1]) << 12) | (uint32(Values[2]) << 6) | uint32(Values[3]);
		OutBytes.push_back(uint8(Chunk >> 16));
		if (Padding < 2)
			OutBytes.push_back(uint8(Chunk >> 8));
		if (Padding < 1)
			OutBytes.push_back(uint8(Chunk));
	}
	return true;
}

// Returns string literals, so callers need not free or copy them.
const char* FAssetDocument::DescribeType(const FAssetJson& Value)
{
	switch (Value.type())
	{
		case FAssetJson::value_t::null:
			return "null";
		case FAssetJson::value_t::object:
			return "an object";
		case FAssetJson::value_t::array:
			return "an array";
		case FAssetJson::value_t::string:
			return "a string";
		case FAssetJson::value_t::boolean:
			return "a boolean";
		// The JSON parser stores non-negative integers as unsigned and negative ones as signed;
		// messages make no difference between them.
		case FAssetJson::value_t::number_integer:
		case FAssetJson::value_t::number_unsigned:
			return "an integer";
		case FAssetJson::value_t::number_float:
			return "a number";
		case FAssetJson::value_t::binary:
			return "binary data";
		default:
			return "an unknown value";
	}
}
