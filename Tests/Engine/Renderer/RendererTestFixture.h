#pragma once

#include "Rendering/SceneView.h"
#include "Scene.h"
#include "TestMeshComponent.h"
#include "TestRHI.h"
#include "WorldFixture.h"

#include <gtest/gtest.h>

// A null RHI and a render scene of no world; with the parameter true the commands go through a
// rendering thread. Components are made outside any world and handed to the scene directly.
class FRendererTest : public ::testing::TestWithParam<bool>
{
protected:
	void SetUp() override
	{
		FHeadlessEngine::StartupObjectSystem();
		FTestRHI::StartNull(GetParam());
		Scene = new FScene(nullptr, GMaxRHIFeatureLevel);
	}

	void TearDown() override
	{
		Scene->Release();
		FTestRHI::Stop();
	}

	// A unit box of the colour at Location (its centre), placed and with its bounds computed.
	UTestMeshComponent* MakeBox(const FVector& Location, float HalfSize = 50.f, FColor Color = FColor(200, 40, 30, 255))
	{
		UTestMeshComponent* Component = NewObject<UTestMeshComponent>(GetTransientPackage());
		Component->AddBox(FVector(-HalfSize, -HalfSize, -HalfSize), FVector(HalfSize, HalfSize, HalfSize), Color);
		Component->SetWorldLocation(Location);
		Component->UpdateBounds();
		return Component;
	}

	static FSceneViewInitOptions LookingAlongX(const FVector& Location = FVector(0.f, 0.f, 0.f), float Yaw = 0.f)
	{
		FSceneViewInitOptions View;
		View.ViewLocation = Location;
		View.ViewRotation = FRotator(0.f, Yaw, 0.f);
		View.FOV = 90.f;
		View.ViewRectSize = FIntPoint(640, 360);
		return View;
	}

	static FNullDynamicRHI& NullRHI() { return FTestRHI::NullRHI(); }

	FScene* Scene = nullptr;
};
