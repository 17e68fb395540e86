/*
 * Stores and edits one collision response per channel in a flat array indexed by the channel
 * value. Default construction copies the project's defaults from the collision profiles, while the
 * constructor that takes a response fills every slot without consulting them. The setters report
 * whether a value really changed, and reflection exposes each array slot as a property of its own.
 */
#include "Physics/CollisionResponseContainer.h"
#include "Physics/CollisionProfiles.h"
#include "UObject/Reflection.h"

#include <cstddef>

REGISTER_STRUCT(FCollisionResponseContainer, "/Script/Engine")
{
	// The order must match the channel enum, because the index of a name is also the array slot
	// its property reads and writes. Moving a name would bind it to another channel's response.
	static const TCHAR* const Names[ECC_MAX] = {TEXT("WorldStatic"), TEXT("WorldDynamic"), TEXT("Pawn"), TEXT("Visibility"), TEXT("Camera"),
		TEXT("PhysicsBody"), TEXT("Vehicle"), TEXT("Destructible"), TEXT("EngineTraceChannel1"), TEXT("EngineTraceChannel2"),
		TEXT("EngineTraceChannel3"), TEXT("EngineTraceChannel4"), TEXT("EngineTraceChannel5"), TEXT("EngineTraceChannel6"),
		TEXT("GameTraceChannel1"), TEXT("GameTraceChannel2"), TEXT("GameTraceChannel3"), TEXT("GameTraceChannel4"),
		TEXT("GameTraceChannel5"), TEXT("GameTraceChannel6"), TEXT("GameTraceChannel7"), TEXT("GameTraceChannel8"),
		TEXT("GameTraceChannel9"), TEXT("GameTraceChannel10"), TEXT("GameTraceChannel11"), TEXT("GameTraceChannel12"),
		TEXT("GameTraceChannel13"), TEXT("GameTraceChannel14"), TEXT("GameTraceChannel15"), TEXT("GameTraceChannel16"),
		TEXT("GameTraceChannel17"), TEXT("GameTraceChannel18")};
	for (int32 Channel = 0; Channel < ECC_MAX; ++Channel)
	{
		Builder.PropertyAtOffset<ECollisionResponse>(
			Names[Channel], int32(offsetof(FCollisionResponseContainer, EnumArray) + Channel * sizeof(ECollisionResponse)));
	}
}

FCollisionResponseContainer::FCollisionResponseContainer()
{
	*this = GetDefaultResponseContainer();
}

FCollisionResponseContainer::FCollisionResponseContainer(ECollisionResponse DefaultResponse)
{
	for (ECollisionResponse& Response : EnumArray)
	{
		Response = DefaultResponse;
	}
}

bool FCollisionResponseContainer::SetResponse(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
	check(Channel < ECC_MAX);
	if (EnumArray[Channel] == NewResponse)
	{
		return false;
	}
	EnumArray[Channel] = NewResponse;
	return true;
}

bool FCollisionResponseContainer::SetAllChannels(ECollisionResponse NewResponse)
{
	bool bChanged = false;
	for (ECollisionResponse& Response : EnumArray)
	{
		// Compare before overwriting; afterwards the old value is gone and the change could not be
		// reported.
		bChanged |= Response != NewResponse;
		Response = NewResponse;
	}
	return bChanged;
}

bool FCollisionResponseContainer::ReplaceChannels(ECollisionResponse OldResponse, ECollisionResponse NewResponse)
{
	bool bChanged = false;
	for (ECollisionResponse& Response : EnumArray)
	{
		// Equal old and new responses count as no change. Replacing Block with Ignore in {Block,
		// Overlap, Block} gives {Ignore, Overlap, Ignore} and returns true.
		if (Response == OldResponse && OldResponse != NewResponse)
		{
			Response = NewResponse;
			bChanged = true;
		}
	}
	return bChanged;
}

FCollisionResponseContainer FCollisionResponseContainer::CreateMinContainer(
	const FCollisionResponseContainer& A, const FCollisionResponseContainer& B)
{
	// The starting value does not matter, since the loop writes every slot; passing one avoids the
	// copy of the project's defaults.
	FCollisionResponseContainer Result(ECR_Ignore);
	for (int32 i = 0; i < ECC_MAX; ++i)
	{
		// Relies on the enum running from weakest to strongest: Block against Overlap gives
		// Overlap, and Ignore wins over both.
		Result.EnumArray[i] = A.EnumArray[i] < B.EnumArray[i] ? A.EnumArray[i] : B.EnumArray[i];
	}
	return Result;
}

const FCollisionResponseContainer& FCollisionResponseContainer::GetDefaultResponseContainer()
{
	return FCollisionProfiles::Get().GetDefaultResponses();
}

bool FCollisionResponseContainer::operator==(const FCollisionResponseContainer& Other) const
{
	for (int32 i = 0; i < ECC_MAX; ++i)
	{
		if (EnumArray[i] != Other.EnumArray[i])
		{
			return false;
		}
	}
	return true;
}
