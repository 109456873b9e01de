#include "host/Emulator.h"

namespace host {

void Emulator::forgetZoomImage() {}

}  // namespace host
