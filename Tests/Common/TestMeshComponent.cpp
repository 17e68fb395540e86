/*
 * Draws a triangle list held on a component through a scene proxy. The proxy copies the
 * component's vertices and indices into its own buffers when it is built, so later edits to the
 * component show only once a new proxy is made. Its constructor queues the factory's streams and
 * the set-up of its three resources for the rendering thread, where the buffers upload their
 * arrays. Batches point straight at the proxy's members, which must outlive the drawing. The proxy
 * counters are atomic because creation and deletion can happen on different threads.
 */
#include "TestMeshComponent.h"
#include "Materials/Material.h"
#include "Rendering/MeshElementCollector.h"
#include "Rendering/PrimitiveUniformShaderParameters.h"
#include "Rendering/SceneInterface.h"
#include "Rendering/SceneView.h"
#include "RHI/ResourceArray.h"
#include "RenderingThread.h"
#include "UObject/Reflection.h"

#include <cstring>

REGISTER_CLASS(UTestMeshComponent, "/Script/TestCommon")
{
}

std::atomic<int32> UTestMeshComponent::NumLiveProxies{0};
std::atomic<int32> UTestMeshComponent::NumProxiesCreated{0};

void FTestMeshVertexBuffer::InitRHI()
{
	// The view wraps Vertices without copying, so the array must not change before the create call
	// has read it. One box, 24 vertices of 48 bytes, uploads 1152 bytes.
	FResourceArrayView Array(Vertices.GetData(), uint32(Vertices.Num() * sizeof(FTestRenderVertex)));
	FRHIResourceCreateInfo CreateInfo(&Array);
	VertexBufferRHI = RHICreateVertexBuffer(Array.GetResourceDataSize(), BUF_Static, CreateInfo);
}

void FTestMeshIndexBuffer::InitRHI()
{
	FRHIResourceCreateInfo CreateInfo;
	const uint32 Size = uint32(Indices.Num() * sizeof(int32));
	IndexBufferRHI = RHICreateIndexBuffer(sizeof(int32), Size, BUF_Static, CreateInfo);
	// The buffer was created without data, so its contents come from this lock; the copy has to
	// end before the unlock. One box fills 36 * 4 = 144 bytes.
	void* Buffer = RHILockIndexBuffer(IndexBufferRHI, 0, Size, RLM_WriteOnly);
	std::memcpy(Buffer, Indices.GetData(), Size);
	RHIUnlockIndexBuffer(IndexBufferRHI);
}

UTestMeshComponent::UTestMeshComponent() = default;

FPrimitiveSceneProxy* UTestMeshComponent::CreateSceneProxy()
{
	// Less than one triangle gives no proxy, which also keeps the proxy's last vertex index (count
	// - 1) from wrapping below zero.
	if (Vertices.Num() == 0 || Indices.Num() < 3)
	{
		return nullptr;
	}
	return new FTestMeshSceneProxy(this);
}

FBoxSphereBounds UTestMeshComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	if (Vertices.Num() == 0)
	{
		return FBoxSphereBounds(LocalToWorld.GetLocation(), FVector(0.f, 0.f, 0.f), 0.f);
	}
	// Starts from the first vertex, not from the origin, so a mesh built away from its origin gets
	// no bounds stretched back to it.
	FBox Box(Vertices[0].Position, Vertices[0].Position);
	for (const FTestMeshVertex& Vertex : Vertices)
	{
		Box += Vertex.Position;
	}
	return FBoxSphereBounds(Box).TransformBy(LocalToWorld);
}

