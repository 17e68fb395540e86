#pragma once

// Module-internal: the Detour side of FNavMesh, seen only by the navigation sources.

#include "Navigation/NavMesh.h"

#include <DetourNavMesh.h>

static_assert(sizeof(dtPolyRef) == sizeof(uint32), "Detour must be built with 32-bit polygon references");

// Polygon flags of this module's meshes: every polygon the builder keeps is walkable.
inline constexpr unsigned short NavPolyFlag_Walk = 1;

struct FNavMesh::FImpl
{
	dtNavMesh* Mesh = nullptr; // owned, freed with dtFreeNavMesh; owns its tile data

	FImpl() = default;
	FImpl(const FImpl&) = delete;
	FImpl& operator=(const FImpl&) = delete;
	~FImpl() { dtFreeNavMesh(Mesh); }
};
