/*
 * Pins down what the game module registers with the engine's reflection system: the module and its
 * package, the enums, the delegate signatures, the classes, and the names and flags of their
 * members. Most tests hold a local table of expected rows and walk it, asking the live UEnum,
 * UFunction, UClass and UProperty objects for the same facts, with a scoped trace naming the row
 * that failed. The tests share only the package lookup of the fixture and need no order among
 * themselves. Renaming, reordering or reflagging a listed member has to go together with a change
 * to its row.
 */
#include "GameTestWorld.h"

#include "AIAnimInstance.h"
#include "AICharacter.h"
#include "AICharacterController.h"
#include "AIController.h"
#include "AIDirector.h"
#include "BNBaseCharacter.h"
#include "BNGameInstance.h"
#include "BNGameMode.h"
#include "BNPlayerController.h"
#include "BNPlayerPawn.h"
#include "BrennDebugHUD.h"
#include "BrennGameTypes.h"
#include "Camera/CameraShake.h"
#include "CoverLocation.h"
#include "FighterSpawn.h"
#include "FleeLocation.h"
#include "Modules/ModuleManager.h"
#include "PlayerAnimInstance.h"
#include "SingleAnimInstance.h"
#include "UObject/Enum.h"
#include "UObject/Package.h"
#include "Weapons/BaseBullet.h"
#include "Weapons/WeaponComponent.h"
#include "VoxelAnimInstance.h"
#include "Weapons/WeaponDefinition.h"
#include "goals/AIGoal.h"
#include "goals/AIGoalCover.h"
#include "goals/AIGoalMelee.h"
#include "goals/AIGoalRanged.h"

#include <type_traits>

extern WIDECHAR GInternalProjectName[64];

static_assert(sizeof(GInternalProjectName) == 64 * sizeof(WIDECHAR));
static_assert(std::is_same_v<std::underlying_type_t<EActionMode>, int32>, "saved weapon definitions hold the fire mode in 32 bits");
// The underlying type fixes how many bytes a stored value takes, so widening one of these enums
// stops the build here instead of shifting data at run time.
static_assert(std::is_same_v<std::underlying_type_t<EAIGoal>, uint8>);
static_assert(std::is_same_v<std::underlying_type_t<EConflictSide>, uint8>);
static_assert(std::is_same_v<std::underlying_type_t<EWeaponSlot>, uint8>);

namespace
{
class GamePackage : public FGameTestWorld
{
protected:
	// FindPackage searches the packages already in memory and loads nothing, so null means that no
	// code has registered the package. The search is repeated on each call and the pointer is not
	// kept.
	static UPackage* Package() { return FindPackage(nullptr, TEXT("/Script/BrennGame")); }
};
} // namespace

TEST_F(GamePackage, TheModuleIsThePrimaryGameModuleAndNamesTheProject)
{
	// Being linked in and being loaded are separate facts: this asks whether the module is part of
	// the executable, while GetModule below gives its instance only once it has been loaded.
	EXPECT_TRUE(FModuleManager::Get().IsStaticallyLinkedModule(FName(TEXT("BrennGame"))));
	IModuleInterface* Module = FModuleManager::Get().GetModule(FName(TEXT("BrennGame")));
	ASSERT_NE(Module, nullptr) << "loaded at start-up";
	EXPECT_TRUE(Module->IsGameModule());
	EXPECT_EQ(FModuleManager::Get().GetProjectName(), FString(TEXT("BrennGame")));
}

TEST_F(GamePackage, ThePackageIsCompiledInAndHasAGuid)
{
	UPackage* Script = Package();
	ASSERT_NE(Script, nullptr);
	// The whole flag word is compared, not one bit of it, so an additional package flag fails this
	// as surely as a missing CompiledIn.
	EXPECT_EQ(Script->GetPackageFlags(), PKG_CompiledIn);
	EXPECT_TRUE(Script->GetGuid().IsValid());
}

