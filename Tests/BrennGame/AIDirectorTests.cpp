/*
 * Checks the director that sorts the level's AI characters into fighters and followers, gives
 * fighters a role by quotas and spawns waves of new ones at markers around its target. A test
 * places the player, characters and markers first, then sets the director's properties and
 * finishes its spawn, since begin play is when it sorts the level. A role is read as the fighter's
 * goal kind, and a wave by counting the characters of a class. Waves are driven by frames, by
 * UpdateSpawning with chosen time steps or by direct calls. Where the choice of marker matters,
 * queued values replace the random numbers.
 */
#include "AITestWorld.h"

#include "AICharacterController.h"
#include "BNPlayerPawn.h"
#include "CoverLocation.h"
#include "Curves/CurveFloat.h"
#include "FighterSpawn.h"
#include "Physics/CharacterMovementComponent.h"
#include "PlayerPawnTestTypes.h"
#include "Math/CrtRandom.h"

#include <limits>

namespace
{
// Every AI character in these tests runs test goals of every kind, so a role shows as the kind of the
// current goal, whatever the game's goals would do with it.
class AIDirector : public FAITestWorld
{
protected:
	// The goal classes have to exist before a test spawns its first character, because a character
	// builds its goals from the classes it finds then.
	void SetUp() override
	{
		FAITestWorld::SetUp();
		MakeGoalClassesForEveryKind();
	}

	// The queue of forced random values does not belong to the fixture. Values left over from a
	// failed test would steer the picks of a later one, so they are dropped first.
	void TearDown() override
	{
		FCrtRandom::ClearQueuedValuesForTest();
		FAITestWorld::TearDown();
	}

	// The character the director fights; it floats at Location, so that the distances stay as placed.
	ATestFighter* AddPlayer(const FVector& Location = FVector::ZeroVector)
	{
		ATestFighter* Player = AddFighter(EConflictSide::Player, Location);
		Player->bActsAsPlayer = true;
		Player->GetCharacterMovement()->GravityScale = 0.f;
		return Player;
	}

	// A director that Setup may change before it begins play. Its Target is set before then too: the
	// worlds of these tests have no player pawn, so the director keeps it.
	ATestDirector* AddDirector(ABNBaseCharacter* Player, const std::function<void(ATestDirector&)>& Setup = {})
	{
		const FTransform Where;
		ATestDirector* Director = GetWorld()->SpawnActorDeferred<ATestDirector>(ATestDirector::StaticClass(), Where);
		EXPECT_NE(Director, nullptr);
		Member<ABNBaseCharacter*>(Director, TEXT("Target")) = Player;
		if (Setup)
		{
			Setup(*Director);
		}
		// Begin play runs inside this call, so the level is already sorted and the roles are given
		// when the director is returned.
		Director->FinishSpawning(Where);
		return Director;
	}

	// An AI character class with these abilities, as a script subclass sets them.
	UClass* MakeFighterClass(const FString& Name, bool bMelee, bool bRanged, bool bCovers)
	{
		UClass* Class = MakeClass(ATestAICharacter::StaticClass(), Name);
		// Writes to the class default object, from which later instances take their starting
		// values. Characters that the director spawns by itself have these abilities from the
		// start that way.
		SetAbilities(Class->GetDefaultObject(), bMelee, bRanged, bCovers);
		return Class;
	}
	UClass* MakeAllRounderClass() { return MakeFighterClass(TEXT("AllRounder"), true, true, true); }

	// Takes a plain UObject, so the same three writes serve a class default object and a placed
	// character.
	static void SetAbilities(UObject* Character, bool bMelee, bool bRanged, bool bCovers)
	{
		Member<bool>(Character, TEXT("CanFightMeele")) = bMelee;
		Member<bool>(Character, TEXT("CanFightRanged")) = bRanged;
		Member<bool>(Character, TEXT("CanFightFromCovers")) = bCovers;
	}

	// A level AI character with these abilities.
	ATestAICharacter* AddCharacter(const FVector& Location, bool bMelee, bool bRanged, bool bCovers)
	{
		return AddAI(Location, [=](ATestAICharacter& Character) { SetAbilities(&Character, bMelee, bRanged, bCovers); });
	}

	// A constant curve.
	static UCurveFloat* MakeCurve(float Value)
	{
		// One key is enough, since a curve holds the value of its nearest key outside the range of
		// its keys. It gives Value at any time asked for.
		UCurveFloat* Curve = NewObject<UCurveFloat>(GetTransientPackage());
		Curve->FloatCurve.AddKey(0.f, Value);
		return Curve;
	}

