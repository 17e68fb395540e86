/*
 * Turns sparks into a triangle list that the renderer draws without an index buffer or a
 * transform. Sparks arrive on the game thread, move to the rendering thread in a queued command
 * and are expanded there into CPU vertices, from which InitRHI makes the GPU buffer. The
 * constructor ties the vertex factory to that buffer, so the factory keeps pointing into the proxy
 * itself. GetViewRelevance and GetDynamicMeshElements then read the spark and vertex arrays, which
 * is why these change only in SetSparks_RenderThread.
 */
#include "Rendering/SparkParticleSceneProxy.h"
#include "Materials/Material.h"
#include "PackedNormal.h"
#include "Rendering/MeshElementCollector.h"
#include "Rendering/PrimitiveUniformShaderParameters.h"
#include "Rendering/SceneInterface.h"
#include "Rendering/SceneView.h"
#include "RHI/ResourceArray.h"
#include "RenderingThread.h"

#include <cstddef>

namespace
{
uint32 PackNormal(const FVector& Normal)
{
	// The conversion takes a three-component vector, so W is set afterwards to give the packed
	// normals the same fourth byte.
	FPackedNormal Packed(Normal);
	Packed.Vector.W = 255;
	return Packed.Vector.Packed;
}
} // namespace

void FSparkParticleSceneProxy::FSparkVertexBuffer::InitRHI()
{
	// With no sparks there is nothing to create; GetDynamicMeshElements tests the buffer reference
	// before drawing.
	if (Vertices.Num() == 0)
	{
		return;
	}
	// The view refers to the memory of Vertices, so the array must not change until the buffer has
	// been created.
	FResourceArrayView Array(Vertices.GetData(), uint32(Vertices.Num() * sizeof(FVertex)));
	FRHIResourceCreateInfo CreateInfo(&Array);
	VertexBufferRHI = RHICreateVertexBuffer(Array.GetResourceDataSize(), BUF_Volatile, CreateInfo);
}

// Describes the vertex layout to the factory, then queues the initialisation of both resources.
// Offsets and stride come from FVertex, so its fields can be reordered without touching this code,
// but a changed field type needs a matching VET_ value.
FSparkParticleSceneProxy::FSparkParticleSceneProxy(const UPrimitiveComponent* InComponent, UMaterialInterface* InMaterial)
	: FPrimitiveSceneProxy(InComponent), Material(InMaterial ? InMaterial : UMaterial::GetDefaultMaterial(MD_Surface))
{
	using FVertex = FSparkVertexBuffer::FVertex;
	constexpr uint32 Stride = sizeof(FVertex);
	FLocalVertexFactory::FDataType Data;
	Data.PositionComponent = FVertexStreamComponent(&VertexBuffer, offsetof(FVertex, Position), Stride, VET_Float3);
	// The order of these three Add calls sets the texture coordinate index: UV1 must stay at 1 and
	// UV2 at 2 to be read as the surface channels they carry.
	Data.TextureCoordinates.Add(FVertexStreamComponent(&VertexBuffer, offsetof(FVertex, UV0), Stride, VET_Float2));
	Data.TextureCoordinates.Add(FVertexStreamComponent(&VertexBuffer, offsetof(FVertex, UV1), Stride, VET_Float2));
	Data.TextureCoordinates.Add(FVertexStreamComponent(&VertexBuffer, offsetof(FVertex, UV2), Stride, VET_Float2));
	Data.TangentBasisComponents[0] = FVertexStreamComponent(&VertexBuffer, offsetof(FVertex, TangentX), Stride, VET_PackedNormal);
	Data.TangentBasisComponents[1] = FVertexStreamComponent(&VertexBuffer, offsetof(FVertex, TangentZ), Stride, VET_PackedNormal);
	Data.ColorComponent = FVertexStreamComponent(&VertexBuffer, offsetof(FVertex, Color), Stride, VET_Color);
	FLocalVertexFactory* Factory = &VertexFactory;
	// Data is captured by value because the command can run after this constructor has returned.
	// It is queued ahead of the factory's initialisation, which needs the streams to be set.
	ENQUEUE_RENDER_COMMAND(InitSparkVertexFactory)([Factory, Data]() { Factory->SetData(Data); });
	BeginInitResource(&VertexBuffer);
	BeginInitResource(&VertexFactory);
}

FSparkParticleSceneProxy::~FSparkParticleSceneProxy()
{
	// The GPU side of both members must be released before the members themselves are destroyed.
	VertexBuffer.ReleaseResource();
	VertexFactory.ReleaseResource();
}

// Moves the array into the command, so the game thread keeps no access to what the rendering
// thread reads. The raw proxy pointer relies on the proxy outliving the queued command.
void FSparkParticleSceneProxy::SetSparks_GameThread(TArray<FParticleSpark> NewSparks)
{
	FSparkParticleSceneProxy* Proxy = this;
	ENQUEUE_RENDER_COMMAND(SetSparks)
	([Proxy, NewSparks = MoveTemp(NewSparks)]() mutable { Proxy->SetSparks_RenderThread(MoveTemp(NewSparks)); });
}

