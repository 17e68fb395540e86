/*
 * Builds voxel models cell by cell and returns them as one list of path, description and model.
 * Each generator sizes its grid with Reset, gets colour indices from AddColor, then writes those
 * indices into a frame through Set or FillBox, whose corner cells are both inclusive. Colour
 * variation comes from Hash over patch, slab or brick coordinates, with a separate salt for each
 * pattern, so changing a salt or a coordinate formula redraws that pattern.
 */
#include "VoxelModelGenerators.h"

#include "CharacterModels.h"

namespace
{
// A fixed integer hash in [0, 1): the same cell always gets the same pattern.
float Hash(int32 A, int32 B, int32 Salt)
{
	// The casts to uint32 let the products wrap; overflow of signed integers would be undefined.
	uint32 H = uint32(A) * 0x8da6b343u ^ uint32(B) * 0xd8163841u ^ uint32(Salt) * 0xcb1ab31fu;
	H ^= H >> 13;
	H *= 0x5bd1e995u;
	H ^= H >> 15;
	// A float holds 24 bits exactly, so the largest result stays just below 1. Callers that pick a
	// colour with int32(Hash * 3.f) rely on this to get an index from 0 to 2.
	return float(H & 0xffffffu) / float(0x1000000);
}

constexpr float EnvironmentVoxelSize = 20.f;
constexpr int32 TileCells = 20;
constexpr int32 FieldCells = 100;

// A square of grass one cell high, top at z = 0: patches of PatchCells x PatchCells cells, dark where
// their roll is below DarkBelow, light below LightBelow.
FVoxelModel Grass(int32 Cells, int32 PatchCells, int32 Salt, float DarkBelow, float LightBelow)
{
	FVoxelModel Model;
	Model.Reset(Cells, Cells, 1, EnvironmentVoxelSize);
	// The anchor is a fraction of the grid's size: half of X and Y and all of Z put the origin in
	// the middle of the top face.
	Model.Anchor = FVector(0.5f, 0.5f, 1.f);
	const uint8 Green = Model.AddColor('g', FColor(0x3F, 0x6A, 0x28), 0.9f, 0.2f);
	const uint8 Dark = Model.AddColor('d', FColor(0x34, 0x5A, 0x21), 0.9f, 0.2f);
	const uint8 Light = Model.AddColor('l', FColor(0x54, 0x7F, 0x37), 0.9f, 0.2f);
	for (int32 Y = 0; Y < Cells; ++Y)
	{
		for (int32 X = 0; X < Cells; ++X)
		{
			// Integer division gives a whole patch one roll: with PatchCells 5, X 0 to 4 fall in
			// patch 0 and X 5 to 9 in patch 1.
			const float Roll = Hash(X / PatchCells, Y / PatchCells, Salt);
			// The limits are cumulative, so LightBelow must exceed DarkBelow for light patches to
			// appear: 0.15 and 0.25 give about 15% dark, 10% light and the rest green.
			Model.Set(0, X, Y, 0, Roll < DarkBelow ? Dark : (Roll < LightBelow ? Light : Green));
		}
	}
	return Model;
}
} // namespace

