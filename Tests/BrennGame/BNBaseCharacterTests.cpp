/*
 * Checks a base character's components, health, death, hearing and sight against exact numbers,
 * many of them at the edges of a rule. Several tests walk a table of cases and give each row its
 * own fighter. Health changes, noises and sight queries go in through the character's own calls,
 * and the results come back through getters, call counters and the recorded noises.
 */
#include "GameTestWorld.h"

#include "Components/CapsuleComponent.h"
#include "Engine/DamageEvents.h"
#include "UObject/Class.h"
#include "VoxelAnimationComponent.h"
#include "VoxelMeshComponent.h"

namespace
{
class BaseCharacter : public FGameTestWorld
{
protected:
	static float TakeDamageFrom(ABNBaseCharacter* Character, float Amount)
	{
		return Character->TakeDamage(Amount, FDamageEvent(), nullptr, nullptr);
	}
};

// The capsule of a fighter is 88 cm high from its centre, so its eyes are 78 cm above its location.
constexpr float EyeHeight = 78.f;
} // namespace

TEST_F(BaseCharacter, ItCarriesItsVoxelComponentsInOrderAndStartsAliveOnThePlayersSide)
{
	ATestFighter* Fighter = AddFighter(EConflictSide::Player, FVector(0.f, 0.f, 100.f));
	Fighter->SetSide(EConflictSide::Player);
	// Given no side, unlike the fighter, so the check below reads the default of the class itself.
	const ABNBaseCharacter* Plain = Spawn<ABNBaseCharacter>(FVector(500.f, 0.f, 100.f));
	EXPECT_EQ(Plain->GetConflictSide(), EConflictSide::Player);

	TArray<FString> Names;
	for (UActorComponent* Component : Fighter->GetComponents())
	{
		Names.Add(Component->GetName());
	}
	// Must stop the test on failure: the next check reads four names from index 2 on, which would
	// run past the end of a shorter array.
	ASSERT_GE(Names.Num(), 6);
	EXPECT_EQ(TArray<FString>(Names.GetData() + 2, 4),
		(TArray<FString>{TEXT("MeshRotationPivot"), TEXT("CharacterVoxelMesh"), TEXT("MouthLocationMarker"), TEXT("VoxelAnimation")}))
		<< "after the capsule and the movement component";
	EXPECT_TRUE(Fighter->GetPivot()->IsA(UVoxelMeshComponent::StaticClass()));
	EXPECT_TRUE(Fighter->GetMouth()->IsA(UVoxelMeshComponent::StaticClass()));
	EXPECT_EQ(Fighter->GetPivot()->GetAttachParent(), Fighter->GetCapsuleComponent());
	EXPECT_EQ(Fighter->GetModel()->GetAttachParent(), Fighter->GetPivot());
	EXPECT_EQ(Fighter->GetMouth()->GetAttachParent(), Fighter->GetModel());
	EXPECT_EQ(Fighter->GetAnimation()->GetOwner(), Fighter);

	EXPECT_TRUE(Fighter->IsAlive());
	EXPECT_FALSE(Fighter->IsInKillCam);
	EXPECT_EQ(Fighter->GetHealth(), 100.f);
	// The mouth hangs on the model, the model on the pivot and the pivot on the capsule at z =
	// 100, so 100 + 50 gives 150 as long as pivot and model add no offset.
	Fighter->GetMouth()->SetRelativeLocation(FVector(10.f, 0.f, 50.f));
	EXPECT_TRUE(Fighter->GetMouthLocation().Equals(FVector(10.f, 0.f, 150.f)));

	UFunction* SetKillCam = Fighter->FindFunctionChecked(FName(TEXT("SetIsInKillCam")));
	// ProcessEvent takes the address of the parameter block; with a single bool parameter the bool
	// itself serves as the block.
	bool bOn = true;
	Fighter->ProcessEvent(SetKillCam, &bOn);
	EXPECT_TRUE(Fighter->IsInKillCam) << "the script entry reaches the setter";
}

TEST_F(BaseCharacter, HealthTakesSignedChangesAndDiesOnceAtZero)
{
	const struct
	{
		const char* Name;
		float Start;
		bool bAsDamage; // TakeDamage, else ModifyHealth
		float Change;
		float Health;
		int32 Deaths;
	} Cases[] = {
		{"damage arrives negative", 100.f, true, -30.f, 70.f, 0},
		{"healing has no cap", 70.f, false, 50.f, 120.f, 0},
		{"exactly to zero", 70.f, true, -70.f, 0.f, 1},
		{"an overshoot stops at zero", 70.f, false, -500.f, 0.f, 1},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestFighter* Fighter = AddFighter(EConflictSide::Enemy, FVector::ZeroVector);
		Fighter->SetHealth(Case.Start);
		if (Case.bAsDamage)
		{
			// The returned amount is the change as passed in, sign included, not the health that
			// is left.
			EXPECT_EQ(TakeDamageFrom(Fighter, Case.Change), Case.Change) << "TakeDamage returns its amount";
		}
		else
		{
			// In the last row 70 - 500 would be -430; the health is held at 0 and Die runs once.
			Fighter->ModifyHealth(Case.Change);
		}
		EXPECT_EQ(Fighter->GetHealth(), Case.Health);
		EXPECT_EQ(Fighter->DieCalls, Case.Deaths);
		EXPECT_EQ(Fighter->IsAlive(), Case.Deaths == 0);
	}
}