	// AI characters of the class, in world order.
	TArray<AAICharacter*> CharactersOf(UClass* Class) const
	{
		// Compares the exact class, so the plain test characters that a test places itself are not
		// counted among the spawned ones.
		return GetActorsOf<AAICharacter>().FilterByPredicate([Class](AAICharacter* Character) { return Character->GetClass() == Class; });
	}

	// Goes through a list gathered beforehand and not through the world's own actors, so
	// destroying them does not disturb the loop.
	void DestroyAll(const TArray<AAICharacter*>& Characters)
	{
		for (AAICharacter* Character : Characters)
		{
			Character->Destroy();
		}
	}
};
} // namespace

TEST_F(AIDirector, AtPlayStartItSortsTheLevelsCharactersAndOnlyThenGivesTheFightersTheirRoles)
{
	for (const bool bPlayer : {true, false})
	{
		SCOPED_TRACE(bPlayer ? "with a player" : "without a player");
		ATestFighter* Player = bPlayer ? AddPlayer() : nullptr;
		// Five fighters with every ability, with two that cannot fight among them.
		TArray<ATestAICharacter*> LevelFighters;
		TArray<ATestAICharacter*> Followers;
		LevelFighters.Add(AddCharacter(FVector(300.f, 0.f, 0.f), true, true, true));
		Followers.Add(AddCharacter(FVector(600.f, 0.f, 0.f), false, false, false));
		LevelFighters.Add(AddCharacter(FVector(900.f, 0.f, 0.f), true, true, true));
		LevelFighters.Add(AddCharacter(FVector(1200.f, 0.f, 0.f), true, true, true));
		// Covers without melee or a gun do not make a fighter, so this one has to end up among the
		// followers.
		Followers.Add(AddCharacter(FVector(1500.f, 0.f, 0.f), false, false, true));
		LevelFighters.Add(AddCharacter(FVector(1800.f, 0.f, 0.f), true, true, true));
		LevelFighters.Add(AddCharacter(FVector(2100.f, 0.f, 0.f), true, true, true));

		// All five are in the set before the first role is given. If roles were given during the
		// sorting, the second fighter would find 1 of 2 in cover, which reaches the share of 0.5,
		// and would go to melee instead.
		ATestDirector* Director = AddDirector(Player);
		EXPECT_EQ(Director->GetFighters().Num(), 5);
		EXPECT_EQ(Director->GetFollowers().Num(), 2);
		TArray<EAIGoal> Roles;
		for (ATestAICharacter* Fighter : LevelFighters)
		{
			EXPECT_TRUE(Director->GetFighters().Contains(Fighter));
			// In the pass without a player this compares with null: the fighters are registered
			// all the same, but get neither a target nor a role.
			EXPECT_EQ(Fighter->GetTarget(), Player);
			Roles.Add(Fighter->GetGoalKind());
		}
		// Counted against all five: 0/5, 1/5 and 2/5 are below the cover share, 0/5 below the melee
		// share, and 1/5 reaches the melee share of 0.19999999.
		const TArray<EAIGoal> Expected = bPlayer
			? TArray<EAIGoal>{EAIGoal::Cover, EAIGoal::Cover, EAIGoal::Cover, EAIGoal::Melee, EAIGoal::Ranged}
			: TArray<EAIGoal>{EAIGoal::Idle, EAIGoal::Idle, EAIGoal::Idle, EAIGoal::Idle, EAIGoal::Idle};
		EXPECT_EQ(Roles, Expected);
		for (ATestAICharacter* Follower : Followers)
		{
			EXPECT_TRUE(Director->GetFollowers().Contains(Follower));
			EXPECT_EQ(Follower->GetGoalKind(), EAIGoal::Idle);
			EXPECT_EQ(Follower->GetTarget(), nullptr);
		}

		// The director goes first, so it is out of play before its fighters and its target are
		// removed.
		Director->Destroy();
		DestroyAll(GetActorsOf<AAICharacter>());
		if (Player)
		{
			Player->Destroy();
		}
	}
}

