/*
 * Checks how property values turn into text and back: good text is imported and exported again,
 * bad text must be refused with a telling message, and a struct text is split into its raw fields.
 * The first two tests are tables run over a UTextTestObject; the helpers find the property by name
 * and work out its address inside the object, so a row needs little more than a name and some
 * text. These two tests start the object system before they create objects, while the splitting
 * test works on plain strings and needs no object.
 */
#include "AssetTestTypes.h"
#include "TestObjectSystem.h"
#include "TestProjectRoot.h"
#include "UObject/PropertyText.h"
#include "UObject/Properties.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
// The expectation records a failure for an unknown name but does not stop the test, and both
// helpers below use the result at once, so a row must name a property that exists on
// UTextTestObject.
UProperty* PropertyOf(const TCHAR* Name)
{
	UProperty* Property = UTextTestObject::StaticClass()->FindPropertyByName(FName(Name));
	EXPECT_NE(Property, nullptr) << Name;
	return Property;
}

// The property turns the object pointer into the address of the value, so Object has to be a
// UTextTestObject.
FString ExportOf(UObject* Object, const TCHAR* Name)
{
	UProperty* Property = PropertyOf(Name);
	return FPropertyText::Export(Property, Property->ContainerPtrToValuePtr(Object));
}

// The text has to be used up by the value: "5 6" is refused for an integer although "5" alone
// would do. Error receives the reason on failure.
bool Import(UObject* Object, const TCHAR* Name, const FString& Text, FString& Error)
{
	UProperty* Property = PropertyOf(Name);
	return FPropertyText::ImportWhole(Property, Text, Property->ContainerPtrToValuePtr(Object), Error);
}
}

