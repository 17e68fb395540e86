/*
 * Turns a table of character looks into voxel animations, built from hand-set key poses.
 * CharacterKinds pairs each look with animation names, MakeAnimation maps a name to a list of
 * poses with a frame rate, and FCharacterModels::All has a FVoxelFigure of that look render them.
 * The pose builders start from a default FFigurePose and let small helpers overwrite legs, arms
 * and weapon, so a later helper wins where two set the same part. In poses X points ahead,
 * negative Y is the left side and Z is up.
 */
#include "CharacterModels.h"

#include "VoxelFigure.h"

namespace
{
// Filled by position in brace lists, so the order of the members matters: poses, frames per
// second, description.
struct FAnimationPoses
{
	TArray<FFigurePose> Poses;
	float FPS = 0.f;
	const TCHAR* Description = TEXT("");
};

// Also filled by position. The strings are plain pointers to literals, so nothing here owns or
// frees them.
struct FCharacterKind
{
	// Becomes the folder of the character's models. MakeIdle also compares it with "Player", so
	// renaming that kind changes its idle pose.
	const TCHAR* Name;
	const TCHAR* Description;
	FFigureLook Look;
	// Each name needs a branch in MakeAnimation.
	TArray<const TCHAR*> Animations;
};

// The animations every computer-controlled character can reach: two idles for the idle goal's random
// pick, flight and hiding after a noise, the kill cam's finisher states and death.
const TCHAR* const Idle = TEXT("Idle");
// These texts are both the keys MakeAnimation looks up and the last part of the model path, so
// editing one moves the cooked model.
const TCHAR* const IdleLookAround = TEXT("Idle_LookAround");
const TCHAR* const Fleeing = TEXT("Fleeing");
const TCHAR* const Hiding = TEXT("Hiding_LowCover");
const TCHAR* const Running = TEXT("Running");
const TCHAR* const AttackMelee = TEXT("Attack_Melee");
const TCHAR* const Orbiting = TEXT("Orbiting");
const TCHAR* const OrbitingShooting = TEXT("Orbiting_Shooting");
const TCHAR* const ShootingStand = TEXT("Shooting_Stand");
const TCHAR* const ShootingRun = TEXT("Shooting_Run");
const TCHAR* const FinisherLoop = TEXT("BulletFinisher_Loop");
const TCHAR* const FinisherHit = TEXT("BulletFinisher_Hit");
const TCHAR* const Dead = TEXT("Dead");

// Puts the fighting animations between the shared ones. An empty list, as for the civilian, gives
// the seven shared names alone.
TArray<const TCHAR*> AIAnimations(std::initializer_list<const TCHAR*> Fighting)
{
	TArray<const TCHAR*> Names = {Idle, IdleLookAround, Fleeing, Hiding};
	for (const TCHAR* Name : Fighting)
	{
		Names.Add(Name);
	}
	for (const TCHAR* Name : {FinisherLoop, FinisherHit, Dead})
	{
		Names.Add(Name);
	}
	return Names;
}

// Splits 0xRRGGBB into channels; the narrowing to uint8 drops the higher bits. 0x2E5BBA gives R
// 0x2E, G 0x5B and B 0xBA.
FColor Hex(uint32 RGB)
{
	return FColor(uint8(RGB >> 16), uint8(RGB >> 8), uint8(RGB));
}

TArray<FCharacterKind> CharacterKinds()
{
	TArray<FCharacterKind> Kinds;

	FFigureLook Player;
	Player.Skin = Hex(0xE0B48A);
	Player.Hair = Hex(0x6B4423);
	Player.Top = Hex(0x2E5BBA);
	Player.Sleeves = Hex(0x2E5BBA);
	Player.Belt = Hex(0x2A2420);
	Player.Pants = Hex(0x1F2A44);
	Player.Shoes = Hex(0x1A1A1A);
	Player.Weapon = EFigureWeapon::Rifle;
	Player.WeaponBody = Hex(0x8A96A8);
	Player.WeaponDark = Hex(0x22262C);
	Player.WeaponSight = Hex(0x40E0FF);
	Player.WeaponSightGlow = 4.f;
	// The player lists its animations directly instead of through AIAnimations, so it gets no
	// fleeing, hiding, finisher or death models.
	Kinds.Add({TEXT("Player"), TEXT("The player: blue, with a rifle whose sight glows"), Player,
		{Idle, Running, Orbiting, OrbitingShooting, ShootingRun}});

	FFigureLook Civilian;
	Civilian.Skin = Hex(0xD9A77E);
	Civilian.Hair = Hex(0x3A2A1E);
	Civilian.Top = Hex(0xD8CFA8);
	Civilian.Sleeves = Hex(0xD8CFA8);
	Civilian.bShortSleeves = true;
	Civilian.Belt = Hex(0x5A4030);
	Civilian.Pants = Hex(0x6A5A48);
	Civilian.Shoes = Hex(0x4A3A2A);
	// No weapon is set, so the default of FFigureLook decides which branch the pose builders take.
	Kinds.Add({TEXT("Civilian"), TEXT("A frightened civilian in plain clothes, unarmed"), Civilian, AIAnimations({})});

	FFigureLook Melee;
	Melee.Skin = Hex(0xC8946A);
	Melee.Hair = Hex(0x1E1A18);
	Melee.Top = Hex(0xA82020);
	Melee.Sleeves = Hex(0xA82020);
	Melee.bShortSleeves = true;
	Melee.Belt = Hex(0x1A1A1A);
	Melee.Pants = Hex(0x262626);
	Melee.Shoes = Hex(0x141414);
	Melee.Headgear = EFigureHeadgear::Headband;
	Melee.HeadgearColor = Hex(0xD03030);
	Melee.Weapon = EFigureWeapon::Knife;
	Melee.WeaponBody = Hex(0xC8CCD4);
	Melee.WeaponDark = Hex(0x3A2A20);
	// The knife matters beyond the look: because the weapon is not a rifle, MakeAnimation turns
	// Running into a forward run.
	Kinds.Add({TEXT("MeleeFighter"), TEXT("A melee fighter: red shirt, bare arms, a red headband and a knife"), Melee,
		AIAnimations({Running, AttackMelee})});

	FFigureLook Ranged;
	Ranged.Skin = Hex(0xD0A07A);
	Ranged.Hair = Hex(0x2A1E16);
	Ranged.Top = Hex(0x34343A);
	Ranged.Sleeves = Hex(0x8C1C1C);
	Ranged.Belt = Hex(0x1A1A1A);
	Ranged.Pants = Hex(0x22222A);
	Ranged.Shoes = Hex(0x141414);
	Ranged.Headgear = EFigureHeadgear::Beanie;
	Ranged.HeadgearColor = Hex(0x8C1C1C);
	Ranged.Weapon = EFigureWeapon::Rifle;
	Ranged.WeaponBody = Hex(0x2E2E2E);
	Ranged.WeaponDark = Hex(0x1A1A1A);
	Ranged.WeaponSight = Hex(0x3A3A3A);
	Kinds.Add({TEXT("RangedFighter"), TEXT("A ranged fighter: dark jacket, red sleeves and beanie, a rifle"), Ranged,
		AIAnimations({Running, Orbiting, OrbitingShooting, ShootingRun})});

	FFigureLook Cover;
	Cover.Skin = Hex(0xC09070);
	Cover.Hair = Hex(0x2A1E16);
	Cover.Top = Hex(0x4A5530);
	Cover.Sleeves = Hex(0x4A5530);
	Cover.Belt = Hex(0x2A2A20);
	Cover.Pants = Hex(0x3A4028);
	Cover.Shoes = Hex(0x1E1E18);
	Cover.Headgear = EFigureHeadgear::Helmet;
	Cover.HeadgearColor = Hex(0x3C4428);
	Cover.bVest = true;
	Cover.Vest = Hex(0x2A301E);
	Cover.Weapon = EFigureWeapon::Rifle;
	Cover.WeaponBody = Hex(0x2E2E2E);
	Cover.WeaponDark = Hex(0x1A1A1A);
	Cover.WeaponSight = Hex(0x3A3A3A);
	Kinds.Add({TEXT("CoverFighter"), TEXT("A cover fighter: olive, with a helmet, a vest and a rifle"), Cover,
		AIAnimations({Running, Orbiting, OrbitingShooting, ShootingStand, ShootingRun})});
	return Kinds;
}

// What the upper body does with the weapon (or the bare hands).
void HoldAtRest(FFigurePose& P, EFigureWeapon Weapon)
{
	// A rifle places both hands; a knife only turns the blade ahead and down and leaves the hand
	// where the pose had it. Any other weapon value changes nothing.
	if (Weapon == EFigureWeapon::Rifle)
	{
		// At the hip, pointing ahead.
		P.RightHand = FIntVector(1, 2, 10);
		P.LeftHand = FIntVector(4, 2, 9);
	}
	else if (Weapon == EFigureWeapon::Knife)
	{
		P.WeaponDir = FIntVector(1, 0, -1);
	}
}

// Recoil moves both hands back by the same amount, so the grip keeps its length: with 1 the hands
// go from X 2 and 5 to X 1 and 4.
void HoldAimed(FFigurePose& P, int32 Recoil = 0)
{
	P.RightHand = FIntVector(2 - Recoil, 2, 13);
	P.LeftHand = FIntVector(5 - Recoil, 2, 12);
	P.WeaponDir = FIntVector(1, 0, 0);
}

// The rifle slanted across the chest.
void HoldAcross(FFigurePose& P)
{
	// From the right hand to the left is (0, -4, 4), which is the direction of the weapon below.
	// Move the hands and WeaponDir together, or the left hand leaves the rifle.
	P.RightHand = FIntVector(2, 2, 10);
	P.LeftHand = FIntVector(2, -2, 14);
	P.WeaponDir = FIntVector(0, -1, 1);
}

// The rifle upright in front of the chest.
void HoldUpright(FFigurePose& P)
{
	P.RightHand = FIntVector(2, 2, 11);
	P.LeftHand = FIntVector(2, 1, 15);
	P.WeaponDir = FIntVector(0, 0, 1);
}

// Leaves the left hand alone, so SwingArms can still move it.
void HoldKnifeReady(FFigurePose& P)
{
	P.RightHand = FIntVector(2, 3, 11);
	P.WeaponDir = FIntVector(1, 0, 0);
}

// Feet of a run, one of four phases: a stride, the passing step, the other stride, the other passing.
void RunLegs(FFigurePose& P, int32 Phase, int32 Stride)
{
	// Only read in the two stride phases, where anything but phase 0 means the right foot leads.
	const bool bLeftAhead = Phase == 0;
	switch (Phase)
	{
		case 0:
		case 2:
			// The body sinks while the legs are spread. The leading foot gets an absolute X, but
			// the trailing one is offset from where it is, so P must come in with its default
			// feet. With a Stride of 3 the front foot is at X 3 and the rear one moves 3 back and
			// 1 up.
			P.Drop = 1;
			(bLeftAhead ? P.LeftFoot : P.RightFoot).X = Stride;
			(bLeftAhead ? P.RightFoot : P.LeftFoot) += FIntVector(-Stride, 0, 1);
			break;
		case 1:
			// The foot that trailed in phase 0 swings through, lifted with a bent knee, to lead in
			// phase 2. Phase 3 does the same for the left.
			P.RightFoot = FIntVector(1, 1, 2);
			P.RightKnee = FIntVector(2, 1, 5);
			break;
		default:
			P.LeftFoot = FIntVector(1, -2, 2);
			P.LeftKnee = FIntVector(2, -2, 5);
			break;
	}
}

// Feet of a side step in four phases: apart, together with the left foot lifted, apart, together
// with the right one lifted.
void SideStepLegs(FFigurePose& P, int32 Phase)
{
	switch (Phase)
	{
		case 0:
		case 2:
			// Each foot moves 2 outwards from its current place, so this too expects default feet.
			P.Drop = 1;
			P.LeftFoot.Y -= 2;
			P.RightFoot.Y += 2;
			break;
		case 1:
			P.LeftFoot.Z = 1;
			break;
		default:
			P.RightFoot.Z = 1;
			break;
	}
}

// Arms that swing against the legs of RunLegs.
void SwingArms(FFigurePose& P, int32 Phase, int32 Swing, bool bLeftOnly = false)
{
	// Phase 0 has the left foot ahead, so the left hand goes back: with a Swing of 3 the left hand
	// is at X -3 and the right at X 3. In the passing phases both are at X 0.
	const int32 Sign = Phase == 0 ? -1 : (Phase == 2 ? 1 : 0);
	P.LeftHand = FIntVector(Sign * Swing, -3, 10);
	if (!bLeftOnly)
	{
		P.RightHand = FIntVector(-Sign * Swing, 3, 10);
	}
}

// Low enough to stay behind a crate of 100 cm: the top of the head at 104 cm.
void Crouch(FFigurePose& P)
{
	// Sets only the body and legs; the caller places the hands.
	P.Drop = 6;
	P.Bow = 3;
	P.Lean = 3;
	P.LeftFoot = FIntVector(2, -2, 0);
	P.LeftKnee = FIntVector(3, -2, 3);
	// The right knee rests on the floor and the left one stays raised.
	P.RightFoot = FIntVector(-3, 1, 0);
	P.RightKnee = FIntVector(1, 1, 0);
}

FAnimationPoses MakeIdle(const FCharacterKind& Kind)
{
	// Wrapping the name in FString compares the text; comparing two raw pointers would compare
	// addresses.
	const bool bPlayer = FString(Kind.Name) == TEXT("Player");
	FFigurePose P;
	if (bPlayer)
	{
		HoldAimed(P);
	}
	else
	{
		HoldAtRest(P, Kind.Look.Weapon);
	}
	FFigurePose Breath = P;
	Breath.Bow = 1;
	// Two frames at 1.5 per second make a breath of about 1.3 seconds.
	return {{P, Breath}, 1.5f, TEXT("standing, breathing")};
}

FAnimationPoses MakeIdleLookAround(const FCharacterKind& Kind)
{
	FFigurePose P;
	HoldAtRest(P, Kind.Look.Weapon);
	FFigurePose Left = P;
	Left.Look = -1;
	FFigurePose Right = P;
	Right.Look = 1;
	// At one frame per second each look is held for a second, with no frame facing ahead between
	// them.
	return {{Left, Right}, 1.f, TEXT("standing, looking left and right")};
}

FAnimationPoses MakeForwardRun(const FCharacterKind& Kind, bool bAimed, bool bShooting)
{
	FAnimationPoses Result{{}, 10.f, bShooting ? TEXT("running forwards, shooting") : TEXT("running forwards")};
	for (int32 Phase = 0; Phase < 4; ++Phase)
	{
		// A fresh pose for each phase, since RunLegs offsets the trailing foot from its default.
		FFigurePose P;
		P.Lean = 1;
		RunLegs(P, Phase, 3);
		if (bAimed)
		{
			HoldAimed(P);
			// Flashes fall on the stride frames 0 and 2, which at 10 frames per second is five a
			// second.
			P.bMuzzleFlash = bShooting && Phase % 2 == 0;
		}
		else if (Kind.Look.Weapon == EFigureWeapon::Knife)
		{
			HoldKnifeReady(P);
			// Left arm only, or the swing would overwrite the knife hand just placed.
			SwingArms(P, Phase, 3, true);
		}
		else
		{
			SwingArms(P, Phase, 3);
		}
		Result.Poses.Add(P);
	}
	return Result;
}

// Takes no character because it always aims; the kinds that reach it all carry a rifle.
FAnimationPoses MakeSideStep(bool bShooting)
{
	FAnimationPoses Result{{}, 10.f, bShooting ? TEXT("stepping sideways, shooting") : TEXT("stepping sideways, aiming")};
	for (int32 Phase = 0; Phase < 4; ++Phase)
	{
		FFigurePose P;
		SideStepLegs(P, Phase);
		HoldAimed(P);
		P.bMuzzleFlash = bShooting && Phase % 2 == 0;
		Result.Poses.Add(P);
	}
	return Result;
}

FAnimationPoses MakeFleeing(const FCharacterKind& Kind)
{
	FAnimationPoses Result{{}, 12.f, TEXT("running away")};
	for (int32 Phase = 0; Phase < 4; ++Phase)
	{
		FFigurePose P;
		// More lean, a longer stride and a higher frame rate than MakeForwardRun set flight apart
		// from an ordinary run.
		P.Lean = 2;
		RunLegs(P, Phase, 4);
		switch (Kind.Look.Weapon)
		{
			case EFigureWeapon::Rifle:
				// Both hands hold the rifle, so no arm swings here.
				HoldAcross(P);
				break;
			case EFigureWeapon::Knife:
				HoldKnifeReady(P);
				SwingArms(P, Phase, 3, true);
				break;
			default:
				// Hands up, flailing.
				P.LeftHand = FIntVector(Phase == 0 ? 1 : 0, -4, Phase == 2 ? 19 : 21);
				// The hands bob in turn: in phase 0 the left is at height 21 and the right at 19,
				// in phase 2 the reverse, and in between both are at 21.
				P.RightHand = FIntVector(Phase == 2 ? 1 : 0, 4, Phase == 0 ? 19 : 21);
				break;
		}
		Result.Poses.Add(P);
	}
	return Result;
}

FAnimationPoses MakeHiding(const FCharacterKind& Kind)
{
	FFigurePose Duck;
	Crouch(Duck);
	// Copied before the hands are placed, so the armed cases below must apply their hold to both
	// poses.
	FFigurePose Second = Duck;
	switch (Kind.Look.Weapon)
	{
		case EFigureWeapon::Rifle:
			HoldUpright(Duck);
			HoldUpright(Second);
			// One less than the bow of 3 that Crouch sets.
			Second.Bow = 2; // peeking
			Second.Look = 1;
			break;
		case EFigureWeapon::Knife:
			HoldKnifeReady(Duck);
			HoldKnifeReady(Second);
			Second.Bow = 2;
			Second.Look = 1;
			break;
		default:
			// Hands over the head, trembling.
			Duck.LeftHand = FIntVector(0, -2, 22);
			Duck.RightHand = FIntVector(0, 2, 22);
			Duck.LeftElbow = FIntVector(1, -4, 19);
			Duck.RightElbow = FIntVector(1, 4, 19);
			// Copies again to pick up the hands and elbows just set; the tremble is then a shift
			// of one cell ahead.
			Second = Duck;
			Second.LeftHand.X = 1;
			Second.RightHand.X = 1;
			Second.Look = -1;
			break;
	}
	return {{Duck, Second}, 2.f, TEXT("crouching behind low cover")};
}

FAnimationPoses MakeShootingStand()
{
	FFigurePose Shot;
	Shot.LeftFoot.X = 1;
	Shot.RightFoot.X = -1;
	HoldAimed(Shot);
	Shot.bMuzzleFlash = true;
	// Keeps the stance of the shot, so between the two frames only the hands and the flash change.
	FFigurePose Recoil = Shot;
	HoldAimed(Recoil, 1);
	Recoil.bMuzzleFlash = false;
	return {{Shot, Recoil}, 10.f, TEXT("standing, shooting")};
}

FAnimationPoses MakeAttackMelee()
{
	FFigurePose WindUp;
	WindUp.Lean = -1;
	WindUp.LeftFoot.X = 1;
	WindUp.RightFoot.X = -1;
	// The knife hand starts behind the body at X -1 and reaches X 5 in the strike.
	WindUp.RightHand = FIntVector(-1, 4, 18);
	WindUp.WeaponDir = FIntVector(0, 0, 1);
	WindUp.LeftHand = FIntVector(2, -3, 13);

	FFigurePose Strike;
	Strike.Lean = 2;
	Strike.LeftFoot = FIntVector(3, -2, 0);
	Strike.RightFoot = FIntVector(-2, 1, 0);
	Strike.RightHand = FIntVector(5, 2, 14);
	Strike.WeaponDir = FIntVector(1, 0, 0);
	Strike.LeftHand = FIntVector(-2, -3, 11);

	// Inherits the lunge of the strike while the hand drops from height 14 to 10 and crosses to
	// the middle.
	FFigurePose Follow = Strike;
	Follow.RightHand = FIntVector(4, 0, 10);
	Follow.WeaponDir = FIntVector(1, 0, -1);

	// Starts from a default pose to drop the lean, with the feet back where the wind-up had them.
	FFigurePose Recover;
	Recover.LeftFoot.X = 1;
	Recover.RightFoot.X = -1;
	HoldKnifeReady(Recover);
	return {{WindUp, Strike, Follow, Recover}, 10.f, TEXT("a knife thrust, played once")};
}

FAnimationPoses MakeFinisherLoop(const FCharacterKind& Kind)
{
	FFigurePose P;
	P.Lean = -1;
	switch (Kind.Look.Weapon)
	{
		case EFigureWeapon::Rifle:
			HoldAimed(P);
			break;
		case EFigureWeapon::Knife:
			HoldKnifeReady(P);
			break;
		default:
			// Arms up in front of the face.
			P.LeftHand = FIntVector(3, -1, 19);
			P.RightHand = FIntVector(3, 1, 19);
			P.LeftElbow = FIntVector(2, -3, 16);
			P.RightElbow = FIntVector(2, 3, 16);
			break;
	}
	// Only the head and the bow differ, so the weapon or the raised arms stay still.
	FFigurePose Tremble = P;
	Tremble.Look = -1;
	Tremble.Bow = 1;
	return {{P, Tremble}, 6.f, TEXT("frozen, waiting for the finisher bullet")};
}

FAnimationPoses MakeFinisherHit()
{
	FFigurePose Jolt;
	Jolt.Lean = -1;
	Jolt.bWounded = true;
	Jolt.LeftHand = FIntVector(-1, -5, 14);
	Jolt.RightHand = FIntVector(-1, 5, 14);
	// The weapon leaves the hands here, and Flung inherits that along with the wound.
	Jolt.WeaponPlace = EFigureWeaponPlace::OnFloor;

	FFigurePose Flung = Jolt;
	Flung.Lean = -2;
	Flung.LeftHand = FIntVector(-3, -5, 19);
	Flung.RightHand = FIntVector(-3, 5, 19);
	Flung.RightFoot = FIntVector(2, 1, 1);
	// Frames all last equally long, so the repeats are what holds the pose: at 4 per second, a
	// quarter second of jolt and three quarters flung back.
	return {{Jolt, Flung, Flung, Flung}, 4.f, TEXT("hit by the finisher bullet: thrown back, then held")};
}

FAnimationPoses MakeDead()
{
	FFigurePose Slump;
	Slump.Drop = 5;
	Slump.Bow = 1;
	Slump.Lean = 3;
	Slump.LeftFoot = FIntVector(-3, -2, 0);
	Slump.LeftKnee = FIntVector(1, -2, 0);
	Slump.RightFoot = FIntVector(-3, 1, 0);
	Slump.RightKnee = FIntVector(1, 1, 0);
	Slump.LeftHand = FIntVector(1, -3, 9);
	Slump.RightHand = FIntVector(1, 3, 9);
	Slump.WeaponPlace = EFigureWeaponPlace::OnFloor;

	FAnimationPoses Result{{Slump}, 1.f, TEXT("collapsing, then lying in a spreading pool for longer than the die goal's life span")};
	// One lying frame per entry: the pool grows from 2 to 4 and then stays. With the slump that is
	// six frames, or six seconds at one per second.
	for (const int32 Pool : {2, 3, 4, 4, 4})
	{
		// Nothing carries over from the slump, so the weapon has to be put on the floor again.
		FFigurePose Lying;
		Lying.bLying = true;
		Lying.BloodPool = Pool;
		Lying.LeftFoot.Y -= 1;
		Lying.RightFoot.Y += 1;
		Lying.LeftHand = FIntVector(0, -6, 13);
		Lying.RightHand = FIntVector(0, 6, 13);
		Lying.WeaponPlace = EFigureWeaponPlace::OnFloor;
		Result.Poses.Add(Lying);
	}
	return Result;
}

FAnimationPoses MakeAnimation(const FCharacterKind& Kind, const FString& Name)
{
	const bool bRifle = Kind.Look.Weapon == EFigureWeapon::Rifle;
	if (Name == Idle)
	{
		return MakeIdle(Kind);
	}
	if (Name == IdleLookAround)
	{
		return MakeIdleLookAround(Kind);
	}
	if (Name == Running)
	{
		// Rifle carriers side-step while aiming; the others run straight ahead.
		return bRifle ? MakeSideStep(false) : MakeForwardRun(Kind, false, false);
	}
	if (Name == ShootingRun)
	{
		return MakeSideStep(true);
	}
	if (Name == Orbiting || Name == OrbitingShooting)
	{
		// Both names share one run with the weapon aimed; only the muzzle flash tells them apart.
		return MakeForwardRun(Kind, true, Name == OrbitingShooting);
	}
	if (Name == Fleeing)
	{
		return MakeFleeing(Kind);
	}
	if (Name == Hiding)
	{
		return MakeHiding(Kind);
	}
	if (Name == ShootingStand)
	{
		return MakeShootingStand();
	}
	if (Name == AttackMelee)
	{
		return MakeAttackMelee();
	}
	if (Name == FinisherLoop)
	{
		return MakeFinisherLoop(Kind);
	}
	if (Name == FinisherHit)
	{
		return MakeFinisherHit();
	}
	// Death is the last name left, so a new animation without its own branch above stops here
	// instead of quietly becoming a death.
	check(Name == Dead);
	return MakeDead();
}
} // namespace

TArray<FGeneratedVoxelModel> FCharacterModels::All()
{
	TArray<FGeneratedVoxelModel> Models;
	// The loop keeps the returned array alive, so the references to Kind stay valid throughout.
	for (const FCharacterKind& Kind : CharacterKinds())
	{
		// Built once per character and shared by all its animations.
		const FVoxelFigure Figure(Kind.Look);
		for (const TCHAR* Name : Kind.Animations)
		{
			const FAnimationPoses Animation = MakeAnimation(Kind, Name);
			// Models come out grouped by character, in table order. The player's Running becomes
			// Characters/Player/Running, described as "stepping sideways, aiming, 4 frames" after
			// the character's own text.
			Models.Add({FString::Printf(TEXT("Characters/%s/%s"), Kind.Name, Name),
				FString::Printf(TEXT("%s, facing +X: %s, %d frames"), Kind.Description, Animation.Description, Animation.Poses.Num()),
				Figure.Animate(Animation.Poses, Animation.FPS)});
		}
	}
	return Models;
}
