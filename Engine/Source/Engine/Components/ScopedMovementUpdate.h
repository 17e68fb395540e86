#pragma once

#include "Components/SceneComponent.h"

namespace EScopedUpdate
{
enum Type
{
	ImmediateUpdates,
	DeferredUpdates,
};
}

// Moves a component several times while its children follow only once: while the scope lasts (the
// outermost one, when scopes nest) a move of the component updates its own transform, bounds and body,
// and its children take their place from it when the scope ends. A movement component's several sweeps
// in one tick move the children once.
class ENGINE_API FScopedMovementUpdate
{
public:
	explicit FScopedMovementUpdate(USceneComponent* Component, EScopedUpdate::Type ScopeBehavior = EScopedUpdate::DeferredUpdates);
	~FScopedMovementUpdate();

	FScopedMovementUpdate(const FScopedMovementUpdate&) = delete;
	FScopedMovementUpdate& operator=(const FScopedMovementUpdate&) = delete;

private:
	TWeakObjectPtr<USceneComponent> Owner; // the component may go during the moves
};
