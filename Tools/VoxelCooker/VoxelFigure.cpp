#include "VoxelFigure.h"

#include <limits>

namespace
{
// Cross-sections of the limbs around the cells a limb runs through: legs are two cells deep and two
// wide (Y from the leg's cell towards the right), arms two deep and one wide.
const FIntVector LegLow(-1, 0, 0);
const FIntVector LegHigh(0, 1, 0);
const FIntVector ArmLow(-1, 0, 0);
const FIntVector ArmHigh(0, 0, 0);

constexpr int32 HipZ = 8;       // top of the legs
constexpr int32 BeltZ = 9;      // the belt, then the torso above it
constexpr int32 ShoulderZ = 15; // top of the torso and of the arms
constexpr int32 HeadZ = 16;     // the head's lowest cells
constexpr int32 EyeZ = 18;
constexpr int32 TopZ = 21; // hair or headgear

FIntVector Middle(const FIntVector& A, const FIntVector& B)
{
	return FIntVector(
		FMath::RoundToInt(0.5f * float(A.X + B.X)), FMath::RoundToInt(0.5f * float(A.Y + B.Y)), FMath::RoundToInt(0.5f * float(A.Z + B.Z)));
}

// The torso slants with the lean: row Row of six is this far forward.
int32 LeanAt(int32 Lean, int32 Row)
{
	return FMath::RoundToInt(float(Lean * (Row + 1)) / 6.f);
}
} // namespace

// The cells of one frame, in the standing figure's cells, turned over onto the back when lying.
struct FVoxelFigure::FCells
{
	bool bLying = false;
	TMap<FIntVector, uint8> Cells;

	// Lying: (x, y, z) goes to (10 - z, y, x + 1), head towards -X, front up, body centred on X = 0.
	FIntVector Place(const FIntVector& P) const { return bLying ? FIntVector(10 - P.Z, P.Y, P.X + 1) : P; }

	void Put(const FIntVector& P, uint8 Value) { PutPlaced(Place(P), Value); }
	void PutPlaced(const FIntVector& P, uint8 Value)
	{
		if (P.Z >= 0)
		{
			Cells.FindOrAdd(P) = Value;
		}
	}
	void Box(const FIntVector& Low, const FIntVector& High, uint8 Value)
	{
		for (int32 Z = Low.Z; Z <= High.Z; ++Z)
		{
			for (int32 Y = Low.Y; Y <= High.Y; ++Y)
			{
				for (int32 X = Low.X; X <= High.X; ++X)
				{
					Put(FIntVector(X, Y, Z), Value);
				}
			}
		}
	}
	// A straight limb from A to B: at every step along it (one cell along its longest axis) a box of the
	// cross-section Low..High around the cell the line passes.
	void Limb(const FIntVector& A, const FIntVector& B, const FIntVector& Low, const FIntVector& High, uint8 Value)
	{
		const FIntVector Delta = B - A;
		const int32 Steps = FMath::Max(1, FIntVector(FMath::Abs(Delta.X), FMath::Abs(Delta.Y), FMath::Abs(Delta.Z)).GetMax());
		for (int32 Step = 0; Step <= Steps; ++Step)
		{
			const float T = float(Step) / float(Steps);
			const FIntVector P(A.X + FMath::RoundToInt(T * float(Delta.X)), A.Y + FMath::RoundToInt(T * float(Delta.Y)),
				A.Z + FMath::RoundToInt(T * float(Delta.Z)));
			Box(P + Low, P + High, Value);
		}
	}
};

