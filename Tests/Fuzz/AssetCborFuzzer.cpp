// Asset files in CBOR: the binary reader (stated lengths, byte strings, any float) and the same loader.

#include "AssetFuzzing.h"

BRENN_FUZZ_TARGET(AssetCbor)
{
	FuzzLoadAsset("Content/Fuzz/Input.cbor", Data, Size);
	return 0;
}
