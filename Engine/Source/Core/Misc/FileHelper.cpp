/*
 * Reads a whole file as bytes, rejects what is not text, and writes OutText only on success.
 */
#include "Misc/FileHelper.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

bool FFileHelper::LoadFileToString(FString& OutText, const FString& Path, const FString& Name, FString& OutError)
{
	std::error_code Error;
	// Checked first because on Linux a folder can be opened as a stream. The error_code overload
	// reports failure without throwing.
	if (std::filesystem::is_directory(std::filesystem::path(*Path), Error))
	{
		OutError = FString::Printf(TEXT("%s: is a folder, not a file"), *Name);
		return false;
	}
	std::ifstream Stream(*Path, std::ios::binary);
	if (!Stream)
	{
		OutError = FString::Printf(TEXT("%s: cannot be opened"), *Name);
		return false;
	}
	const std::string Bytes((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
	if (Stream.bad())
	{
		OutError = FString::Printf(TEXT("%s: cannot be read"), *Name);
		return false;
	}
	const size_t Nul = Bytes.find('\0');
	if (Nul != std::string::npos)
	{
		const int32 Line = int32(std::count(Bytes.begin(), Bytes.begin() + std::ptrdiff_t(Nul), '\n')) + 1;
		OutError = FString::Printf(TEXT("%s:%d: the file holds a NUL byte, so it is not text"), *Name, Line);
		return false;
	}
	OutText = FString(Bytes.c_str());
	return true;
}