TEST_F(GamePackage, EnumerationsRegisterTheirScopedNamesAndAMaxEntry)
{
	// The position in Values is also the expected numeric value. BulletFinisher stands seventh in
	// the EAIGoal row, so index 6 must hold the value 6. A name inserted in the middle moves the
	// values of all names behind it, which matters wherever the numbers are stored; a new
	// enumerator belongs at the same place in the row as in the enum.
	const struct
	{
		UEnum* Enum;
		const TCHAR* Name;
		TArray<FString> Values;
	} Cases[] = {
		{StaticEnum<EAIGoal>(), TEXT("EAIGoal"), {"Idle", "Flee", "Hide", "Melee", "Ranged", "Cover", "BulletFinisher", "Die", "Num"}},
		{StaticEnum<EActionMode>(), TEXT("EActionMode"), {"Burst", "Continous"}},
		{StaticEnum<EAnimation>(), TEXT("EAnimation"),
			{"None", "Idle", "Fleeing", "Hiding_LowCover", "Running", "Attack_Melee", "Orbiting", "Orbiting_Shooting", "Shooting_Stand",
				"Shooting_Run", "BulletFinisher_Loop", "BulletFinisher_Hit", "Dead"}},
		{StaticEnum<EConflictSide>(), TEXT("EConflictSide"), {"Player", "Enemy", "Neutral"}},
		{StaticEnum<ECover>(), TEXT("ECover"), {"Low"}},
		{StaticEnum<ECoverState>(), TEXT("ECoverState"), {"MovingIntoCover", "InCover"}},
		{StaticEnum<EFlee>(), TEXT("EFlee"), {"None", "Normal", "Smart", "Cover"}},
		{StaticEnum<ERangedState>(), TEXT("ERangedState"), {"ClosingIn", "Following"}},
		{StaticEnum<EWeaponSlot>(), TEXT("EWeaponSlot"), {"Primary", "Secondary", "Ultimate"}},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ASSERT_NE(Case.Enum, nullptr);
		// StaticEnum and the search by name must lead to the same object. Comparing pointers rules
		// out a second enum registered under the same name.
		EXPECT_EQ(FindObject<UEnum>(Package(), Case.Name), Case.Enum) << "found by its name";
		EXPECT_EQ(Case.Enum->GetCppType(), FString(Case.Name));
		const int32 Num = Case.Values.Num();
		// Registration adds one entry behind the declared ones, so the three names of
		// EConflictSide make NumEnums 4. This is an ASSERT because the reads by index below,
		// including the one at Num, rely on the count.
		ASSERT_EQ(Case.Enum->NumEnums(), Num + 1);
		for (int32 Index = 0; Index < Num; ++Index)
		{
			// The two name getters differ in scope: for index 1 of EFlee the first gives
			// "EFlee::Normal" and the second only "Normal".
			EXPECT_EQ(Case.Enum->GetNameByIndex(Index).ToString(), FString(Case.Name) + TEXT("::") + Case.Values[Index]);
			EXPECT_EQ(Case.Enum->GetNameStringByIndex(Index), Case.Values[Index]);
			EXPECT_EQ(Case.Enum->GetValueByIndex(Index), int64(Index));
		}
		// The added entry repeats the enum's name after the scope and takes the value one past the
		// last declared one. ECover has the single name Low at 0, so its entry is
		// "ECover::ECover_MAX" with the value 1.
		EXPECT_EQ(Case.Enum->GetNameByIndex(Num).ToString(), FString(Case.Name) + TEXT("::") + Case.Name + TEXT("_MAX"));
		EXPECT_EQ(Case.Enum->GetValueByIndex(Num), int64(Num));
	}
	// EAIGoal declares nine names, so its own Num is 8 and the added EAIGoal_MAX is 9. Code that
	// sizes something by the number of goals has to use Num, not the added entry.
	EXPECT_EQ(StaticEnum<EAIGoal>()->GetValueByNameString(TEXT("Num")), 8) << "Num is declared; the added entry follows it";
	// These look up by value where the loop looked up by index. The two agree for EFlee because
	// its values run from 0 without gaps.
	EXPECT_EQ(StaticEnum<EFlee>()->GetNameByValue(2).ToString(), FString(TEXT("EFlee::Smart")));
	EXPECT_EQ(StaticEnum<EFlee>()->GetNameStringByValue(2), FString(TEXT("Smart")));
}

