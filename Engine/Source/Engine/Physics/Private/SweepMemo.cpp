/*
 * Recognises a sweep that was made before and keeps its answer. MakeKey and MakeCandidate take
 * snapshots of the sweep and of the bodies near it; Find matches the key first and then the
 * candidates in order, so both comparisons must be exact. Store replaces or adds an entry.
 */
#include "Physics/Private/SweepMemo.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstring>

namespace
{
// Bit for bit, three components: a btVector3's fourth is not always set, and the same answer needs the
// very same input (0 and -0 may take different branches).
bool Same(const btVector3& A, const btVector3& B)
{
	return std::memcmp(A.m_floats, B.m_floats, 3 * sizeof(btScalar)) == 0;
}

bool Same(const btTransform& A, const btTransform& B)
{
	return Same(A.getOrigin(), B.getOrigin()) && Same(A.getBasis()[0], B.getBasis()[0]) && Same(A.getBasis()[1], B.getBasis()[1]) &&
		Same(A.getBasis()[2], B.getBasis()[2]);
}

void Mix(size_t& Hash, const btVector3& V)
{
	uint32 Bits[3];
	// The three words cover the vector only while btScalar is a 32-bit float.
	std::memcpy(Bits, V.m_floats, sizeof(Bits));
	for (const uint32 Word : Bits)
	{
		Hash = (Hash ^ Word) * 1099511628211ull;
	}
}
} // namespace

bool FSweepMemo::FKey::operator==(const FKey& Other) const
{
	return ShapeType == Other.ShapeType && std::memcmp(&Margin, &Other.Margin, sizeof(Margin)) == 0 && Same(Extent, Other.Extent) &&
		Same(From, Other.From) && Same(To, Other.To);
}

bool FSweepMemo::FCandidate::operator==(const FCandidate& Other) const
{
	// The address alone is not enough, since a new object may be allocated where an old one stood;
	// the proxy number tells them apart.
	return Object == Other.Object && ProxyId == Other.ProxyId && Same(Transform, Other.Transform) && Same(LeafMin, Other.LeafMin) &&
		Same(LeafMax, Other.LeafMax);
}

size_t FSweepMemo::FKeyHash::operator()(const FKey& Key) const
{
	// Margin and rotations are left out, which only costs collisions: operator== still separates
	// such keys.
	size_t Hash = 1469598103934665603ull ^ size_t(Key.ShapeType);
	Mix(Hash, Key.Extent);
	Mix(Hash, Key.From.getOrigin());
	Mix(Hash, Key.To.getOrigin());
	return Hash;
}

FSweepMemo::FKey FSweepMemo::MakeKey(const btConvexShape* Shape, const btTransform& From, const btTransform& To)
{
	FKey Key;
	Key.ShapeType = Shape->getShapeType();
	Key.Margin = Shape->getMargin();
	btVector3 Min;
	// Only the far corner is kept; a sphere of radius 0.5 gives (0.5, 0.5, 0.5).
	Shape->getAabb(btTransform::getIdentity(), Min, Key.Extent);
	Key.From = From;
	Key.To = To;
	return Key;
}

FSweepMemo::FCandidate FSweepMemo::MakeCandidate(const btCollisionObject* Object)
{
	FCandidate Candidate;
	Candidate.Object = Object;
	Candidate.Transform = Object->getWorldTransform();
	// The object must already be in the world, as its proxy and tree leaf are read here.
	const btDbvtProxy* Proxy = static_cast<const btDbvtProxy*>(Object->getBroadphaseHandle());
	Candidate.ProxyId = Proxy->m_uniqueId;
	Candidate.LeafMin = Proxy->leaf->volume.Mins();
	Candidate.LeafMax = Proxy->leaf->volume.Maxs();
	return Candidate;
}

void FSweepMemo::Store(const FKey& Key, std::vector<FCandidate>&& Candidates, const FRawHit& Answer)
{
	// Replacing a known key never empties a full memo. Clearing ends the life of any answer
	// pointer Find has returned.
	if (Entries.size() >= MaxEntries && Entries.find(Key) == Entries.end())
	{
		Entries.clear();
	}
	FEntry& Entry = Entries[Key];
	Entry.Candidates = std::move(Candidates);
	Entry.Answer = Answer;
}
