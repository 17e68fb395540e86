/*
 * Checks the voxel mesh component outside physics queries: its reflected classes and properties,
 * the choice between the asset's geometry and its own, its bounds and materials, and the way an
 * asset switch reaches the scene proxy. Several tests write private members through StoredMember
 * and StoreOwnGeometry to reach states that SetVoxelMesh would not leave behind, then read the
 * outcome through the public getters. In the world tests a switch shows on the proxy only after
 * Tick and then FlushRenderingCommands, so both are called in that order before the proxy's new
 * contents are read.
 */
#include "Materials/Material.h"
#include "Physics/BodySetup.h"
#include "UObject/Class.h"
#include "UObject/Function.h"
#include "VoxelComponentTestSupport.h"
#include "VoxelMeshActor.h"
#include "VoxelMeshProxySection.h"
#include "VoxelMeshSceneProxy.h"

#include <cmath>

namespace
{
// Components outside any world: geometry, bounds and materials need none.
class VoxelMeshComponent : public VoxelTest
{
protected:
	UVoxelMeshComponent* Component = nullptr;
	void SetUp() override
	{
		VoxelTest::SetUp();
		Component = NewObject<UVoxelMeshComponent>();
	}
};

// Components of a registered actor, whose render state and collision the world keeps.
class VoxelMeshComponentInWorld : public FVoxelNullRHIWorld
{
protected:
	UVoxelMeshComponent* SpawnComponent(UVoxelMesh* Mesh)
	{
		AVoxelMeshActor* Actor = Spawn<AVoxelMeshActor>();
		UVoxelMeshComponent* Result = Actor->GetVoxelComponent();
		Result->SetVoxelMesh(Mesh);
		// The tick brings the new asset to the renderer and the flush waits for the render thread,
		// so callers can read the proxy at once.
		Tick();
		FlushRenderingCommands();
		return Result;
	}
};

UVoxelMesh* TwoPointMesh()
{
	// Spans a box from the origin to (200, 100, 50): centre and extent are both (100, 50, 25), and
	// the radius is sqrt(100² + 50² + 25²) = 114.564. The indices form a degenerate triangle,
	// which is enough because the tests that use this mesh look at its vertices.
	return MakeSectionedMesh({MakeSection({FVector(0, 0, 0), FVector(200, 100, 50)}, {0, 1, 0})});
}

bool SameBounds(const FBoxSphereBounds& A, const FBoxSphereBounds& B)
{
	// The tolerance allows for expected radii written with three decimals. A NaN radius makes the
	// last comparison false, so it never counts as equal.
	return A.Origin.Equals(B.Origin, 1e-3f) && A.BoxExtent.Equals(B.BoxExtent, 1e-3f) && std::fabs(A.SphereRadius - B.SphereRadius) < 1e-3f;
}
} // namespace

