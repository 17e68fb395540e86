/*
 * Encodes a frame as a PNG in memory and then writes it to a file, returning false with a message
 * at the first step that fails.
 */
#include "ImageUtils.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

bool FImageUtils::WritePNG(const FString& Path, const TArray<FColor>& Pixels, FIntPoint Size, FString& OutError)
{
	if (Size.X <= 0 || Size.Y <= 0 || Pixels.Num() != Size.X * Size.Y)
	{
		OutError = FString::Printf(TEXT("%s: %d pixels do not make a %dx%d image"), *Path, Pixels.Num(), Size.X, Size.Y);
		return false;
	}
	std::vector<uint8> Rgba(size_t(Pixels.Num()) * 4);
	for (int32 Index = 0; Index < Pixels.Num(); ++Index)
	{
		const FColor& Pixel = Pixels[Index];
		// Copied channel by channel because FColor stores B, G, R, A; copying whole pixels would
		// swap red and blue.
		Rgba[size_t(Index) * 4 + 0] = Pixel.R;
		Rgba[size_t(Index) * 4 + 1] = Pixel.G;
		Rgba[size_t(Index) * 4 + 2] = Pixel.B;
		Rgba[size_t(Index) * 4 + 3] = 255;
	}
	int32 EncodedSize = 0;
	unsigned char* Encoded = stbi_write_png_to_mem(Rgba.data(), Size.X * 4, Size.X, Size.Y, 4, &EncodedSize);
	if (!Encoded)
	{
		OutError = FString::Printf(TEXT("%s: the PNG encoder failed"), *Path);
		return false;
	}
	FILE* File = std::fopen(*Path, "wb");
	bool bWritten = File && std::fwrite(Encoded, 1, size_t(EncodedSize), File) == size_t(EncodedSize);
	if (File)
	{
		// Closing flushes buffered bytes, so a full disk may show only here. It comes first in the
		// expression so that the file is closed after a short write too.
		bWritten = (std::fclose(File) == 0) && bWritten;
	}
	STBIW_FREE(Encoded);
	if (!bWritten)
	{
		OutError = FString::Printf(TEXT("%s: cannot write the file (%s)"), *Path, std::strerror(errno));
		return false;
	}
	return true;
}
