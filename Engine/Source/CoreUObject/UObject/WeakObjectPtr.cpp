/*
 * Stores an object's slot and serial number, and turns them back into a pointer only while both
 * still match.
 */
#include "UObject/WeakObjectPtr.h"

#include "UObject/UObjectArray.h"

FWeakObjectPtr& FWeakObjectPtr::operator=(const UObject* Object)
{
	ObjectIndex = Object ? Object->GetUniqueID() : INDEX_NONE;
	ObjectSerialNumber = Object ? Object->GetSerialNumber() : 0;
	return *this;
}

UObject* FWeakObjectPtr::Get(bool bEvenIfPendingKill) const
{
	if (ObjectIndex == INDEX_NONE)
	{
		return nullptr;
	}
	UObject* Object = FUObjectArray::Get().GetObjectAt(ObjectIndex);
	if (!Object || Object->GetSerialNumber() != ObjectSerialNumber || Object->IsUnreachable() ||
		(!bEvenIfPendingKill && Object->IsPendingKill()))
	{
		return nullptr;
	}
	return Object;
}

bool FWeakObjectPtr::IsStale(bool bIncludingPendingKill) const
{
	// The flag is inverted: Get asks whether to return pending-kill objects, this whether to count
	// them as gone.
	return ObjectIndex != INDEX_NONE && !Get(!bIncludingPendingKill);
}
