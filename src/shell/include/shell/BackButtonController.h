// The device back key (Escape, the Android back key): each press closes the topmost thing that is open,
// by a fixed table of rows read from the top; the first row whose condition holds acts, and the button
// cue plays in every case. Notices close, the storage-full and cloud-load-success notices end the app, the
// main panels ask whether to quit, the result panel returns to the start panel, the pause panel resumes,
// and during play with nothing open the game pauses.
//
// Every row names its scene objects and the controller methods it calls; it looks them up at the press, so
// a panel that is not in the scene simply never matches and a method that does not exist is not called.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace purrfall {

class BackButtonController : public Component {
public:
    // One row of the table: when holds, act.
    struct Row {
        int number;
        std::function<bool()> holds;
        std::function<void()> act;
    };

    BackButtonController();

    // The number of the row that acted at the last press (0: none).
    int lastRow = 0;
    // The controller method that row called, with its argument ("Item2BuyFinishButton(true)"), even when the
    // game has no such method yet; empty when the row called none.
    std::string lastCall;

    // The press itself, as when the key goes down.
    void Back();

protected:
    void Awake() override;
    void Update() override;

private:
    bool Shown(const std::string& name) const;
    // A panel that is in the scene and hidden (a missing panel is neither shown nor hidden).
    bool Hidden(const std::string& name) const;
    void SetShown(const std::string& name, bool shown) const;
    float ScaleX(const std::string& name) const;
    // A method of the game controller by name; false when there is none.
    bool CallGame(const std::string& method, const MethodArg& arg = {});
    std::vector<Row> MakeRows();
    // The steps of the rows that do more than close a panel or call one method.
    void CloseHouseAdvert();
    void CloseStalledAdvert();
    void TurnRatingPage();
    bool MainPanelShown() const;
    void TurnTutorialPage();
    void PutBackItemOrPause();
    void ConfirmItemPurchase();

    std::vector<Row> rows;
};

}  // namespace purrfall
