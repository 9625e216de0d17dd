// The standard colours of the VGA: the 16 EGA colours, then the 256-colour mode's
// grey ramp and hue rings.
#pragma once

#include "bgi/video.h"

namespace bgi {

const Rgb* default_palette();

}  // namespace bgi