void UTestMeshComponent::AddBox(const FVector& Min, const FVector& Max, FColor Color)
{
	// Corner offsets per face as the face meshers lay them out: -Y, +X, +Y, -X, +Z, -Z (the triangles are
	// wound the other way round).
	static const int32 Faces[6][4][3] = {
		{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
		{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}},
		{{1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1}},
		{{0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 1}},
		{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
		{{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}},
	};
	static const float Normals[6][3] = {{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
	for (int32 Face = 0; Face < 6; ++Face)
	{
		// Indices count from the vertices already there, so boxes can be appended: the second
		// box's first face has Base 24 and begins 24, 26, 25. Corners are not shared between
		// faces, as each face needs its own normal.
		const int32 Base = Vertices.Num();
		for (int32 Corner = 0; Corner < 4; ++Corner)
		{
			FTestMeshVertex Vertex;
			// A 1 picks Max and a 0 picks Min per axis: the +X face's first corner {1, 0, 0}
			// becomes (Max.X, Min.Y, Min.Z).
			Vertex.Position = FVector(
				Faces[Face][Corner][0] ? Max.X : Min.X, Faces[Face][Corner][1] ? Max.Y : Min.Y, Faces[Face][Corner][2] ? Max.Z : Min.Z);
			Vertex.Normal = FVector(Normals[Face][0], Normals[Face][1], Normals[Face][2]);
			Vertex.Color = Color;
			Vertices.Add(Vertex);
		}
		// Counter-clockwise as seen from outside: the engine's front faces.
		const int32 Triangles[6] = {Base, Base + 2, Base + 1, Base, Base + 3, Base + 2};
		for (int32 Index : Triangles)
		{
			Indices.Add(Index);
		}
	}
}

FTestMeshSceneProxy::FTestMeshSceneProxy(const UTestMeshComponent* Component)
	: FPrimitiveSceneProxy(Component), Material(Component->Material ? Component->Material : UMaterial::GetDefaultMaterial(MD_Surface))
{
	++UTestMeshComponent::NumLiveProxies;
	++UTestMeshComponent::NumProxiesCreated;
	for (const FTestMeshVertex& Source : Component->Vertices)
	{
		FTestRenderVertex Vertex;
		Vertex.Position[0] = Source.Position.X;
		Vertex.Position[1] = Source.Position.Y;
		Vertex.Position[2] = Source.Position.Z;
		// UV0 stays zero; the surface values travel in the second and third texture coordinates.
		Vertex.UV0[0] = Vertex.UV0[1] = 0.f;
		Vertex.UV1[0] = Source.SurfaceA.X;
		Vertex.UV1[1] = Source.SurfaceA.Y;
		Vertex.UV2[0] = Source.SurfaceB.X;
		Vertex.UV2[1] = Source.SurfaceB.Y;
		Vertex.TangentX = FPackedNormal(FVector(1.f, 0.f, 0.f));
		Vertex.TangentZ = FPackedNormal(Source.Normal);
		Vertex.TangentZ.Vector.W = 255;
		Vertex.Color = Source.Color;
		VertexBuffer.Vertices.Add(Vertex);
	}
	IndexBuffer.Indices = Component->Indices;

	FLocalVertexFactory::FDataType Data;
	// 48 is the stride, held to the struct's size by the header's static_assert. The offsets run
	// 0, 12, 20, 28, 36, 40 and 44, and the order of the Add calls sets each coordinate's index.
	Data.PositionComponent = FVertexStreamComponent(&VertexBuffer, offsetof(FTestRenderVertex, Position), 48, VET_Float3);
	Data.TextureCoordinates.Add(FVertexStreamComponent(&VertexBuffer, offsetof(FTestRenderVertex, UV0), 48, VET_Float2));
	Data.TextureCoordinates.Add(FVertexStreamComponent(&VertexBuffer, offsetof(FTestRenderVertex, UV1), 48, VET_Float2));
	Data.TextureCoordinates.Add(FVertexStreamComponent(&VertexBuffer, offsetof(FTestRenderVertex, UV2), 48, VET_Float2));
	Data.TangentBasisComponents[0] = FVertexStreamComponent(&VertexBuffer, offsetof(FTestRenderVertex, TangentX), 48, VET_PackedNormal);
	Data.TangentBasisComponents[1] = FVertexStreamComponent(&VertexBuffer, offsetof(FTestRenderVertex, TangentZ), 48, VET_PackedNormal);
	Data.ColorComponent = FVertexStreamComponent(&VertexBuffer, offsetof(FTestRenderVertex, Color), 48, VET_Color);
	FLocalVertexFactory* Factory = &VertexFactory;
	// Data is captured by value because the local is gone when the command runs. Queued before the
	// factory's own initialisation, so its streams are set by then.
	ENQUEUE_RENDER_COMMAND(InitTestMeshVertexFactory)([Factory, Data]() { Factory->SetData(Data); });
	BeginInitResource(&VertexBuffer);
	BeginInitResource(&IndexBuffer);
	BeginInitResource(&VertexFactory);
}

FTestMeshSceneProxy::~FTestMeshSceneProxy()
{
	// Released directly, without queueing, as proxies are deleted on the rendering thread; the
	// resources must be released before the members are destroyed.
	VertexBuffer.ReleaseResource();
	IndexBuffer.ReleaseResource();
	VertexFactory.ReleaseResource();
	--UTestMeshComponent::NumLiveProxies;
}

FPrimitiveViewRelevance FTestMeshSceneProxy::GetViewRelevance(const FSceneView* View) const
{
	FPrimitiveViewRelevance Result;
	Result.bDrawRelevance = IsShown(View);
	Result.bShadowRelevance = IsShadowCast(View);
	// Dynamic relevance is what brings the renderer to GetDynamicMeshElements.
	Result.bDynamicRelevance = true;
	Result.bRenderInMainPass = ShouldRenderInMainPass();
	Material->GetRelevance_Concurrent(GetScene().GetFeatureLevel()).SetPrimitiveViewRelevance(Result);
	return Result;
}

void FTestMeshSceneProxy::GetDynamicMeshElements(
	const TArray<const FSceneView*>& Views, const FSceneViewFamily&, uint32 VisibilityMap, FMeshElementCollector& Collector) const
{
	const FMaterialRenderProxy* MaterialProxy = Material->GetRenderProxy(IsSelected(), false);
	for (int32 ViewIndex = 0; ViewIndex < Views.Num(); ++ViewIndex)
	{
		// One bit per view: a map of 5 draws views 0 and 2.
		if (!(VisibilityMap & (1u << ViewIndex)))
		{
			continue;
		}
		FMeshBatch& Mesh = Collector.AllocateMesh();
		FMeshBatchElement& Element = Mesh.Elements[0];
		Element.IndexBuffer = &IndexBuffer;
		Element.FirstIndex = 0;
		Element.NumPrimitives = uint32(IndexBuffer.Indices.Num() / 3);
		Element.MinVertexIndex = 0;
		// Inclusive, so 24 vertices give 23.
		Element.MaxVertexIndex = uint32(VertexBuffer.Vertices.Num() - 1);
		Element.PrimitiveUniformBuffer = CreatePrimitiveUniformBufferImmediate(
			GetLocalToWorld(), GetBounds(), GetLocalBounds(), true, UseEditorDepthTest());
		Mesh.VertexFactory = &VertexFactory;
		Mesh.MaterialRenderProxy = MaterialProxy;
		// A mirroring transform, such as a scale of (-1, 1, 1), flips the winding, so culling is
		// reversed to keep the outside faces visible.
		Mesh.ReverseCulling = IsLocalToWorldDeterminantNegative();
		Mesh.Type = PT_TriangleList;
		Mesh.DepthPriorityGroup = SDPG_World;
		Collector.AddMesh(ViewIndex, Mesh);
	}
}