FVoxelFigure::FVoxelFigure(const FFigureLook& InLook) : Look(InLook)
{
	Skin = Palette.AddColor('s', Look.Skin, 0.6f, 0.4f);
	Hair = Palette.AddColor('h', Look.Hair, 0.9f);
	Eye = Palette.AddColor('e', FColor(0x1E, 0x1E, 0x28), 0.3f, 0.6f);
	Top = Palette.AddColor('c', Look.Top);
	Sleeve = Palette.AddColor('a', Look.Sleeves);
	Belt = Palette.AddColor('b', Look.Belt, 0.5f);
	Pants = Palette.AddColor('p', Look.Pants);
	Shoe = Palette.AddColor('f', Look.Shoes, 0.6f);
	Headgear = Look.Headgear == EFigureHeadgear::Hair ? Hair : Palette.AddColor('t', Look.HeadgearColor, 0.7f);
	Vest = Look.bVest ? Palette.AddColor('v', Look.Vest, 0.7f) : Top;
	if (Look.Weapon != EFigureWeapon::None)
	{
		const bool bKnife = Look.Weapon == EFigureWeapon::Knife;
		WeaponBody = bKnife ? Palette.AddColor('m', Look.WeaponBody, 0.25f, 0.8f, 0.9f)
							: Palette.AddColor('g', Look.WeaponBody, 0.5f, 0.5f, 0.4f);
		WeaponDark = Palette.AddColor('k', Look.WeaponDark, 0.6f, 0.4f, 0.2f);
	}
	if (Look.Weapon == EFigureWeapon::Rifle)
	{
		WeaponSight = Palette.AddColor('l', Look.WeaponSight, 0.4f, 0.5f, 0.f, Look.WeaponSightGlow);
		Flash = Palette.AddColor('x', FColor(0xFF, 0xE0, 0x70), 0.5f, 0.5f, 0.f, 8.f);
	}
	Blood = Palette.AddColor('r', FColor(0x8A, 0x10, 0x10), 0.4f, 0.5f);
}

FVoxelModel FVoxelFigure::Animate(const TArray<FFigurePose>& Poses, float FPS) const
{
	TArray<FCells> Frames;
	FIntVector Low(std::numeric_limits<int32>::max());
	FIntVector High(std::numeric_limits<int32>::min());
	for (const FFigurePose& Pose : Poses)
	{
		FCells& Cells = Frames.AddDefaulted_GetRef();
		Cells.bLying = Pose.bLying;
		Draw(Pose, Cells);
		for (const auto& Pair : Cells.Cells)
		{
			for (int32 Axis = 0; Axis < 3; ++Axis)
			{
				Low[Axis] = FMath::Min(Low[Axis], Pair.Key[Axis]);
				High[Axis] = FMath::Max(High[Axis], Pair.Key[Axis]);
			}
		}
	}

	FVoxelModel Model = Palette;
	const FIntVector Size = High - Low + FIntVector(1);
	Model.Reset(Size.X, Size.Y, Size.Z, VoxelSize);
	Model.FPS = FPS;
	// The cell (0, 0, 0) is centred on the origin in X and Y and stands on it.
	Model.Anchor = FVector(0.f, 0.f, 0.f);
	Model.Offset = FVector((float(Low.X) - 0.5f) * VoxelSize, (float(Low.Y) - 0.5f) * VoxelSize, float(Low.Z) * VoxelSize);
	for (int32 Frame = 0; Frame < Frames.Num(); ++Frame)
	{
		if (Frame > 0)
		{
			Model.AddFrame();
		}
		for (const auto& Pair : Frames[Frame].Cells)
		{
			const FIntVector Cell = Pair.Key - Low;
			Model.Set(Frame, Cell.X, Cell.Y, Cell.Z, Pair.Value);
		}
	}
	return Model;
}

