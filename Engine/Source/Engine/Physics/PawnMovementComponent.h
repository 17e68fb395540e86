#pragma once

#include "EngineModule.h"
#include "Physics/NavMovementComponent.h"

class APawn;

// Moves a pawn: movement input collects on the pawn (APawn::AddMovementInput) and is consumed here
// once per tick.
UCLASS()
class ENGINE_API UPawnMovementComponent : public UNavMovementComponent
{
	GENERATED_CLASS(UPawnMovementComponent, UNavMovementComponent)
public:
	UPawnMovementComponent();

	virtual void SetUpdatedComponent(USceneComponent* NewUpdatedComponent) override;

	void AddInputVector(FVector WorldVector, bool bForce = false);
	FVector GetPendingInputVector() const;
	FVector GetLastInputVector() const;
	FVector ConsumeInputVector();
	bool IsMoveInputIgnored() const;
	APawn* GetPawnOwner() const { return PawnOwner; }

	virtual void RequestPathMove(const FVector& MoveInput) override;

protected:
	UPROPERTY() APawn* PawnOwner = nullptr;
};
