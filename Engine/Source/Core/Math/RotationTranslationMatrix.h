#pragma once

#include "CoreModule.h"
#include "Math/Matrix.h"
#include "Math/Rotator.h"

// Rotation by a rotator, then translation by an origin.
struct CORE_API FRotationTranslationMatrix : public FMatrix
{
	FRotationTranslationMatrix(const FRotator& Rot, const FVector& Origin);

	// The matrix of Rot with Origin, without building the translation first.
	static FMatrix Make(const FRotator& Rot, const FVector& Origin) { return FRotationTranslationMatrix(Rot, Origin); }
};
