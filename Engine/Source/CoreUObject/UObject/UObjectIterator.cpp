/*
 * Walks the global object array by slot index, stopping at the next object that passes the
 * filters; a null Current ends the loop.
 */
#include "UObject/UObjectIterator.h"

#include "UObject/UObjectArray.h"

// RF_NeedInitialization is always excluded, so objects still under construction are not yielded.
FObjectIterator::FObjectIterator(UClass* InClass, EObjectFlags AdditionalExclusionFlags, bool bInIncludePendingKill)
	: Class(InClass), ExclusionFlags(AdditionalExclusionFlags | RF_NeedInitialization), bIncludePendingKill(bInIncludePendingKill)
{
	Advance();
}

void FObjectIterator::Advance()
{
	const FUObjectArray& Array = FUObjectArray::Get();
	Current = nullptr;
	while (++Index < Array.Num())
	{
		UObject* Object = Array.GetObjectAt(Index);
		if (Object && !Object->HasAnyFlags(ExclusionFlags) && !Object->IsUnreachable() &&
			(bIncludePendingKill || !Object->IsPendingKill()) && (!Class || Object->IsA(Class)))
		{
			Current = Object;
			return;
		}
	}
}
