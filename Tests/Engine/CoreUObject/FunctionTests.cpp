/*
 * Checks reflected functions at the level of their parameter blocks. A block is laid out like a
 * C++ struct holding the parameters in declaration order with the return value last. The tests
 * build such structs by hand, pass their address to ProcessEvent, and read the results from the
 * block or the actor. Field order and types in these structs must therefore match the function's
 * declaration.
 */
#include "TestObjects.h"

#include "UObject/Class.h"
#include "UObject/Properties.h"

#include <gtest/gtest.h>

TEST(Function, ParametersAreLaidOutInDeclarationOrderWithTheReturnValueLast)
{
	UFunction* Add = UTestActor::StaticClass()->FindFunctionByName(TEXT("Add"));
	ASSERT_NE(Add, nullptr);
	EXPECT_TRUE(Add->HasAllFunctionFlags(FUNC_Native | FUNC_Public | FUNC_BlueprintPure | FUNC_Const));
	EXPECT_EQ(Add->GetOuter(), UTestActor::StaticClass());

	// Mirrors the signature of Add so that the compiler supplies the expected offsets and total
	// size, padding included, and no numbers are hard-coded.
	struct FParms
	{
		int32 A;
		FVector B;
		int32 ReturnValue;
	};
	const TArray<UProperty*>& Parms = Add->GetProperties();
	ASSERT_EQ(Parms.Num(), 3);
	EXPECT_EQ(Add->NumParms(), 3);
	EXPECT_EQ(Parms[0]->GetName(), FString(TEXT("A")));
	EXPECT_EQ(Parms[0]->GetOffset_ForInternal(), int32(offsetof(FParms, A)));
	EXPECT_EQ(Parms[1]->GetName(), FString(TEXT("B")));
	EXPECT_EQ(Parms[1]->GetOffset_ForInternal(), int32(offsetof(FParms, B)));
	// B is a const reference, yet the block holds the FVector itself, as the FParms offsets show.
	// The flags alone record how it was declared.
	EXPECT_TRUE(Parms[1]->HasAllPropertyFlags(CPF_Parm | CPF_ConstParm | CPF_ReferenceParm));
	EXPECT_EQ(Parms[2]->GetName(), FString(TEXT("ReturnValue")));
	// The return value counts as an out parameter as well, so code that gathers out parameters has
	// to test CPF_ReturnParm to tell it apart.
	EXPECT_TRUE(Parms[2]->HasAllPropertyFlags(CPF_Parm | CPF_OutParm | CPF_ReturnParm));
	EXPECT_EQ(Parms[2]->GetOffset_ForInternal(), int32(offsetof(FParms, ReturnValue)));
	EXPECT_EQ(Add->GetReturnProperty(), Parms[2]);
	EXPECT_EQ(Add->ParmsSize(), int32(sizeof(FParms)));
	EXPECT_FALSE(Parms[0]->HasAnyPropertyFlags(CPF_OutParm | CPF_ConstParm));
}

TEST(Function, NativeThunksUnpackTheBlockAndStoreTheReturnValue)
{
	UTestActor* Actor = NewObject<UTestActor>();
	struct
	{
		int32 A;
		FVector B;
		// The slot starts at 0, so the 7 read back, from 3 plus the vector's 4, must have been
		// written into the caller's block by the call.
		int32 ReturnValue;
	} AddParms{3, FVector(4.f, 0.f, 0.f), 0};
	Actor->ProcessEvent(Actor->FindFunctionChecked(TEXT("Add")), &AddParms);
	EXPECT_EQ(AddParms.ReturnValue, 7);

	UTestItem* Item = NewObject<UTestItem>();
	struct
	{
		UTestItem* Other;
	} HitParms{Item};
	Actor->ProcessEvent(Actor->FindFunctionChecked(TEXT("Hit")), &HitParms);
	EXPECT_EQ(Actor->Target, Item);

	struct
	{
		float X;
		float ReturnValue;
	} TwiceParms{2.5f, 0.f};
	UFunction* Twice = Actor->FindFunctionChecked(TEXT("Twice"));
	EXPECT_TRUE(Twice->HasAnyFunctionFlags(FUNC_Static));
	// A static function still goes through an object's ProcessEvent; 2.5 comes back doubled as 5.
	Actor->ProcessEvent(Twice, &TwiceParms);
	EXPECT_EQ(TwiceParms.ReturnValue, 5.f);
}

TEST(Function, BoolParametersAreOneByteZeroOrOne)
{
	UTestActor* Actor = NewObject<UTestActor>();
	UFunction* SetAlive = Actor->FindFunctionChecked(TEXT("SetAlive"));
	EXPECT_EQ(SetAlive->ParmsSize(), 1);
	// A new actor is alive, so sending 0 first makes a visible change, and sending 1 then proves
	// that the byte is read on each call.
	uint8 Block = 0;
	Actor->ProcessEvent(SetAlive, &Block);
	EXPECT_FALSE(Actor->bAlive);
	Block = 1;
	Actor->ProcessEvent(SetAlive, &Block);
	EXPECT_TRUE(Actor->bAlive);

	struct
	{
		bool ReturnValue;
	} IsAliveParms{false};
	Actor->ProcessEvent(Actor->FindFunctionChecked(TEXT("IsAlive")), &IsAliveParms);
	EXPECT_TRUE(IsAliveParms.ReturnValue);
}

TEST(FunctionDeathTest, FindFunctionCheckedOfAnUnknownNameIsFatal)
{
	UTestActor* Actor = NewObject<UTestActor>();
	// The unchecked lookup reports a missing function with null, so callers that are unsure of a
	// name can use it. The checked one ends the process, which is why it runs inside EXPECT_DEATH,
	// and its message must contain the name.
	EXPECT_EQ(Actor->FindFunction(TEXT("NoSuchFunction")), nullptr);
	EXPECT_DEATH(Actor->FindFunctionChecked(TEXT("NoSuchFunction")), "NoSuchFunction");
}
