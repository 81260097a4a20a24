/*
 * Returns the id string that a preprocessor macro fixes at compile time.
 */
#include "app/game/BuildId.h"

const char* BuildId() {
    return BRELKA_BUILD_ID;
}
