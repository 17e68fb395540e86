/*
 * Registers the members of Core's math and utility structs with the reflection system, so that
 * properties of these types can be walked by name. Most members are given as member pointers;
 * FMatrix and FTransform use byte offsets instead. The names and their order are part of the saved
 * form, since documents refer to members by name and write structs of numbers as plain arrays.
 */
#include "UObject/CoreStructs.h"

#include "CoreMinimal.h"
#include "UObject/Reflection.h"

#include <cstring>

// The order of these lines gives [1, 2, 3] its meaning of X 1, Y 2, Z 3; reordering them would
// change how existing arrays load.
REGISTER_CORE_STRUCT(FVector, "/Script/CoreUObject")
{
	Builder.Property("X", &FVector::X);
	Builder.Property("Y", &FVector::Y);
	Builder.Property("Z", &FVector::Z);
}

REGISTER_CORE_STRUCT(FVector2D, "/Script/CoreUObject")
{
	Builder.Property("X", &FVector2D::X);
	Builder.Property("Y", &FVector2D::Y);
}

REGISTER_CORE_STRUCT(FVector4, "/Script/CoreUObject")
{
	Builder.Property("X", &FVector4::X);
	Builder.Property("Y", &FVector4::Y);
	Builder.Property("Z", &FVector4::Z);
	Builder.Property("W", &FVector4::W);
}

REGISTER_CORE_STRUCT(FIntVector, "/Script/CoreUObject")
{
	Builder.Property("X", &FIntVector::X);
	Builder.Property("Y", &FIntVector::Y);
	Builder.Property("Z", &FIntVector::Z);
}

REGISTER_CORE_STRUCT(FIntPoint, "/Script/CoreUObject")
{
	Builder.Property("X", &FIntPoint::X);
	Builder.Property("Y", &FIntPoint::Y);
}

// In array form the order is pitch, yaw, roll, so [0, 90, 0] is a yaw of 90.
REGISTER_CORE_STRUCT(FRotator, "/Script/CoreUObject")
{
	Builder.Property("Pitch", &FRotator::Pitch);
	Builder.Property("Yaw", &FRotator::Yaw);
	Builder.Property("Roll", &FRotator::Roll);
}

REGISTER_CORE_STRUCT(FQuat, "/Script/CoreUObject")
{
	Builder.Property("X", &FQuat::X);
	Builder.Property("Y", &FQuat::Y);
	Builder.Property("Z", &FQuat::Z);
	Builder.Property("W", &FQuat::W);
}

// In memory order (B, G, R, A), as the text form lists them.
REGISTER_CORE_STRUCT(FColor, "/Script/CoreUObject")
{
	Builder.Property("B", &FColor::B);
	Builder.Property("G", &FColor::G);
	Builder.Property("R", &FColor::R);
	Builder.Property("A", &FColor::A);
}

REGISTER_CORE_STRUCT(FLinearColor, "/Script/CoreUObject")
{
	Builder.Property("R", &FLinearColor::R);
	Builder.Property("G", &FLinearColor::G);
	Builder.Property("B", &FLinearColor::B);
	Builder.Property("A", &FLinearColor::A);
}

REGISTER_CORE_STRUCT(FBox, "/Script/CoreUObject")
{
	Builder.Property("Min", &FBox::Min);
	Builder.Property("Max", &FBox::Max);
	// Registered as IsValid here but as bIsValid in FBox2D; each follows its C++ member, and the
	// two names are not interchangeable in documents.
	Builder.Property("IsValid", &FBox::IsValid);
}

REGISTER_CORE_STRUCT(FBox2D, "/Script/CoreUObject")
{
	Builder.Property("Min", &FBox2D::Min);
	Builder.Property("Max", &FBox2D::Max);
	Builder.Property("bIsValid", &FBox2D::bIsValid);
}

REGISTER_CORE_STRUCT(FBoxSphereBounds, "/Script/CoreUObject")
{
	Builder.Property("Origin", &FBoxSphereBounds::Origin);
	Builder.Property("BoxExtent", &FBoxSphereBounds::BoxExtent);
	Builder.Property("SphereRadius", &FBoxSphereBounds::SphereRadius);
}

REGISTER_CORE_STRUCT(FSphere, "/Script/CoreUObject")
{
	Builder.Property("Center", &FSphere::Center);
	Builder.Property("W", &FSphere::W);
}

REGISTER_CORE_STRUCT(FPlane, "/Script/CoreUObject")
{
	Builder.Property("X", &FPlane::X);
	Builder.Property("Y", &FPlane::Y);
	Builder.Property("Z", &FPlane::Z);
	Builder.Property("W", &FPlane::W);
}

// The four rows as planes.
REGISTER_CORE_STRUCT(FMatrix, "/Script/CoreUObject")
{
	// The offsets below hold only if four planes fill the matrix without a gap. With a 16-byte
	// FPlane they are 0, 16, 32 and 48.
	static_assert(sizeof(FMatrix) == 4 * sizeof(FPlane));
	Builder.PropertyAtOffset<FPlane>(TEXT("XPlane"), 0 * int32(sizeof(FPlane)));
	Builder.PropertyAtOffset<FPlane>(TEXT("YPlane"), 1 * int32(sizeof(FPlane)));
	Builder.PropertyAtOffset<FPlane>(TEXT("ZPlane"), 2 * int32(sizeof(FPlane)));
	Builder.PropertyAtOffset<FPlane>(TEXT("WPlane"), 3 * int32(sizeof(FPlane)));
}

namespace
{
// FTransform keeps its members private: find them in a transform built from known, distinct values.
int32 FindFloatOffset(const FTransform& Probe, float Value)
{
	const unsigned char* Bytes = reinterpret_cast<const unsigned char*>(&Probe);
	// Steps by the alignment of float and stops while a whole float still fits, so the read never
	// passes the end of the transform.
	for (int32 Offset = 0; Offset + int32(sizeof(float)) <= int32(sizeof(FTransform)); Offset += int32(alignof(float)))
	{
		float Read;
		// Copying the bytes avoids reading the object through a pointer of an unrelated type.
		std::memcpy(&Read, Bytes + Offset, sizeof(float));
		// The first match wins, which is why the probe's values must all differ. Exact comparison
		// works because they are exactly representable as floats.
		if (Read == Value)
		{
			return Offset;
		}
	}
	checkf(false, TEXT("FTransform layout: value %f not found"), double(Value));
	return 0;
}
} // namespace

REGISTER_CORE_STRUCT(FTransform, "/Script/CoreUObject")
{
	// The quaternion is not of unit length (its squares add up to 0.46875), so this relies on the
	// constructor storing it as given. If it were normalised, 0.125 would not be found and the
	// check would fire.
	const FTransform Probe(FQuat(0.125f, 0.25f, 0.375f, 0.5f), FVector(11.f, 12.f, 13.f), FVector(21.f, 22.f, 23.f));
	// Each search looks for the first constructor argument of its member, so the offset found is
	// taken as the start of the whole member.
	Builder.PropertyAtOffset<FQuat>(TEXT("Rotation"), FindFloatOffset(Probe, 0.125f));
	Builder.PropertyAtOffset<FVector>(TEXT("Translation"), FindFloatOffset(Probe, 11.f));
	Builder.PropertyAtOffset<FVector>(TEXT("Scale3D"), FindFloatOffset(Probe, 21.f));
}

REGISTER_CORE_STRUCT(FGuid, "/Script/CoreUObject")
{
	Builder.Property("A", &FGuid::A);
	Builder.Property("B", &FGuid::B);
	Builder.Property("C", &FGuid::C);
	Builder.Property("D", &FGuid::D);
}