TEST_F(AIDirector, ItsTargetIsTheFirstPlayerPawnInTheWorld)
{
	// Acts as the player and stands in the world, but its class is not a player pawn, so a search
	// by class must pass over it.
	ATestFighter* NotAPawn = AddPlayer();
	ATestAICharacter* Fighter = AddCharacter(FVector(300.f, 0.f, 0.f), true, true, true);
	AddDirector(nullptr);
	EXPECT_EQ(Fighter->GetTarget(), nullptr) << "a player character that is no player pawn is not taken";

	// The first pawn is of a derived class and the second of the plain one, so the order of
	// spawning decides and a subclass counts as well.
	ABNPlayerPawn* First = Spawn<ATestPlayerPawn>(FVector(0.f, 600.f, 0.f));
	Spawn<ABNPlayerPawn>(FVector(0.f, -600.f, 0.f));
	// The search belongs to begin play, so it takes a new director to find the pawns.
	ATestDirector* Director = AddDirector(nullptr);
	EXPECT_EQ(Member<ABNBaseCharacter*>(Director, TEXT("Target")), First);
	EXPECT_EQ(Fighter->GetTarget(), First);

	// Without a pawn the target stays what it was.
	DestroyAll(GetActorsOf<AAICharacter>());
	for (ABNPlayerPawn* Pawn : GetActorsOf<ABNPlayerPawn>())
	{
		Pawn->Destroy();
	}
	// No pawn is left to find, so the target given before play has to survive the search and must
	// not be replaced by null.
	Director = AddDirector(NotAPawn);
	EXPECT_EQ(Member<ABNBaseCharacter*>(Director, TEXT("Target")), NotAPawn);
}

TEST_F(AIDirector, AtPlayStartItComputesTheHalfAngleOfEveryCover)
{
	ACoverLocation* Cover = Spawn<ACoverLocation>();
	// Changed after the cover's own begin play, so its half angle still belongs to 60 degrees
	// until a director computes it again.
	Member<float>(Cover, TEXT("MaxCoverAngle")) = 90.f;
	ASSERT_FLOAT_EQ(Cover->HalfAngle, 60.f * 0.5f * 0.017453292f) << "its own begin play saw 60 degrees";
	AddDirector(nullptr);
	// Half of 90 degrees in radians, about 0.785, where the 60 degrees before gave about 0.524.
	EXPECT_EQ(Cover->HalfAngle, 90.f * 0.5f * 0.017453292f);
}

TEST_F(AIDirector, AFightersRoleIsTheFirstOpenQuotaItsAbilitiesAllow)
{
	ATestFighter* Player = AddPlayer();
	const struct
	{
		const char* Name;
		TArray<EAIGoal> Others; // the goals of the fighters already there
		bool bMelee, bRanged, bCovers;
		EAIGoal Role; // Num: none given
		// Together with the ranged share below, this fixes the melee share too, which is what the
		// two leave over: 1 - 0.5 - 0.3.
		float CoverShare = 0.5f;
		float RangedShare = 0.3f;
	} Cases[] = {
		{"the first fighter takes cover", {}, true, true, true, EAIGoal::Cover},
		{"cover reached at 1 of 2: melee", {EAIGoal::Cover}, true, true, true, EAIGoal::Melee},
		{"cover reached, no melee: ranged", {EAIGoal::Cover}, false, true, true, EAIGoal::Ranged},
		{"no cover without a gun", {}, true, false, true, EAIGoal::Melee},
		{"cover and ranged reached: cover anyway", {EAIGoal::Cover, EAIGoal::Cover, EAIGoal::Cover, EAIGoal::Ranged, EAIGoal::Ranged},
			false, true, true, EAIGoal::Cover},
		{"melee reached: melee anyway", {EAIGoal::Melee}, true, false, false, EAIGoal::Melee},
		{"melee reached, a gun: ranged", {EAIGoal::Melee}, true, true, false, EAIGoal::Ranged},
		{"ranged only, ranged reached: no role", {EAIGoal::Ranged}, false, true, false, EAIGoal::Num},
		{"ranged only, ranged open", {EAIGoal::Melee, EAIGoal::Cover}, false, true, false, EAIGoal::Ranged},
		// 2 of 10 in melee reaches (1 - 0.5) - 0.3 = 0.19999999.
		{"ten fighters, two in melee",
			{EAIGoal::Cover, EAIGoal::Cover, EAIGoal::Cover, EAIGoal::Cover, EAIGoal::Cover, EAIGoal::Melee, EAIGoal::Melee,
				EAIGoal::Ranged, EAIGoal::Ranged},
			true, true, false, EAIGoal::Ranged},
		{"other goals count for no quota", {EAIGoal::Flee, EAIGoal::Die, EAIGoal::Idle}, false, true, true, EAIGoal::Cover},
		{"no cover or ranged share: all melee", {EAIGoal::Melee}, true, true, true, EAIGoal::Melee, 0.f, 0.f},
		{"a ranged share of 1", {EAIGoal::Ranged, EAIGoal::Ranged}, true, true, true, EAIGoal::Ranged, 0.f, 1.f},
	};
	// Quotas are tried in the order cover, melee, ranged. One is open while its count, divided by
	// all fighters, is below its share, and cover also needs a gun. With three in cover and two
	// ranged, the newcomer makes six: 3/6 reaches 0.5 and 2/6 exceeds 0.3, so nothing is open to a
	// gunner without melee. It gets cover anyway, as a melee fighter would get melee. A fighter
	// with only a gun has no such fallback and goes without a role.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestDirector* Director = AddDirector(Player,
			[&Case](ATestDirector& Setup)
			{
				Member<float>(&Setup, TEXT("DesiredCoverFightersPercentage")) = Case.CoverShare;
				Member<float>(&Setup, TEXT("DesiredRangeFightersPercentage")) = Case.RangedShare;
			});
		float X = 0.f;
		for (EAIGoal Goal : Case.Others)
		{
			ATestAICharacter* Other = AddAI(FVector(X += 300.f, 1000.f, 0.f));
			// The goal is forced and the fighter put straight into the set, so the director's own
			// choice plays no part in the starting position.
			Other->TransitionGoal(Goal);
			Director->GetFighters().Add(Other);
		}
		ATestAICharacter* Fighter = AddCharacter(FVector(0.f, -1000.f, 0.f), Case.bMelee, Case.bRanged, Case.bCovers);
		// The newcomer has to be in the set before the call, because it counts in the total. With
		// one other fighter in cover the share is 1 of 2 and not 1 of 1.
		Director->GetFighters().Add(Fighter);
		GoalTestLog().Empty();

		Director->OnFighterAdded(Fighter);
		// Without a role nothing may happen: no target is set, and the empty log rules out even a
		// restart of Idle.
		if (Case.Role == EAIGoal::Num)
		{
			EXPECT_EQ(Fighter->GetGoalKind(), EAIGoal::Idle);
			EXPECT_EQ(Fighter->GetTarget(), nullptr);
			EXPECT_TRUE(GoalTestLog().IsEmpty());
		}
		else
		{
			EXPECT_EQ(Fighter->GetGoalKind(), Case.Role);
			EXPECT_EQ(Fighter->GetTarget(), Player);
			// The test goals log themselves under the enumerator's name, so the expected entry is
			// built from the same name.
			const FString Role = StaticEnum<EAIGoal>()->GetNameStringByValue(int64(Case.Role));
			EXPECT_EQ(GoalTestLog(), (TArray<FString>{TEXT("End Idle"), TEXT("Start ") + Role})) << "one transition";
		}
		Director->Destroy();
		DestroyAll(GetActorsOf<AAICharacter>());
	}
}

