/*
 * Turns mesh sections into GPU resources and manages their lifetime. The constructor converts the
 * data and queues the initialisations; the last Release queues the deletion. Render commands run
 * in order, so the destructor finds those initialisations done and can release the resources
 * directly.
 */
#include "VoxelMeshRenderData.h"

#include "RenderingThread.h"
#include "VoxelMeshRenderSection.h"
#include "VoxelRenderVertex.h"

FVoxelMeshRenderData::FVoxelMeshRenderData(const TArray<FVoxelMeshSection>& InSections)
{
	// Slots start null and skipped sections stay so, which keeps slot and section indices equal.
	Sections.SetNumZeroed(InSections.Num());
	for (int32 SectionIndex = 0; SectionIndex < InSections.Num(); ++SectionIndex)
	{
		const FVoxelMeshSection& Source = InSections[SectionIndex];
		if (Source.IndexBuffer.Num() == 0 || Source.VertexBuffer.Num() == 0)
		{
			continue;
		}
		FVoxelMeshRenderSection* Section = new FVoxelMeshRenderSection();
		Section->VertexBuffer.Vertices.SetNumUninitialized(Source.VertexBuffer.Num());
		for (int32 VertexIndex = 0; VertexIndex < Source.VertexBuffer.Num(); ++VertexIndex)
		{
			ConvertToRenderVertex(Section->VertexBuffer.Vertices[VertexIndex], Source.VertexBuffer[VertexIndex]);
		}
		Section->IndexBuffer.Indices = Source.IndexBuffer;

		InitVoxelVertexFactory(&Section->VertexFactory, &Section->VertexBuffer);
		// The vertex buffer is queued ahead of the factory that reads it.
		BeginInitResource(&Section->VertexBuffer);
		BeginInitResource(&Section->IndexBuffer);
		BeginInitResource(&Section->VertexFactory);
		Sections[SectionIndex] = Section;
	}
}

FVoxelMeshRenderData::~FVoxelMeshRenderData()
{
	for (FVoxelMeshRenderSection* Section : Sections)
	{
		if (Section)
		{
			Section->VertexBuffer.ReleaseResource();
			Section->IndexBuffer.ReleaseResource();
			Section->VertexFactory.ReleaseResource();
			delete Section;
		}
	}
}

uint32 FVoxelMeshRenderData::AddRef() const
{
	return uint32(++NumRefs);
}

uint32 FVoxelMeshRenderData::Release() const
{
	// The result is kept in a local because the deletion below may run at once, after which
	// NumRefs no longer exists.
	const int32 Remaining = --NumRefs;
	if (Remaining == 0)
	{
		const FVoxelMeshRenderData* Doomed = this;
		// Runs at once on the rendering thread (a proxy's deletion) and when rendering is not threaded.
		ENQUEUE_RENDER_COMMAND(DeleteVoxelMeshRenderData)([Doomed]() { delete Doomed; });
	}
	return uint32(Remaining);
}
