/*
 * Keeps a process-wide list of data formats and their latest versions, and registers the framework
 * format in it. A registration's constructor puts its entry in the shared container through
 * SetVersion, and GetRegistered hands out the same container read-only.
 */
#include "Serialization/CustomVersion.h"

const FGuid FFrameworkObjectVersion::GUID(0xCFFC743F, 0x43B04480, 0x939114DF, 0x171D2073);

// Must stay below the GUID definition: statics in one source file are initialized top to bottom,
// and this constructor reads the GUID.
static FCustomVersionRegistration GRegisterFrameworkObjectVersion(
	FFrameworkObjectVersion::GUID, FFrameworkObjectVersion::LatestVersion, TEXT("Dev-Framework"));

const FCustomVersion* FCustomVersionContainer::GetVersion(const FGuid& Key) const
{
	for (const FCustomVersion& Version : Versions)
	{
		if (Version.Key == Key)
		{
			return &Version;
		}
	}
	return nullptr;
}

const FCustomVersion* FCustomVersionContainer::GetVersionByName(FName FriendlyName) const
{
	for (const FCustomVersion& Version : Versions)
	{
		if (Version.FriendlyName == FriendlyName)
		{
			return &Version;
		}
	}
	return nullptr;
}

void FCustomVersionContainer::SetVersion(const FGuid& Key, int32 Version, FName FriendlyName)
{
	for (FCustomVersion& Existing : Versions)
	{
		if (Existing.Key == Key)
		{
			// A repeated key updates its entry in place, so SetVersion never adds a second one.
			Existing.Version = Version;
			Existing.FriendlyName = FriendlyName;
			return;
		}
	}
	Versions.Add(FCustomVersion{Key, Version, FriendlyName});
}

FCustomVersionContainer& FCustomVersionContainer::GetRegisteredMutable()
{
	// Built on first call, so registrations running during static initialization in other source
	// files find it ready.
	static FCustomVersionContainer Registered;
	return Registered;
}

const FCustomVersionContainer& FCustomVersionContainer::GetRegistered()
{
	return GetRegisteredMutable();
}

FCustomVersionRegistration::FCustomVersionRegistration(const FGuid& Key, int32 Version, const TCHAR* FriendlyName)
{
	FCustomVersionContainer::GetRegisteredMutable().SetVersion(Key, Version, FName(FriendlyName));
}
