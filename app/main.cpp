// Sumbuddy: an arithmetic flash-card drill for young children.
#include "app/sumbuddy.h"

int main() {
    return sumbuddy_main();
}
