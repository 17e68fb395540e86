#pragma once

// Sections, meshes, stored component state and worlds for the tests of the voxel mesh component, its
// collision, its render proxy and the voxel mesh actor.

#include "Assets/AssetLoader.h"
#include "Assets/PackageName.h"
#include "Config/ProjectPaths.h"
#include "Physics/ConvexElem.h"
#include "UObject/Package.h"
#include "UObject/Properties.h"
#include "UObject/UObjectIterator.h"
#include "VoxelMesh.h"
#include "VoxelMeshComponent.h"
#include "NullRHIWorldFixture.h"
#include "TestProjectRoot.h"
#include "VoxelTestMeshes.h"
#include "WorldFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>

inline FVoxelMeshSection MakeSection(std::initializer_list<FVector> Positions, std::initializer_list<int32> Indices, bool bCollision = true,
	bool bVisible = true, FColor Color = FColor(255, 255, 255, 255))
{
	FVoxelMeshSection Section;
	for (const FVector& Position : Positions)
	{
		FVoxelMeshVertex Vertex;
		Vertex.Position = Position;
		Vertex.Color = Color;
		Section.VertexBuffer.Add(Vertex);
	}
	for (int32 Index : Indices)
	{
		Section.IndexBuffer.Add(Index);
	}
	Section.bEnableCollision = bCollision;
	Section.bSectionVisible = bVisible;
	return Section;
}

// An axis-aligned box of one colour: 24 vertices with face normals, 12 triangles wound outwards.
inline FVoxelMeshSection MakeBoxSection(const FVector& Min, const FVector& Max, FColor Color = FColor(255, 255, 255, 255))
{
	static const int32 Faces[6][4][3] = {
		{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
		{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}},
		{{1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1}},
		{{0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 1}},
		{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
		{{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}},
	};
	static const float Normals[6][3] = {{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
	FVoxelMeshSection Section;
	for (int32 Face = 0; Face < 6; ++Face)
	{
		const int32 Base = Section.VertexBuffer.Num();
		for (int32 Corner = 0; Corner < 4; ++Corner)
		{
			FVoxelMeshVertex Vertex;
			Vertex.Position = FVector(
				Faces[Face][Corner][0] ? Max.X : Min.X, Faces[Face][Corner][1] ? Max.Y : Min.Y, Faces[Face][Corner][2] ? Max.Z : Min.Z);
			Vertex.Normal = FVector(Normals[Face][0], Normals[Face][1], Normals[Face][2]);
			Vertex.Color = Color;
			Section.VertexBuffer.Add(Vertex);
		}
		for (int32 Offset : {0, 1, 2, 0, 2, 3})
		{
			Section.IndexBuffer.Add(Base + Offset);
		}
	}
	return Section;
}

inline FKConvexElem MakeBoxHull(const FVector& Min, const FVector& Max)
{
	FKConvexElem Hull;
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		Hull.VertexData.Add(FVector(Corner & 1 ? Max.X : Min.X, Corner & 2 ? Max.Y : Min.Y, Corner & 4 ? Max.Z : Min.Z));
	}
	Hull.UpdateElemBox();
	return Hull;
}

inline UVoxelMesh* MakeSectionedMesh(TArray<FVoxelMeshSection> Sections, const FKConvexElem& Hull = FKConvexElem(),
	TArray<UMaterialInterface*> Materials = {}, UObject* Outer = nullptr, FName Name = NAME_None)
{
	UVoxelMesh* Mesh = NewObject<UVoxelMesh>(Outer ? Outer : GetTransientPackage(), UVoxelMesh::StaticClass(), Name);
	Mesh->SetDefaultMeshSections(MoveTemp(Sections));
	Mesh->SetDefaultConvexHull(Hull);
	Mesh->SetMaterials(MoveTemp(Materials));
	return Mesh;
}

// The members a component stored with a modified mesh of its own comes back with; set by name, as
// loading does.
template <typename T>
T& StoredMember(UVoxelMeshComponent* Component, const TCHAR* Name)
{
	UProperty* Property = UVoxelMeshComponent::StaticClass()->FindPropertyByName(FName(Name));
	check(Property);
	return *Property->ContainerPtrToValuePtr<T>(Component);
}

inline void StoreOwnGeometry(
	UVoxelMeshComponent* Component, bool bModified, TArray<FVoxelMeshSection> Sections, const FKConvexElem& Hull = FKConvexElem())
{
	StoredMember<bool>(Component, TEXT("bIsMeshModified")) = bModified;
	StoredMember<TArray<FVoxelMeshSection>>(Component, TEXT("MeshSections")) = MoveTemp(Sections);
	StoredMember<FKConvexElem>(Component, TEXT("ConvexCollisionHull")) = Hull;
}

// A headless world drawn by the null RHI, so tests can read what the proxies uploaded.
using FVoxelNullRHIWorld = FNullRHIWorldFixture;
