#include "PhysicsTestScene.h"

#include "Logging/LogCapture.h"
#include "Physics/BodySetup.h"
#include "Physics/Interface_CollisionDataProvider.h"
#include "UObject/Reflection.h"
#include "TestObjectSystem.h"

// Hands out whatever triangles a test gives it, like a mesh component does.
UCLASS()
class UTestCollisionProvider : public UObject, public IInterface_CollisionDataProvider
{
	GENERATED_CLASS(UTestCollisionProvider, UObject)
public:
	FTriMeshCollisionData Data;
	bool bContains = true;
	int32 NumRequests = 0;

	bool GetPhysicsTriMeshData(FTriMeshCollisionData* CollisionData, bool) override
	{
		++NumRequests;
		*CollisionData = Data;
		return true;
	}
	bool ContainsPhysicsTriMeshData(bool) const override { return bContains; }
};

REGISTER_CLASS(UTestCollisionProvider, "/Script/EngineTests", CLASS_None)
{
}

namespace
{
// A voxel-like body: a convex cube of 100 cm as simple collision, and as complex collision a square
// of triangles standing at x = -20 inside it (its front face, by its winding, looks along +X).
struct PhysicsBodySetup : public FPhysicsTestScene
{
	UTestCollisionProvider* Provider = nullptr;
	UBodySetup* Setup = nullptr;

	PhysicsBodySetup()
	{
		StartObjectSystem();
		Provider = NewObject<UTestCollisionProvider>();
		Setup = NewObject<UBodySetup>(Provider);
		Setup->bDoubleSidedGeometry = true; // as voxel meshes are
		FKConvexElem Cube;
		for (int32 Corner = 0; Corner < 8; ++Corner)
		{
			Cube.VertexData.Add(FVector(Corner & 1 ? 50.f : -50.f, Corner & 2 ? 50.f : -50.f, Corner & 4 ? 50.f : -50.f));
		}
		Cube.VertexData.Add(Cube.VertexData[0]); // hull points may repeat
		Cube.UpdateElemBox();
		Setup->AggGeom.ConvexElems.Add(Cube);
		SetSquareAt(-20.f);
	}

	void SetSquareAt(float X)
	{
		FTriMeshCollisionData& Data = Provider->Data;
		Data = FTriMeshCollisionData();
		Data.Vertices = {FVector(X, -40.f, -40.f), FVector(X, 40.f, -40.f), FVector(X, 40.f, 40.f), FVector(X, -40.f, 40.f)};
		Data.Indices = {FTriIndices(0, 1, 2), FTriIndices(0, 2, 3)};
		Data.MaterialIndices = {0, 1};
	}

	FBodyInstance& AddBody(const FVector& Scale = FVector(1.f, 1.f, 1.f), const FQuat& Rotation = FQuat::Identity,
		const FVector& Location = FVector(0.f))
	{
		FBodyInstance& Body = Bodies.emplace_back();
		Body.SetCollisionProfileName(FName(TEXT("BlockAll")));
		Body.InitBody(Setup, FTransform(Rotation, Location, Scale), nullptr, &Scene);
		return Body;
	}

	// X of the first blocking hit of a trace along +X at (y, z), or NaN when nothing blocks.
	float TraceX(bool bComplex, float Y = 0.f, float Z = 0.f, bool bFromPlusX = false, FHitResult* OutHit = nullptr)
	{
		FHitResult Hit;
		const FVector A(-500.f, Y, Z), B(500.f, Y, Z);
		const bool bHit = Scene.LineTraceSingleByChannel(
			Hit, bFromPlusX ? B : A, bFromPlusX ? A : B, ECC_Visibility, FCollisionQueryParams(FName(TEXT("Test")), bComplex));
		if (OutHit)
		{
			*OutHit = Hit;
		}
		return bHit ? Hit.Location.X : NAN;
	}
};
}

TEST_F(PhysicsBodySetup, SimpleTracesSeeTheConvexHullAndComplexTracesTheTrianglesAsTheTraceFlagSays)
{
	struct FCase
	{
		ECollisionTraceFlag Flag;
		FVector Scale;
		float SimpleX;
		float ComplexX;
	};
	const FCase Cases[] = {
		{CTF_UseDefault, FVector(1.f), -50.f, -20.f},
		{CTF_UseSimpleAndComplex, FVector(1.f), -50.f, -20.f},
		{CTF_UseSimpleAsComplex, FVector(1.f), -50.f, -50.f},
		{CTF_UseComplexAsSimple, FVector(1.f), -20.f, -20.f},
		{CTF_UseDefault, FVector(2.f, 2.f, 2.f), -100.f, -40.f},
		{CTF_UseDefault, FVector(3.f, 1.f, 1.f), -150.f, -60.f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "flag " << int(Case.Flag) << " scale x " << Case.Scale.X);
		Bodies.clear();
		Setup->CollisionTraceFlag = Case.Flag;
		Setup->InvalidatePhysicsData();
		AddBody(Case.Scale);
		EXPECT_NEAR(TraceX(false), Case.SimpleX, 0.3f);
		EXPECT_NEAR(TraceX(true), Case.ComplexX, 0.1f);
	}
}

