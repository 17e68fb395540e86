#include "GameTestWorld.h"

#include "Weapons/WeaponComponent.h"

namespace
{
// Tests/BrennGame/Maps/Skirmish.json: on a floor, a shooter of the player's side with the test rifle
// (bursts of three 25-damage bullets) faces a target of the other side 600 cm away that has 75 health
// left; a listener stands 1500 cm from the shooter, and another character 2500 cm away, out of
// hearing.
class Skirmish : public FGameTestWorld
{
protected:
	FString GetStartMap() const override { return TEXT("Tests/BrennGame/Maps/Skirmish.json"); }

	ATestFighter* Find(const TCHAR* Name) const
	{
		for (ATestFighter* Fighter : GetActorsOf<ATestFighter>())
		{
			if (Fighter->GetName() == FString(Name))
			{
				return Fighter;
			}
		}
		return nullptr;
	}
};
} // namespace

TEST_F(Skirmish, ABurstAtACharacterOfTheOtherSideKillsItHitByHitAndIsHeardInRange)
{
	ATestFighter* Shooter = Find(TEXT("Shooter"));
	ATestFighter* Target = Find(TEXT("Target"));
	ATestFighter* Listener = Find(TEXT("Listener"));
	ATestFighter* FarAway = Find(TEXT("FarAway"));
	ASSERT_TRUE(Shooter && Target && Listener && FarAway);
	ASSERT_NE(Shooter->GetController(), nullptr) << "placed characters are possessed";
	EXPECT_EQ(Target->GetConflictSide(), EConflictSide::Enemy);

	Tick(); // equips the rifle
	Shooter->Weapon->StartShooting();
	TArray<float> Health;
	for (int32 Frame = 0; Frame < 90; ++Frame)
	{
		Tick();
		if (Health.IsEmpty() || Health.Last() != Target->GetHealth())
		{
			Health.Add(Target->GetHealth());
		}
	}
	EXPECT_EQ(Health, (TArray<float>{75.f, 50.f, 25.f, 0.f})) << "the rifle's damage per hit";
	EXPECT_EQ(Target->DieCalls, 1);
	EXPECT_TRUE(Target->IsDead());
	ASSERT_EQ(Target->Damage.size(), 3u);
	for (const ATestFighter::FDamageTaken& Hit : Target->Damage)
	{
		EXPECT_EQ(Hit.Causer, Shooter);
	}

	ASSERT_EQ(Listener->Heard.size(), 3u) << "one noise per shot";
	EXPECT_EQ(Listener->Heard[0].Maker, Shooter);
	EXPECT_TRUE(FarAway->Heard.empty());
	EXPECT_EQ(Shooter->Weapon->Ammo, 47);
}