TEST_F(GamePackage, EventSignaturesBelongToThePackageWithTheirParameterNames)
{
	// Each delegate type has a function object in the package that describes its parameters. It is
	// named after the type without the leading F and with __DelegateSignature appended, so
	// FRecoilEvent is found as RecoilEvent__DelegateSignature. An empty list stands for a delegate
	// that passes nothing.
	const struct
	{
		const TCHAR* Signature;
		TArray<FString> Parameters;
	} Cases[] = {
		{TEXT("PlayerDeath__DelegateSignature"), {}},
		{TEXT("RangedKillCamTrigger__DelegateSignature"), {"Player", "Bullet", "Enemy"}},
		{TEXT("RecoilEvent__DelegateSignature"), {"CameraShake"}},
		{TEXT("WeaponChangeEvent__DelegateSignature"), {}},
		{TEXT("WeaponFiredEvent__DelegateSignature"), {"ShotBullet"}},
		{TEXT("WeaponPreFireEvent__DelegateSignature"), {}},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Signature);
		UFunction* Signature = FindObject<UFunction>(Package(), Case.Signature);
		ASSERT_NE(Signature, nullptr);
		// Compared without a mask, so the signature must be exactly a public multicast delegate; a
		// single-cast one would lack the last flag and fail.
		EXPECT_EQ(Signature->FunctionFlags, FUNC_Public | FUNC_Delegate | FUNC_MulticastDelegate);
		TArray<FString> Names;
		// A function's parameters are its properties, walked here in the order they were declared.
		// The array comparison after the loop respects order, so swapping Player and Bullet in the
		// kill cam delegate would fail even with both names present.
		for (UProperty* Parameter : Signature->GetProperties())
		{
			Names.Add(Parameter->GetName());
			EXPECT_FALSE(Parameter->HasAnyPropertyFlags(CPF_ConstParm | CPF_ReferenceParm | CPF_OutParm)) << "plain by-value parameters";
		}
		EXPECT_EQ(Names, Case.Parameters);
	}
	// The table above covers names only; from here on the parameter types are checked. A class
	// reference is a UClassProperty that keeps its restriction in MetaClass, while an object
	// pointer is a UObjectProperty that keeps its class in PropertyClass, so the Cast itself
	// already tells the two kinds apart.
	const UClassProperty* Shake = Cast<UClassProperty>(FRecoilEvent::StaticSignature()->FindPropertyByName(FName(TEXT("CameraShake"))));
	ASSERT_NE(Shake, nullptr);
	EXPECT_EQ(Shake->MetaClass, UCameraShake::StaticClass()) << "a class reference restricted to camera shakes";
	const UObjectProperty* Bullet = Cast<UObjectProperty>(
		FWeaponFiredEvent::StaticSignature()->FindPropertyByName(FName(TEXT("ShotBullet"))));
	ASSERT_NE(Bullet, nullptr);
	EXPECT_EQ(Bullet->PropertyClass, ABaseBullet::StaticClass());
	// The order of these rows doesn't matter, since each parameter is found by its name.
	const struct
	{
		const TCHAR* Name;
		UClass* Class;
	} KillCamParameters[] = {
		{TEXT("Player"), ABNPlayerPawn::StaticClass()},
		{TEXT("Bullet"), ABaseBullet::StaticClass()},
		{TEXT("Enemy"), AAICharacter::StaticClass()},
	};
	for (const auto& Parameter : KillCamParameters)
	{
		const UObjectProperty* Property = Cast<UObjectProperty>(
			FRangedKillCamTrigger::StaticSignature()->FindPropertyByName(FName(Parameter.Name)));
		// There is no scoped trace in this loop, so the parameter's name is streamed into both
		// messages. The ASSERT ends the test before a null property is read.
		ASSERT_NE(Property, nullptr) << Parameter.Name;
		EXPECT_EQ(Property->PropertyClass, Parameter.Class) << Parameter.Name;
	}
}