TEST_F(PhysicsBodySetup, CookingCopiesTheProvidersTrianglesOnceUntilInvalidated)
{
	Setup->CreatePhysicsMeshes();
	Setup->CreatePhysicsMeshes();
	EXPECT_EQ(Provider->NumRequests, 1);
	EXPECT_EQ(Setup->GetNumCookedConvexElems(), 1);
	EXPECT_EQ(Setup->GetNumCookedTriangles(), 2);
	FBodyInstance& Old = AddBody();

	// A re-cook with other triangles reaches new bodies; a body made before keeps what it was made from.
	SetSquareAt(30.f);
	Setup->InvalidatePhysicsData();
	EXPECT_FALSE(Setup->bCreatedPhysicsMeshes);
	EXPECT_NEAR(TraceX(true), -20.f, 0.1f);
	Old.InitBody(Setup, FTransform::Identity, nullptr, &Scene);
	EXPECT_EQ(Provider->NumRequests, 2);
	EXPECT_NEAR(TraceX(true), 30.f, 0.1f);

	// No triangles on offer: nothing is asked for, and complex traces fall back to the hull.
	Provider->bContains = false;
	Setup->InvalidatePhysicsData();
	Old.InitBody(Setup, FTransform::Identity, nullptr, &Scene);
	EXPECT_EQ(Provider->NumRequests, 2);
	EXPECT_FALSE(Setup->HasCookedTriMesh());
	EXPECT_NEAR(TraceX(true), -50.f, 0.3f);
}

TEST_F(PhysicsBodySetup, OneSidedTrianglesAnswerFromTheirFrontOnlyAndFlippedNormalsTurnThem)
{
	struct FCase
	{
		bool bDoubleSided;
		bool bFlipNormals;
		bool bHitFromMinusX;
		bool bHitFromPlusX;
	};
	const FCase Cases[] = {
		{true, false, true, true},
		{true, true, true, true},
		{false, false, false, true},
		{false, true, true, false},
	};
	Setup->AggGeom.ConvexElems.Empty(); // only the square
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "double-sided " << Case.bDoubleSided << " flipped " << Case.bFlipNormals);
		Bodies.clear();
		Setup->bDoubleSidedGeometry = Case.bDoubleSided;
		Provider->Data.bFlipNormals = Case.bFlipNormals;
		Setup->InvalidatePhysicsData();
		AddBody();
		FHitResult Hit;
		EXPECT_EQ(!FMath::IsNaN(TraceX(true, 0.f, 0.f, false, &Hit)), Case.bHitFromMinusX);
		if (Hit.bBlockingHit)
		{
			ExpectNear(Hit.ImpactNormal, FVector(-1.f, 0.f, 0.f), 1.e-3f); // facing the trace
		}
		EXPECT_EQ(!FMath::IsNaN(TraceX(true, 0.f, 0.f, true, &Hit)), Case.bHitFromPlusX);
		if (Hit.bBlockingHit)
		{
			ExpectNear(Hit.ImpactNormal, FVector(1.f, 0.f, 0.f), 1.e-3f);
		}
	}
}

TEST_F(PhysicsBodySetup, AHitOnTrianglesNamesTheTriangle)
{
	AddBody();
	FHitResult Hit;
	TraceX(true, -10.f, 30.f, false, &Hit);
	EXPECT_EQ(Hit.FaceIndex, 1);
	TraceX(true, 10.f, -30.f, false, &Hit);
	EXPECT_EQ(Hit.FaceIndex, 0);
}

TEST_F(PhysicsBodySetup, TrianglesNamingMissingVerticesAreReportedAndNotCooked)
{
	Provider->Data.Indices.Add(FTriIndices(0, 2, 9));
	FLogCapture Log;
	AddBody();
	EXPECT_EQ(Log.Count(ELogVerbosity::Error), 1);
	EXPECT_TRUE(Log.Contains(TEXT("vertex 9")));
	EXPECT_FALSE(Setup->HasCookedTriMesh());
	EXPECT_EQ(Setup->GetNumCookedConvexElems(), 1);
	EXPECT_NEAR(TraceX(true), -50.f, 0.3f);
}

