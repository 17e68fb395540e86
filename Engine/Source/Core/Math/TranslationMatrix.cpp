/*
 * Breaks the build if FTranslationMatrix ever outgrows its FMatrix base.
 */
#include "Math/TranslationMatrix.h"

static_assert(sizeof(FTranslationMatrix) == sizeof(FMatrix), "a translation matrix is a plain matrix");