TEST_F(GamePackage, ClassesRegisterWithTheirBasesFlagsAndNativeFunctions)
{
	// Only these five flags are compared. The mask removes the others that registration may set,
	// so CLASS_None in a row means that none of the five is present, not that the class has no
	// flags at all.
	const EClassFlags Listed = CLASS_Abstract | CLASS_Config | CLASS_Transient | CLASS_NotPlaceable | CLASS_DefaultToInstanced;
	const struct
	{
		UClass* Class;
		UClass* Super;
		EClassFlags Flags;
		bool bExported;
		// Counts the functions of the class itself that have a C++ body. ABNPlayerPawn registers
		// twelve functions, but ToggleLaserSight and UpdateLaserSight are events without a native
		// body, which leaves the 10 in its row. Adding a native UFUNCTION to a class means raising
		// its number here and adding its signature to the member table of the next test.
		int32 NativeFunctions;
	} Cases[] = {
		{AAICharacter::StaticClass(), ABNBaseCharacter::StaticClass(), CLASS_None, true, 4},
		{AAICharacterController::StaticClass(), AAIController::StaticClass(), CLASS_NotPlaceable, false, 0},
		{AAIDirector::StaticClass(), AActor::StaticClass(), CLASS_None, false, 0},
		{ABNBaseCharacter::StaticClass(), ACharacter::StaticClass(), CLASS_None, true, 5},
		{ABNGameMode::StaticClass(), AGameModeBase::StaticClass(), CLASS_Transient | CLASS_NotPlaceable, true, 0},
		{ABNPlayerController::StaticClass(), APlayerController::StaticClass(), CLASS_Config | CLASS_NotPlaceable, true, 0},
		{ABNPlayerPawn::StaticClass(), ABNBaseCharacter::StaticClass(), CLASS_None, true, 10},
		{ABrennDebugHUD::StaticClass(), AHUD::StaticClass(), CLASS_Config | CLASS_Transient | CLASS_NotPlaceable, false, 0},
		{ABaseBullet::StaticClass(), AActor::StaticClass(), CLASS_None, true, 3},
		{ACoverLocation::StaticClass(), AActor::StaticClass(), CLASS_None, false, 0},
		{AFighterSpawn::StaticClass(), AActor::StaticClass(), CLASS_None, false, 0},
		{AFleeLocation::StaticClass(), AActor::StaticClass(), CLASS_None, false, 0},
		{UAIAnimInstance::StaticClass(), UVoxelAnimInstance::StaticClass(), CLASS_None, true, 0},
		{UAIGoal::StaticClass(), UObject::StaticClass(), CLASS_Abstract | CLASS_Config, false, 0},
		{UAIGoalCover::StaticClass(), UAIGoal::StaticClass(), CLASS_Config, false, 0},
		{UAIGoalMelee::StaticClass(), UAIGoal::StaticClass(), CLASS_Config, false, 3},
		{UAIGoalRanged::StaticClass(), UAIGoal::StaticClass(), CLASS_Config, false, 0},
		{UBNGameInstance::StaticClass(), UGameInstance::StaticClass(), CLASS_Transient, true, 3},
		{UPlayerAnimInstance::StaticClass(), UVoxelAnimInstance::StaticClass(), CLASS_None, true, 0},
		{USingleAnimInstance::StaticClass(), UVoxelAnimInstance::StaticClass(), CLASS_None, true, 0},
		{UWeaponComponent::StaticClass(), USceneComponent::StaticClass(), CLASS_DefaultToInstanced, true, 6},
		{UWeaponDefinition::StaticClass(), UDataAsset::StaticClass(), CLASS_None, true, 0},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(*Case.Class->GetName());
		EXPECT_EQ(Case.Class->GetOutermost(), Package());
		EXPECT_EQ(Case.Class->GetSuperClass(), Case.Super);
		EXPECT_EQ(Case.Class->ClassFlags & Listed, Case.Flags);
		// CLASS_RequiredAPI marks a class exported whole with its module's API macro, which is
		// what other modules need in order to link against it.
		EXPECT_EQ(Case.Class->HasAnyClassFlags(CLASS_RequiredAPI), Case.bExported);
		int32 Native = 0;
		for (const auto& Entry : Case.Class->GetFunctionMap())
		{
			Native += Entry.Value->HasAnyFunctionFlags(FUNC_Native) ? 1 : 0;
		}
		EXPECT_EQ(Native, Case.NativeFunctions);
		// Looks the class up by its full path, the package name followed by a dot and the class
		// name, and expects the very same object back.
		EXPECT_EQ(FindClassByName(*(FString(TEXT("/Script/BrennGame.")) + Case.Class->GetName())), Case.Class);
		// The config name selects the ini family that the Config properties are read from, here
		// the project's Game ini. It has a meaning only for classes with the Config flag, so the
		// others are passed over.
		if (Case.Class->HasAnyClassFlags(CLASS_Config))
		{
			EXPECT_EQ(Case.Class->GetConfigName(), FName(TEXT("Game")));
		}
	}
}

