#include "Shaders/ShaderSources.h"

// The View block, shared by the programs that read it. Rows of the FViewUniformShaderParameters
// struct (see ViewUniformShaderParameters.h).
#define VIEW_BLOCK                                                                                                                         \
	"uniform vec4 View[15];\n"                                                                                                             \
	"#define TranslatedWorldToClip mat4(View[0], View[1], View[2], View[3])\n"                                                             \
	"#define ViewOrigin View[4].xyz\n"                                                                                                     \
	"#define SunDirection View[5].xyz\n"                                                                                                   \
	"#define SunColor View[6].rgb\n"                                                                                                       \
	"#define SkyColor View[7].rgb\n"                                                                                                       \
	"#define GroundColor View[8].rgb\n"                                                                                                    \
	"#define FogColor View[9].rgb\n"                                                                                                       \
	"#define FogStart View[10].x\n"                                                                                                        \
	"#define FogDensity View[10].y\n"                                                                                                      \
	"#define FogMaxOpacity View[10].z\n"                                                                                                   \
	"#define Exposure View[10].w\n"                                                                                                        \
	"#define ClipToTranslatedWorld mat4(View[11], View[12], View[13], View[14])\n"

// Shared colour helpers: sRGB decode (a cubic fit, cheap per vertex), sRGB encode and a gentle filmic
// curve.
#define COLOR_HELPERS                                                                                                                      \
	"vec3 SRGBToLinear(vec3 c) { return c * (c * (c * 0.305306011 + 0.682171111) + 0.012522878); }\n" /* 0.3% */                           \
	"vec3 LinearToSRGB(vec3 c) { c = max(c, 0.0); return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c)); }\n" \
	"vec3 Tonemap(vec3 c) { c *= Exposure; return clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0); }\n"

