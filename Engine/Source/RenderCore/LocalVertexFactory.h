#pragma once

#include "VertexFactory.h"

// The vertex factory of ordinary meshes: position, tangent basis (X and Z; the binormal sign in
// TangentZ's W), colour and up to four texture coordinate sets, each from any vertex buffer.
class RENDERCORE_API FLocalVertexFactory : public FVertexFactory
{
public:
	static constexpr int32 MaxTextureCoordinates = 4;

	struct FDataType
	{
		FVertexStreamComponent PositionComponent;
		FVertexStreamComponent TangentBasisComponents[2];   // [0] TangentX, [1] TangentZ
		TArray<FVertexStreamComponent> TextureCoordinates;  // 0..MaxTextureCoordinates-1, in order
		FVertexStreamComponent LightMapCoordinateComponent; // kept for callers; no built-in shader reads it
		FVertexStreamComponent ColorComponent;
	};

	FLocalVertexFactory() = default;
	explicit FLocalVertexFactory(ERHIFeatureLevel::Type InFeatureLevel) : FVertexFactory(InFeatureLevel) {}

	// Rendering thread: takes the streams and rebuilds the declaration when already initialised.
	void SetData(const FDataType& InData);
	const FDataType& GetData() const { return Data; }

	void InitRHI() override;
	const TCHAR* GetFriendlyName() const override { return TEXT("FLocalVertexFactory"); }

protected:
	FDataType Data;
};
