/*
 * Registers the socket's properties and adjusts its scale after loading older data.
 */
#include "VoxelMeshSocket.h"

#include "Serialization/Archive.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(UVoxelMeshSocket, "/Script/Voxels", CLASS_RequiredAPI)
{
	const EPropertyFlags Editable = CPF_Edit | CPF_BlueprintVisible;
	Builder.Property(TEXT("SocketName"), &UVoxelMeshSocket::SocketName, CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(TEXT("RelativeLocation"), &UVoxelMeshSocket::RelativeLocation, Editable);
	Builder.Property(TEXT("RelativeRotation"), &UVoxelMeshSocket::RelativeRotation, Editable);
	Builder.Property(TEXT("RelativeScale"), &UVoxelMeshSocket::RelativeScale, Editable);
	Builder.Property(TEXT("Tag"), &UVoxelMeshSocket::Tag, Editable);
}

void UVoxelMeshSocket::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	// Declares the version this class depends on, so that saved data records it and the check
	// below can compare against it on load.
	Ar.UsingCustomVersion(FFrameworkObjectVersion::GUID);
	if (Ar.CustomVer(FFrameworkObjectVersion::GUID) < FFrameworkObjectVersion::MeshSocketScaleUtilization)
	{
		// Runs after Super::Serialize, which loads the properties; an earlier reset would be
		// overwritten by the stored scale.
		RelativeScale = FVector(1.f, 1.f, 1.f);
	}
}