TEST_F(VoxelMeshComponent, ClassesRegisterWithTheirBasesFlagsAndScriptFunctions)
{
	UClass* Class = UVoxelMeshComponent::StaticClass();
	EXPECT_EQ(Class->GetSuperClass(), UMeshComponent::StaticClass());
	EXPECT_EQ(Class->GetOutermost()->GetName(), FString(TEXT("/Script/Voxels")));
	EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Native | CLASS_RequiredAPI | CLASS_DefaultToInstanced | CLASS_HasInstancedReference));
	EXPECT_EQ(Class->GetConfigName(), FName(TEXT("Engine")));

	UClass* Actor = AVoxelMeshActor::StaticClass();
	EXPECT_EQ(Actor->GetSuperClass(), AActor::StaticClass());
	EXPECT_EQ(Actor->GetOutermost()->GetName(), FString(TEXT("/Script/Voxels")));
	EXPECT_TRUE(Actor->HasAllClassFlags(CLASS_Native | CLASS_RequiredAPI | CLASS_HasInstancedReference));
	// Unlike the component, which is instanced with its owner, the actor class must not carry this
	// flag.
	EXPECT_FALSE(Actor->HasAnyClassFlags(CLASS_DefaultToInstanced));
	const UProperty* VoxelComponent = Actor->FindPropertyByName(FName(TEXT("VoxelComponent")));
	ASSERT_NE(VoxelComponent, nullptr);
	EXPECT_TRUE(VoxelComponent->HasAllPropertyFlags(CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Private));

	UFunction* Get = Class->FindFunctionByName(FName(TEXT("GetVoxelMesh")));
	UFunction* Set = Class->FindFunctionByName(FName(TEXT("SetVoxelMesh")));
	ASSERT_NE(Get, nullptr);
	ASSERT_NE(Set, nullptr);
	EXPECT_TRUE(Get->HasAllFunctionFlags(FUNC_Native | FUNC_Public | FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Const));
	EXPECT_TRUE(Set->HasAllFunctionFlags(FUNC_Native | FUNC_Public | FUNC_BlueprintCallable));
	// A pure or const setter would be offered to scripts as a node without an execution order, so
	// both flags have to be absent.
	EXPECT_FALSE(Set->HasAnyFunctionFlags(FUNC_BlueprintPure | FUNC_Const));
	ASSERT_NE(Set->FindPropertyByName(FName(TEXT("NewVoxelMesh"))), nullptr);
	ASSERT_NE(Get->FindPropertyByName(FName(TEXT("ReturnValue"))), nullptr);

	// Scripts reach the asset through the two functions.
	UVoxelMesh* Mesh = TwoPointMesh();
	// ProcessEvent takes the parameters as raw memory, so the struct must match the function's
	// parameter layout: here a single pointer.
	struct
	{
		UVoxelMesh* NewVoxelMesh;
	} SetParms{Mesh};
	Component->ProcessEvent(Set, &SetParms);
	struct
	{
		// The return value is written back into the parameter block; starting from null shows that
		// the call filled it.
		UVoxelMesh* ReturnValue = nullptr;
	} GetParms;
	Component->ProcessEvent(Get, &GetParms);
	EXPECT_EQ(GetParms.ReturnValue, Mesh);
	EXPECT_EQ(Component->GetVoxelMesh(), Mesh);
}

// The reflected names are the stored format of placed components.
TEST_F(VoxelMeshComponent, PropertiesKeepTheirNamesOrderFlagsAndDefaults)
{
	// Each row gives a name, the flags it must have and the flags it must not have, in the order
	// of declaration. The second name has no leading b although the C++ member is
	// bDisableCollisionsUpdate, so the two cannot be derived from each other.
	const struct
	{
		const TCHAR* Name;
		EPropertyFlags Required;
		EPropertyFlags Absent;
	} Expected[] = {
		{TEXT("bUseComplexAsSimpleCollision"), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly, CPF_Protected | CPF_Private},
		{TEXT("DisableCollisionsUpdate"), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly, CPF_Protected | CPF_Private},
		{TEXT("VoxelMeshBodySetup"), CPF_InstancedReference, CPF_Edit | CPF_Protected | CPF_Private},
		{TEXT("MeshingAlgorithm"), CPF_Transient, CPF_Edit | CPF_Protected | CPF_Private},
		{TEXT("VoxelMesh"), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Protected, CPF_Private},
		{TEXT("VoxelSize"), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Protected, CPF_Private},
		{TEXT("bIsMeshModified"), CPF_Private, CPF_Edit | CPF_BlueprintVisible},
		{TEXT("MeshSections"), CPF_Private, CPF_Edit | CPF_BlueprintVisible},
		{TEXT("ConvexCollisionHull"), CPF_Private, CPF_Edit | CPF_BlueprintVisible},
		{TEXT("LocalBounds"), CPF_Private, CPF_Edit | CPF_BlueprintVisible},
	};
	TArray<UProperty*> Own;
	for (UProperty* Property : UVoxelMeshComponent::StaticClass()->GetProperties())
	{
		// Properties inherited from the base classes have another outer and are left out, so
		// changes there affect neither the count nor the order checked below.
		if (Property->GetOuter() == UVoxelMeshComponent::StaticClass())
		{
			Own.Add(Property);
		}
	}
	// This has to stop the test on a mismatch, because the loop uses the same index for both lists
	// and could read past the end of the table.
	ASSERT_EQ(Own.Num(), int32(sizeof(Expected) / sizeof(Expected[0])));
	for (int32 I = 0; I < Own.Num(); ++I)
	{
		EXPECT_EQ(Own[I]->GetName(), FString(Expected[I].Name));
		EXPECT_TRUE(Own[I]->HasAllPropertyFlags(Expected[I].Required)) << Expected[I].Name;
		EXPECT_FALSE(Own[I]->HasAnyPropertyFlags(Expected[I].Absent)) << Expected[I].Name;
	}

	EXPECT_FALSE(Component->bUseComplexAsSimpleCollision);
	EXPECT_TRUE(Component->bDisableCollisionsUpdate);
	EXPECT_EQ(Component->VoxelMeshBodySetup, nullptr);
	EXPECT_EQ(Component->GetVoxelMesh(), nullptr);
	EXPECT_EQ(StoredMember<float>(Component, TEXT("VoxelSize")), 100.f);
	EXPECT_FALSE(StoredMember<bool>(Component, TEXT("bIsMeshModified")));
	// Before the first switch the bounds are a point at the origin, not uninitialised or inverted
	// values.
	EXPECT_EQ(Component->GetLocalBounds(), FBoxSphereBounds(FVector(0, 0, 0), FVector(0, 0, 0), 0.f));
	EXPECT_EQ(Component->GetActiveConvexHull().VertexData.Num(), 0);
}