TEST_F(BaseCharacter, ADeadCharacterKeepsItsHealthButStillReportsTheDamageItWasGiven)
{
	ATestFighter* Fighter = AddFighter(EConflictSide::Enemy, FVector::ZeroVector);
	// Takes the whole starting health of 100, so the fighter is dead before the calls under test.
	// Neither the -25 nor the +40 may then move the health from 0 or raise Die again.
	Fighter->ModifyHealth(-100.f);
	ASSERT_TRUE(Fighter->IsDead());
	EXPECT_EQ(TakeDamageFrom(Fighter, -25.f), -25.f);
	Fighter->ModifyHealth(40.f);
	EXPECT_EQ(Fighter->GetHealth(), 0.f);
	EXPECT_EQ(Fighter->DieCalls, 1);
	EXPECT_EQ(Fighter->Damage.size(), 1u) << "the engine's damage handling still ran";
}

TEST_F(BaseCharacter, AScriptSubclassOverridingDieWithoutTheParentReplacesTheDeath)
{
	int32 ScriptDeaths = 0;
	UClass* Script = UClass::CreateRuntimeSubclass(ATestFighter::StaticClass(), TEXT("TestFighter_Undying_C"));
	// The override replaces the native Die for this class, so nothing marks the fighter dead when
	// its health runs out.
	Script->AddFunctionOverride(TEXT("Die"), [&ScriptDeaths](UObject*, void*) { ++ScriptDeaths; });
	ATestFighter* Fighter = Spawn<ATestFighter>(Script);
	ASSERT_NE(Fighter, nullptr);

	Fighter->ModifyHealth(-150.f);
	EXPECT_EQ(ScriptDeaths, 1);
	EXPECT_EQ(Fighter->DieCalls, 0) << "the native body did not run";
	EXPECT_TRUE(Fighter->IsAlive());
	EXPECT_EQ(Fighter->GetHealth(), 0.f);

	// Still alive at zero: every further change that leaves the health at or below zero raises Die again.
	TakeDamageFrom(Fighter, -10.f);
	Fighter->ModifyHealth(0.f);
	// One death from the first hit, one from the -10 and one from the change of 0, which still
	// finds the health at zero. The +5 afterwards lifts it above zero and raises none.
	EXPECT_EQ(ScriptDeaths, 3);
	Fighter->ModifyHealth(5.f);
	EXPECT_EQ(ScriptDeaths, 3);
	EXPECT_EQ(Fighter->GetHealth(), 5.f);

	// The script-implemented Explode does nothing natively and runs the script's body when it has one.
	int32 Explosions = 0;
	// Added after the fighter was spawned and still found, so an override also reaches living
	// objects of the class.
	Script->AddFunctionOverride(TEXT("Explode"), [&Explosions](UObject*, void*) { ++Explosions; });
	Fighter->Explode();
	// This fighter is of the native class, which has no script body, so the count stays at 1.
	AddFighter(EConflictSide::Enemy, FVector::ZeroVector)->Explode();
	EXPECT_EQ(Explosions, 1);
}

TEST_F(BaseCharacter, ANoiseIsHeardStrictlyInsideEachHearersOwnRange)
{
	const struct
	{
		const char* Name;
		float Distance;
		float HearingRange;
		bool bDead;
		bool bHears;
	} Cases[] = {
		{"at exactly its range", 2000.f, 2000.f, false, false},
		{"a hair inside", 1999.99f, 2000.f, false, true},
		{"its own range decides, not the maker's", 2500.f, 3000.f, false, true},
		{"dead characters hear too", 100.f, 2000.f, true, true},
		{"a deaf character", 10.f, 0.f, false, false},
	};
	ATestFighter* Maker = AddFighter(EConflictSide::Player, FVector::ZeroVector);
	// The maker's own range of 500 is shorter than most distances in the table, so a rule that
	// used it would fail the row at 2500.
	Maker->SetSenses(1000.f, 500.f);
	std::vector<ATestFighter*> Hearers;
	for (const auto& Case : Cases)
	{
		ATestFighter* Hearer = AddFighter(EConflictSide::Enemy, FVector(0.f, Case.Distance, 0.f));
		Hearer->SetSenses(1000.f, Case.HearingRange);
		if (Case.bDead)
		{
			Hearer->ModifyHealth(-100.f);
		}
		// Kept in the order of the table, because the loop below pairs hearers and cases by index.
		// All of them stand in the world for the one noise.
		Hearers.push_back(Hearer);
	}
	const FVector Noise(0.f, 0.f, 0.f);
	Maker->MakeNoise(Noise);
	for (size_t Index = 0; Index < Hearers.size(); ++Index)
	{
		SCOPED_TRACE(Cases[Index].Name);
		// The comparison is strict: 1999.99 is inside 2000, but 2000 is not. It stops the test on
		// failure because Heard[0] is read next.
		ASSERT_EQ(Hearers[Index]->Heard.size(), Cases[Index].bHears ? 1u : 0u);
		if (Cases[Index].bHears)
		{
			EXPECT_EQ(Hearers[Index]->Heard[0].Maker, Maker);
			EXPECT_EQ(Hearers[Index]->Heard[0].Location, Noise);
		}
	}
	ASSERT_EQ(Maker->Heard.size(), 1u) << "the maker hears its own noise at distance 0";

	// With a range of 0 the test becomes 0 < 0, which is false, so even a noise on the spot goes
	// unheard and the count stays at 1.
	Maker->SetSenses(1000.f, 0.f);
	Maker->MakeNoise(Noise);
	EXPECT_EQ(Maker->Heard.size(), 1u) << "not with no hearing at all";
}

