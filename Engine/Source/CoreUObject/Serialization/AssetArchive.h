#pragma once

// The archive handed to an object's Serialize override while its asset loads or saves: it carries the
// file's custom versions, and the bytes the override writes (its native data, after the tagged
// properties) are kept with the object in the document.

#include "CoreUObjectModule.h"
#include "Serialization/Archive.h"

#include <functional>
#include <vector>

class COREUOBJECT_API FAssetArchive : public FArchive
{
public:
	using FResolveFn = std::function<UObject*(const FString& Path, FString& OutError)>;
	using FPathFn = std::function<bool(const UObject* Object, FString& OutPath, FString& OutError)>;

	// A loading archive over NativeData (empty when the object has none).
	FAssetArchive(const FCustomVersionContainer& Versions, std::vector<uint8> NativeData, FResolveFn Resolve, const FString& InName);
	// A saving archive; references are written as the paths PathOf gives.
	FAssetArchive(FPathFn PathOf, const FString& InName);

	void Serialize(void* Data, int64 Num) override;
	FArchive& operator<<(FName& Value) override;
	FArchive& operator<<(UObject*& Value) override;
	FArchive& operator<<(FString& Value) override;
	using FArchive::operator<<;
	FString GetArchiveName() const override { return Name; }

	const std::vector<uint8>& GetNativeData() const { return Bytes; }
	// Why the archive is in error (read past the end, a reference that did not resolve ...).
	const FString& GetErrorText() const { return ErrorText; }
	// Loading: bytes the override did not read.
	int64 GetUnreadBytes() const { return int64(Bytes.size()) - Position; }
	// For Serialize overrides that read data of their own: fails the load with Message (the first wins).
	void ReportError(const FString& Message) { Fail(Message); }

private:
	void Fail(const FString& Message);

	std::vector<uint8> Bytes;
	int64 Position = 0;
	FResolveFn Resolve;
	FPathFn PathOf;
	FString Name;
	FString ErrorText;
};
