#pragma once

#include "RenderCoreModule.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"

// A unit vector in four unsigned bytes X, Y, Z, W (in that memory order); each component c is stored as
// (c + 1) * 127.5 truncated and clamped to 0..255, and read back as byte / 127.5 - 1. W carries the
// sign of the binormal in a tangent-Z (255: as computed, 0: flipped); tangent-X entries use 128.
struct FPackedNormal
{
	union
	{
		struct
		{
			uint8 X, Y, Z, W;
		};
		uint32 Packed;
	} Vector;

	FPackedNormal() { Vector.Packed = 0; }
	FPackedNormal(uint8 InX, uint8 InY, uint8 InZ, uint8 InW)
	{
		Vector.X = InX;
		Vector.Y = InY;
		Vector.Z = InZ;
		Vector.W = InW;
	}
	FPackedNormal(const FVector& InVector) : FPackedNormal(Quantize(InVector.X), Quantize(InVector.Y), Quantize(InVector.Z), 128) {}
	FPackedNormal(const FVector4& InVector)
		: FPackedNormal(Quantize(InVector.X), Quantize(InVector.Y), Quantize(InVector.Z), Quantize(InVector.W))
	{
	}

	FVector ToFVector() const { return FVector(Dequantize(Vector.X), Dequantize(Vector.Y), Dequantize(Vector.Z)); }
	FVector4 ToFVector4() const { return FVector4(Dequantize(Vector.X), Dequantize(Vector.Y), Dequantize(Vector.Z), Dequantize(Vector.W)); }

	bool operator==(const FPackedNormal& Other) const { return Vector.Packed == Other.Vector.Packed; }
	bool operator!=(const FPackedNormal& Other) const { return Vector.Packed != Other.Vector.Packed; }

	// (Value + 1) * 127.5 in single precision, truncated toward zero, clamped to a byte.
	static uint8 Quantize(float Value)
	{
		const float Scaled = (Value + 1.0f) * 127.5f;
		if (!(Scaled > 0.0f)) // negative or NaN
		{
			return 0;
		}
		return Scaled >= 255.0f ? uint8(255) : uint8(Scaled);
	}
	static float Dequantize(uint8 Byte) { return float(Byte) / 127.5f - 1.0f; }
};

static_assert(sizeof(FPackedNormal) == 4, "FPackedNormal is four bytes on the GPU");