TEST_F(AIDirector, OnceSpawningIsEnabledAWaveOfFiveComesAtFiveMarkersInTheBandAndAnotherEveryThreeSeconds)
{
	// Away from the world's origin, so distances measured from the origin instead of the player
	// would give another list of markers.
	const FVector P(1000.f, -2000.f, 100.f);
	ATestFighter* Player = AddPlayer(P);
	// In registry order; the band is 3000 to 5000 from the player, both ends excluded.
	TArray<AFighterSpawn*> InBand;
	InBand.Add(Spawn<AFighterSpawn>(P + FVector(3001.f, 0.f, 0.f), FRotator(0.f, 30.f, 0.f)));
	Spawn<AFighterSpawn>(P + FVector(3000.f, 0.f, 0.f));
	InBand.Add(Spawn<AFighterSpawn>(P + FVector(0.f, 4999.f, 0.f)));
	Spawn<AFighterSpawn>(P + FVector(0.f, -5000.f, 0.f));
	InBand.Add(Spawn<AFighterSpawn>(P + FVector(0.f, -2999.f, 200.f))); // out of the band in the plane only
	Spawn<AFighterSpawn>(P + FVector(1800.f, 2400.f, 0.f));             // 3000 exactly
	InBand.Add(Spawn<AFighterSpawn>(P + FVector(-4000.f, 0.f, 0.f)));
	Spawn<AFighterSpawn>(P + FVector(1000.f, 0.f, 0.f));
	// About 3536 away: each axis alone would be too near, the two together are inside the band.
	InBand.Add(Spawn<AFighterSpawn>(P + FVector(-2500.f, -2500.f, 0.f)));
	Spawn<AFighterSpawn>(P + FVector(0.f, 0.f, 6000.f));
	InBand.Add(Spawn<AFighterSpawn>(P + FVector(0.f, -3500.f, 0.f)));
	// About 4243 away. It is the seventh marker in the band and so the last candidate, at index 6.
	InBand.Add(Spawn<AFighterSpawn>(P + FVector(3000.f, 3000.f, 0.f)));
	UClass* FighterClass = MakeAllRounderClass();
	ATestDirector* Director = AddDirector(
		Player, [FighterClass](ATestDirector& Setup) { Member<TSubclassOf<AAICharacter>>(&Setup, TEXT("FighterClass")) = FighterClass; });

	Tick(5);
	EXPECT_TRUE(CharactersOf(FighterClass).IsEmpty()) << "nothing before spawning is enabled";

	// The first pick takes the last candidate (rand() 32767), the next ones the first of those left.
	FCrtRandom::QueueValuesForTest({32767, 0, 0, 0, 0});
	Director->EnableSpawning();
	Tick(1);
	// The queue is used up, so a wave draws one random number for each fighter and no more.
	EXPECT_EQ(FCrtRandom::NumQueuedValuesForTest(), 0);
	const TArray<AAICharacter*> Wave = CharactersOf(FighterClass);
	ASSERT_EQ(Wave.Num(), 5) << "on the first tick";
	// After index 6 is taken, picking the first of those left moves on one marker at a time: 0, 1,
	// 2, 3. The markers at 4 and 5 are not used by this wave.
	const AFighterSpawn* Expected[] = {InBand[6], InBand[0], InBand[1], InBand[2], InBand[3]};
	// Each arrival is counted before its role: 0/1 cover, 1/2 cover reached, 1/3, 2/4 and 1/4 reached, 2/5.
	const EAIGoal Roles[] = {EAIGoal::Cover, EAIGoal::Melee, EAIGoal::Cover, EAIGoal::Ranged, EAIGoal::Cover};
	for (int32 Index = 0; Index < Wave.Num(); ++Index)
	{
		SCOPED_TRACE(Index);
		AAICharacter* Fighter = Wave[Index];
		EXPECT_TRUE(Fighter->GetActorLocation().Equals(Expected[Index]->GetActorLocation(), 1.f)) << "less the first frame's fall";
		EXPECT_TRUE(Fighter->GetActorRotation().Equals(Expected[Index]->GetActorRotation(), 0.01f));
		EXPECT_NE(Cast<AAICharacterController>(Fighter->GetController()), nullptr);
		EXPECT_TRUE(Director->GetFighters().Contains(Fighter));
		EXPECT_EQ(Fighter->GetTarget(), Player);
		EXPECT_EQ(Fighter->GetGoalKind(), Roles[Index]);
	}

	// The timer was set to 3 s at the wave; the next wave builds its candidates anew.
	Director->UpdateSpawning(2.5f);
	EXPECT_EQ(CharactersOf(FighterClass).Num(), 5);
	// Both steps are exact in binary, so the timer reaches exactly 0 after 2.5 + 0.5 and need not
	// fall below it for a wave. The random picks are not forced this time, so just the numbers are
	// checked.
	Director->UpdateSpawning(0.5f);
	EXPECT_EQ(CharactersOf(FighterClass).Num(), 10) << "at 0 s left";
	EXPECT_EQ(Director->GetFighters().Num(), 10);
}