TEST_F(VoxelMeshComponent, TheAssetsGeometryIsActiveOnlyWhileAnAssetIsSetAndTheMeshIsNotModified)
{
	UVoxelMesh* Mesh = MakeSectionedMesh(
		{MakeSection({FVector(1, 0, 0)}, {}), MakeSection({FVector(2, 0, 0)}, {})}, MakeBoxHull(FVector(0, 0, 0), FVector(1, 1, 1)));
	// One section against the asset's two, so that the number of materials also tells which
	// geometry is active.
	const TArray<FVoxelMeshSection> Own = {MakeSection({FVector(9, 0, 0)}, {})};
	const FKConvexElem OwnHull = MakeBoxHull(FVector(0, 0, 0), FVector(5, 5, 5));
	const struct
	{
		bool bAsset;
		bool bModified;
		bool bAssetActive;
	} Cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "asset " << Case.bAsset << ", modified " << Case.bModified);
		UVoxelMeshComponent* Stored = NewObject<UVoxelMeshComponent>();
		// Written directly because SetVoxelMesh would clear the modified flag and the own
		// sections, and the case with both an asset and a modified mesh could not be set up.
		StoredMember<UVoxelMesh*>(Stored, TEXT("VoxelMesh")) = Case.bAsset ? Mesh : nullptr;
		StoreOwnGeometry(Stored, Case.bModified, Own, OwnHull);
		const TArray<FVoxelMeshSection>& Active = Stored->GetActiveSections();
		// Addresses are compared, not contents: the getters must return references to the stored
		// geometry itself, so no copy is made.
		EXPECT_EQ(&Active,
			Case.bAssetActive ? &Mesh->GetDefaultMeshSections() : &StoredMember<TArray<FVoxelMeshSection>>(Stored, TEXT("MeshSections")));
		EXPECT_EQ(&Stored->GetActiveConvexHull(),
			Case.bAssetActive ? &Mesh->GetDefaultConvexHull() : &StoredMember<FKConvexElem>(Stored, TEXT("ConvexCollisionHull")));
		EXPECT_EQ(Stored->GetNumMaterials(), Case.bAssetActive ? 2 : 1);
	}
}

TEST_F(VoxelMeshComponent, SwitchingToAnAssetDropsTheOwnSectionsButKeepsTheOwnHull)
{
	UVoxelMesh* Mesh = TwoPointMesh();
	const FKConvexElem OwnHull = MakeBoxHull(FVector(0, 0, 0), FVector(5, 5, 5));
	StoreOwnGeometry(Component, true, {MakeSection({FVector(9, 9, 9)}, {0, 0, 0})}, OwnHull);
	// The asset is stored without a switch, which leaves the component in the state under test: it
	// holds the asset but shows its own modified mesh.
	StoredMember<UVoxelMesh*>(Component, TEXT("VoxelMesh")) = Mesh;

	// The same asset again still switches, because a modified mesh was active.
	Component->SetVoxelMesh(Mesh);
	EXPECT_FALSE(StoredMember<bool>(Component, TEXT("bIsMeshModified")));
	EXPECT_EQ(StoredMember<TArray<FVoxelMeshSection>>(Component, TEXT("MeshSections")).Num(), 0);
	// A capacity of zero means that the memory was released too, not just that the array was
	// emptied.
	EXPECT_EQ(StoredMember<TArray<FVoxelMeshSection>>(Component, TEXT("MeshSections")).Max(), 0);
	// The own hull survives the switch, although it is no longer the active one.
	EXPECT_EQ(StoredMember<FKConvexElem>(Component, TEXT("ConvexCollisionHull")), OwnHull);
	EXPECT_EQ(&Component->GetActiveSections(), &Mesh->GetDefaultMeshSections());
	EXPECT_TRUE(SameBounds(Component->GetLocalBounds(), FBoxSphereBounds(FVector(100, 50, 25), FVector(100, 50, 25), 114.564f)));
}