// Names are what levels, assets and scripts refer to, so they are checked name by name.
TEST_F(GamePackage, ReflectedMembersKeepTheirNamesInDeclarationOrder)
{
	// Properties are written in declaration order, functions in alphabetical order. A function
	// that returns a value lists it as a last parameter named ReturnValue, as in
	// "GetAudioTime(Modulo,ReturnValue)". Odd spellings such as RefilAmmo or CanFightMeele are the
	// registered names and have to stay as they are, because assets find members by them.
	const struct
	{
		UClass* Class;
		TArray<FString> Properties;
		TArray<FString> Functions; // name(parameters)
	} Cases[] = {
		{AAICharacter::StaticClass(),
			{"WeaponComponent", "HealthScale", "FullSightRange", "MeleeDamage", "OrbitMovementSpeed", "ScaleInterpSpeed",
				"StartingBehavior", "IdleAnimations", "ChanceToHide", "ChanceToSmartFlee", "FleeOnNoise", "CanFightMeele", "CanFightRanged",
				"CanFightFromCovers", "MeleeDistance", "TargetLocationTickRate", "Goals", "Goal", "Target"},
			{"GetGoal(ReturnValue)", "OnCharacterFlee()", "SetIsInKillCam(killcam_active)", "SetTarget(NewTarget,DiscloseLocation)",
				"TransitionGoal(TargetGoal)"}},
		{AAICharacterController::StaticClass(), {}, {}},
		{AAIDirector::StaticClass(),
			{"FighterClass", "FollowersSpawnFactor", "FollowersSpawnNumFactor", "SpawnDistance", "DesiredRangeFightersPercentage",
				"DesiredCoverFightersPercentage", "ActorsLimit", "Target", "Followers", "Fighters"},
			{}},
		{ABNGameMode::StaticClass(), {"AIDirectorClass", "AIDirector"}, {}},
		{ABNPlayerController::StaticClass(), {}, {}},
		{ABrennDebugHUD::StaticClass(), {}, {}},
		{UAIAnimInstance::StaticClass(), {"Animations"}, {}},
		{UPlayerAnimInstance::StaticClass(), {"Animations"}, {}},
		{USingleAnimInstance::StaticClass(), {"Animation"}, {}},
		{ABNPlayerPawn::StaticClass(),
			{"PrimaryWeaponComponent", "FinisherWeaponComponent", "SecondaryWeaponComponent", "PlayerCameraSpringArm", "PlayerCamera",
				"OnPlayerDeath", "OnRangedKillCamTriggered", "MouseTargetPoint"},
			{"EquipWeapon(WeaponSlot,Weapon,PowerupTime)", "MoveForward(Val)", "MoveRight(Val)", "OnPreFire()",
				"OnRecoilEventReceived(CameraShake)", "OnWeaponFired(shot_bullet)", "StartShooting()", "StartShootingSecondary()",
				"StopShooting()", "StopShootingSecondary()", "ToggleLaserSight(Show)", "UpdateLaserSight(TargetLocation,EnemyInSights)"}},
		{UAIGoal::StaticClass(), {"TickRate", "Owner"}, {}},
		{UAIGoalCover::StaticClass(), {"CoverEnterDistance", "Range", "ShootingTime", "RestingTime", "TimeInCover", "TargetCover"}, {}},
		{UAIGoalMelee::StaticClass(), {}, {"ApplyMeleeDamage()", "OnAnimationLoop(AnimationContext)", "OnMontageEnded()"}},
		{UAIGoalRanged::StaticClass(), {"Range", "MaxRangeError", "ShootingTime", "RestingTime"}, {}},
		{UBNGameInstance::StaticClass(), {"SavedMusicTime"},
			{"GetAudioTime(Modulo,ReturnValue)", "GetLevel(ReturnValue)", "IncreaseLevel()"}},
		{ABNBaseCharacter::StaticClass(),
			{"MeshRotationPivot", "CharacterVoxelMesh", "VoxelAnimation", "MouthLocationMarker", "SightRange", "HearingRange", "MaxHealth",
				"CurrentHealth", "IsInKillCam"},
			{"Die()", "Explode()", "GetMouthLocation(ReturnValue)", "IsAlive(ReturnValue)", "ModifyHealth(HealthChange)",
				"SetIsInKillCam(killcam_active)"}},
		{UWeaponDefinition::StaticClass(),
			{"Damage", "ActionMode", "ShotsPerBurst", "BulletsPerShot", "AmmoPerShot", "MinAmmoToShoot", "BulletClass", "TimeBetweenShots",
				"CooldownBetweenBursts", "SpreadStrength", "RecoilStrength", "CameraShake", "MeltingRadius", "MeltingRadiusParam",
				"MeltingStrength"},
			{}},
		{UWeaponComponent::StaticClass(),
			{"BasicWeapon", "CurrentWeapon", "PowerupTotalTime", "PowerupTimeRemaining", "OnRecoilEvent", "OnUpgradedWeaponEquipped",
				"OnBasicWeaponEquipped", "OnPreFire", "OnWeaponFired", "MuzzleFX", "Ammo", "MaxAmmo", "NoAmmoSound"},
			{"ChangeWeapon(NewWeapon)", "EquipPowerupWeapon(PowerupWeapon,PowerupTime)", "HaveAmmo(ReturnValue)", "RefilAmmo()",
				"StartShooting()", "StopShooting()"}},
		{ABaseBullet::StaticClass(),
			{"Definition", "DamageMultiplierFromScaling", "ShouldBeDestroyedAfterCollision", "ShooterConflictSide", "HitFX", "EnemyHitFX",
				"HitSound", "HitEnemySound", "DestroyOnContact", "ProjectileMovement", "CollisionMeshComponent"},
			{"AddActorToIgnore(Actor)", "BlueprintOnProjectileStop(ImpactResult)", "OnProjectileBounce(ImpactResult,ImpactVelocity)",
				"OnProjectileStop(ImpactResult)"}},
		{ACoverLocation::StaticClass(), {"MaxCoverAngle"}, {}},
		{AFighterSpawn::StaticClass(), {}, {}},
		{AFleeLocation::StaticClass(), {}, {}},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(*Case.Class->GetName());
		TArray<FString> Properties;
		for (UProperty* Property : Case.Class->GetProperties())
		{
			// The outer of a property is the class that declared it. The test keeps inherited ones
			// out, which is why the UAIGoalCover row doesn't repeat TickRate and Owner from
			// UAIGoal.
			if (Property->GetOuter() == Case.Class)
			{
				Properties.Add(Property->GetName());
			}
		}
		EXPECT_EQ(Properties, Case.Properties);
		TArray<FString> Functions;
		// The function map holds what the class registers itself. SetIsInKillCam therefore stands
		// in the rows of both ABNBaseCharacter and AAICharacter, while Die stands only in the
		// base's.
		for (const auto& Entry : Case.Class->GetFunctionMap())
		{
			TArray<FString> Parameters;
			for (UProperty* Parameter : Entry.Value->GetProperties())
			{
				Parameters.Add(Parameter->GetName());
			}
			Functions.Add(Entry.Key.ToString() + TEXT("(") + FString::Join(Parameters, TEXT(",")) + TEXT(")"));
		}
		// The iteration order of the map is no promise to anyone, so the collected signatures are
		// sorted before the comparison; a new row entry has to be put at its sorted place.
		Functions.Sort();
		EXPECT_EQ(Functions, Case.Functions);
	}
}