TEST_F(AIDirector, OnlyMarkersStrictlyInsideTheDistanceBandAreCandidates)
{
	const FVector P(-700.f, 1300.f, 50.f);
	ATestFighter* Player = AddPlayer(P);
	UClass* FighterClass = MakeFighterClass(TEXT("Gunner"), false, true, false);
	ATestDirector* Director = AddDirector(
		Player, [FighterClass](ATestDirector& Setup) { Member<TSubclassOf<AAICharacter>>(&Setup, TEXT("FighterClass")) = FighterClass; });
	const struct
	{
		const char* Name;
		FVector Offset; // from the player
		bool bCandidate;
		// The default for the cases that name no band of their own.
		FVector2D Band = FVector2D(3000.f, 5000.f);
	} Cases[] = {
		{"exactly 3000", FVector(3000.f, 0.f, 0.f), false},
		{"exactly 5000", FVector(0.f, -5000.f, 0.f), false},
		{"exactly 3000, diagonally", FVector(1800.f, 2400.f, 0.f), false},
		{"just inside the near end", FVector(3000.5f, 0.f, 0.f), true},
		{"just inside the far end", FVector(0.f, 4999.5f, 0.f), true},
		{"too near", FVector(2999.f, 0.f, 0.f), false},
		{"too far", FVector(5001.f, 0.f, 0.f), false},
		{"height counts", FVector(2999.f, 0.f, 200.f), true},
		{"straight above, in the band", FVector(0.f, 0.f, 4000.f), true},
		{"a band of the director's own", FVector(150.f, 0.f, 0.f), true, FVector2D(100.f, 200.f)},
		{"outside that band", FVector(4000.f, 0.f, 0.f), false, FVector2D(100.f, 200.f)},
	};
	// The distance is measured in three dimensions and both ends are excluded. The offset of 1800
	// and 2400 gives exactly 3000 and is refused, while 2999 across and 200 up gives about 3006
	// and is accepted.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Changed on a director that is already in play, so the band has to be read anew at each
		// wave.
		Member<FVector2D>(Director, TEXT("SpawnDistance")) = Case.Band;
		// There is one marker at a time, so the number of fighters spawned, 1 or 0, tells whether
		// this marker was a candidate.
		AFighterSpawn* Marker = Spawn<AFighterSpawn>(P + Case.Offset);
		// Called directly, so neither the spawning switch nor the timer has a say.
		Director->SpawnFighters();
		const TArray<AAICharacter*> Spawned = CharactersOf(FighterClass);
		ASSERT_EQ(Spawned.Num(), Case.bCandidate ? 1 : 0);
		if (Case.bCandidate)
		{
			// No frame has passed since the spawn, so the fighter has not begun to fall and a
			// small tolerance is enough.
			EXPECT_TRUE(Spawned[0]->GetActorLocation().Equals(Marker->GetActorLocation(), 0.01f));
			// Taken out before it is destroyed, so the set holds no destroyed fighter when the
			// next case runs on the same director.
			Director->GetFighters().Remove(Spawned[0]);
		}
		DestroyAll(Spawned);
		Marker->Destroy();
	}
}

