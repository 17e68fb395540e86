/*
 * Checks which geometry the navigation mesh treats as ground or obstacle, when the mesh is built,
 * and how its settings are read and reported. The fixture lays a floor in a fresh test world;
 * tests add shapes to it, build, and then probe points through IsWalkable. The body component here
 * supplies collision as a convex pillar or as raw triangles, so the build is tried on more than
 * plain boxes and spheres. Geometry has to be in place before the build, because the mesh keeps
 * its old state until it is built again.
 */
#include "AITestWorld.h"

#include "Components/SphereComponent.h"
#include "Logging/LogCapture.h"
#include "Misc/ConfigCacheIni.h"
#include "Navigation/NavigationSystem.h"
#include "Navigation/RecastNavMesh.h"
#include "Physics/BodySetup.h"
#include "Physics/Interface_CollisionDataProvider.h"
#include "UObject/Reflection.h"
#include "TestObjectSystem.h"

// A primitive whose collision is a body setup: a convex pillar, or (bTriangleMesh) a box of triangles
// served through the collision-data interface, wound inwards and marked double sided.
UCLASS()
class UNavTestBodyComponent : public UPrimitiveComponent, public IInterface_CollisionDataProvider
{
	GENERATED_CLASS(UNavTestBodyComponent, UPrimitiveComponent)
public:
	UNavTestBodyComponent() = default;

	UPROPERTY() UBodySetup* Setup = nullptr;
	FVector HalfSize = FVector(150.f, 150.f, 150.f); // centred on the component
	bool bTriangleMesh = false;

	// Dropping the cached Setup makes the next GetBodySetup build one for the new shape. The
	// physics state is recreated last, once all the fields hold their new values.
	void SetShape(bool bInTriangleMesh, const FVector& InHalfSize)
	{
		bTriangleMesh = bInTriangleMesh;
		HalfSize = InHalfSize;
		Setup = nullptr;
		RecreatePhysicsState();
	}

	// Builds the setup on first request and keeps it until SetShape clears it, so changing
	// HalfSize directly would not alter a setup that already exists.
	UBodySetup* GetBodySetup() override
	{
		if (!Setup)
		{
			Setup = NewObject<UBodySetup>(this);
			if (bTriangleMesh)
			{
				// Complex as simple lets the triangles from GetPhysicsTriMeshData serve for simple
				// collision too, which is why no simple shape is added in this branch.
				Setup->CollisionTraceFlag = CTF_UseComplexAsSimple;
				Setup->bDoubleSidedGeometry = true;
			}
			else
			{
				FKConvexElem Pillar;
				// Eight corners 45 degrees apart, each at the bottom and the top, give 16
				// vertices. With a half size of 150, I = 1 lands at about (106, 106) in X and Y.
				for (int32 I = 0; I < 8; ++I)
				{
					const float Angle = FMath::DegreesToRadians(45.f * I);
					for (float Z : {-HalfSize.Z, HalfSize.Z})
					{
						Pillar.VertexData.Add(FVector(HalfSize.X * FMath::Cos(Angle), HalfSize.Y * FMath::Sin(Angle), Z));
					}
				}
				// The element's box is computed from the vertices, so this comes after the last of
				// them is added.
				Pillar.UpdateElemBox();
				Setup->AggGeom.ConvexElems.Add(Pillar);
			}
		}
		return Setup;
	}

	bool GetPhysicsTriMeshData(FTriMeshCollisionData* Data, bool /*bInUseAllTriData*/) override
	{
		if (!bTriangleMesh)
		{
			return false;
		}
		for (int32 I = 0; I < 8; ++I)
		{
			Data->Vertices.Add(
				FVector((I & 1) ? HalfSize.X : -HalfSize.X, (I & 2) ? HalfSize.Y : -HalfSize.Y, (I & 4) ? HalfSize.Z : -HalfSize.Z));
		}
		// Each face wound so that it points into the box.
		const int32 Faces[36] = {
			0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5, 2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7};
		// Three indices make a triangle, so 36 give twelve, two for each side of the box.
		for (int32 I = 0; I < 36; I += 3)
		{
			Data->Indices.Add(FTriIndices(Faces[I], Faces[I + 1], Faces[I + 2]));
		}
		return true;
	}
	bool ContainsPhysicsTriMeshData(bool /*bInUseAllTriData*/) const override { return bTriangleMesh; }

	// The local box encloses both the pillar and the triangle box, so the bounds need not depend
	// on bTriangleMesh.
	FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override
	{
		return FBoxSphereBounds(FBox(-HalfSize, HalfSize)).TransformBy(LocalToWorld);
	}
};