TEST(PropertyText, EveryKindReadsItsTextAndWritesItBackInCanonicalForm)
{
	StartObjectSystem();
	// The reference rows need a live object for their path to resolve to. Its path is asked for,
	// not written out, so the rows do not depend on where a new object is placed.
	UTextTestObject* Referenced = NewObject<UTextTestObject>(nullptr, UTextTestObject::StaticClass(), FName(TEXT("TextTarget")));
	const FString TargetPath = Referenced->GetPathName();
	const FString ClassPath = UAssetTestSocket::StaticClass()->GetPathName();

	struct FCase
	{
		const TCHAR* Property;
		FString Input;
		// The canonical form, which differs from Input where the input is a shorthand: "300" for a
		// float comes back as "300.0".
		FString Expected;
	};
	// The integer rows sit at the limits: -128 and 255 are the ends of their 8-bit types,
	// -9000000000 needs more than 32 bits, and 18446744073709551615 is 2^64 - 1, too big for a
	// signed 64-bit value. The Item row gives Label before Name and omits Ref; the export uses the
	// struct's own order and writes the omitted member too. An enum value may carry its type as a
	// prefix, which the export drops. The set row (5,1,5) loses its duplicate and keeps the order
	// of first appearance.
	const FCase Cases[] = {
		{TEXT("bFlag"), TEXT("True"), TEXT("True")},
		{TEXT("bFlag"), TEXT("false"), TEXT("False")},
		{TEXT("I8"), TEXT("-128"), TEXT("-128")},
		{TEXT("I64"), TEXT("-9000000000"), TEXT("-9000000000")},
		{TEXT("U8"), TEXT("255"), TEXT("255")},
		{TEXT("U64"), TEXT("18446744073709551615"), TEXT("18446744073709551615")},
		{TEXT("F"), TEXT("0.7"), TEXT("0.7")},
		{TEXT("F"), TEXT("300"), TEXT("300.0")},
		{TEXT("D"), TEXT("-0.125"), TEXT("-0.125")},
		{TEXT("Name"), TEXT("Hand_Left"), TEXT("Hand_Left")},
		{TEXT("Str"), TEXT("\"say \\\"hi\\\", then go\""), TEXT("\"say \\\"hi\\\", then go\"")},
		{TEXT("Str"), TEXT("bare words stay whole"), TEXT("\"bare words stay whole\"")},
		{TEXT("Goal"), TEXT("Hide"), TEXT("Hide")},
		{TEXT("Goal"), TEXT("ETextTestGoal::Flee"), TEXT("Flee")},
		{TEXT("Mode"), TEXT("Continous"), TEXT("Continous")},
		{TEXT("Vec"), TEXT("(X=1.0,Y=2.5,Z=-3.0)"), TEXT("(X=1.0,Y=2.5,Z=-3.0)")},
		{TEXT("Vec"), TEXT("( Z = 3 , X = 1 )"), TEXT("(X=1.0,Y=8.0,Z=3.0)")}, // Y keeps its default
		{TEXT("Range"), TEXT("(X=300.0,Y=3000.0)"), TEXT("(X=300.0,Y=3000.0)")},
		{TEXT("Item"), TEXT("(Label=\"a, (b)\",Name=Foo,Count=3,Goal=Flee,Offset=(X=1,Y=0,Z=0),Values=(1,2))"),
			TEXT("(Name=Foo,Label=\"a, (b)\",Count=3,Goal=Flee,Offset=(X=1.0,Y=0.0,Z=0.0),Values=(1,2),Ref=None)")},
		{TEXT("Ints"), TEXT("( 1 , -2 ,3 )"), TEXT("(1,-2,3)")},
		{TEXT("Ints"), TEXT("()"), TEXT("()")},
		{TEXT("Strings"), TEXT("(\"a,b\",\"c\")"), TEXT("(\"a,b\",\"c\")")},
		{TEXT("Items"), TEXT("((Name=A),(Name=B,Count=2))"),
			TEXT("((Name=A,Label=\"\",Count=0,Goal=Idle,Offset=(X=0.0,Y=0.0,Z=0.0),Values=(),Ref=None),"
				 "(Name=B,Label=\"\",Count=2,Goal=Idle,Offset=(X=0.0,Y=0.0,Z=0.0),Values=(),Ref=None))")},
		{TEXT("Goals"), TEXT("(Hide,ETextTestGoal::Idle)"), TEXT("(Hide,Idle)")},
		{TEXT("NameToInt"), TEXT("((A,1),(B,2))"), TEXT("((A,1),(B,2))")},
		{TEXT("GoalToText"), TEXT("((Flee,\"run\"))"), TEXT("((Flee,\"run\"))")},
		{TEXT("ByteSet"), TEXT("(5,1,5)"), TEXT("(5,1)")},
		{TEXT("Ref"), TargetPath, TargetPath},
		{TEXT("Ref"), TEXT("Object'") + TargetPath + TEXT("'"), TargetPath},
		{TEXT("Ref"), TEXT("None"), TEXT("None")},
		{TEXT("Refs"), TEXT("(") + TargetPath + TEXT(",None)"), TEXT("(") + TargetPath + TEXT(",None)")},
		{TEXT("WeakRef"), TargetPath, TargetPath},
		{TEXT("ClassRef"), ClassPath, ClassPath},
		{TEXT("ClassRef"), TEXT("None"), TEXT("None")},
		{TEXT("OnEvent"), TEXT("(") + TargetPath + TEXT(".Handle)"), TEXT("(") + TargetPath + TEXT(".Handle)")},
		{TEXT("OnEvent"), TEXT("()"), TEXT("()")},
	};
	for (const FCase& Case : Cases)
	{
		// The rows share the same assertion lines, so the trace is what tells which row failed.
		SCOPED_TRACE(*(FString(Case.Property) + TEXT(" <- ") + Case.Input));
		// A fresh object for each row starts from the class defaults. The row that leaves out Y
		// relies on this: it expects the default 8.0, not the 2.5 set by the row before.
		UTextTestObject* Object = NewObject<UTextTestObject>();
		FString Error;
		ASSERT_TRUE(Import(Object, Case.Property, Case.Input, Error)) << *Error;
		EXPECT_STREQ(*ExportOf(Object, Case.Property), *Case.Expected);

		// The exported text reads back to the same value.
		UTextTestObject* Again = NewObject<UTextTestObject>();
		// Goes into a second, untouched object, so a value that the import fails to write cannot
		// pass by being there already.
		ASSERT_TRUE(Import(Again, Case.Property, ExportOf(Object, Case.Property), Error)) << *Error;
		UProperty* Property = PropertyOf(Case.Property);
		// Compares the values instead of their texts, so digits lost by the export would show even
		// if both objects print alike.
		EXPECT_TRUE(Property->Identical_InContainer(Object, Again));
	}
}

