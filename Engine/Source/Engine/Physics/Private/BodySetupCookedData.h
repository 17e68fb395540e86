#pragma once

// What UBodySetup::CreatePhysicsMeshes produces: the body setup's geometry in metres, ready to be made
// into Bullet shapes by each body (which applies its own scale).

#include "CoreMinimal.h"
#include "Physics/AggregateGeom.h"
#include "Physics/Private/BulletConversion.h"

#include <memory>
#include <vector>

struct FBodySetupCookedData
{
	struct FConvexPoints
	{
		std::vector<btVector3> Points; // metres, in the body's frame (the element's transform applied)
	};

	// Simple collision.
	std::vector<FConvexPoints> Convexes;
	TArray<FKSphereElem> Spheres;
	TArray<FKBoxElem> Boxes;
	TArray<FKSphylElem> Sphyls;

	// Complex collision: the triangle mesh, with its bounding-volume tree, built once and shared by every
	// body made from this setup (scaled per body).
	std::vector<float> TriVertices; // metres, x y z per vertex
	std::vector<int32> TriIndices;  // three per triangle, wound so that the front face is the one to answer
	std::vector<uint16> MaterialIndices;
	std::unique_ptr<btTriangleIndexVertexArray> MeshInterface; // reads TriVertices and TriIndices
	std::unique_ptr<btBvhTriangleMeshShape> TriMesh;
	bool bDoubleSided = false;

	int32 NumSimpleShapes() const { return int32(Convexes.size()) + Spheres.Num() + Boxes.Num() + Sphyls.Num(); }
	int32 NumTriangles() const { return int32(TriIndices.size() / 3); }

	~FBodySetupCookedData()
	{
		// The tree refers to the mesh interface: drop it first.
		TriMesh.reset();
		MeshInterface.reset();
	}
};
