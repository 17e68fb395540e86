/*
 * Writes the matrix of a rotator and an origin in closed form: rows 0 to 2 are the rotated axes,
 * row 3 is the origin.
 */
#include "Math/RotationTranslationMatrix.h"

FRotationTranslationMatrix::FRotationTranslationMatrix(const FRotator& Rot, const FVector& Origin)
{
	float SP, SY, SR;
	float CP, CY, CR;
	FMath::SinCosDegrees(&SP, &CP, Rot.Pitch);
	FMath::SinCosDegrees(&SY, &CY, Rot.Yaw);
	FMath::SinCosDegrees(&SR, &CR, Rot.Roll);

	// Equals FRotator::Vector(); a yaw of 90 alone gives (0, 1, 0).
	M[0][0] = CP * CY;
	M[0][1] = CP * SY;
	M[0][2] = SP;
	M[0][3] = 0.f;

	M[1][0] = SR * SP * CY - CR * SY;
	M[1][1] = SR * SP * SY + CR * CY;
	M[1][2] = -SR * CP;
	M[1][3] = 0.f;

	M[2][0] = -(CR * SP * CY + SR * SY);
	M[2][1] = CY * SR - CR * SP * SY;
	M[2][2] = CR * CP;
	M[2][3] = 0.f;

	M[3][0] = Origin.X;
	M[3][1] = Origin.Y;
	M[3][2] = Origin.Z;
	M[3][3] = 1.f;
}