// What config loading, saving and the scripts' access go by.
TEST_F(GamePackage, MembersCarryTheirConfigTransientAndScriptFlags)
{
	// Six flags are compared and the rest are masked out. A row with CPF_None thus says that the
	// property is registered but is not editable, visible to Blueprints, read from config,
	// transient or private.
	const EPropertyFlags Listed = CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Config | CPF_Transient |
		CPF_NativeAccessSpecifierPrivate;
	// The combinations carry the meaning. CPF_Edit alone lets a designer set the value but gives
	// Blueprints no access; BlueprintVisible lets them read and write it; BlueprintReadOnly added
	// to that takes the writing away. Goals and Goal of AAICharacter differ in just this last
	// flag, and both are transient, so neither is saved.
	const struct
	{
		UClass* Class;
		const TCHAR* Property;
		EPropertyFlags Flags;
	} Cases[] = {
		{UAIGoal::StaticClass(), TEXT("TickRate"), CPF_Config},
		{UAIGoal::StaticClass(), TEXT("Owner"), CPF_NativeAccessSpecifierPrivate},
		{UAIGoalRanged::StaticClass(), TEXT("Range"), CPF_Config},
		{UAIGoalCover::StaticClass(), TEXT("TimeInCover"), CPF_Config},
		{UAIGoalCover::StaticClass(), TEXT("TargetCover"), CPF_None},
		{AAICharacter::StaticClass(), TEXT("WeaponComponent"),
			CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_NativeAccessSpecifierPrivate},
		{AAICharacter::StaticClass(), TEXT("StartingBehavior"), CPF_Edit},
		{AAICharacter::StaticClass(), TEXT("Goals"), CPF_BlueprintVisible | CPF_Transient},
		{AAICharacter::StaticClass(), TEXT("Goal"), CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Transient},
		{AAICharacter::StaticClass(), TEXT("Target"), CPF_None},
		{ABNGameMode::StaticClass(), TEXT("AIDirectorClass"), CPF_Edit},
		{ABNGameMode::StaticClass(), TEXT("AIDirector"), CPF_None},
		{AAIDirector::StaticClass(), TEXT("Fighters"), CPF_None},
		{UBNGameInstance::StaticClass(), TEXT("SavedMusicTime"), CPF_BlueprintVisible},
		{UAIAnimInstance::StaticClass(), TEXT("Animations"), CPF_Edit | CPF_NativeAccessSpecifierPrivate},
		{UPlayerAnimInstance::StaticClass(), TEXT("Animations"), CPF_Edit},
		{USingleAnimInstance::StaticClass(), TEXT("Animation"), CPF_Edit | CPF_NativeAccessSpecifierPrivate},
		{ABNPlayerPawn::StaticClass(), TEXT("PrimaryWeaponComponent"), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly},
		{ABNPlayerPawn::StaticClass(), TEXT("PlayerCamera"), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly},
		{ABNPlayerPawn::StaticClass(), TEXT("OnRangedKillCamTriggered"), CPF_None},
		{ABNPlayerPawn::StaticClass(), TEXT("MouseTargetPoint"), CPF_BlueprintVisible | CPF_BlueprintReadOnly},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Property);
		const UProperty* Property = Case.Class->FindPropertyByName(FName(Case.Property));
		ASSERT_NE(Property, nullptr);
		EXPECT_EQ(Property->PropertyFlags & Listed, Case.Flags);
	}
	// The flags don't tell which classes may be assigned to these two fields; that bound is kept
	// in MetaClass, so it is checked on its own.
	EXPECT_EQ(Cast<UClassProperty>(ABNGameMode::StaticClass()->FindPropertyByName(FName(TEXT("AIDirectorClass"))))->MetaClass,
		AAIDirector::StaticClass());
	EXPECT_EQ(Cast<UClassProperty>(AAIDirector::StaticClass()->FindPropertyByName(FName(TEXT("FighterClass"))))->MetaClass,
		AAICharacter::StaticClass());
}

