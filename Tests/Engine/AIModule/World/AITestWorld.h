#pragma once

// A headless world with a fixed time step, blocks for floors and walls, and characters driven by an AI
// controller that records every completed move.

#include "AIController.h"
#include "TestBlockActor.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Character.h"

#include <gtest/gtest.h>

#include <vector>

// Keeps what OnMoveCompleted hears, and whether its base version ran.
UCLASS()
class ARecordingAIController : public AAIController
{
	GENERATED_CLASS(ARecordingAIController, AAIController)
public:
	ARecordingAIController() = default;

	struct FCompletion
	{
		FAIRequestID RequestID;
		FPathFollowingResult Result;
	};
	std::vector<FCompletion> Completions;
	// A move to request from inside OnMoveCompleted, once.
	bool bMoveAgainOnCompletion = false;
	FVector MoveAgainTo = FVector::ZeroVector;

	void OnMoveCompleted(FAIRequestID RequestID, const FPathFollowingResult& Result) override;
};

// Listens to ReceiveMoveCompleted.
UCLASS()
class UMoveCompletedListener : public UObject
{
	GENERATED_CLASS(UMoveCompletedListener, UObject)
public:
	UMoveCompletedListener() = default;
	std::vector<std::pair<uint32, EPathFollowingResult::Type>> Heard;
	UFUNCTION() void OnMoveDone(FAIRequestID RequestID, EPathFollowingResult::Type Result)
	{
		Heard.emplace_back(RequestID.GetID(), Result);
	}
};

struct FAITestWorld : public ::testing::Test
{
	UWorld* World = nullptr;
	static constexpr float Step = 1.f / 60.f;

	FAITestWorld();
	~FAITestWorld() override;

	void Tick(float Seconds);
	// Ticks until the controller has heard of RequestID finishing, at most MaxSeconds; true when it did.
	bool TickUntilCompleted(ARecordingAIController* Controller, FAIRequestID RequestID, float MaxSeconds);
	// A box that blocks everything, from Min to Max.
	ATestBlockActor* AddBlock(const FVector& Min, const FVector& Max);
	// A 40 m floor with its top at Z = 0.
	void AddFloor();
	// A character standing on the floor at (X, Y), possessed by a recording AI controller.
	ARecordingAIController* AddAICharacter(float X, float Y);
};

inline const ARecordingAIController::FCompletion* FindCompletion(const ARecordingAIController* Controller, FAIRequestID RequestID)
{
	for (const ARecordingAIController::FCompletion& Completion : Controller->Completions)
	{
		if (Completion.RequestID == RequestID)
		{
			return &Completion;
		}
	}
	return nullptr;
}