TEST_F(AIDirector, AWaveIsAsLargeAsTheCurveSaysAndTheLimitAndTheCandidatesAllow)
{
	ATestFighter* Player = AddPlayer();
	for (int32 Index = 0; Index < 7; ++Index)
	{
		// The markers lie between 4000 and about 4386 from the player, so all seven are inside the
		// default band.
		Spawn<AFighterSpawn>(FVector(4000.f, 300.f * float(Index), 0.f));
	}
	// Fighters already there, far from the markers.
	TArray<ATestAICharacter*> Present;
	// One more than the limit of 150, so that a case can start beyond it. They are placed once and
	// serve all cases.
	for (int32 Index = 0; Index < 151; ++Index)
	{
		Present.Add(AddAI(FVector(-2000.f - 100.f * float(Index % 20), 100.f * float(Index / 20), 0.f)));
	}
	UClass* FighterClass = MakeFighterClass(TEXT("Brawler"), true, false, false);
	const float Infinity = std::numeric_limits<float>::infinity();
	const struct
	{
		const char* Name;
		int32 ActorsLimit;
		int32 Fighters; // already there
		bool bCurve;
		float WaveSize; // the curve's value
		int32 Spawned;
	} Cases[] = {
		{"five without a curve", 150, 0, false, 0.f, 5},
		{"148 of 150: two", 150, 148, false, 0.f, 2},
		{"150 of 150: none", 150, 150, false, 0.f, 0},
		{"past the limit: none", 150, 151, false, 0.f, 0},
		{"0.2 rounds up to one", 150, 0, true, 0.2f, 1},
		{"2.01 rounds up to three", 150, 0, true, 2.01f, 3},
		{"2 is two", 150, 0, true, 2.f, 2},
		{"0 is none", 150, 0, true, 0.f, 0},
		{"-0.5 is none", 150, 0, true, -0.5f, 0},
		{"more than the candidates: one at each", 150, 0, true, 9.f, 7},
		{"the limit also caps the curve", 150, 148, true, 6.f, 2},
		{"a huge value: what the limit leaves", 4, 0, true, 1e30f, 4},
		{"an infinite value: what the limit leaves", 150, 147, true, Infinity, 3},
		{"minus infinity is none", 150, 0, true, -Infinity, 0},
		{"not a number is none", 150, 0, true, std::numeric_limits<float>::quiet_NaN(), 0},
	};
	// A wave is the smallest of three numbers: the curve's value rounded up, what the limit
	// leaves, and the markers in the band. With 148 of 150 present, a value of 6 becomes 2; with
	// seven markers, 9 becomes 7. Zero, negative values and not a number give no wave. A value
	// such as 1e30 does not fit an int32, so it has to be capped before it is converted.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestDirector* Director = AddDirector(Player,
			[&Case, FighterClass](ATestDirector& Setup)
			{
				Member<TSubclassOf<AAICharacter>>(&Setup, TEXT("FighterClass")) = FighterClass;
				Member<int32>(&Setup, TEXT("ActorsLimit")) = Case.ActorsLimit;
				Member<UCurveFloat*>(&Setup, TEXT("FollowersSpawnNumFactor")) = Case.bCurve ? MakeCurve(Case.WaveSize) : nullptr;
			});
		for (int32 Index = 0; Index < Case.Fighters; ++Index)
		{
			// The characters present cannot fight, so each new director begins with all 151 as
			// followers. The cases with 0 fighters still get full waves, which shows that the
			// limit counts fighters alone.
			Director->GetFighters().Add(Present[Index]);
		}
		Director->SpawnFighters();
		const TArray<AAICharacter*> Spawned = CharactersOf(FighterClass);
		EXPECT_EQ(Spawned.Num(), Case.Spawned);
		// Each spawned fighter is registered exactly once, on top of those that were there before
		// the wave.
		EXPECT_EQ(Director->GetFighters().Num(), Case.Fighters + Case.Spawned);
		DestroyAll(Spawned);
		Director->Destroy();
	}
}

