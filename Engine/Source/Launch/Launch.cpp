#include "CoreMinimal.h"

#include <cstdio>

// Until the world and the renderer exist the executable only proves that the engine's modules load.
int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    std::printf("BrennGame: engine core loaded; no level to run yet (the world module is not built).\n");
    return 0;
}