void FVoxelFigure::Draw(const FFigurePose& Pose, FCells& Out) const
{
	const int32 Drop = Pose.Drop;
	const int32 Lean = Pose.Lean;
	const int32 Torso = ShoulderZ - BeltZ - Pose.Bow;      // rows above the belt
	const FIntVector UpperBody(Lean, 0, -Drop - Pose.Bow); // moves the shoulders, arms and head

	const auto Leg = [&](int32 HipY, const FIntVector& Foot, const FIntVector& KneeAt)
	{
		const FIntVector Hip(0, HipY, HipZ - Drop);
		const FIntVector Ankle = Foot + FIntVector(0, 0, 1);
		const FIntVector Knee = KneeAt == FIntVector::NoneValue ? Middle(Hip, Ankle) : KneeAt;
		Out.Limb(Hip, Knee, LegLow, LegHigh, Pants);
		Out.Limb(Knee, Ankle, LegLow, LegHigh, Pants);
		Out.Box(Foot + FIntVector(-1, 0, 0), Foot + FIntVector(1, 1, 0), Shoe);
	};
	Leg(-2, Pose.LeftFoot, Pose.LeftKnee);
	Leg(1, Pose.RightFoot, Pose.RightKnee);

	Out.Box(FIntVector(-1, -2, BeltZ - Drop), FIntVector(1, 2, BeltZ - Drop), Belt);
	for (int32 Row = 0; Row < Torso; ++Row)
	{
		const int32 Z = BeltZ + 1 + Row - Drop;
		const int32 X = LeanAt(Lean, Row + ShoulderZ - BeltZ - Torso);
		Out.Box(FIntVector(X - 1, -2, Z), FIntVector(X + 1, 2, Z), Top);
		if (Look.bVest && Row > 0)
		{
			Out.Box(FIntVector(X + 2, -2, Z), FIntVector(X + 2, 2, Z), Vest);
			Out.Box(FIntVector(X - 2, -2, Z), FIntVector(X - 2, 2, Z), Vest);
		}
	}

	const auto Arm = [&](int32 ShoulderY, const FIntVector& HandAt, const FIntVector& ElbowAt)
	{
		const FIntVector Shoulder = FIntVector(0, ShoulderY, ShoulderZ) + UpperBody;
		const FIntVector Hand = HandAt + UpperBody;
		const FIntVector Elbow = ElbowAt == FIntVector::NoneValue ? Middle(Shoulder, Hand) : ElbowAt + UpperBody;
		Out.Limb(Shoulder, Elbow, ArmLow, ArmHigh, Sleeve);
		Out.Limb(Elbow, Hand, ArmLow, ArmHigh, Look.bShortSleeves ? Skin : Sleeve);
		Out.Box(Hand + ArmLow, Hand + ArmHigh, Skin);
	};
	Arm(-3, Pose.LeftHand, Pose.LeftElbow);
	Arm(3, Pose.RightHand, Pose.RightElbow);

	DrawHead(Pose, Out);
	DrawWeapon(Pose, Out);

	if (Pose.bWounded)
	{
		const int32 Front = Lean + 2;
		const int32 Z = 12 - Drop - Pose.Bow;
		for (const FIntVector& Spatter : {FIntVector(0, 0, 1), FIntVector(0, -1, 0), FIntVector(0, 1, 1), FIntVector(1, 0, 2),
				 FIntVector(1, 1, 0), FIntVector(2, -1, 2)})
		{
			Out.Put(FIntVector(Front, 0, Z) + Spatter, Blood);
		}
	}
	if (Pose.bLying && Pose.BloodPool > 0)
	{
		// An ellipse on the floor under the torso, longer along the body, around what lies there.
		const int32 Radius = Pose.BloodPool;
		for (int32 Y = -Radius; Y <= Radius; ++Y)
		{
			for (int32 X = -Radius - 2; X <= Radius + 2; ++X)
			{
				const float U = float(X) / float(Radius + 2);
				const float V = float(Y) / float(Radius);
				const FIntVector Cell(X - 3, Y, 0);
				if (U * U + V * V <= 1.f && !Out.Cells.Contains(Cell))
				{
					Out.PutPlaced(Cell, Blood);
				}
			}
		}
	}
}