// Rebuilds the whole vertex array from the new sparks. A spark gives 6 faces of 2 triangles with 3
// corners, hence 36 vertices; an empty array leaves no vertices and the proxy is no longer drawn.
void FSparkParticleSceneProxy::SetSparks_RenderThread(TArray<FParticleSpark>&& NewSparks)
{
	using FVertex = FSparkVertexBuffer::FVertex;
	Sparks = MoveTemp(NewSparks);
	// Four corners for each face, as 0 or 1 along X, Y and Z, where 1 is the positive side of the
	// cube. The order of the faces must match Normals.
	static const int32 Faces[6][4][3] = {
		{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
		{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}},
		{{1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1}},
		{{0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 1}},
		{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
		{{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}},
	};
	static const FVector Normals[6] = {FVector(0.f, -1.f, 0.f), FVector(1.f, 0.f, 0.f), FVector(0.f, 1.f, 0.f), FVector(-1.f, 0.f, 0.f),
		FVector(0.f, 0.f, 1.f), FVector(0.f, 0.f, -1.f)};
	// Splits a face into triangles 0-2-1 and 0-3-2. Swapping two entries of a triangle would flip
	// its winding.
	static const int32 Corners[6] = {0, 2, 1, 0, 3, 2}; // front faces outside
	const uint32 TangentX = PackNormal(FVector(1.f, 0.f, 0.f));
	// Reset keeps the allocation, so repeated updates with similar spark counts need not allocate
	// again.
	VertexBuffer.Vertices.Reset();
	VertexBuffer.Vertices.Reserve(Sparks.Num() * 36);
	for (const FParticleSpark& Spark : Sparks)
	{
		const float Half = Spark.Size * 0.5f;
		for (int32 Face = 0; Face < 6; ++Face)
		{
			const uint32 TangentZ = PackNormal(Normals[Face]);
			for (int32 Corner : Corners)
			{
				// Zeroing leaves UV0 and UV1 at 0, so metallic and specular are both 0.
				FVertex Vertex = {};
				for (int32 Axis = 0; Axis < 3; ++Axis)
				{
					const float Center = Axis == 0 ? Spark.Location.X : (Axis == 1 ? Spark.Location.Y : Spark.Location.Z);
					// With Size 8 and a centre at X 100, the corners lie at X 96 and X 104.
					Vertex.Position[Axis] = Center + (Faces[Face][Corner][Axis] ? Half : -Half);
				}
				Vertex.UV2[0] = 0.6f; // roughness
				Vertex.UV2[1] = Spark.Emissive;
				Vertex.TangentX = TangentX;
				Vertex.TangentZ = TangentZ;
				Vertex.Color = Spark.Color;
				VertexBuffer.Vertices.Add(Vertex);
			}
		}
	}
	// A buffer that is not initialised yet needs no update, since InitRHI will read these same
	// vertices when it runs.
	if (VertexBuffer.IsInitialized())
	{
		VertexBuffer.UpdateRHI();
	}
}

FPrimitiveViewRelevance FSparkParticleSceneProxy::GetViewRelevance(const FSceneView* View) const
{
	FPrimitiveViewRelevance Result;
	// Without sparks the proxy reports itself as not drawn.
	Result.bDrawRelevance = IsShown(View) && Sparks.Num() > 0;
	Result.bDynamicRelevance = true;
	Result.bRenderInMainPass = ShouldRenderInMainPass();
	// Adds what the material implies at the scene's feature level to the flags set above.
	Material->GetRelevance_Concurrent(GetScene().GetFeatureLevel()).SetPrimitiveViewRelevance(Result);
	return Result;
}

void FSparkParticleSceneProxy::GetDynamicMeshElements(
	const TArray<const FSceneView*>& Views, const FSceneViewFamily&, uint32 VisibilityMap, FMeshElementCollector& Collector) const
{
	if (Sparks.Num() == 0 || !VertexBuffer.VertexBufferRHI)
	{
		return;
	}
	const FMaterialRenderProxy* MaterialProxy = Material->GetRenderProxy(IsSelected(), false);
	for (int32 ViewIndex = 0; ViewIndex < Views.Num(); ++ViewIndex)
	{
		// Bit N of the map stands for Views[N]: a map of 5 (binary 101) draws views 0 and 2 and
		// skips view 1.
		if (!(VisibilityMap & (1u << ViewIndex)))
		{
			continue;
		}
		FMeshBatch& Mesh = Collector.AllocateMesh();
		FMeshBatchElement& Element = Mesh.Elements[0];
		Element.IndexBuffer = nullptr; // plain triangle list
		Element.FirstIndex = 0;
		// Two sparks give 72 vertices, so 24 triangles and a last vertex index of 71. The early
		// return on an empty spark array keeps the subtraction below from wrapping around.
		Element.NumPrimitives = uint32(VertexBuffer.Vertices.Num() / 3);
		Element.MinVertexIndex = 0;
		Element.MaxVertexIndex = uint32(VertexBuffer.Vertices.Num() - 1);
		// The vertices are already in world space.
		Element.PrimitiveUniformBuffer = CreatePrimitiveUniformBufferImmediate(FMatrix::Identity, GetBounds(), GetBounds(), false, true);
		Mesh.VertexFactory = &VertexFactory;
		Mesh.MaterialRenderProxy = MaterialProxy;
		Mesh.Type = PT_TriangleList;
		Collector.AddMesh(ViewIndex, Mesh);
	}
}