TEST_F(VoxelMeshComponent, LocalBoundsCoverEveryActiveVertexOfEverySection)
{
	// In the case of hidden and non-colliding sections each section supplies a corner of its own:
	// x runs from -10 to 10, y from -4 to 4 and z from 0 to 6. That gives the centre (0, 0, 3),
	// the extent (10, 4, 3) and the radius sqrt(100 + 16 + 9) = sqrt(125). Leaving out any one of
	// the three would change the box.
	const struct
	{
		const char* Name;
		TArray<FVoxelMeshSection> Sections;
		FBoxSphereBounds Expected;
	} Cases[] = {
		{"two vertices", {MakeSection({FVector(0, 0, 0), FVector(200, 100, 50)}, {})},
			{FVector(100, 50, 25), FVector(100, 50, 25), 114.564f}},
		{"one vertex", {MakeSection({FVector(7, -3, 2)}, {})}, {FVector(7, -3, 2), FVector(0, 0, 0), 0.f}},
		{"hidden and non-colliding sections count",
			{MakeSection({FVector(-10, 0, 0)}, {}, true, false), MakeSection({FVector(10, 4, 0)}, {}, false, true),
				MakeSection({FVector(0, -4, 6)}, {}, false, false)},
			{FVector(0, 0, 3), FVector(10, 4, 3), std::sqrt(125.f)}},
		{"empty sections count for nothing", {MakeSection({}, {}), MakeSection({FVector(1, 1, 1), FVector(3, 3, 3)}, {0, 1, 1})},
			{FVector(2, 2, 2), FVector(1, 1, 1), std::sqrt(3.f)}},
		// Without any vertex the bounds are a point at the component's origin rather than an inverted box.
		{"sections without vertices", {MakeSection({}, {0, 1, 2}), MakeSection({}, {})}, {FVector(0, 0, 0), FVector(0, 0, 0), 0.f}},
		{"no sections", {}, {FVector(0, 0, 0), FVector(0, 0, 0), 0.f}},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UVoxelMeshComponent* Fresh = NewObject<UVoxelMeshComponent>();
		Fresh->SetVoxelMesh(TwoPointMesh()); // some earlier bounds
		// Every case starts from the non-empty bounds set just before, so a mesh without vertices
		// has to reset them to zero and cannot pass by leaving them untouched.
		Fresh->SetVoxelMesh(MakeSectionedMesh(Case.Sections));
		const FBoxSphereBounds& Bounds = Fresh->GetLocalBounds();
		EXPECT_TRUE(SameBounds(Bounds, Case.Expected))
			<< Bounds.Origin.X << "," << Bounds.Origin.Y << "," << Bounds.Origin.Z << " extent " << Bounds.BoxExtent.X << ","
			<< Bounds.BoxExtent.Y << "," << Bounds.BoxExtent.Z << " radius " << Bounds.SphereRadius;
		// An empty box that was never extended would show up here as an infinite radius or, in the
		// next check, as a negative extent.
		EXPECT_TRUE(std::isfinite(Bounds.SphereRadius));
		EXPECT_GE(Bounds.BoxExtent.GetMin(), 0.f);
		EXPECT_TRUE(SameBounds(Fresh->Bounds, Bounds)) << "the engine bounds follow at once";
	}
}

