// The house advert network's showcase, drawn by the game over everything (houseAdPanel): one creative -
// a cat, an accessory or a mode to try - with a countdown ring and a close control. When the countdown
// reaches its end the reward is earned and the label says so; closing before that earns nothing. The
// countdown runs on real (unscaled) time and stands still while the app is in the background, as a video
// advert does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "services/HouseAdNetwork.h"

namespace purrfall {

class Image;
class Label;

class HouseAdShowcaseController : public Component, public HouseAdShowcase {
public:
    // One showcase: its picture and its two terms.
    struct Creative {
        std::string picture, title, description;
    };
    explicit HouseAdShowcaseController(std::vector<Creative> creatives);

    bool Present(const HouseAdCreative& creative, std::shared_ptr<HouseAdSession> session) override;
    // The close control.
    void HouseAdCloseButton();
    bool Showing() const { return session != nullptr; }
    double LeftSeconds() const { return leftSeconds; }

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void WriteCountdown();

    std::vector<Creative> creatives;
    Ref<Image> picture, countdownImage;
    Ref<Label> title, description, countdownText, closeText;
    std::shared_ptr<HouseAdSession> session;
    double totalSeconds = 5.0;
    double leftSeconds = 0.0;
    bool finished = false;
    bool background = false;
};

}  // namespace purrfall
