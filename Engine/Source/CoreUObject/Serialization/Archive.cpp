/*
 * Turns names, strings and booleans into raw bytes for Serialize, and answers which format version
 * the data has. A saving archive collects versions as UsingCustomVersion is called, while a
 * loading one answers from the versions it was given.
 */
#include "Serialization/Archive.h"

int32 FArchive::CustomVer(const FGuid& Key) const
{
	if (const FCustomVersion* Version = CustomVersions.GetVersion(Key))
	{
		return Version->Version;
	}
	if (bIsSaving)
	{
		const FCustomVersion* Latest = FCustomVersionContainer::GetRegistered().GetVersion(Key);
		return Latest ? Latest->Version : 0;
	}
	return 0;
}

void FArchive::UsingCustomVersion(const FGuid& Key)
{
	// A loading archive keeps what its data recorded: adding the latest version here would make
	// old data pass for new.
	if (bIsLoading || CustomVersions.GetVersion(Key))
	{
		return;
	}
	if (const FCustomVersion* Latest = FCustomVersionContainer::GetRegistered().GetVersion(Key))
	{
		CustomVersions.SetVersion(Key, Latest->Version, Latest->FriendlyName);
	}
}

void FArchive::SetCustomVersion(const FGuid& Key, int32 Version, FName FriendlyName)
{
	CustomVersions.SetVersion(Key, Version, FriendlyName);
}

FArchive& FArchive::operator<<(bool& Value)
{
	uint8 Byte = Value ? 1 : 0;
	Serialize(&Byte, 1);
	Value = Byte != 0;
	return *this;
}

FArchive& FArchive::operator<<(FName& Value)
{
	FString Text = Value.ToString();
	*this << Text;
	if (bIsLoading)
	{
		Value = FName(*Text);
	}
	return *this;
}

FArchive& FArchive::operator<<(FString& Value)
{
	// A four-byte length, then the characters without a terminator: "abc" takes 4 + 3 = 7 bytes.
	int32 Length = Value.Len();
	*this << Length;
	if (bIsLoading)
	{
		FString Read;
		for (int32 Index = 0; Index < Length; ++Index)
		{
			TCHAR Char = 0;
			Serialize(&Char, 1);
			Read += Char;
		}
		Value = Read;
	}
	else
	{
		Serialize(const_cast<TCHAR*>(*Value), Length);
	}
	return *this;
}

FArchive& FArchive::operator<<(UObject*& Value)
{
	(void)Value;
	return *this;
}
