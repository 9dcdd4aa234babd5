// The rating prompt's four pages: "are you enjoying it?", "would you tell others?", the store page offer
// and the mail offer. Two yes answers lead to the store page; any no leads to the mail page, which sends a
// bug report or closes the prompt. On the prompt's panel.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace purrfall {

class GameObject;

class RatingController : public Component {
public:
    Ref<GameObject> ratingPanel, panel1, panel2, panel3, panel4;

    RatingController();
    void Awake() override;

    void PanelSetup();
    void Panel1OkButton();
    void Panel1CancelButton();
    void Panel2OkButton();
    void Panel2CancelButton();
    void Panel3OkButton();
    void Panel3CancelButton();
    void Panel4OkButton();
    void Panel4CancelButton();

private:
    void Turn(Ref<GameObject>& from, Ref<GameObject>& to);
    void Close(Ref<GameObject>& page);
};

}  // namespace purrfall