UCLASS()
class ANavTestBody : public AActor
{
	GENERATED_CLASS(ANavTestBody, AActor)
public:
	ANavTestBody()
	{
		Body = CreateDefaultSubobject<UNavTestBodyComponent>(TEXT("Body"));
		Body->SetCollisionProfileName(FName(TEXT("BlockAll")));
		SetRootComponent(Body);
	}
	UPROPERTY() UNavTestBodyComponent* Body = nullptr;
};

UCLASS()
class ANavTestSphere : public AActor
{
	GENERATED_CLASS(ANavTestSphere, AActor)
public:
	ANavTestSphere()
	{
		Sphere = CreateDefaultSubobject<USphereComponent>(TEXT("Sphere"));
		Sphere->InitSphereRadius(150.f);
		Sphere->SetCollisionProfileName(FName(TEXT("BlockAll")));
		SetRootComponent(Sphere);
	}
	UPROPERTY() USphereComponent* Sphere = nullptr;
};

REGISTER_CLASS(UNavTestBodyComponent, "/Script/AIModuleTests", CLASS_None)
{
	Builder.Property("Setup", &UNavTestBodyComponent::Setup);
}
REGISTER_CLASS(ANavTestBody, "/Script/AIModuleTests", CLASS_None)
{
	Builder.Property("Body", &ANavTestBody::Body);
}
REGISTER_CLASS(ANavTestSphere, "/Script/AIModuleTests", CLASS_None)
{
	Builder.Property("Sphere", &ANavTestSphere::Sphere);
}

namespace
{
struct NavigationSystem : public FAITestWorld
{
	// Adds the floor without building the mesh, so each test can place its own geometry first.
	NavigationSystem() { AddFloor(); }

	// Looks for the mesh within 20 units sideways and 40 up or down of the point. The short
	// vertical reach keeps a point 300 above the floor from matching the floor itself. If no mesh
	// has been built yet, the query triggers the build.
	bool IsWalkable(const FVector& Point)
	{
		FNavLocation Location;
		return UNavigationSystem::GetCurrent(World)->ProjectPointToNavigation(Point, Location, FVector(20.f, 20.f, 40.f));
	}
};
}

TEST_F(NavigationSystem, BuildTakesWhatBlocksPawnsAndLeavesTheRest)
{
	struct FCase
	{
		const char* What;
		FVector Centre; // of the thing, on the floor
		bool bBlocks;
	};
	// The centres are 500 apart and the shapes reach 150 to each side, so 200 units stay free
	// between neighbours and each result belongs to one thing.
	const FCase Cases[] = {
		{"blocking box", FVector(-1500.f, 0.f, 0.f), true},
		{"box that only overlaps", FVector(-1000.f, 0.f, 0.f), false},
		{"box without collision", FVector(-500.f, 0.f, 0.f), false},
		{"a character", FVector(0.f, 0.f, 0.f), false},
		{"blocking sphere", FVector(500.f, 0.f, 0.f), true},
		{"convex body", FVector(1000.f, 0.f, 0.f), true},
		{"triangle-mesh body", FVector(1500.f, 0.f, 0.f), true},
	};
	AddBlock(Cases[0].Centre - FVector(150.f, 150.f, 0.f), Cases[0].Centre + FVector(150.f, 150.f, 300.f));
	AddBlock(Cases[1].Centre - FVector(150.f, 150.f, 0.f), Cases[1].Centre + FVector(150.f, 150.f, 300.f))
		->Box->SetCollisionProfileName(FName(TEXT("OverlapAll")));
	AddBlock(Cases[2].Centre - FVector(150.f, 150.f, 0.f), Cases[2].Centre + FVector(150.f, 150.f, 300.f))
		->Box->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	AddAICharacter(Cases[3].Centre.X, Cases[3].Centre.Y);
	// The sphere and the bodies are centred on their actors, so raising them by their half height
	// of 150 rests them on the floor.
	World->SpawnActor<ANavTestSphere>(Cases[4].Centre + FVector(0.f, 0.f, 150.f), FRotator(0.f, 0.f, 0.f));
	World->SpawnActor<ANavTestBody>(Cases[5].Centre + FVector(0.f, 0.f, 150.f), FRotator(0.f, 0.f, 0.f));
	World->SpawnActor<ANavTestBody>(Cases[6].Centre + FVector(0.f, 0.f, 150.f), FRotator(0.f, 0.f, 0.f))
		->Body->SetShape(true, FVector(150.f));

	ASSERT_TRUE(UNavigationSystem::GetCurrent(World)->Build());
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(IsWalkable(Case.Centre), !Case.bBlocks) << Case.What;
		EXPECT_FALSE(IsWalkable(Case.Centre + FVector(0.f, 0.f, 300.f))) << "on top of the " << Case.What;
		// 400 units along Y is 250 past the side of the shape, well clear of it.
		EXPECT_TRUE(IsWalkable(Case.Centre + FVector(0.f, 400.f, 0.f))) << "beside the " << Case.What;
	}
}

