#pragma once

// FArchive: the stream an object's Serialize override reads from or writes to, with the custom
// versions of the data. The asset system makes archives over its files; a Serialize override uses
//   Ar.UsingCustomVersion(FFrameworkObjectVersion::GUID);
//   if (Ar.IsLoading() && Ar.CustomVer(FFrameworkObjectVersion::GUID) < 3) { ... }

#include "CoreUObjectModule.h"
#include "Serialization/CustomVersion.h"

class UObject;

class COREUOBJECT_API FArchive
{
public:
	FArchive() = default;
	virtual ~FArchive() = default;

	bool IsLoading() const { return bIsLoading; }
	bool IsSaving() const { return bIsSaving; }
	bool IsTransacting() const { return false; }
	bool IsPersistent() const { return bIsPersistent; }
	bool IsError() const { return bIsError; }
	bool IsObjectReferenceCollector() const { return bIsObjectReferenceCollector; }
	void SetIsLoading(bool bValue)
	{
		bIsLoading = bValue;
		bIsSaving = bIsSaving && !bValue;
	}
	void SetIsSaving(bool bValue)
	{
		bIsSaving = bValue;
		bIsLoading = bIsLoading && !bValue;
	}
	void SetIsPersistent(bool bValue) { bIsPersistent = bValue; }
	void SetError() { bIsError = true; }

	// Version of the format Key in this archive's data: when loading, the version the data records, or
	// 0 when it records none (written before the format was versioned); when saving, the latest
	// registered version.
	int32 CustomVer(const FGuid& Key) const;
	// Declares that this object's data uses the format Key: saving archives record the latest version.
	void UsingCustomVersion(const FGuid& Key);
	void SetCustomVersion(const FGuid& Key, int32 Version, FName FriendlyName);
	const FCustomVersionContainer& GetCustomVersions() const { return CustomVersions; }
	void SetCustomVersions(const FCustomVersionContainer& Versions) { CustomVersions = Versions; }

	// Raw bytes; the base archive reads nothing and writes nothing.
	virtual void Serialize(void* Data, int64 Num)
	{
		(void)Data;
		(void)Num;
	}
	virtual FArchive& operator<<(FName& Value);
	virtual FArchive& operator<<(UObject*& Value);
	virtual FArchive& operator<<(FString& Value);
	virtual FString GetArchiveName() const { return TEXT("FArchive"); }

	FArchive& operator<<(bool& Value);
	FArchive& operator<<(int8& Value)
	{
		Serialize(&Value, 1);
		return *this;
	}
	FArchive& operator<<(uint8& Value)
	{
		Serialize(&Value, 1);
		return *this;
	}
	FArchive& operator<<(int16& Value)
	{
		Serialize(&Value, 2);
		return *this;
	}
	FArchive& operator<<(uint16& Value)
	{
		Serialize(&Value, 2);
		return *this;
	}
	FArchive& operator<<(int32& Value)
	{
		Serialize(&Value, 4);
		return *this;
	}
	FArchive& operator<<(uint32& Value)
	{
		Serialize(&Value, 4);
		return *this;
	}
	FArchive& operator<<(int64& Value)
	{
		Serialize(&Value, 8);
		return *this;
	}
	FArchive& operator<<(uint64& Value)
	{
		Serialize(&Value, 8);
		return *this;
	}
	FArchive& operator<<(float& Value)
	{
		Serialize(&Value, 4);
		return *this;
	}
	FArchive& operator<<(double& Value)
	{
		Serialize(&Value, 8);
		return *this;
	}

protected:
	bool bIsLoading = false;
	bool bIsSaving = false;
	bool bIsPersistent = false;
	bool bIsError = false;
	bool bIsObjectReferenceCollector = false;
	FCustomVersionContainer CustomVersions;
};
