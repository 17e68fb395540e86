#pragma once

// The game test world for the AI tests: test goals of the kinds a test asks for, AI characters set up
// before they begin play, and reflected members reached by their registered names (as levels and
// scripts set them).

#include "AITestTypes.h"
#include "GameTestWorld.h"
#include "goals/GoalTestTypes.h"

#include "UObject/Class.h"
#include "UObject/Property.h"

#include <functional>

class FAITestWorld : public FGameTestWorld
{
protected:
	void SetUp() override
	{
		GoalTestLog().Empty();
		DirectorTestLog().Empty();
		FGameTestWorld::SetUp();
	}

	void TearDown() override
	{
		FGameTestWorld::TearDown();
		// The test's classes leave with it, so that no later character builds their goals.
		for (UClass* Class : MadeClasses)
		{
			Class->ClearFlags(RF_Standalone);
			Class->MarkPendingKill();
		}
		MadeClasses.Empty();
		ClassPackage = nullptr;
		CollectGarbage();
	}

	// A concrete goal class (a run-time subclass of the abstract test goal) whose goals report Kind;
	// the log calls its goals Name. Made later than every native goal class, it wins its kind.
	UClass* MakeGoalClass(EAIGoal Kind, const FString& Name)
	{
		UClass* Class = MakeClass(UTestGoal::StaticClass(), Name);
		Cast<UTestGoal>(Class->GetDefaultObject())->Kind = Kind;
		return Class;
	}
	// One test goal class for each of the eight kinds, named after the kind, so that no goal of the
	// game runs in the test.
	void MakeGoalClassesForEveryKind()
	{
		for (int32 Kind = 0; Kind < int32(EAIGoal::Num); ++Kind)
		{
			MakeGoalClass(EAIGoal(Kind), StaticEnum<EAIGoal>()->GetNameStringByValue(Kind));
		}
	}
	// A run-time subclass in a package of the test's own, so that names may repeat from test to test.
	UClass* MakeClass(UClass* Parent, const FString& Name)
	{
		if (!ClassPackage)
		{
			static int32 Tests = 0;
			ClassPackage = CreatePackage(nullptr, *FString::Printf(TEXT("/Temp/AITestClasses_%d"), ++Tests));
		}
		UClass* Class = UClass::CreateRuntimeSubclass(Parent, FName(*(Name + TEXT("_C"))), ClassPackage);
		MadeClasses.Add(Class);
		return Class;
	}

	// An AI character at Location that Setup may change before it begins play; it has its controller.
	ATestAICharacter* AddAI(
		const FVector& Location = FVector::ZeroVector, const std::function<void(ATestAICharacter&)>& Setup = {}, UClass* Class = nullptr)
	{
		const FTransform Transform(FRotator::ZeroRotator, Location);
		ATestAICharacter* Character = GetWorld()->SpawnActorDeferred<ATestAICharacter>(
			Class ? Class : ATestAICharacter::StaticClass(), Transform);
		EXPECT_NE(Character, nullptr);
		if (Setup)
		{
			Setup(*Character);
		}
		Character->FinishSpawning(Transform);
		Character->SpawnDefaultController();
		return Character;
	}

	// The table's goal of that kind as a test goal.
	static UTestGoal* TestGoal(const AAICharacter* Character, EAIGoal Kind) { return Cast<UTestGoal>(Character->GetGoalOfType(Kind)); }

	// A reflected member by its registered name; fails the test when there is none of that size.
	template <typename T>
	static T& Member(UObject* Object, const TCHAR* Name)
	{
		UProperty* Property = Object->GetClass()->FindPropertyByName(FName(Name));
		if (!Property || Property->ElementSize != int32(sizeof(T)))
		{
			ADD_FAILURE() << "no member " << Name << " of that type";
			static T Dummy{};
			return Dummy;
		}
		return *Property->ContainerPtrToValuePtr<T>(Object);
	}

private:
	TArray<UClass*> MadeClasses;
	UPackage* ClassPackage = nullptr;
};