TEST_F(AIDirector, TheNextWaveComesWhenTheIntervalOfTheCurveAtThatTimeHasRunDown)
{
	ATestFighter* Player = AddPlayer();
	Spawn<AFighterSpawn>(FVector(4000.f, 0.f, 0.f));
	UClass* FighterClass = MakeFighterClass(TEXT("Brawler"), true, false, false);
	// 100 s for a wave in the first tenth of a second of play, 0.5 s from then on.
	UCurveFloat* Later = NewObject<UCurveFloat>(GetTransientPackage());
	// A constant key holds its value until the next one, so the curve jumps from 100 to 0.5 at 0.1
	// s and does not slide between them.
	Later->FloatCurve.AddKey(0.f, 100.f, RCIM_Constant);
	Later->FloatCurve.AddKey(0.1f, 0.5f, RCIM_Constant);
	struct FStep
	{
		float DeltaTime;
		bool bWave;
	};
	const struct
	{
		const char* Name;
		UCurveFloat* Interval;
		TArray<FStep> Steps; // after the first wave
	} Cases[] = {
		{"3 s without a curve", nullptr, {{2.5f, false}, {0.25f, false}, {0.25f, true}, {2.5f, false}}},
		{"an overshoot is not carried over", MakeCurve(0.5f), {{2.f, true}, {0.25f, false}, {0.25f, true}}},
		{"an interval of 0: every tick", MakeCurve(0.f), {{0.01f, true}, {0.01f, true}}},
		{"a negative interval: every tick", MakeCurve(-1.f), {{0.01f, true}, {0.01f, true}}},
		{"read at the world's time", Later, {{0.25f, false}, {0.25f, true}}},
	};
	// Brings the world's time past the curve's second key. Read at a time counted from the
	// director's own start, the interval would still be 100 s and the last case would see no
	// further wave.
	Tick(30); // half a second of play before the first wave
	// The overshoot case shows the rule of the timer. A step of 2 s passes an interval of 0.5 s by
	// 1.5 s, yet brings one wave, and the timer then starts at the full 0.5 s again: the next 0.25
	// s brings nothing and the 0.25 s after it brings the second wave. An interval of 0 or less
	// has run down at every step.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestDirector* Director = AddDirector(Player,
			[&Case, FighterClass](ATestDirector& Setup)
			{
				Member<TSubclassOf<AAICharacter>>(&Setup, TEXT("FighterClass")) = FighterClass;
				Member<UCurveFloat*>(&Setup, TEXT("FollowersSpawnFactor")) = Case.Interval;
				// One fighter for each wave, so the number of characters equals the number of
				// waves.
				Member<UCurveFloat*>(&Setup, TEXT("FollowersSpawnNumFactor")) = MakeCurve(1.f);
			});
		Director->EnableSpawning();
		// A step of no time is enough, because the timer starts out run down and the first wave
		// needs no waiting.
		Director->UpdateSpawning(0.f);
		ASSERT_EQ(CharactersOf(FighterClass).Num(), 1) << "the first wave at once";
		int32 Waves = 1;
		for (int32 Step = 0; Step < Case.Steps.Num(); ++Step)
		{
			SCOPED_TRACE(Step);
			Director->UpdateSpawning(Case.Steps[Step].DeltaTime);
			Waves += Case.Steps[Step].bWave ? 1 : 0;
			EXPECT_EQ(CharactersOf(FighterClass).Num(), Waves);
		}
		DestroyAll(CharactersOf(FighterClass));
		Director->Destroy();
	}
}