namespace ShaderSources
{
// NOTE: llvmpipe shades vertices and sets up triangles on one thread, and setup cost grows with every
// interpolated value, so the base pass lights each vertex and hands one vec4 to the pixel stage. Voxel
// faces are flat, so per-vertex diffuse and ambient are exact there; fog is per pixel.
const char* const BasePassVertex = VIEW_BLOCK COLOR_HELPERS
	"uniform vec4 Primitive[9];\n"
	"#define LocalToWorld mat4(Primitive[0], Primitive[1], Primitive[2], Primitive[3])\n"
	"#define WorldToLocal mat4(Primitive[4], Primitive[5], Primitive[6], Primitive[7])\n"
	// Rows of FMaterialUniformShaderParameters.
	"uniform vec4 Material[3];\n"
	"#define BaseColorTint Material[0]\n"
	"#define UseVertexColor Material[1].x\n"
	"#define UseSurfaceChannels Material[1].y\n"
	"#define EmissiveScale Material[1].z\n"
	"#define Unlit Material[1].w\n"
	"#define ConstantChannels Material[2]\n" // metallic, specular, roughness, emissive
	"layout(location = 0) in vec3 InPosition;\n"
	"layout(location = 2) in vec4 InTangentZ;\n"
	"layout(location = 3) in vec4 InColor;\n"
	"layout(location = 5) in vec2 InUV1;\n" // metallic, specular
	"layout(location = 6) in vec2 InUV2;\n" // roughness, emissive
	"out vec4 LitColorAndDepth;\n"
	"void main()\n"
	"{\n"
	"    vec3 WorldPosition = (LocalToWorld * vec4(InPosition, 1.0)).xyz;\n"
	"    gl_Position = TranslatedWorldToClip * vec4(WorldPosition - ViewOrigin, 1.0);\n"
	"    vec3 Base = BaseColorTint.rgb * mix(vec3(1.0), SRGBToLinear(InColor.rgb), UseVertexColor);\n"
	"    vec4 Channels = clamp(mix(ConstantChannels, vec4(InUV1, InUV2), UseSurfaceChannels), vec4(0.0), vec4(1.0, 1.0, 1.0, 64.0));\n"
	"    float Metallic = Channels.x;\n"
	"    float Roughness = max(Channels.z, 0.04);\n"
	// Normals go through the inverse transpose, so non-uniform scale keeps them perpendicular.
	"    vec3 N = normalize((vec4(InTangentZ.xyz * 2.0 - 1.0, 0.0) * WorldToLocal).xyz);\n"
	"    vec3 ToEye = ViewOrigin - WorldPosition;\n"
	"    vec3 V = normalize(ToEye);\n"
	// Two-sided surfaces are lit from the side the viewer sees.
	"    if (dot(N, V) < 0.0) N = -N;\n"
	"    vec3 L = normalize(SunDirection);\n"
	"    float NoL = max(dot(N, L), 0.0);\n"
	"    float NoH = max(dot(N, normalize(L + V)), 0.0);\n"
	// Blinn-Phong lobe matched roughly to a GGX of the same roughness, energy-normalised.
	"    float Alpha = Roughness * Roughness;\n"
	"    float Power = clamp(2.0 / (Alpha * Alpha) - 2.0, 1.0, 2048.0);\n"
	"    vec3 F0 = mix(vec3(0.08 * Channels.y), Base, Metallic);\n"
	// Most voxels have no specular; their vertices skip the lobe.
	"    vec3 SpecularLight = vec3(0.0);\n"
	"    if (max(F0.r, max(F0.g, F0.b)) > 0.0 && NoL > 0.0)\n"
	"        SpecularLight = F0 * ((Power + 8.0) / 25.1327) * pow(NoH, Power) * NoL;\n"
	"    vec3 Diffuse = Base * (1.0 - Metallic);\n"
	"    vec3 Ambient = mix(GroundColor, SkyColor, N.z * 0.5 + 0.5) * (Diffuse + F0 * 0.5);\n"
	"    vec3 Lit = Ambient + SunColor * (Diffuse * NoL + SpecularLight);\n"
	"    vec3 Color = mix(Lit, Base, Unlit) + Base * Channels.w * EmissiveScale;\n"
	// Fog goes by view depth (clip w), which interpolates exactly across a face of any size.
	"    LitColorAndDepth = vec4(Color, gl_Position.w);\n"
	"}\n";

const char* const BasePassPixel = VIEW_BLOCK COLOR_HELPERS
	"uniform vec4 Material[3];\n"
	"in vec4 LitColorAndDepth;\n"
	"out vec4 OutColor;\n"
	"void main()\n"
	"{\n"
	"    float Fog = (1.0 - exp(-FogDensity * max(LitColorAndDepth.a - FogStart, 0.0))) * FogMaxOpacity;\n"
	"    vec3 Color = mix(LitColorAndDepth.rgb, FogColor, Fog);\n"
	"    OutColor = vec4(LinearToSRGB(Tonemap(Color)), Material[0].a);\n"
	"}\n";

// The sky is coloured per vertex of a coarse screen grid (cheap on a software rasteriser) and drawn
// behind the scene: only pixels still at the far depth pass.
const char* const SkyVertex = VIEW_BLOCK COLOR_HELPERS
	"const int GridX = 16;\n"
	"const int GridY = 12;\n"
	"out vec3 SkyColorSRGB;\n"
	"void main()\n"
	"{\n"
	"    int Quad = gl_VertexID / 6;\n"
	"    int Corner = gl_VertexID - Quad * 6;\n"
	"    ivec2 Offsets[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));\n"
	"    ivec2 Cell = ivec2(Quad - (Quad / GridX) * GridX, Quad / GridX) + Offsets[Corner];\n"
	"    vec2 ClipXY = vec2(Cell) / vec2(GridX, GridY) * 2.0 - 1.0;\n"
	// The view direction through this point: its position on the near plane.
	"    vec4 NearPoint = ClipToTranslatedWorld * vec4(ClipXY, -1.0, 1.0);\n"
	"    vec3 D = normalize(NearPoint.xyz / NearPoint.w);\n"
	"    vec3 Zenith = SkyColor * vec3(0.5, 0.65, 0.95);\n"
	"    vec3 Color = D.z > 0.0 ? mix(FogColor, Zenith, pow(D.z, 0.6)) : mix(FogColor, GroundColor * 0.6, clamp(-D.z * 4.0, 0.0, 1.0));\n"
	"    float Sun = max(dot(D, normalize(SunDirection)), 0.0);\n"
	"    Color += SunColor * (pow(Sun, 48.0) * 0.6 + pow(Sun, 6.0) * 0.12);\n"
	"    SkyColorSRGB = LinearToSRGB(Tonemap(Color));\n"
	"    gl_Position = vec4(ClipXY, 1.0, 1.0);\n"
	"}\n";

const char* const SkyPixel = "in vec3 SkyColorSRGB;\n"
							 "out vec4 OutColor;\n"
							 "void main()\n"
							 "{\n"
							 "    OutColor = vec4(SkyColorSRGB, 1.0);\n"
							 "}\n";

const char* const CanvasVertex = "uniform vec4 Canvas[1];\n" // x, y: 2 / viewport size in pixels
								 "layout(location = 0) in vec3 InPosition;\n"
								 "layout(location = 3) in vec4 InColor;\n"
								 "out vec4 Color;\n"
								 "void main()\n"
								 "{\n"
								 "    Color = InColor;\n"
								 "    gl_Position = vec4(InPosition.x * Canvas[0].x - 1.0, 1.0 - InPosition.y * Canvas[0].y, 0.0, 1.0);\n"
								 "}\n";

const char* const CanvasPixel = "in vec4 Color;\n"
								"out vec4 OutColor;\n"
								"void main()\n"
								"{\n"
								"    OutColor = Color;\n"
								"}\n";
} // namespace ShaderSources
