/*
 * Brackets a run of moves: the constructor opens deferred movement on the component and the
 * destructor closes it, through a weak pointer.
 */
#include "Components/ScopedMovementUpdate.h"

FScopedMovementUpdate::FScopedMovementUpdate(USceneComponent* Component, EScopedUpdate::Type ScopeBehavior)
{
	// Owner stays unset for a null component or ImmediateUpdates, so the destructor then ends
	// nothing.
	if (Component && ScopeBehavior == EScopedUpdate::DeferredUpdates)
	{
		Owner = Component;
		Component->BeginDeferredMovement();
	}
}

FScopedMovementUpdate::~FScopedMovementUpdate()
{
	if (USceneComponent* Component = Owner.Get())
	{
		Component->EndDeferredMovement();
	}
}