void FVoxelFigure::DrawHead(const FFigurePose& Pose, FCells& Out) const
{
	const int32 X = Pose.Lean;
	const int32 Z = -Pose.Drop - Pose.Bow;
	Out.Box(FIntVector(X - 2, -2, HeadZ + Z), FIntVector(X + 1, 2, TopZ - 1 + Z), Skin);
	Out.Put(FIntVector(X + 1, -1 + Pose.Look, EyeZ + Z), Eye);
	Out.Put(FIntVector(X + 1, 1 + Pose.Look, EyeZ + Z), Eye);

	const auto Crown = [&](int32 Grow, int32 Level, uint8 Value)
	{ Out.Box(FIntVector(X - 2 - Grow, -2 - Grow, Level + Z), FIntVector(X + 1 + Grow, 2 + Grow, Level + Z), Value); };
	switch (Look.Headgear)
	{
		case EFigureHeadgear::Hair:
		case EFigureHeadgear::Headband:
			Crown(0, TopZ, Hair);
			Out.Box(FIntVector(X - 2, -2, EyeZ - 1 + Z), FIntVector(X - 2, 2, TopZ - 1 + Z), Hair);
			Out.Box(FIntVector(X - 1, -2, TopZ - 1 + Z), FIntVector(X - 1, -2, TopZ - 1 + Z), Hair);
			Out.Box(FIntVector(X - 1, 2, TopZ - 1 + Z), FIntVector(X - 1, 2, TopZ - 1 + Z), Hair);
			if (Look.Headgear == EFigureHeadgear::Headband)
			{
				// A ring around the top of the forehead.
				for (int32 Y = -2; Y <= 2; ++Y)
				{
					for (int32 BandX = X - 2; BandX <= X + 1; ++BandX)
					{
						if (Y == -2 || Y == 2 || BandX == X - 2 || BandX == X + 1)
						{
							Out.Put(FIntVector(BandX, Y, EyeZ + 2 + Z), Headgear);
						}
					}
				}
			}
			break;
		case EFigureHeadgear::Beanie:
			Crown(0, TopZ, Headgear);
			Crown(0, TopZ - 1, Headgear);
			Out.Box(FIntVector(X - 2, -2, EyeZ - 1 + Z), FIntVector(X - 2, 2, TopZ - 2 + Z), Hair);
			break;
		case EFigureHeadgear::Helmet:
			Crown(0, TopZ, Headgear);
			Crown(1, TopZ - 1, Headgear);
			Out.Box(FIntVector(X - 2, -2, EyeZ + Z), FIntVector(X - 2, 2, TopZ - 2 + Z), Headgear);
			break;
	}
}

void FVoxelFigure::DrawWeapon(const FFigurePose& Pose, FCells& Out) const
{
	if (Look.Weapon == EFigureWeapon::None)
	{
		return;
	}
	const bool bRifle = Look.Weapon == EFigureWeapon::Rifle;
	if (Pose.WeaponPlace == EFigureWeaponPlace::OnFloor)
	{
		// Beside the figure's right side, along X, flat on the floor wherever the figure lies.
		const int32 Length = bRifle ? 9 : 4;
		for (int32 Step = 0; Step < Length; ++Step)
		{
			const bool bDark = bRifle ? (Step < 2 || Step >= 6) : Step == 0;
			Out.PutPlaced(FIntVector(Step - Length / 2, 5, 0), bDark ? WeaponDark : WeaponBody);
		}
		return;
	}

	const FIntVector Grip = Pose.RightHand + FIntVector(Pose.Lean, 0, -Pose.Drop - Pose.Bow);
	const FIntVector Dir = Pose.WeaponDir;
	if (!bRifle)
	{
		// The handle just past the fist, then the blade.
		Out.Put(Grip + Dir, WeaponDark);
		Out.Put(Grip + Dir * 2, WeaponBody);
		Out.Put(Grip + Dir * 3, WeaponBody);
		return;
	}
	// The stock behind the grip, the body with its magazine and sight, the barrel.
	for (int32 Step = -2; Step <= 6; ++Step)
	{
		Out.Put(Grip + Dir * Step, Step >= 0 && Step <= 3 ? WeaponBody : WeaponDark);
	}
	Out.Put(Grip + Dir + FIntVector(0, 0, -1), WeaponDark);
	Out.Put(Grip + Dir * 2 + FIntVector(0, 0, 1), WeaponSight);
	if (Pose.bMuzzleFlash)
	{
		const FIntVector Muzzle = Grip + Dir * 7;
		Out.Put(Muzzle, Flash);
		Out.Put(Muzzle + Dir, Flash);
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			if (Dir[Axis] == 0)
			{
				FIntVector Side(0, 0, 0);
				Side[Axis] = 1;
				Out.Put(Muzzle + Side, Flash);
				Out.Put(Muzzle - Side, Flash);
			}
		}
	}
}
