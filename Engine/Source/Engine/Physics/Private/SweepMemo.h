#pragma once

// A character standing still checks its floor with the very same sweep, frame after frame. The memo keeps
// the answer of each sweep straight down with the bodies the broad phase handed over for its exact tests,
// in their order. While a new sweep from the same place finds those very bodies again, standing as they
// stood, Bullet would answer it as before: the answer is taken from the memo instead.

#include "CoreMinimal.h"
#include "Physics/Private/BulletConversion.h"
#include "Physics/Private/RawHit.h"

#include <unordered_map>
#include <vector>

class FSweepMemo
{
public:
	// The swept shape, by what decides its support (not by address: query shapes live on the stack), and
	// its two ends.
	struct FKey
	{
		int ShapeType = 0;
		btScalar Margin = 0;
		btVector3 Extent = btVector3(0, 0, 0); // its box's far corner at the origin, unturned
		btTransform From;
		btTransform To;

		bool operator==(const FKey& Other) const;
	};

	// A body handed over for an exact test, as it stood: its place, and its box in the broad phase's tree,
	// which decides whether the tree hands it over.
	struct FCandidate
	{
		const btCollisionObject* Object = nullptr;
		int ProxyId = 0; // the broad phase's number for the body's proxy: a new body never reuses one
		btTransform Transform;
		btVector3 LeafMin;
		btVector3 LeafMax;

		bool operator==(const FCandidate& Other) const;
	};

	static FKey MakeKey(const btConvexShape* Shape, const btTransform& From, const btTransform& To);
	static FCandidate MakeCandidate(const btCollisionObject* Object);

	// The answer kept for this sweep (the nearest blocking hit, or one with no object for none) when the
	// bodies handed over for it now, which CandidatesNow() finds only if there is an answer to check, are
	// the very bodies it was found with; null otherwise.
	template <typename FnCandidates>
	const FRawHit* Find(const FKey& Key, FnCandidates&& CandidatesNow) const
	{
		const auto It = Entries.find(Key);
		return It != Entries.end() && It->second.Candidates == CandidatesNow() ? &It->second.Answer : nullptr;
	}
	void Store(const FKey& Key, std::vector<FCandidate>&& Candidates, const FRawHit& Answer);

private:
	struct FKeyHash
	{
		size_t operator()(const FKey& Key) const;
	};
	struct FEntry
	{
		std::vector<FCandidate> Candidates;
		FRawHit Answer;
	};
	// Far more than the characters of a crowded level; past it the memo starts again.
	static constexpr size_t MaxEntries = 8192;

	std::unordered_map<FKey, FEntry, FKeyHash> Entries;
};