TArray<FGeneratedVoxelModel> FVoxelModelGenerators::All()
{
	TArray<FGeneratedVoxelModel> Models;
	// The descriptions repeat sizes that follow from the cell counts and voxel sizes, such as 18
	// cells of 3 cm for a 54 cm tracer, so both must change together.
	Models.Add({TEXT("Floor/FloorTile_Grass"), TEXT("A 400 cm grass floor tile, top at z = 0"), GrassFloorTile()});
	Models.Add({TEXT("Floor/FloorTile_Stone"), TEXT("A 400 cm paved floor tile, top at z = 0"), StoneFloorTile()});
	Models.Add({TEXT("Floor/GrassField"), TEXT("A 2000 cm grass field in patches of 100 cm, top at z = 0"), GrassField()});
	Models.Add({TEXT("Walls/Wall_Brick"), TEXT("A 400 cm brick wall segment, 240 cm high"), BrickWall()});
	Models.Add({TEXT("Walls/Wall_Brick_Long"), TEXT("A 2000 cm brick wall, 240 cm high"), BrickWall(FieldCells)});
	Models.Add({TEXT("Props/Crate"), TEXT("A 100 cm wooden crate"), Crate()});
	Models.Add({TEXT("Characters/Humanoid_Walk"), TEXT("A 180 cm figure facing +X: a walk cycle of four frames"), HumanoidWalk()});
	Models.Add({TEXT("Weapons/Tracer_Player"), TEXT("A 54 cm yellow tracer flying along +X, its head on the origin"),
		Tracer(FColor(0xFF, 0xF8, 0xD0), FColor(0xFF, 0xD8, 0x40), FColor(0xF0, 0x98, 0x20), 18, 3.f)});
	Models.Add({TEXT("Weapons/Tracer_Enemy"), TEXT("A 54 cm red tracer flying along +X, its head on the origin"),
		Tracer(FColor(0xFF, 0xC8, 0xB0), FColor(0xFF, 0x40, 0x28), FColor(0xB8, 0x18, 0x10), 18, 3.f)});
	Models.Add({TEXT("Weapons/Tracer_Finisher"), TEXT("A 96 cm cyan tracer of the finisher flying along +X, its head on the origin"),
		Tracer(FColor(0xF0, 0xFF, 0xFF), FColor(0x40, 0xE0, 0xFF), FColor(0x20, 0x90, 0xD0), 24, 4.f)});
	Models.Append(FCharacterModels::All());
	return Models;
}

FVoxelModel FVoxelModelGenerators::GrassFloorTile()
{
	return Grass(TileCells, 1, 1, 0.06f, 0.10f);
}

FVoxelModel FVoxelModelGenerators::GrassField()
{
	// Patches of 5 x 5 cells keep the greedy mesher's rectangles large: a field is a few hundred quads.
	return Grass(FieldCells, 5, 4, 0.15f, 0.25f);
}

FVoxelModel FVoxelModelGenerators::StoneFloorTile()
{
	FVoxelModel Model;
	Model.Reset(TileCells, TileCells, 1, EnvironmentVoxelSize);
	Model.Anchor = FVector(0.5f, 0.5f, 1.f);
	const uint8 Grout = Model.AddColor('j', FColor(0x4A, 0x46, 0x42), 0.95f, 0.1f);
	const uint8 Slabs[3] = {Model.AddColor('a', FColor(0x7A, 0x75, 0x6C)), Model.AddColor('b', FColor(0x70, 0x6B, 0x63)),
		Model.AddColor('c', FColor(0x82, 0x7C, 0x72))};
	// Four slabs of 10 x 10 cells; each tile carries the joints of its low edges, so tiles meet seamlessly.
	for (int32 Y = 0; Y < TileCells; ++Y)
	{
		for (int32 X = 0; X < TileCells; ++X)
		{
			// Joints fall on cells 0 and 10 only, which leaves 9 x 9 visible cells to a slab. The
			// high edges have none, because the next tile's cell 0 supplies it.
			const bool bJoint = X % 10 == 0 || Y % 10 == 0;
			const uint8 Slab = Slabs[int32(Hash(X / 10, Y / 10, 2) * 3.f)];
			Model.Set(0, X, Y, 0, bJoint ? Grout : Slab);
		}
	}
	return Model;
}

FVoxelModel FVoxelModelGenerators::BrickWall(int32 Length)
{
	constexpr int32 Thickness = 2;
	constexpr int32 Height = 12;
	FVoxelModel Model;
	Model.Reset(Length, Thickness, Height, EnvironmentVoxelSize);
	const uint8 Bricks[3] = {Model.AddColor('r', FColor(0xA0, 0x4A, 0x36)), Model.AddColor('s', FColor(0x8C, 0x3E, 0x2E)),
		Model.AddColor('t', FColor(0xB2, 0x5A, 0x40))};
	const uint8 Cap = Model.AddColor('k', FColor(0x8E, 0x8A, 0x84), 0.7f, 0.35f);
	// Courses two cells high of bricks four cells long, every other course shifted by half a brick.
	for (int32 Z = 0; Z < Height - 1; ++Z)
	{
		const int32 Course = Z / 2;
		for (int32 X = 0; X < Length; ++X)
		{
			// Even courses break at X = 4, 8 and so on. Odd ones add 2 first, so X 0 and 1 form a
			// half brick and X 2 to 5 are brick 1.
			const int32 Brick = (X + (Course % 2) * 2) / 4;
			const uint8 Value = Bricks[int32(Hash(Brick, Course, 3) * 3.f)];
			// Fills the whole thickness at once, so both faces of the wall show the same bricks.
			Model.FillBox(0, X, 0, Z, X, Thickness - 1, Z, Value);
		}
	}
	Model.FillBox(0, 0, 0, Height - 1, Length - 1, Thickness - 1, Height - 1, Cap);
	return Model;
}

