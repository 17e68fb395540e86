/*
 * Reads or writes an object's native data in a byte vector, with object references stored as path
 * strings. The constructor fixes the direction: a loading archive moves Position through the bytes
 * and uses Resolve, a saving one appends and uses PathOf. The first failure sets the error state,
 * which later calls respect.
 */
#include "Serialization/AssetArchive.h"

#include "UObject/Object.h"

#include <cstring>

FAssetArchive::FAssetArchive(
	const FCustomVersionContainer& Versions, std::vector<uint8> NativeData, FResolveFn InResolve, const FString& InName)
	: Bytes(std::move(NativeData)), Resolve(std::move(InResolve)), Name(InName)
{
	SetIsLoading(true);
	SetIsPersistent(true);
	SetCustomVersions(Versions);
}

FAssetArchive::FAssetArchive(FPathFn InPathOf, const FString& InName) : PathOf(std::move(InPathOf)), Name(InName)
{
	SetIsSaving(true);
	SetIsPersistent(true);
}

void FAssetArchive::Fail(const FString& Message)
{
	if (!IsError())
	{
		ErrorText = Message;
	}
	SetError();
}

void FAssetArchive::Serialize(void* Data, int64 Num)
{
	if (Num <= 0 || IsError())
	{
		if (IsLoading() && Num > 0)
		{
			// After an error, loads yield zeros and saves append nothing, so an override can run
			// to its end without testing each read.
			std::memset(Data, 0, size_t(Num));
		}
		return;
	}
	if (IsSaving())
	{
		const uint8* Source = static_cast<const uint8*>(Data);
		Bytes.insert(Bytes.end(), Source, Source + Num);
		return;
	}
	if (Position + Num > int64(Bytes.size()))
	{
		std::memset(Data, 0, size_t(Num));
		// With 10 bytes saved and Position at 8, reading 4 reports 2 bytes past the end; Position
		// does not move.
		Fail(FString::Printf(TEXT("Serialize read %lld bytes past the end of the saved native data (%lld bytes)"),
			(long long)(Position + Num - int64(Bytes.size())), (long long)Bytes.size()));
		return;
	}
	std::memcpy(Data, Bytes.data() + Position, size_t(Num));
	Position += Num;
}

FArchive& FAssetArchive::operator<<(FString& Value)
{
	int32 Length = IsSaving() ? Value.Len() : 0;
	*this << Length;
	if (IsSaving())
	{
		Serialize(const_cast<TCHAR*>(*Value), Length);
		return *this;
	}
	// Checked before any character is copied, so a damaged length cannot ask for a huge string. If
	// reading the length itself failed, Length is 0 and the value comes out empty.
	if (Length < 0 || Position + Length > int64(Bytes.size()))
	{
		Fail(TEXT("Serialize read a string longer than the saved native data"));
		Value.Empty();
		return *this;
	}
	Value = FString(Length, reinterpret_cast<const TCHAR*>(Bytes.data() + Position));
	Position += Length;
	return *this;
}

FArchive& FAssetArchive::operator<<(FName& Value)
{
	FString Text = IsSaving() ? Value.ToString() : FString();
	*this << Text;
	if (IsLoading())
	{
		Value = IsError() ? FName() : FName(*Text);
	}
	return *this;
}

FArchive& FAssetArchive::operator<<(UObject*& Value)
{
	FString Path;
	if (IsSaving())
	{
		FString Error;
		// A null pointer skips PathOf and is saved as an empty path, which loads back as null
		// without a call to Resolve.
		if (Value && !PathOf(Value, Path, Error))
		{
			Fail(Error);
			return *this;
		}
		*this << Path;
		return *this;
	}
	*this << Path;
	Value = nullptr;
	if (!IsError() && !Path.IsEmpty())
	{
		FString Error;
		Value = Resolve(Path, Error);
		if (!Value)
		{
			Fail(Error);
		}
	}
	return *this;
}