// Which of the player pawn's functions scripts may call, override or only bind to.
TEST_F(GamePackage, ThePlayerPawnsFunctionsAreCallableEventsOrHandlersAsScriptsUseThem)
{
	// Masking leaves out flags such as the one for functions with out parameters, so rows state
	// only how a function can be reached and by whom.
	const EFunctionFlags Listed = FUNC_Native | FUNC_Event | FUNC_BlueprintCallable | FUNC_Final | FUNC_Public | FUNC_Protected;
	// A handler has a C++ body, can't be overridden and lacks BlueprintCallable, so graphs can't
	// call it, though input and delegates can still bind to it by name.
	const EFunctionFlags Handler = FUNC_Native | FUNC_Final | FUNC_Protected;
	// Native together with Event is an event with a C++ default that a Blueprint may override, as
	// with EquipWeapon. Event without Native, as with ToggleLaserSight, has no C++ body, so
	// whatever it does comes from the Blueprint.
	const struct
	{
		const TCHAR* Function;
		EFunctionFlags Flags;
	} Cases[] = {
		{TEXT("EquipWeapon"), FUNC_Native | FUNC_Event | FUNC_BlueprintCallable | FUNC_Public},
		{TEXT("OnRecoilEventReceived"), FUNC_Native | FUNC_Event | FUNC_Protected},
		{TEXT("ToggleLaserSight"), FUNC_Event | FUNC_Protected},
		{TEXT("UpdateLaserSight"), FUNC_Event | FUNC_Protected},
		{TEXT("MoveForward"), Handler},
		{TEXT("OnWeaponFired"), Handler},
		{TEXT("StopShootingSecondary"), Handler},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Function);
		const UFunction* Function = ABNPlayerPawn::StaticClass()->FindFunctionByName(FName(Case.Function));
		ASSERT_NE(Function, nullptr);
		EXPECT_EQ(Function->FunctionFlags & Listed, Case.Flags);
	}
	// BlueprintAssignable is what lets a Blueprint attach its own event to a delegate. It isn't in
	// the mask of the previous test, so OnRangedKillCamTriggered can be CPF_None there and still
	// pass here.
	for (const TCHAR* Event : {TEXT("OnPlayerDeath"), TEXT("OnRangedKillCamTriggered")})
	{
		const UProperty* Property = ABNPlayerPawn::StaticClass()->FindPropertyByName(FName(Event));
		ASSERT_NE(Property, nullptr);
		EXPECT_TRUE(Property->HasAnyPropertyFlags(CPF_BlueprintAssignable)) << Event;
	}
}