FVoxelModel FVoxelModelGenerators::Crate()
{
	constexpr int32 Size = 5;
	FVoxelModel Model;
	Model.Reset(Size, Size, Size, EnvironmentVoxelSize);
	const uint8 Frame = Model.AddColor('f', FColor(0x6B, 0x4A, 0x2B));
	const uint8 PlankA = Model.AddColor('p', FColor(0xB8, 0x8A, 0x55));
	const uint8 PlankB = Model.AddColor('q', FColor(0xC8, 0x9C, 0x64));
	const auto OnBorder = [](int32 C) { return C == 0 || C == Size - 1; };
	for (int32 Z = 0; Z < Size; ++Z)
	{
		for (int32 Y = 0; Y < Size; ++Y)
		{
			for (int32 X = 0; X < Size; ++X)
			{
				// Counts the axes on which the cell is outermost: two or three mean an edge or
				// corner of the cube, one a face, none the inside. Cell (0, 0, 2) counts 2 and is
				// frame; (0, 2, 1) counts 1 and is plank.
				const int32 Borders = int32(OnBorder(X)) + int32(OnBorder(Y)) + int32(OnBorder(Z));
				Model.Set(0, X, Y, Z, Borders >= 2 ? Frame : (Z % 2 ? PlankA : PlankB));
			}
		}
	}
	return Model;
}