TEST_F(VoxelMeshComponent, AnAnimationsFramesGiveTheirOwnBoundsEachTimeTheyAreShownAndNewSectionsTheirs)
{
	UVoxelMesh* Standing = TwoPointMesh();
	UVoxelMesh* Crouching = MakeSectionedMesh({MakeSection({FVector(-10, 0, 0), FVector(10, 20, 30)}, {0, 1, 0})});
	const FBoxSphereBounds StandingBounds(FVector(100, 50, 25), FVector(100, 50, 25), 114.564f);
	// The vertices span x from -10 to 10, y from 0 to 20 and z from 0 to 30, so the radius is
	// sqrt(100 + 100 + 225) = sqrt(425).
	const FBoxSphereBounds CrouchingBounds(FVector(0, 10, 15), FVector(10, 10, 15), std::sqrt(425.f));
	// Each frame is shown twice with the other in between, so bounds left over from the previous
	// frame, or merged with it, would be noticed.
	for (UVoxelMesh* Frame : {Standing, Crouching, Standing, Crouching})
	{
		Component->SetVoxelMesh(Frame);
		EXPECT_TRUE(SameBounds(Component->GetLocalBounds(), Frame == Standing ? StandingBounds : CrouchingBounds));
	}

	// An asset given new sections gives their bounds to whatever shows it next.
	Standing->SetDefaultMeshSections({MakeSection({FVector(0, 0, 0), FVector(2, 2, 2)}, {0, 1, 0})});
	// The component shows the crouching frame at this point, so this is a real switch. Setting the
	// asset that is already shown would not compute the bounds again.
	Component->SetVoxelMesh(Standing);
	EXPECT_TRUE(SameBounds(Component->GetLocalBounds(), FBoxSphereBounds(FVector(1, 1, 1), FVector(1, 1, 1), std::sqrt(3.f))));
}

TEST_F(VoxelMeshComponent, CalcBoundsScalesExtentAndRadiusByBoundsScaleButNotTheOrigin)
{
	Component->SetVoxelMesh(TwoPointMesh());
	Component->BoundsScale = 2.f;
	const FBoxSphereBounds Identity = Component->CalcBounds(FTransform::Identity);
	// The factor 2 doubles the extent to (200, 100, 50) and the radius to 229.129, while the
	// centre stays at (100, 50, 25).
	EXPECT_TRUE(SameBounds(Identity, FBoxSphereBounds(FVector(100, 50, 25), FVector(200, 100, 50), 229.129f)));

	const FBoxSphereBounds Moved = Component->CalcBounds(FTransform(FQuat::Identity, FVector(1000, 0, 0), FVector(1, 1, 1)));
	// The translation only moves the centre, 100 + 1000 = 1100; extent and radius are those of the
	// identity transform.
	EXPECT_TRUE(SameBounds(Moved, FBoxSphereBounds(FVector(1100, 50, 25), FVector(200, 100, 50), 229.129f)));
}

TEST_F(VoxelMeshComponent, SwitchingToNoAssetKeepsTheLastBoundsAndLeavesOnlyTheOverrideMaterials)
{
	UMaterial* Override = NewObject<UMaterial>();
	UMaterial* AssetMaterial = NewObject<UMaterial>();
	Component->SetVoxelMesh(MakeSectionedMesh(
		{MakeSection({FVector(0, 0, 0), FVector(200, 100, 50)}, {0, 1, 0})}, FKConvexElem(), {AssetMaterial, AssetMaterial}));
	Component->OverrideMaterials = {Override};
	const FBoxSphereBounds Before = Component->GetLocalBounds();
	// Gives the component a section of its own, so that the switch to null has something to drop.
	StoreOwnGeometry(Component, false, {MakeSection({FVector(50, 50, 50)}, {})});

	Component->SetVoxelMesh(nullptr);
	EXPECT_EQ(Component->GetVoxelMesh(), nullptr);
	EXPECT_EQ(StoredMember<TArray<FVoxelMeshSection>>(Component, TEXT("MeshSections")).Num(), 0);
	// A null asset differs here from an asset without vertices, which resets the bounds to a point
	// at the origin.
	EXPECT_EQ(Component->GetLocalBounds(), Before);
	EXPECT_EQ(Component->GetNumMaterials(), 0);
	// The override still answers although the number of materials is 0, so GetMaterial is not
	// limited by that count. Index 1 had come from the asset and is null now.
	EXPECT_EQ(Component->GetMaterial(0), Override);
	EXPECT_EQ(Component->GetMaterial(1), nullptr);

	// The proxy is built directly from the component, without a world, and has to accept a
	// component that has no sections at all.
	FVoxelMeshSceneProxy Proxy(Component);
	EXPECT_EQ(Proxy.GetSections().Num(), 0);
}

