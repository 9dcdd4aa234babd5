// A test hand in the running game for the frame around it: shows, hides, scales and moves scene objects by
// name, makes stand-ins for panels the scene does not have yet, and changes the screen's size as a window
// resize would. Scripts reach it with `call ShellProbe.METHOD ARG`.
#pragma once

#include <string>

#include "app/App.h"
#include "driver/Driver.h"
#include "engine/Component.h"

namespace purrfall::test {

class ShellProbe : public Component {
public:
    ShellProbe();

    void Show(const std::string& name);
    void Hide(const std::string& name);
    // "NAME X": the object's horizontal scale.
    void ScaleX(const std::string& what);
    // "NAME Y": the element's anchored vertical position.
    void AnchorY(const std::string& what);
    // A hidden, empty panel of that name on the shell's canvas, unless the scene has one.
    void StandIn(const std::string& name);
    // "WxH": the game area becomes that many pixels.
    void Resize(const std::string& size);

    static AppStartHook Installer();
};

}  // namespace purrfall::test