FVoxelModel FVoxelModelGenerators::HumanoidWalk()
{
	constexpr int32 Depth = 8;  // X, the facing direction
	constexpr int32 Width = 10; // Y
	constexpr int32 Height = 30;
	constexpr int32 Hip = 12;      // top of the legs
	constexpr int32 Shoulder = 21; // top of the arms
	FVoxelModel Model;
	Model.Reset(Depth, Width, Height, 6.f);
	Model.FPS = 8.f;
	const uint8 Skin = Model.AddColor('s', FColor(0xE0, 0xB4, 0x8A), 0.6f, 0.4f);
	const uint8 Hair = Model.AddColor('h', FColor(0x4A, 0x30, 0x20), 0.9f);
	const uint8 Eye = Model.AddColor('e', FColor(0x1E, 0x1E, 0x28), 0.3f, 0.6f);
	const uint8 Shirt = Model.AddColor('c', FColor(0xB8, 0x40, 0x2E));
	const uint8 Belt = Model.AddColor('b', FColor(0x2A, 0x24, 0x20), 0.5f);
	const uint8 Pants = Model.AddColor('p', FColor(0x34, 0x50, 0x7A));
	const uint8 Shoe = Model.AddColor('f', FColor(0x3A, 0x2A, 0x1E), 0.6f);

	// Per frame: how far (cells, +X forward) each foot swings from under the hip, and whether it is
	// lifted while it passes the other.
	struct FStep
	{
		int32 LeftSwing;
		bool bLeftLifted;
		int32 RightSwing;
		bool bRightLifted;
	};
	// Contact with the left foot ahead, right foot passing, contact with the right foot ahead,
	// left foot passing; the last frame leads back into the first. A swing of 2 already puts the
	// toe at X = 7, the last cell of Depth, so a longer one needs a deeper grid.
	static const FStep Steps[4] = {{2, false, -2, false}, {0, false, 0, true}, {-2, false, 2, false}, {0, true, 0, false}};

	// Reset leaves a frame 0, which the single-frame models draw into. It is dropped here so that
	// the walk holds just the frames added below.
	Model.Frames.Reset();
	for (const FStep& Step : Steps)
	{
		const int32 F = Model.AddFrame();
		// A limb that swings from its top joint: the offset grows linearly towards its far end.
		const auto Offset = [](int32 Swing, int32 Distance, int32 Length)
		{ return int32(FMath::RoundToInt(float(Swing) * float(Distance) / float(Length))); };
		const auto Leg = [&](int32 MinY, int32 Swing, bool bLifted)
		{
			// A lifted leg leaves row 0 empty and still ends under the hip, so it loses a row of
			// trousers, not of shoe.
			for (int32 Z = bLifted ? 1 : 0; Z < Hip; ++Z)
			{
				// With Swing 2 the shift is 2 at Z = 0, 1 at Z = 6 and 0 at Z = 11, so the leg
				// slants while its top stays under the belt.
				const int32 Shift = Offset(Swing, Hip - Z, Hip);
				// Height above the sole, which keeps the shoe two rows high when the leg is
				// lifted.
				const int32 FootZ = Z - (bLifted ? 1 : 0);
				const uint8 Value = FootZ < 2 ? Shoe : Pants;
				Model.FillBox(F, 3 + Shift, MinY, Z, (FootZ < 2 ? 5 : 4) + Shift, MinY + 1, Z, Value);
			}
		};
		const auto Arm = [&](int32 Y, int32 Swing)
		{
			for (int32 Z = Hip; Z <= Shoulder; ++Z)
			{
				// The same slant measured from the shoulder: the hand at Z = Hip moves by the full
				// swing, the top cell not at all.
				const int32 Shift = Offset(Swing, Shoulder - Z, Shoulder - Hip);
				Model.FillBox(F, 3 + Shift, Y, Z, 4 + Shift, Y, Z, Z < Hip + 2 ? Skin : Shirt);
			}
		};
		Leg(2, Step.LeftSwing, Step.bLeftLifted);
		Leg(6, Step.RightSwing, Step.bRightLifted);
		Model.FillBox(F, 2, 2, Hip, 5, 7, Hip, Belt);
		Model.FillBox(F, 2, 1, Hip + 1, 5, 8, Shoulder, Shirt);
		// Each arm swings against the leg on its side.
		Arm(0, -Step.LeftSwing);
		Arm(Width - 1, -Step.RightSwing);
		Model.FillBox(F, 3, 4, Shoulder + 1, 4, 5, Shoulder + 1, Skin);
		// The skin box fills the entire head first; the hair and eyes below recolour some of its
		// cells and so must come after it.
		Model.FillBox(F, 2, 2, Shoulder + 2, 6, 7, Height - 1, Skin);
		Model.FillBox(F, 2, 2, Height - 2, 6, 7, Height - 1, Hair);
		// X = 2 is the back of the head, since the figure faces +X; the eyes sit on the front
		// layer, X = 6.
		Model.FillBox(F, 2, 2, Shoulder + 3, 2, 7, Height - 1, Hair);
		Model.Set(F, 6, 3, Shoulder + 5, Eye);
		Model.Set(F, 6, 6, Shoulder + 5, Eye);
	}
	return Model;
}

FVoxelModel FVoxelModelGenerators::Tracer(const FColor& Head, const FColor& Body, const FColor& Tail, int32 Length, float VoxelSize)
{
	constexpr int32 Across = 3;
	FVoxelModel Model;
	Model.Reset(Length, Across, Across, VoxelSize);
	// X = 1 is the front end of the grid, so the streak lies behind the origin whatever its
	// length.
	Model.Anchor = FVector(1.f, 0.5f, 0.5f);
	// The last argument falls from 3 to 1 between head and tail, which makes the head the
	// brightest part.
	const uint8 HeadColor = Model.AddColor('h', Head, 0.5f, 0.5f, 0.f, 3.f);
	const uint8 BodyColor = Model.AddColor('b', Body, 0.5f, 0.5f, 0.f, 2.f);
	const uint8 TailColor = Model.AddColor('t', Tail, 0.5f, 0.5f, 0.f, 1.f);
	// Length 18 gives a tail of X 0 to 5, a body of 6 to 15 and a head of 16 to 17. Length must be
	// at least 4 for all three parts to have cells.
	const int32 ThinFrom = Length / 3; // cells below this X are the thin tail
	Model.FillBox(0, 0, 1, 1, ThinFrom - 1, 1, 1, TailColor);
	Model.FillBox(0, ThinFrom, 0, 0, Length - 3, Across - 1, Across - 1, BodyColor);
	Model.FillBox(0, Length - 2, 0, 0, Length - 1, Across - 1, Across - 1, HeadColor);
	return Model;
}
