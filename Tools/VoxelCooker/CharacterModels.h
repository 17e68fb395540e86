#pragma once

#include "CoreMinimal.h"
#include "VoxelModelGenerators.h"

// The characters of the demo as voxel animations: the player, a frightened civilian (a follower: it
// flees, hides and never fights), and fighters for melee, range and cover. Each kind has the
// animations of the states its anim instance can reach, one model per animation at
// Characters/<Kind>/<Animation> (for example Characters/Player/Running, cooked to
// /Game/Meshes/Characters/Player/Running).
//
// Every figure standing is 176 cm tall (the default capsule's 88 cm half height) and at most about
// 70 cm wide without its weapon; it faces +X and stands on the origin with the middle of its body over
// it, so a model whose pivot sits at the capsule's bottom stands on the floor. So that
// an animation looks like the movement that selects it: Orbiting and Orbiting_Shooting, chosen when
// a character moves along its model's X axis, run forwards; Running and Shooting_Run, chosen when it
// moves across that axis, step sideways, except for the melee fighter, whose Running is the forward run it
// charges with.
class FCharacterModels
{
public:
	static TArray<FGeneratedVoxelModel> All();
};