TEST_F(PhysicsBodySetup, PrimitiveElementsStandWhereTheirCentresSay)
{
	Setup->AggGeom.ConvexElems.Empty();
	Provider->bContains = false;
	FKSphereElem Sphere(10.f);
	Sphere.Center = FVector(0.f, 0.f, 100.f);
	Setup->AggGeom.SphereElems.Add(Sphere);
	FKBoxElem Box(40.f, 40.f, 40.f);
	Box.Center = FVector(0.f, 0.f, -100.f);
	Setup->AggGeom.BoxElems.Add(Box);
	FKSphylElem Capsule(15.f, 50.f);
	Capsule.Center = FVector(0.f, 200.f, 0.f);
	Setup->AggGeom.SphylElems.Add(Capsule);
	AddBody();
	EXPECT_NEAR(TraceX(false, 0.f, 100.f), -10.f, 0.3f);
	EXPECT_NEAR(TraceX(false, 0.f, -100.f), -20.f, 0.3f);
	EXPECT_NEAR(TraceX(false, 200.f, 0.f), -15.f, 0.3f);
	EXPECT_TRUE(FMath::IsNaN(TraceX(false)));
}

TEST_F(PhysicsBodySetup, AnEmptyBodySetupMakesNoBody)
{
	Setup->AggGeom.EmptyElements();
	Provider->bContains = false;
	EXPECT_FALSE(AddBody().IsValidBodyInstance());
}

TEST_F(PhysicsBodySetup, AHullGivenAsTrianglesIsCookedFromItsDistinctPointsAndAnswersAsThoseDo)
{
	// A crate's hull as a list of its twelve triangles names each corner several times; one corner is
	// also given a hair's breadth apart, which makes it a point of its own.
	const FVector Corners[8] = {FVector(-50.f, -50.f, 0.f), FVector(50.f, -50.f, 0.f), FVector(50.f, 50.f, 0.f), FVector(-50.f, 50.f, 0.f),
		FVector(-50.f, -50.f, 100.f), FVector(50.f, -50.f, 100.f), FVector(49.998844f, 50.001156f, 100.00115f),
		FVector(-50.f, 50.f, 100.f)};
	const int32 Triangles[12][3] = {
		{0, 1, 2}, {0, 2, 3}, {4, 6, 5}, {4, 7, 6}, {0, 5, 1}, {0, 4, 5}, {1, 6, 2}, {1, 5, 6}, {2, 7, 3}, {2, 6, 7}, {3, 4, 0}, {3, 7, 4}};
	FKConvexElem Listed;
	for (const auto& Triangle : Triangles)
	{
		for (const int32 Corner : Triangle)
		{
			Listed.VertexData.Add(Corners[Corner]);
		}
	}
	Listed.VertexData.Add(FVector(50.f, 50.f, 100.f));
	Listed.UpdateElemBox();
	FKConvexElem Distinct;
	for (const FVector& Corner : Corners)
	{
		Distinct.VertexData.Add(Corner);
	}
	Distinct.VertexData.Add(FVector(50.f, 50.f, 100.f));
	Distinct.UpdateElemBox();
	Provider->bContains = false;

	struct FAnswers
	{
		FHitResult Trace;
		FHitResult Sweep;
		FHitResult Floor;
	};
	auto Answer = [this](const FKConvexElem& Hull, int32 ExpectedPoints)
	{
		Bodies.clear();
		Setup->AggGeom.ConvexElems.Empty();
		Setup->AggGeom.ConvexElems.Add(Hull);
		Setup->InvalidatePhysicsData();
		AddBody();
		EXPECT_EQ(Setup->GetNumCookedConvexPoints(), ExpectedPoints);
		FAnswers Out;
		const FCollisionQueryParams Params(FName(TEXT("Test")), false);
		Scene.LineTraceSingleByChannel(Out.Trace, FVector(-300.f, 10.f, 170.f), FVector(300.f, -20.f, 20.f), ECC_Visibility, Params);
		Scene.SweepSingleByChannel(Out.Sweep, FVector(-300.f, 30.f, 60.f), FVector(300.f, 30.f, 80.f), FQuat::Identity, ECC_Visibility,
			FCollisionShape::MakeCapsule(34.f, 88.f), Params);
		Scene.SweepSingleByChannel(Out.Floor, FVector(40.f, 45.f, 200.f), FVector(40.f, 45.f, 150.f), FQuat::Identity, ECC_Visibility,
			FCollisionShape::MakeCapsule(34.f, 88.f), Params);
		return Out;
	};
	const FAnswers FromList = Answer(Listed, 9);
	const FAnswers FromCorners = Answer(Distinct, 9);
	for (const auto& [List, Corner] : {std::pair(FromList.Trace, FromCorners.Trace), std::pair(FromList.Sweep, FromCorners.Sweep),
			 std::pair(FromList.Floor, FromCorners.Floor)})
	{
		EXPECT_TRUE(List.bBlockingHit);
		EXPECT_EQ(List.Time, Corner.Time);
		EXPECT_EQ(List.ImpactPoint, Corner.ImpactPoint);
		EXPECT_EQ(List.ImpactNormal, Corner.ImpactNormal);
		EXPECT_EQ(List.Normal, Corner.Normal);
	}
}