TEST(PropertyText, BadTextIsRefusedWithWhatWasExpectedAndLeavesNothingHalfRead)
{
	StartObjectSystem();
	struct FCase
	{
		const TCHAR* Property;
		const TCHAR* Input;
		const TCHAR* Expected; // part of the message; empty when only the failure matters
	};
	// The number rows go one past the limit (256, -129, 65536) or beyond the range of a float
	// (1e39, where the largest is about 3.4e38). Errors inside a nested value are prefixed with
	// the way to it, as in "Offset: 'W' is not a member of Vector". Elements and pairs are counted
	// from zero, so (1,x,3) fails at element 1. In "(A,1)" the map finds 'A' where the parenthesis
	// of its first pair should open.
	const FCase Cases[] = {
		{TEXT("I32"), TEXT("seven"), TEXT("")},
		{TEXT("U8"), TEXT("256"), TEXT("")},
		{TEXT("I8"), TEXT("-129"), TEXT("")},
		{TEXT("U16"), TEXT("65536"), TEXT("")},
		{TEXT("F"), TEXT("1e39"), TEXT("A number expected for property F")},
		{TEXT("Size"), TEXT("-0.5"), TEXT("A number of at least 0 expected for property Size, found '-0.5'")},
		{TEXT("Size"), TEXT("nan"), TEXT("A number of at least 0 expected for property Size")},
		{TEXT("I32"), TEXT("5 6"), TEXT("")},
		{TEXT("Goal"), TEXT("Sideways"), TEXT("")},
		{TEXT("Vec"), TEXT("X=1"), TEXT("expected a Vector value (Member=Value,...) in parentheses")},
		{TEXT("Vec"), TEXT("(X=1,Q=2)"), TEXT("'Q' is not a member of Vector: expected one of X, Y, Z")},
		{TEXT("Vec"), TEXT("(X=abc)"), TEXT("X: ")},
		{TEXT("Vec"), TEXT("(X 1)"), TEXT("expected Member=Value in a Vector value")},
		{TEXT("Vec"), TEXT("(X=1,Y=2"), TEXT("expected ',' or ')' in a Vector value")},
		{TEXT("Vec"), TEXT("(X=1) trailing"), TEXT("expected the end of the value, found 'trailing'")},
		{TEXT("Item"), TEXT("(Offset=(X=1,W=2))"), TEXT("Offset: 'W' is not a member of Vector")},
		{TEXT("Ints"), TEXT("1,2"), TEXT("expected an array (A,B,...) in parentheses")},
		{TEXT("Ints"), TEXT("(1,x,3)"), TEXT("element 1: ")},
		{TEXT("Ints"), TEXT("(1,2"), TEXT("expected ',' or ')' in an array")},
		{TEXT("NameToInt"), TEXT("((A))"), TEXT("pair 0: expected (Key,Value) with a ',' between them")},
		{TEXT("NameToInt"), TEXT("(A,1)"), TEXT("pair 0: expected (Key,Value), found 'A'")},
		{TEXT("NameToInt"), TEXT("((A,one))"), TEXT("pair 0 value: ")},
		{TEXT("ByteSet"), TEXT("(1,300)"), TEXT("element 1: ")},
		{TEXT("Ref"), TEXT("/Game/Missing/Thing.Thing"), TEXT("reference '/Game/Missing/Thing.Thing' does not resolve: no asset file")},
		{TEXT("Ref"), TEXT("/Game/../Outside.Outside"), TEXT("leaves the content folder")},
		{TEXT("Ref"), TEXT("Object'/Game/Open"), TEXT("expected a closing '")},
		{TEXT("ClassRef"), TEXT("/Script/CoreUObjectTests.NoSuchClass"),
			TEXT("no class of that name is registered in /Script/CoreUObjectTests")},
		{TEXT("ClassRef"), TEXT("/Script/CoreUObjectTests.TextTestItem"), TEXT("expected a class")},
		{TEXT("OnEvent"), TEXT("(/Script/CoreUObjectTests.Default__TextTestObject.Nope)"),
			TEXT("binding 0: '/Script/CoreUObjectTests.Default__TextTestObject' has no function 'Nope' to bind")},
		{TEXT("OnEvent"), TEXT("(NoDot)"), TEXT("binding 0: expected a delegate binding ObjectPath.FunctionName")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(*(FString(Case.Property) + TEXT(" <- ") + Case.Input));
		UTextTestObject* Object = NewObject<UTextTestObject>();
		// The containers hold something beforehand, so the rows for Ints and NameToInt import over
		// existing content.
		Object->Ints = {4, 5};
		Object->NameToInt.Add(FName(TEXT("Kept")), 1);
		FString Error;
		EXPECT_FALSE(Import(Object, Case.Property, Case.Input, Error));
		// A refusal needs a reason even in the rows that do not pin its wording.
		EXPECT_FALSE(Error.IsEmpty());
		EXPECT_TRUE(Error.Contains(Case.Expected)) << *Error;
	}

	// A failed import leaves the value as it was, never half filled.
	UTextTestObject* Object = NewObject<UTextTestObject>();
	Object->Ints = {4, 5};
	Object->Vec = FVector(1.f, 2.f, 3.f);
	FString Error;
	// 1 and 2 can be read before x fails, so elements written straight into the array would
	// replace 4 and 5.
	EXPECT_FALSE(Import(Object, TEXT("Ints"), TEXT("(1,2,x)"), Error));
	EXPECT_EQ(Object->Ints, (TArray<int32>{4, 5}));
	// The same for a struct: X=9 is readable, yet X must still be 1 after Y has failed.
	EXPECT_FALSE(Import(Object, TEXT("Vec"), TEXT("(X=9,Y=oops)"), Error));
	EXPECT_EQ(Object->Vec, FVector(1.f, 2.f, 3.f));
}

// The struct form as struct properties, input mappings and collision profiles all read it.
TEST(PropertyText, StructFieldsAreReadAsWrittenWithQuotesAndNestingKept)
{
	TArray<FStructTextField> Fields;
	FString Error;
	// One text holds the awkward forms together: outer spaces, a comma and escaped quotes inside
	// quotes, nested parentheses, a quoted path, an indexed member, an empty value and a trailing
	// comma. Commas within quotes or parentheses do not separate fields. The second argument is
	// the name that error messages use for the value.
	ASSERT_TRUE(FPropertyText::SplitStructFields(
		TEXT(" ( Name = \"Fire, \\\"now\\\"\" , Offset=(X=1,Y=(2)), Ref=Class'/Game/A.A', Weights(2)=0.5, Empty= ,) "),
		TEXT("a test value"), Fields, Error))
		<< *Error;
	// The trailing comma does not add a sixth field.
	ASSERT_EQ(Fields.Num(), 5);
	EXPECT_EQ(Fields[0].Name, FString(TEXT("Name")));
	// The value is kept raw, with its outer quotes and backslashes; Unquote is the separate step
	// that removes both.
	EXPECT_STREQ(*Fields[0].Value, TEXT("\"Fire, \\\"now\\\"\""));
	EXPECT_STREQ(*FPropertyText::Unquote(Fields[0].Value), TEXT("Fire, \"now\""));
	EXPECT_STREQ(*Fields[1].Value, TEXT("(X=1,Y=(2))"));
	// Text without outer quotes passes through Unquote unchanged.
	EXPECT_STREQ(*FPropertyText::Unquote(Fields[1].Value), TEXT("(X=1,Y=(2))"));
	EXPECT_STREQ(*Fields[2].Value, TEXT("Class'/Game/A.A'"));
	EXPECT_EQ(Fields[3].Name, FString(TEXT("Weights")));
	// Weights(2) is taken apart into the name and the index 2.
	EXPECT_EQ(Fields[3].ArrayIndex, 2);
	EXPECT_TRUE(Fields[4].Value.IsEmpty());

	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Expected;
	};
	// In "(A=(1,2)" the one closing parenthesis belongs to the inner value, so the outer list runs
	// into the end of the text.
	const FCase Cases[] = {
		{TEXT("A=1"), TEXT("expected a test value in parentheses, found 'A=1'")},
		{TEXT("(A 1)"), TEXT("expected Member=Value in a test value, found 'A 1)'")},
		{TEXT("(A(x)=1)"), TEXT("expected a member index such as A(0) in a test value")},
		{TEXT("(A=\"open)"), TEXT("A: the quoted text is not closed")},
		{TEXT("(A=\"x\"y)"), TEXT("A: expected ',' or ')' after the quoted text, found 'y'")},
		{TEXT("(A=(1,2)"), TEXT("expected ',' or ')' in a test value, found the end of the text")},
		{TEXT("(A=1) B"), TEXT("expected the end of a test value, found 'B' after it")},
	};
	for (const FCase& Case : Cases)
	{
		// Error is shared by the rows. A call that failed without setting it would leave the
		// previous row's message, which does not contain the text expected here.
		EXPECT_FALSE(FPropertyText::SplitStructFields(Case.Text, TEXT("a test value"), Fields, Error)) << Case.Text;
		EXPECT_TRUE(Error.Contains(Case.Expected)) << Case.Text << ": " << *Error;
	}
}