TEST_F(AIDirector, WithoutATargetOrAFighterClassItSpawnsNothing)
{
	ATestFighter* Player = AddPlayer();
	AFighterSpawn* Marker = Spawn<AFighterSpawn>(FVector(4000.f, 0.f, 0.f));
	UClass* Abstract = MakeFighterClass(TEXT("AbstractFighter"), true, true, true);
	// The engine refuses to spawn an abstract class, so here the spawn fails even though class and
	// target are both set.
	Abstract->ClassFlags |= CLASS_Abstract;
	const struct
	{
		const char* Name;
		bool bTarget;
		UClass* FighterClass;
	} Cases[] = {
		{"no target", false, ATestAICharacter::StaticClass()},
		{"no fighter class", true, nullptr},
		{"a class that is no AI character", true, ATestFighter::StaticClass()},
		{"a class the engine refuses to spawn", true, Abstract},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestDirector* Director = AddDirector(Case.bTarget ? Player : nullptr,
			[&Case](ATestDirector& Setup) { Member<TSubclassOf<AAICharacter>>(&Setup, TEXT("FighterClass")) = Case.FighterClass; });
		Director->EnableSpawning();
		// Two frames, so the director also gets past a failed wave and ticks again.
		Tick(2);
		EXPECT_TRUE(GetActorsOf<AAICharacter>().IsEmpty());
		EXPECT_TRUE(Director->GetFighters().IsEmpty());

		// Skipped without a target, because a direct SpawnFighter call does not need one and would
		// spawn a character; the next test relies on that.
		if (Case.bTarget)
		{
			// A refused spawn leaves its marker among the candidates.
			TArray<AFighterSpawn*> Candidates = {Marker};
			Director->SpawnFighter(Candidates);
			EXPECT_EQ(Candidates, (TArray<AFighterSpawn*>{Marker}));
			EXPECT_TRUE(GetActorsOf<AAICharacter>().IsEmpty());
		}
		Director->Destroy();
	}
}

TEST_F(AIDirector, OneSpawnTakesTheRandomCandidateOutOfTheListAndKeepsTheOthersInOrder)
{
	AFighterSpawn* A = Spawn<AFighterSpawn>(FVector(4000.f, 0.f, 0.f));
	AFighterSpawn* B = Spawn<AFighterSpawn>(FVector(0.f, 4000.f, 30.f), FRotator(0.f, 90.f, 0.f));
	B->SetActorScale3D(FVector(2.f));
	AFighterSpawn* C = Spawn<AFighterSpawn>(FVector(-4000.f, 0.f, 0.f));
	// Without a target the director still spawns a fighter asked for, which keeps its starting goal; so
	// does one that cannot fight.
	for (const bool bTarget : {false, true})
	{
		SCOPED_TRACE(bTarget ? "with a target" : "without a target");
		ATestDirector* Director = AddDirector(bTarget ? AddPlayer() : nullptr,
			[](ATestDirector& Setup)
			{ Member<TSubclassOf<AAICharacter>>(&Setup, TEXT("FighterClass")) = ATestAICharacter::StaticClass(); });
		TArray<AFighterSpawn*> Candidates = {A, B, C};
		// The index is r times the number of candidates, cut to a whole number: 0.49998 * 3 is
		// about 1.49994, which gives 1 and so picks B.
		FCrtRandom::QueueValuesForTest({16383}); // r = 0.49998: index 1 of 3
		// Changes the list it is given. Taking the used marker out is what keeps a wave from
		// placing two fighters at the same one.
		Director->SpawnFighter(Candidates);
		EXPECT_EQ(Candidates, (TArray<AFighterSpawn*>{A, C}));
		const TArray<AAICharacter*> Spawned = GetActorsOf<AAICharacter>();
		ASSERT_EQ(Spawned.Num(), 1);
		AAICharacter* Fighter = Spawned[0];
		EXPECT_TRUE(Fighter->GetActorTransform().Equals(B->GetActorTransform(), 0.01f)) << "the marker's rotation and scale too";
		EXPECT_TRUE(Director->GetFighters().Contains(Fighter)) << "counted whatever it can do";
		EXPECT_NE(Fighter->GetController(), nullptr);
		EXPECT_EQ(Fighter->GetGoalKind(), EAIGoal::Idle);
		EXPECT_EQ(Fighter->GetTarget(), nullptr);

		// The highest value gives r = 1, and 1 * 2 would be an index past the end of the two left.
		// The pick stays at the last entry, so C goes.
		FCrtRandom::QueueValuesForTest({32767});
		Director->SpawnFighter(Candidates);
		EXPECT_EQ(Candidates, (TArray<AFighterSpawn*>{A}));
		TArray<AFighterSpawn*> None;
		// An empty list is allowed: the call returns without a spawn, and the count stays at the
		// two from before.
		Director->SpawnFighter(None);
		EXPECT_EQ(GetActorsOf<AAICharacter>().Num(), 2);
		DestroyAll(GetActorsOf<AAICharacter>());
		Director->Destroy();
	}
}