TEST_F(VoxelMeshComponent, MaterialsComeFromTheOverridesEvenWhenNoneThenFromTheAsset)
{
	UMaterial* Override1 = NewObject<UMaterial>();
	UMaterial* Asset0 = NewObject<UMaterial>();
	UMaterial* Asset1 = NewObject<UMaterial>();
	UMaterial* Asset2 = NewObject<UMaterial>();
	// Three materials for two sections: index 2 lies beyond the sections and must still be
	// answered from the asset.
	Component->SetVoxelMesh(MakeSectionedMesh({MakeSection({}, {}), MakeSection({}, {})}, FKConvexElem(), {Asset0, Asset1, Asset2}));
	// The null entry at 0 counts as an override, so element 0 gives null and not Asset0. Index 2
	// is past the end of this list and falls through to the asset.
	Component->OverrideMaterials = {nullptr, Override1};
	const struct
	{
		int32 Index;
		UMaterialInterface* Expected;
	} Cases[] = {{-1, nullptr}, {0, nullptr}, {1, Override1}, {2, Asset2}, {3, nullptr}};
	for (bool bOwnSectionsActive : {false, true})
	{
		// The asset answers also while the component's own sections are drawn.
		StoreOwnGeometry(Component, bOwnSectionsActive, {MakeSection({}, {})});
		for (const auto& Case : Cases)
		{
			EXPECT_EQ(Component->GetMaterial(Case.Index), Case.Expected)
				<< "element " << Case.Index << (bOwnSectionsActive ? ", own sections" : "");
		}
		// The count follows the active sections, one own or two of the asset, whereas the
		// materials themselves do not depend on which geometry is active.
		EXPECT_EQ(Component->GetNumMaterials(), bOwnSectionsActive ? 1 : 2);
	}
}

TEST_F(VoxelMeshComponent, PostLoadMakesATemplatesBodySetupPublicAndLeavesTheBoundsAlone)
{
	const struct
	{
		EObjectFlags ComponentFlags;
		bool bPublic;
	} Cases[] = {{RF_NoFlags, false}, {RF_ArchetypeObject, true}, {RF_ClassDefaultObject, true}};
	for (const auto& Case : Cases)
	{
		UVoxelMeshComponent* Loaded = NewObject<UVoxelMeshComponent>(
			GetTransientPackage(), UVoxelMeshComponent::StaticClass(), NAME_None, Case.ComponentFlags);
		// Made by hand, like a setup that came with the stored component, so the public flag can
		// only have been added by PostLoad.
		Loaded->VoxelMeshBodySetup = NewObject<UBodySetup>(Loaded);
		// Stored without a switch, so the bounds are still the default ones. This mesh would give
		// a non-zero box if PostLoad computed them.
		StoredMember<UVoxelMesh*>(Loaded, TEXT("VoxelMesh")) = TwoPointMesh();
		Loaded->PostLoad();
		EXPECT_EQ(Loaded->VoxelMeshBodySetup->HasAnyFlags(RF_Public), Case.bPublic) << "flags " << uint32(Case.ComponentFlags);
		EXPECT_EQ(Loaded->GetLocalBounds(), FBoxSphereBounds()) << "stored bounds hold until the next switch";
	}

	// A component inside a template counts as a template too.
	UVoxelMesh* Archetype = NewObject<UVoxelMesh>(GetTransientPackage(), UVoxelMesh::StaticClass(), NAME_None, RF_ArchetypeObject);
	// The component carries no template flag itself; only its outer does, so the check has to look
	// up the chain of outers.
	UVoxelMeshComponent* Inner = NewObject<UVoxelMeshComponent>(Archetype);
	Inner->VoxelMeshBodySetup = NewObject<UBodySetup>(Inner);
	Inner->PostLoad();
	EXPECT_TRUE(Inner->VoxelMeshBodySetup->HasAnyFlags(RF_Public));
}

