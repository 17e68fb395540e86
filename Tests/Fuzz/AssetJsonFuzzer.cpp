// Asset files in JSON: the document reader, tagged properties of every kind, references into the
// shipped content, data classes and default subobjects.

#include "AssetFuzzing.h"

BRENN_FUZZ_TARGET(AssetJson)
{
	FuzzLoadAsset("Content/Fuzz/Input.json", Data, Size);
	return 0;
}
