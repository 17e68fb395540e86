#pragma once

// Saving assets (tools and tests). The document of an object asset:
//   {
//     "Class": "/Script/Voxels.VoxelMeshSocket",
//     "Name": "Hand",
//     "CustomVersions": {"Dev-Framework": 5},
//     "Properties": {"SocketName": "Hand", "RelativeLocation": [0.0, 10.0, 20.0]},
//     "NativeData": "...",                  (only when Serialize wrote bytes)
//     "Subobjects": [{"Class": "...", "Name": "...", "Properties": {...}, "Subobjects": [...]}]
//   }
// Properties hold what differs from the object's archetype (its class default, or the default
// subobject it was made from); see JsonPropertySerializer.h for the value forms.

#include "CoreUObjectModule.h"
#include "Serialization/AssetDocument.h"

class UObject;

class COREUOBJECT_API FAssetSaver
{
public:
	// Saves Asset and the objects inside it as the asset at ObjectPath ("/Game/Dir/Name.Name"), in
	// <root>/Content/Dir/Name.json or .cbor (removing the file of the other format, so a later load
	// reads this one). References to Asset and its subobjects are written with ObjectPath.
	static bool SaveObject(
		UObject* Asset, const FString& ObjectPath, EAssetFileFormat Format = EAssetFileFormat::Json, FString* OutError = nullptr);
	// Saves into an explicit file, the format chosen by its extension.
	static bool SavePackage(UObject* Asset, const FString& ObjectPath, const FString& Filename, FString* OutError = nullptr);
	// The document alone.
	static bool MakeDocument(
		UObject* Asset, const FString& ObjectPath, EAssetFileFormat Format, FAssetJson& OutDocument, FString& OutError);
};
