// What the decoration tests read of the running game beyond the driver's own state: a "deco" state
// section with the panel's data and marks, the balls' accessory layers, the play background, the file's
// decoration keys, and every broken rule of the decoration data ("violations", empty when all hold).
#pragma once

#include "app/App.h"

namespace purrfall::test {

// Registers the "deco" section on the app's engine (an AppStartHook).
void AddDecoProbe(App& app);

}  // namespace purrfall::test
