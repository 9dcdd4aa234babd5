// SDL keeps one SDL_PixelFormat per RGB pixel format, shared by every surface of that format: the first
// thread to ask for one allocates it, and SDL guards its list with a spinlock of its own. A surface made on
// a drawing thread (a picture rasterised in the background) can thus come with a format another thread
// allocated a moment before; SDL's lock orders the two, but ThreadSanitizer cannot see a lock inside a
// library built without it and reports the read as a race.
//
// ShareSdlPixelFormats() allocates every RGB format once, before any drawing thread makes a surface, and
// keeps them for the life of the process: no drawing thread ever allocates one, and each reaches every
// thread through the call that made them (std::call_once). Call it on the main thread at start-up and at the
// start of every task that makes SDL surfaces on another thread. Thread-safe.
#pragma once

namespace purrfall {

void ShareSdlPixelFormats();

}  // namespace purrfall
