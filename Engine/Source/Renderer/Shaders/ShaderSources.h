#pragma once

// GLSL 3.30 core sources of the built-in programs (the RHI adds the #version line). Vertex inputs use
// the EVertexAttribute slots; uniform blocks are vec4 arrays named after their uniform buffer layout.
namespace ShaderSources
{
// Lit opaque surfaces: blocks View, Primitive, Material.
extern const char* const BasePassVertex;
extern const char* const BasePassPixel;
// The sky behind everything: a grid of SkyGridTriangles triangles over the screen at the far plane,
// made from the vertex index alone; block View.
constexpr unsigned SkyGridTriangles = 16 * 12 * 2;
extern const char* const SkyVertex;
extern const char* const SkyPixel;
// Screen-space canvas items: position in pixels (slot 0), colour (slot 3); block Canvas.
extern const char* const CanvasVertex;
extern const char* const CanvasPixel;
} // namespace ShaderSources