TEST_F(PhysicsBodySetup, AMovedTurnedAndScaledHullAnswersUpToItsFacesWithinBulletsTolerances)
{
	// The cube stretched to 200 along its X, turned a quarter round Z and moved: in the world it spans
	// x 950..1050, y -100..100, z -50..50. Bullet takes a ray within a centimetre of a hull as a hit, and
	// a sweep within a millimetre; an overlap must reach in.
	Provider->bContains = false;
	AddBody(FVector(2.f, 1.f, 1.f), FQuat(FVector(0.f, 0.f, 1.f), PI / 2.f), FVector(1000.f, 0.f, 0.f));
	const FCollisionQueryParams Params(FName(TEXT("Test")), false);
	const FCollisionShape Ball = FCollisionShape::MakeSphere(10.f);
	struct FCase
	{
		const char* What;
		float Gap; // how far the query stays clear of a face (cm); below zero it reaches in
		bool bTraceHits;
		bool bSweepAcrossHits;
		bool bSweepDownHits;
		bool bOverlaps;
	};
	const FCase Cases[] = {
		{"reaching 4 mm in", -0.4f, true, true, true, true},
		{"half a millimetre clear", 0.05f, true, true, false, false},
		{"5 mm clear", 0.5f, true, false, false, false},
		{"15 mm clear", 1.5f, false, false, false, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		const float Side = 100.f + Case.Gap;
		EXPECT_EQ(Scene.LineTraceTestByChannel(FVector(1000.f, Side, 300.f), FVector(1000.f, Side, -300.f), ECC_Visibility, Params),
			Case.bTraceHits)
			<< "a trace down beside the long side";
		EXPECT_EQ(Scene.LineTraceTestByChannel(FVector(700.f, Side, 0.f), FVector(1300.f, Side, 0.f), ECC_Visibility, Params),
			Case.bTraceHits)
			<< "a trace along the long side";
		EXPECT_EQ(Scene.SweepTestByChannel(FVector(700.f, 50.f, 60.f + Case.Gap), FVector(1300.f, -50.f, 60.f + Case.Gap),
					  FQuat::Identity, ECC_Visibility, Ball, Params),
			Case.bSweepAcrossHits)
			<< "a ball swept across above the top";
		EXPECT_EQ(Scene.SweepTestByChannel(FVector(1000.f, 90.f, 300.f), FVector(1000.f, 90.f, 60.f + Case.Gap), FQuat::Identity,
					  ECC_Visibility, Ball, Params),
			Case.bSweepDownHits)
			<< "a ball swept down towards the top";
		EXPECT_EQ(Scene.OverlapBlockingTestByChannel(FVector(1060.f + Case.Gap, 0.f, 0.f), FQuat::Identity, ECC_Visibility, Ball, Params),
			Case.bOverlaps)
			<< "a ball beside the short side";
	}
}

TEST_F(PhysicsBodySetup, ATraceSlantingOntoAHullIsStoppedWhereItComesWithinBulletsCentimetreNotByABodyBehind)
{
	// The hull spans x 950..1050 with its top at z 50; the trace sinks 3 cm over 6 m and meets the top at
	// x 1000, but comes within a centimetre of the hull's edge near x 949. A ball resting on the top stands
	// in its way from x 973 on.
	Provider->bContains = false;
	AddBody(FVector(2.f, 1.f, 1.f), FQuat(FVector(0.f, 0.f, 1.f), PI / 2.f), FVector(1000.f, 0.f, 0.f));
	AddShape(FCollisionShape::MakeSphere(10.f), FVector(975.f, 0.f, 60.f));
	FHitResult Hit;
	ASSERT_TRUE(Scene.LineTraceSingleByChannel(
		Hit, FVector(700.f, 0.f, 51.5f), FVector(1300.f, 0.f, 48.5f), ECC_Visibility, FCollisionQueryParams(FName(TEXT("Test")), false)));
	EXPECT_LT(Hit.Location.X, 955.f);
	EXPECT_GT(Hit.Location.X, 940.f);
}
