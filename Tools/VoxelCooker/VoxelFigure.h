#pragma once

#include "CoreMinimal.h"
#include "Math/IntVector.h"
#include "VoxelModel.h"

// What a figure wears on its head.
enum class EFigureHeadgear : uint8
{
	Hair,
	Headband, // hair with a band around it
	Beanie,
	Helmet, // with a brim one cell wider than the head
};

// What a figure holds in its right hand.
enum class EFigureWeapon : uint8
{
	None,
	Rifle,
	Knife,
};

// How a figure looks: its colours and what it wears and carries.
struct FFigureLook
{
	FColor Skin;
	FColor Hair;
	FColor Top;     // shirt or jacket
	FColor Sleeves; // the upper arms; the forearms are bare when bShortSleeves
	FColor Belt;
	FColor Pants;
	FColor Shoes;
	EFigureHeadgear Headgear = EFigureHeadgear::Hair;
	FColor HeadgearColor;
	bool bShortSleeves = false;
	bool bVest = false; // plates in front of and behind the torso
	FColor Vest;
	EFigureWeapon Weapon = EFigureWeapon::None;
	FColor WeaponBody;
	FColor WeaponDark;           // stock, barrel or knife handle
	FColor WeaponSight;          // the rifle's sight, drawn glowing when WeaponSightGlow is above 0
	float WeaponSightGlow = 0.f; // emissive value of the sight
};

// Where the figure's weapon is.
enum class EFigureWeaponPlace : uint8
{
	InHand,  // along WeaponDir from the right hand
	OnFloor, // dropped beside the figure
};

// One pose, in cells of the standing figure: X forward, Y to the figure's right, Z up, (0, 0, 0) the
// floor cell under the middle of the body. Standing, the shoes fill z = 0, the legs 1 to 8, the belt 9,
// the torso 10 to 15 and the head 16 to 20; headgear or hair tops it at 21.
struct FFigurePose
{
	// The legs' top sinks by Drop cells and the body above with it (crouching, kneeling).
	int32 Drop = 0;
	// The shoulders and head move Lean cells forward (back when negative); the torso slants between.
	int32 Lean = 0;
	// The eyes look this many cells to the right (left when negative): -1, 0 or 1.
	int32 Look = 0;
	// The torso bends over: it is Bow cells shorter and the shoulders and head sink with it.
	int32 Bow = 0;
	// Where each shoe is (the cell behind its toe, on the floor at z = 0 or lifted; a leg is two cells
	// wide, from the shoe's Y to the right) and each knee. A knee of NoneValue is midway down its leg.
	FIntVector LeftFoot = FIntVector(0, -2, 0);
	FIntVector RightFoot = FIntVector(0, 1, 0);
	FIntVector LeftKnee = FIntVector::NoneValue;
	FIntVector RightKnee = FIntVector::NoneValue;
	// Where each hand and elbow is, in the upper body's cells (before Drop, Bow and Lean move them).
	// Hanging, the hands are at z = 9 beside the legs; an elbow of NoneValue is midway along its arm.
	FIntVector LeftHand = FIntVector(0, -3, 9);
	FIntVector RightHand = FIntVector(0, 3, 9);
	FIntVector LeftElbow = FIntVector::NoneValue;
	FIntVector RightElbow = FIntVector::NoneValue;
	// The weapon runs from the right hand along WeaponDir, one cell per step (a step may be diagonal).
	EFigureWeaponPlace WeaponPlace = EFigureWeaponPlace::InHand;
	FIntVector WeaponDir = FIntVector(1, 0, 0);
	bool bMuzzleFlash = false; // a burst of light at the rifle's muzzle
	bool bWounded = false;     // red spatter on the chest
	// Lying on the back, head towards -X, the middle of the body over the origin. Cells that would end
	// up below the floor are dropped.
	bool bLying = false;
	int32 BloodPool = 0; // lying: the radius, in cells, of a pool on the floor under the torso
};

// Draws a voxel figure in poses. A figure is made from boxes and straight limbs, so a pose only says
// where the feet, knees, hands and elbows go.
class FVoxelFigure
{
public:
	static constexpr float VoxelSize = 8.f; // centimetres per cell: 22 cells make 176 cm
	static constexpr int32 Height = 22;

	explicit FVoxelFigure(const FFigureLook& InLook);

	// One frame per pose, shown at FPS (0: a single mesh). The grid just holds every frame's cells;
	// the middle of the body stands on the mesh's origin.
	FVoxelModel Animate(const TArray<FFigurePose>& Poses, float FPS) const;

private:
	struct FCells;
	void Draw(const FFigurePose& Pose, FCells& Out) const;
	void DrawHead(const FFigurePose& Pose, FCells& Out) const;
	void DrawWeapon(const FFigurePose& Pose, FCells& Out) const;

	FFigureLook Look;
	FVoxelModel Palette; // holds only the palette; the symbols below are its indices
	uint8 Skin = 0;
	uint8 Hair = 0;
	uint8 Eye = 0;
	uint8 Top = 0;
	uint8 Sleeve = 0;
	uint8 Belt = 0;
	uint8 Pants = 0;
	uint8 Shoe = 0;
	uint8 Headgear = 0;
	uint8 Vest = 0;
	uint8 WeaponBody = 0;
	uint8 WeaponDark = 0;
	uint8 WeaponSight = 0;
	uint8 Flash = 0;
	uint8 Blood = 0;
};
