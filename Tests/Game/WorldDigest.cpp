/*
 * Writes a world's actors out as text, one line each, and folds such text into a single number, so
 * a caller describes first and hashes the result.
 */
#include "WorldDigest.h"

#include "Engine/EngineUtils.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

FString FWorldDigest::DescribeActors(UWorld* World)
{
	FString Text;
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		const FVector Location = It->GetActorLocation();
		const FRotator Rotation = It->GetActorRotation();
		Text += FString::Printf(TEXT("%s %s %a %a %a %a %a %a\n"), *It->GetClass()->GetName(), *It->GetName(), double(Location.X),
			double(Location.Y), double(Location.Z), double(Rotation.Pitch), double(Rotation.Yaw), double(Rotation.Roll));
	}
	return Text;
}

uint64 FWorldDigest::Hash(const FString& Text)
{
	uint64 Value = 0xcbf29ce484222325ull;
	for (const char* Char = *Text; *Char; ++Char)
	{
		// Without the uint8 cast, a byte of 0x80 or above could sign-extend and flip the upper 56
		// bits too.
		Value = (Value ^ uint64(uint8(*Char))) * 0x100000001b3ull;
	}
	return Value;
}
