/*
 * Float colour arithmetic, applied to all four channels without clamping, so results may leave [0,
 * 1] until GetClamped or a conversion to FColor limits them. Conversions from FColor decode to
 * linear values, and ToFColor can encode them again. Some queries include alpha and others ignore
 * it, which matters when choosing between them.
 */
#pragma once

#include "CoreModule.h"
#include "Math/Color.h"
#include "Math/MathUtility.h"

// Declared rather than included; the constructors taking them are defined in the .cpp.
struct FVector;
struct FVector4;

// A colour in linear space with float channels; alpha is never gamma-converted.
struct CORE_API FLinearColor
{
	float R = 0.f;
	float G = 0.f;
	float B = 0.f;
	float A = 0.f;

	static const FLinearColor White;
	// Half intensity in linear space, so ToFColor(true) gives byte 188, while ToFColor(false)
	// gives 127.
	static const FLinearColor Gray;
	static const FLinearColor Black;
	static const FLinearColor Transparent;
	static const FLinearColor Red;
	static const FLinearColor Green;
	static const FLinearColor Blue;
	static const FLinearColor Yellow;

	// Alpha is 0 here, whereas the constructor taking separate channels defaults it to 1.
	constexpr FLinearColor() = default;
	constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.0f) : R(InR), G(InG), B(InB), A(InA) {}
	// From an sRGB-encoded colour; same as FromSRGBColor.
	explicit FLinearColor(const FColor& Color);
	// X, Y and Z are copied unchanged to R, G and B, with alpha 1.
	explicit FLinearColor(const FVector& Vector);
	explicit FLinearColor(const FVector4& Vector);

	// The sRGB transfer curve removed from R, G and B; alpha divided by 255.
	static FLinearColor FromSRGBColor(const FColor& Color);
	// As FromSRGBColor with a plain 2.2 power curve.
	static FLinearColor FromPow22Color(const FColor& Color);
	// Channels clamped to [0, 1], sRGB-encoded when bSRGB (alpha never), then scaled by 255.999 and
	// floored.
	FColor ToFColor(bool bSRGB) const;
	// Channels scaled by 255 and truncated, clamped to 0..255; no curve.
	FColor Quantize() const;
	// As Quantize, rounding to nearest.
	FColor QuantizeRound() const;

	// Hue in degrees (R), saturation (G) and value (B).
	FLinearColor LinearRGBToHSV() const;
	// Expects hue in degrees in R, saturation in G and value in B, as LinearRGBToHSV returns them;
	// alpha passes through.
	FLinearColor HSVToLinearRGB() const;

	// Alpha is added too: two opaque colours sum to alpha 2.
	constexpr FLinearColor operator+(const FLinearColor& C) const { return FLinearColor(R + C.R, G + C.G, B + C.B, A + C.A); }
	constexpr FLinearColor operator-(const FLinearColor& C) const { return FLinearColor(R - C.R, G - C.G, B - C.B, A - C.A); }
	constexpr FLinearColor operator*(const FLinearColor& C) const { return FLinearColor(R * C.R, G * C.G, B * C.B, A * C.A); }
	constexpr FLinearColor operator/(const FLinearColor& C) const { return FLinearColor(R / C.R, G / C.G, B / C.B, A / C.A); }
	// Scales alpha as well; follow with CopyWithNewOpacity to dim a colour yet set its opacity.
	constexpr FLinearColor operator*(float S) const { return FLinearColor(R * S, G * S, B * S, A * S); }
	constexpr FLinearColor operator/(float S) const { return FLinearColor(R / S, G / S, B / S, A / S); }
	constexpr FLinearColor& operator+=(const FLinearColor& C)
	{
		R += C.R;
		G += C.G;
		B += C.B;
		A += C.A;
		return *this;
	}
	constexpr FLinearColor& operator-=(const FLinearColor& C)
	{
		R -= C.R;
		G -= C.G;
		B -= C.B;
		A -= C.A;
		return *this;
	}
	constexpr FLinearColor& operator*=(const FLinearColor& C)
	{
		R *= C.R;
		G *= C.G;
		B *= C.B;
		A *= C.A;
		return *this;
	}
	constexpr FLinearColor& operator*=(float S)
	{
		R *= S;
		G *= S;
		B *= S;
		A *= S;
		return *this;
	}
	constexpr FLinearColor& operator/=(float S)
	{
		R /= S;
		G /= S;
		B /= S;
		A /= S;
		return *this;
	}

	// Exact float comparison; use Equals for computed colours.
	constexpr bool operator==(const FLinearColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
	constexpr bool operator!=(const FLinearColor& C) const { return !(*this == C); }
	// The comparison is strict, so a Tolerance of 0 rejects even identical colours.
	constexpr bool Equals(const FLinearColor& C, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(R - C.R) < Tolerance && FMath::Abs(G - C.G) < Tolerance && FMath::Abs(B - C.B) < Tolerance &&
			FMath::Abs(A - C.A) < Tolerance;
	}

	// Limits alpha to the same bounds as the colour channels.
	constexpr FLinearColor GetClamped(float InMin = 0.0f, float InMax = 1.0f) const
	{
		return FLinearColor(
			FMath::Clamp(R, InMin, InMax), FMath::Clamp(G, InMin, InMax), FMath::Clamp(B, InMin, InMax), FMath::Clamp(A, InMin, InMax));
	}
	constexpr FLinearColor CopyWithNewOpacity(float NewOpacity) const { return FLinearColor(R, G, B, NewOpacity); }
	// Alpha takes part, so opaque black returns 1.
	constexpr float GetMax() const { return FMath::Max(FMath::Max(FMath::Max(R, G), B), A); }
	// Alpha counts here too: Transparent and opaque black both return 0, but a white with alpha
	// 0.2 returns 0.2.
	constexpr float GetMin() const { return FMath::Min(FMath::Min(FMath::Min(R, G), B), A); }
	// The weights add up to 1, so a grey returns its own channel value: 0.5 gives 0.5. Alpha is
	// ignored.
	constexpr float GetLuminance() const { return R * 0.3f + G * 0.59f + B * 0.11f; }
	// Squares are compared with DELTA (0.00001), so each channel's magnitude must be below about
	// 0.0032; alpha is ignored.
	constexpr bool IsAlmostBlack() const { return R * R < DELTA && G * G < DELTA && B * B < DELTA; }
	// Euclidean distance over four channels, so colours differing only in alpha are still apart.
	static float Dist(const FLinearColor& V1, const FLinearColor& V2)
	{
		return FMath::Sqrt(
			FMath::Square(V2.R - V1.R) + FMath::Square(V2.G - V1.G) + FMath::Square(V2.B - V1.B) + FMath::Square(V2.A - V1.A));
	}
};

// Lets the scalar stand on the left, with the same result as the member operator.
constexpr FLinearColor operator*(float Scalar, const FLinearColor& Color)
{
	return Color * Scalar;
}

// Defined once the struct is complete, as constexpr objects of its own type require.
inline constexpr FLinearColor FLinearColor::White(1.f, 1.f, 1.f);
inline constexpr FLinearColor FLinearColor::Gray(0.5f, 0.5f, 0.5f);
inline constexpr FLinearColor FLinearColor::Black(0.f, 0.f, 0.f);
inline constexpr FLinearColor FLinearColor::Transparent(0.f, 0.f, 0.f, 0.f);
inline constexpr FLinearColor FLinearColor::Red(1.f, 0.f, 0.f);
inline constexpr FLinearColor FLinearColor::Green(0.f, 1.f, 0.f);
inline constexpr FLinearColor FLinearColor::Blue(0.f, 0.f, 1.f);
inline constexpr FLinearColor FLinearColor::Yellow(1.f, 1.f, 0.f);