TEST_F(NavigationSystem, DoubleSidedTriangleMeshIsWalkableWhicheverWayItIsWound)
{
	// A low platform whose triangles face into it: its top is still ground to walk on.
	ANavTestBody* Platform = World->SpawnActor<ANavTestBody>(FVector(0.f, 0.f, 15.f), FRotator(0.f, 0.f, 0.f));
	// A half height of 15 around a centre at Z = 15 puts the top at 30, the height probed below.
	Platform->Body->SetShape(true, FVector(300.f, 300.f, 15.f));
	ASSERT_TRUE(UNavigationSystem::GetCurrent(World)->Build());
	EXPECT_TRUE(IsWalkable(FVector(0.f, 0.f, 30.f)));
}

TEST_F(NavigationSystem, IsBuiltOnFirstUseAndRebuiltOnDemand)
{
	UNavigationSystem* NavSys = UNavigationSystem::GetCurrent(World);
	// Fetching the system does not build anything; the query inside the next IsWalkable does.
	EXPECT_FALSE(NavSys->IsNavigationBuilt());
	EXPECT_TRUE(IsWalkable(FVector(0.f, 0.f, 0.f)));
	EXPECT_TRUE(NavSys->IsNavigationBuilt());

	AddBlock(FVector(-200.f, -200.f, 0.f), FVector(200.f, 200.f, 300.f));
	EXPECT_TRUE(IsWalkable(FVector(0.f, 0.f, 0.f))) << "the mesh does not follow new geometry by itself";
	ASSERT_TRUE(NavSys->Build());
	EXPECT_FALSE(IsWalkable(FVector(0.f, 0.f, 0.f)));
}

TEST_F(NavigationSystem, BadSettingsAreReportedWithTheirConfigSectionAndField)
{
	UNavigationSystem* NavSys = UNavigationSystem::GetCurrent(World);
	NavSys->MainNavData->CellSize = 0.f;
	// The capture has to exist before Build runs in order to hear its messages.
	FLogCapture Log;
	EXPECT_FALSE(NavSys->Build());
	EXPECT_TRUE(Log.Contains(TEXT("[/Script/AIModule.RecastNavMesh]")));
	EXPECT_TRUE(Log.Contains(TEXT("CellSize")));
	// After the failed build a projection finds nothing, and a path request says why through its
	// NoNavMesh flag.
	EXPECT_FALSE(IsWalkable(FVector(0.f, 0.f, 0.f)));
	EXPECT_EQ(NavSys->FindPathSync(FVector(0.f), FVector(100.f, 0.f, 0.f)).Flags, ENavPathFlags::NoNavMesh);
}

TEST(NavigationSettings, ComeFromTheEngineConfigSection)
{
	// This test has no world fixture, so it starts the object system itself before creating an
	// object.
	StartObjectSystem();
	const TCHAR* Section = TEXT("/Script/AIModule.RecastNavMesh");
	GConfig->SetString(Section, TEXT("CellSize"), TEXT("25.0"), TEXT("Engine"));
	GConfig->SetString(Section, TEXT("AgentRadius"), TEXT("42.0"), TEXT("Engine"));
	GConfig->SetString(Section, TEXT("DefaultQueryExtent"), TEXT("(X=10.0,Y=20.0,Z=100.0)"), TEXT("Engine"));
	URecastNavMesh* NavData = NewObject<URecastNavMesh>();
	NavData->LoadConfig();
	// NavData has already taken its values, so the config can be emptied here to keep these
	// settings out of later tests.
	GConfig->Empty();
	EXPECT_EQ(NavData->GetBuildSettings().CellSize, 25.f);
	EXPECT_EQ(NavData->GetBuildSettings().AgentRadius, 42.f);
	EXPECT_EQ(NavData->GetBuildSettings().AgentHeight, 144.f) << "a key the section lacks keeps its default";
	EXPECT_TRUE(NavData->DefaultQueryExtent.Equals(FVector(10.f, 20.f, 100.f)));
}