TEST_F(BaseCharacter, SightIsTracedUpToExactlyItsRangeFromTheEyes)
{
	const struct
	{
		const char* Name;
		float Distance; // from the eyes
		bool bWall;
		bool bSeen;
	} Cases[] = {
		{"at exactly the range, clear", 1000.f, false, true},
		{"at exactly the range, the trace runs and meets the wall", 1000.f, true, false},
		{"beyond the range, no trace", 1000.5f, false, false},
	};
	ATestFighter* Observer = AddFighter(EConflictSide::Enemy, FVector::ZeroVector);
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The wall reaches from z = -200 to 200, so it crosses the sight line at eye height.
		ATestBlockActor* Wall = Case.bWall ? AddWall(FVector(500.f, 0.f, 0.f), FVector(10.f, 200.f, 200.f)) : nullptr;
		// The target lies at eye height, so its distance from the eyes is just its x. The sight
		// range is not set in this test; the rows rely on a new fighter having 1000.
		EXPECT_EQ(Observer->TestLocationLineOfSight(FVector(Case.Distance, 0.f, EyeHeight), nullptr), Case.bSeen);
		if (Wall)
		{
			// A wall left standing would hide the target of the next row, which must go unseen
			// because of its distance alone.
			Wall->Destroy();
		}
	}
}

TEST_F(BaseCharacter, ACharacterIsSeenByTheTopOfItsCapsuleOrElseItsCentre)
{
	// The observer's eyes at (0, 0, 78) look at a character 500 cm away: its top at z = 88, its centre
	// at z = 0. Half way, the line to the top passes z = 83 and the line to the centre z = 39.
	const struct
	{
		const char* Name;
		FVector WallCentre;
		FVector WallExtent;
		bool bBlocker; // another character half way
		bool bSeen;
	} Cases[] = {
		{"nothing between: the first hit is the character itself", FVector::ZeroVector, FVector::ZeroVector, false, true},
		{"a low wall hides the centre, not the top", FVector(250.f, 0.f, 15.f), FVector(10.f, 200.f, 55.f), false, true},
		{"a wall overhead hides the top, not the centre", FVector(250.f, 0.f, 140.f), FVector(10.f, 200.f, 65.f), false, true},
		{"a full wall hides both", FVector(250.f, 0.f, 0.f), FVector(10.f, 200.f, 300.f), false, false},
		{"another character in front", FVector::ZeroVector, FVector::ZeroVector, true, false},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestFighter* Observer = AddFighter(EConflictSide::Enemy, FVector::ZeroVector);
		ATestFighter* Other = AddFighter(EConflictSide::Player, FVector(500.f, 0.f, 0.f));
		// A zero extent stands for no wall. Extents are half sizes: the low wall ends at 15 + 55 =
		// 70, under the line at 83 but across the one at 39; the overhead wall starts at 140 - 65
		// = 75 and does the reverse.
		ATestBlockActor* Wall = Case.WallExtent.IsZero() ? nullptr : AddWall(Case.WallCentre, Case.WallExtent);
		// The blocker's capsule spans z = -88 to 88, so it stops both lines.
		ATestFighter* Blocker = Case.bBlocker ? AddFighter(EConflictSide::Player, FVector(250.f, 0.f, 0.f)) : nullptr;
		EXPECT_EQ(Observer->CanSeeActor(Other), Case.bSeen);
		// The next row uses the same places, so everything must go first. Wall and Blocker are
		// null in the rows without them.
		for (AActor* Actor : std::initializer_list<AActor*>{Observer, Other, Wall, Blocker})
		{
			if (Actor)
			{
				Actor->Destroy();
			}
		}
	}
}
