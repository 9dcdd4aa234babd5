// The game asking the app to end (the exit panel's quit button, the back key on some notices). The app
// looks at it after every frame and then quits as when the window is closed: the app-quit notification
// runs (the save's backup) and no further frame is played. One per engine: QuitRequest::Of(engine).
#pragma once

#include "engine/Engine.h"

namespace purrfall {

class QuitRequest {
public:
    explicit QuitRequest(Engine&) {}
    static QuitRequest& Of(Engine& engine) { return engine.Service<QuitRequest>(); }

    void Request() { requested = true; }
    bool Requested() const { return requested; }

private:
    bool requested = false;
};

}  // namespace purrfall
