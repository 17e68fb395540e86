#pragma once

#include "RenderCoreModule.h"

// Initial contents handed to a buffer at creation. The RHI copies GetResourceData() and then calls
// Discard(); the array may then drop its CPU copy (arrays that only wrap foreign memory do nothing).
class FResourceArrayInterface
{
public:
	virtual ~FResourceArrayInterface() = default;
	virtual const void* GetResourceData() const = 0;
	virtual uint32 GetResourceDataSize() const = 0;
	virtual void Discard() = 0;
	virtual bool IsStatic() const = 0;
	virtual bool GetAllowCPUAccess() const = 0;
	virtual void SetAllowCPUAccess(bool bInNeedsCPUAccess) = 0;
};

// Wraps memory owned by someone else (an array's data) without copying it. NOTE: the memory must stay
// alive until the buffer creation call that reads it returns.
class FResourceArrayView : public FResourceArrayInterface
{
public:
	FResourceArrayView(const void* InData, uint32 InSize) : Data(InData), Size(InSize) {}

	const void* GetResourceData() const override { return Data; }
	uint32 GetResourceDataSize() const override { return Size; }
	void Discard() override {}
	bool IsStatic() const override { return false; }
	bool GetAllowCPUAccess() const override { return false; }
	void SetAllowCPUAccess(bool) override {}

private:
	const void* Data;
	uint32 Size;
};