TEST_F(VoxelMeshComponentInWorld, SwitchingToTheShownAssetChangesNothingAndAnotherAssetReachesTheProxyAtTheEndOfTheFrame)
{
	UVoxelMesh* First = MakeSectionedMesh({MakeBoxSection(FVector(0, 0, 0), FVector(100, 100, 100))});
	UVoxelMeshComponent* Shown = SpawnComponent(First);
	ASSERT_NE(Shown->SceneProxy, nullptr);
	FPrimitiveSceneProxy* Proxy = Shown->SceneProxy;
	// Turned on only after spawning, so that the later switch to another asset renews the GUID and
	// the repeated one can be seen not to.
	Shown->bDisableCollisionsUpdate = false;
	UBodySetup* BodySetup = Shown->GetBodySetup();
	const FGuid Guid = BodySetup->BodySetupGuid;
	const FBoxSphereBounds Bounds = Shown->GetLocalBounds();

	// Changing the asset behind the component's back shows that nothing is recomputed.
	First->SetDefaultMeshSections({MakeBoxSection(FVector(0, 0, 0), FVector(300, 300, 300))});
	Shown->SetVoxelMesh(First);
	EXPECT_FALSE(Shown->IsRenderStateDirty());
	EXPECT_EQ(Shown->GetLocalBounds(), Bounds);
	EXPECT_EQ(BodySetup->BodySetupGuid, Guid);
	Tick();
	FlushRenderingCommands();
	ASSERT_EQ(Shown->SceneProxy, Proxy);
	// A rebuilt proxy would have read the changed asset.
	EXPECT_EQ(static_cast<FVoxelMeshSceneProxy*>(Proxy)->GetSections()[0]->VertexBuffer->Vertices[6].Position.X, 100.f);

	// The empty second section makes the section count 2, which tells this asset from the first
	// one in the proxy.
	UVoxelMesh* Second = MakeSectionedMesh({MakeBoxSection(FVector(0, 0, 0), FVector(10, 10, 10)), MakeSection({}, {})});
	Shown->SetVoxelMesh(Second);
	EXPECT_NE(BodySetup->BodySetupGuid, Guid);
	EXPECT_TRUE(SameBounds(Shown->GetLocalBounds(), FBoxSphereBounds(FVector(5, 5, 5), FVector(5, 5, 5), std::sqrt(75.f))));
	// A flush without a tick shows that the switch has not even been sent to the render thread
	// yet, since any command already queued would be carried out here.
	FlushRenderingCommands();
	EXPECT_EQ(static_cast<FVoxelMeshSceneProxy*>(Proxy)->GetSections().Num(), 1) << "the first asset until the end of the frame";
	Tick();
	FlushRenderingCommands();
	ASSERT_EQ(Shown->SceneProxy, Proxy) << "the proxy is kept and pointed at the second asset's sections";
	EXPECT_EQ(static_cast<FVoxelMeshSceneProxy*>(Shown->SceneProxy)->GetSections().Num(), 2);
	// The proxy's bounds have to move along with its sections: the second box runs from 0 to 10,
	// so its centre is at 5.
	EXPECT_TRUE(Shown->SceneProxy->GetBounds().Origin.Equals(FVector(5, 5, 5)));
}

TEST_F(VoxelMeshComponentInWorld, ASwitchInAFrameThatAlsoRebuildsTheRenderStateShowsInTheNewProxy)
{
	UVoxelMeshComponent* Shown = SpawnComponent(MakeSectionedMesh({MakeBoxSection(FVector(0, 0, 0), FVector(100, 100, 100))}));
	UMaterial* Override = NewObject<UMaterial>();
	// The switch comes first and the material second, so one frame holds both a pending change of
	// sections and a request for a new proxy.
	Shown->SetVoxelMesh(MakeSectionedMesh({MakeBoxSection(FVector(0, 0, 0), FVector(10, 10, 10)), MakeSection({}, {})}));
	Shown->SetMaterial(0, Override); // marks the render state dirty: the proxy is made again
	Tick();
	FlushRenderingCommands();
	const FVoxelMeshSceneProxy* Proxy = static_cast<const FVoxelMeshSceneProxy*>(Shown->SceneProxy);
	ASSERT_NE(Proxy, nullptr);
	// Two sections mean that the new proxy was built from the second asset, and that the pending
	// switch did not bring the first one back.
	ASSERT_EQ(Proxy->GetSections().Num(), 2);
	EXPECT_EQ(Proxy->GetSections()[0]->Material, Override);
	// Vertex 6 lies on the box's far X side, so its X gives the size of the box that was read: 10
	// for the new asset, 100 for the old one.
	EXPECT_EQ(Proxy->GetSections()[0]->VertexBuffer->Vertices[6].Position.X, 10.f);
	EXPECT_TRUE(Proxy->GetBounds().Origin.Equals(FVector(5, 5, 5)));
}
