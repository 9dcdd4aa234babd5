// Plays all music, sound effects and cat voices of the game and keeps the three sound settings (music,
// effects, cat voices). Every other class asks the one instance for a named cue; nothing else touches the
// sources. Three effect channels and one music source each play one clip at a time, so a new cue on a
// channel cuts off the sound in progress there. Muting never stops playback: muted music runs on silently.
//
//   channel 1 (muted with effects): logo, coin fish, surprise, uh-oh, best score, pop
//   channel 2 (muted with effects): game over, boom, button, warning, panel drop
//   channel 3 (muted with cat voices): cat voices
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "playback/AudioClip.h"
#include "playback/AudioSource.h"
#include "tween/Tween.h"

namespace purrfall {

using ClipRef = std::shared_ptr<const AudioClip>;

class SoundManager : public Component, public SingleInstance<SoundManager> {
public:
    // The clip files, relative to the asset folder, as the scene gives them.
    struct ClipPaths {
        std::vector<std::string> mainBackgroundMusic;
        std::string subBackgroundMusic, logoSound;
        std::vector<std::string> catSound;
        std::string catFishSound, popSound, boomSound, buttonSound, panelDropSound, warningSound,
            surpriseSound, bestscoreSound, gameoverSound, uhohSound;
    };

    explicit SoundManager(ClipPaths paths);

    Ref<GameObject> soundButtonXImage, effectButtonXImage, catsoundButtonXImage;
    Ref<GameObject> PsoundButtonXImage, PeffectButtonXImage, PcatsoundButtonXImage;
    std::unique_ptr<AudioSource> mainBgmSource, subBgmSource;
    std::unique_ptr<AudioSource> channel1EfxSource, channel2EfxSource, channel3EfxSource;

    int soundStatus = 1;
    int effectStatus = 1;
    bool catsoundStatus = true;
    float lowPitchRange = 0.95f;
    float highPitchRange = 1.05f;

    std::vector<ClipRef> mainBackgroundMusic;
    ClipRef subBackgroundMusic, logoSound;
    std::vector<ClipRef> catSound;
    ClipRef catFishSound, popSound, boomSound, buttonSound, panelDropSound, warningSound, surpriseSound,
        bestscoreSound, gameoverSound, uhohSound;

    // Channel plays: a random pitch in [lowPitchRange, highPitchRange], the clip and volume, from the start.
    void Channel1Sfx(const ClipRef& clip, float volume);
    void Channel2Sfx(const ClipRef& clip, float volume);
    void Channel3Sfx(const ClipRef& clip, float volume);
    // The second music source, for a one-off background effect; no pitch change, never muted.
    void BgEffectSfx(const ClipRef& clip, float volume);

    void LogoSound();
    void CatFishSound();
    void SurpriseSound();
    void UhohSound();
    void BestScoreSound();
    // After delay seconds of game time.
    void PopSound(float delay);
    void GameoverSound();
    void BoomSound();
    void ButtonSound();
    void WarningSound();
    void PanelDropSound(float delay);
    // A random cat voice; nothing at all while cat voices are off.
    void CatSound();

    void BgSfxStart(int track);
    void BgSfxStop();
    void BgVolumeUp();
    void BgVolumeDown();

    void SoundOnOffButton();
    void EffectOnOffButton();
    void CatsoundOnOffButton();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void PublishState();
    void ChannelSfx(AudioSource& source, const ClipRef& clip, float volume);
    Sequence Delayed(float delay, ClipRef clip, int channel, float volume);
    void MusicFade(float from, float to, float duration, bool stopAfter);
    void ApplyMusic();
    void ApplyEffects();
    void ApplyCatSound();

    ClipPaths paths;
    Tween musicFade;
};

}  // namespace purrfall
