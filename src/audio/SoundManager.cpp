/*
 * Loads the game's clips and turns named cues into plays on a handful of sources. Awake creates
 * the sources and most of the clips; Start reads the three switches from the save and applies them
 * as mutes and cross marks; the buttons flip a switch, apply it and then store it. Immediate cues
 * go straight to a channel, delayed ones reach it through a sequence. Music volume moves through
 * one shared tween, so a new fade replaces the one under way. Cues need Awake to have run, since
 * they use the sources without a null check.
 */
#include "audio/SoundManager.h"

#include "audio/SoundDevice.h"
#include "engine/AssetPath.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "services/StateSections.h"
#include "shared/SaveDataStore.h"
#include "storage/SaveBatch.h"
#include "storage/SaveFile.h"

#include <nlohmann/json.hpp>

namespace purrfall {

namespace {
// An empty path means the scene names no clip: it gives null without trying to load.
ClipRef LoadClip(AudioDevice& device, const std::string& path) {
    if (path.empty()) return nullptr;
    const std::string full = AssetPath::Of(path);
    return AudioClip::Load(device, full, nullptr);  // a missing clip is logged and plays as silence
}

// A mark that the scene lacks is skipped, so each switch works without its picture.
void ShowMark(const Ref<GameObject>& mark, bool shown) {
    if (GameObject* o = mark.Get()) o->SetActive(shown);
}
}  // namespace

SoundManager::SoundManager(ClipPaths p) : paths(std::move(p)) {
    // The compiler does not check these strings against the methods, so a renamed method needs its
    // string looked at too.
    RegisterMethod("SoundOnOffButton", &SoundManager::SoundOnOffButton);
    RegisterMethod("EffectOnOffButton", &SoundManager::EffectOnOffButton);
    RegisterMethod("CatsoundOnOffButton", &SoundManager::CatsoundOnOffButton);
    RegisterMethod("BgSfxStart", &SoundManager::BgSfxStart);
    RegisterMethod("BgSfxStop", &SoundManager::BgSfxStop);
    RegisterMethod("BgVolumeUp", &SoundManager::BgVolumeUp);
    RegisterMethod("BgVolumeDown", &SoundManager::BgVolumeDown);
    RegisterMethod("ButtonSound", &SoundManager::ButtonSound);
}

void SoundManager::Awake() {
    // When the claim fails, the sources stay null; the Apply methods therefore test theirs before
    // muting.
    if (!ClaimInstance(*this)) return;
    AudioDevice& device = SoundDevice::Of(GetEngine()).Device();
    mainBgmSource = std::make_unique<AudioSource>(device);
    subBgmSource = std::make_unique<AudioSource>(device);
    channel1EfxSource = std::make_unique<AudioSource>(device);
    channel2EfxSource = std::make_unique<AudioSource>(device);
    channel3EfxSource = std::make_unique<AudioSource>(device);

    // Mode music decodes when a mode first plays (under the start of game fade): all five loops would hold
    // up the launch by most of a second. The start screen's loop plays on every launch, so it loads now.
    mainBackgroundMusic.assign(paths.mainBackgroundMusic.size(), nullptr);
    // Each track has a slot, null until loaded. BgSfxStart fills a null slot on demand, so the
    // list must keep the length of the path list.
    if (!paths.mainBackgroundMusic.empty())
        mainBackgroundMusic[0] = LoadClip(device, paths.mainBackgroundMusic[0]);
    for (const auto& path : paths.catSound) catSound.push_back(LoadClip(device, path));
    subBackgroundMusic = LoadClip(device, paths.subBackgroundMusic);
    logoSound = LoadClip(device, paths.logoSound);
    catFishSound = LoadClip(device, paths.catFishSound);
    popSound = LoadClip(device, paths.popSound);
    boomSound = LoadClip(device, paths.boomSound);
    buttonSound = LoadClip(device, paths.buttonSound);
    panelDropSound = LoadClip(device, paths.panelDropSound);
    warningSound = LoadClip(device, paths.warningSound);
    surpriseSound = LoadClip(device, paths.surpriseSound);
    bestscoreSound = LoadClip(device, paths.bestscoreSound);
    gameoverSound = LoadClip(device, paths.gameoverSound);
    uhohSound = LoadClip(device, paths.uhohSound);

    Engine& engine = GetEngine();
    auto mark = [&](const char* name) { return Ref<GameObject>(engine.FindByName(name)); };
    // Needs the sources to exist already: the section's callback dereferences all five without a
    // check.
    PublishState();
    soundButtonXImage = mark("soundButtonXImage");
    effectButtonXImage = mark("effectButtonXImage");
    catsoundButtonXImage = mark("catsoundButtonXImage");
    PsoundButtonXImage = mark("PsoundButtonXImage");
    PeffectButtonXImage = mark("PeffectButtonXImage");
    PcatsoundButtonXImage = mark("PcatsoundButtonXImage");
}

// The driver's view: what each source plays now, at what volume, and whether it is muted.
void SoundManager::PublishState() {
    GetEngine().Service<StateSections>().Add(
        "sound",
        [this] {
            auto describe = [](const AudioSource& s) {
                const std::string asset = AssetPath::Folder().string() + "/";
                std::string clip = s.Clip() ? s.Clip()->Path() : std::string();
                // rfind from position 0 matches at the start or not at all. With the folder
                // "data", "data/music/a.ogg" is shown as "music/a.ogg", and a path outside the
                // folder stays whole.
                if (clip.rfind(asset, 0) == 0) clip = clip.substr(asset.size());
                // A source without a clip reports a JSON null, which tells it apart from a clip
                // with an empty path.
                return nlohmann::json{{"clip", s.Clip() ? nlohmann::json(clip) : nlohmann::json()},
                                      {"playing", s.IsPlaying()},
                                      {"volume", s.Volume()},
                                      {"pitch", s.Pitch()},
                                      {"loop", s.Loop()},
                                      {"mute", s.Mute()}};
            };
            return nlohmann::json{{"music", describe(*mainBgmSource)},
                                  {"backgroundEffect", describe(*subBgmSource)},
                                  {"channel1", describe(*channel1EfxSource)},
                                  {"channel2", describe(*channel2EfxSource)},
                                  {"channel3", describe(*channel3EfxSource)},
                                  {"soundStatus", soundStatus},
                                  {"effectStatus", effectStatus},
                                  {"catsoundStatus", catsoundStatus}};
        },
        Handle());
}

void SoundManager::OnDestroy() {
    // The fade's callbacks hold a raw pointer to the music source, which is destroyed with this
    // component, so the fade has to end first.
    musicFade.Kill();
    ReleaseInstance(*this);
}

void SoundManager::Start() {
    SaveDataStore& save = SaveDataStore::Of(GetEngine());
    // A switch that is missing (a save from before them) or of another kind is on; an int other than 1 is
    // off. What was not a switch is stored as the switch it counts as, all of them in one write.
    SaveBatch heal;
    // Returns the switch as 0 or 1 and queues a repair where needed: a stored 7 is logged, queued
    // as 0 and returned as 0, while a value ReadInt refuses is queued and returned as 1.
    auto onOff = [&](const char* key) {
        try {
            const SaveFile& file = save.File();
            if (!file.KeyExists(key)) {
                heal.WriteInt(key, 1);
                return 1;
            }
            const int stored = file.ReadInt(key);
            if (stored == 0 || stored == 1) return stored;
            Log::Error(std::string("The save's \"") + key + "\" was " + std::to_string(stored) +
                       "; it is off");
            heal.WriteInt(key, 0);
            return 0;
        } catch (const SaveFileError& e) {
            Log::Error(std::string("The save's \"") + key + "\" is no switch (" + e.what() + "); it is on");
            heal.WriteInt(key, 1);
            return 1;
        }
    };
    soundStatus = onOff("SoundSetting");
    effectStatus = onOff("EffectSetting");
    try {
        const SaveFile& file = save.File();
        if (!file.KeyExists("CatSoundSetting")) {
            heal.WriteBool("CatSoundSetting", true);
            catsoundStatus = true;
        } else {
            // This switch is stored as a bool, unlike the other two, so it cannot go through
            // onOff.
            catsoundStatus = file.ReadBool("CatSoundSetting");
        }
    } catch (const SaveFileError& e) {
        Log::Error(std::string("The save's \"CatSoundSetting\" is no switch (") + e.what() + "); it is on");
        heal.WriteBool("CatSoundSetting", true);
        catsoundStatus = true;
    }
    // With nothing to repair, start-up writes nothing to the save.
    if (!heal.Empty()) save.WriteBatch(heal);
    ApplyMusic();
    ApplyEffects();
    ApplyCatSound();
}

// The mark is the cross over the button, so it shows while music is off. The second music source
// is left out of the mute.
void SoundManager::ApplyMusic() {
    ShowMark(soundButtonXImage, soundStatus != 1);
    ShowMark(PsoundButtonXImage, soundStatus != 1);
    if (mainBgmSource) mainBgmSource->SetMute(soundStatus != 1);
}

// Covers channels 1 and 2; channel 3 belongs to the cat voice switch.
void SoundManager::ApplyEffects() {
    ShowMark(effectButtonXImage, effectStatus != 1);
    ShowMark(PeffectButtonXImage, effectStatus != 1);
    if (channel1EfxSource) channel1EfxSource->SetMute(effectStatus != 1);
    if (channel2EfxSource) channel2EfxSource->SetMute(effectStatus != 1);
}

void SoundManager::ApplyCatSound() {
    ShowMark(catsoundButtonXImage, !catsoundStatus);
    ShowMark(PcatsoundButtonXImage, !catsoundStatus);
    if (channel3EfxSource) channel3EfxSource->SetMute(!catsoundStatus);
}

// ---- channels

void SoundManager::ChannelSfx(AudioSource& source, const ClipRef& clip, float volume) {
    // Drawn anew for each play, muted or not, so a repeated cue varies by up to 5 percent either
    // way with the default range.
    source.SetPitch(Random::RangeFloat(lowPitchRange, highPitchRange));
    source.SetClip(clip);
    source.SetVolume(volume);
    source.Play();
}

void SoundManager::Channel1Sfx(const ClipRef& clip, float volume) {
    ChannelSfx(*channel1EfxSource, clip, volume);
}
void SoundManager::Channel2Sfx(const ClipRef& clip, float volume) {
    ChannelSfx(*channel2EfxSource, clip, volume);
}
void SoundManager::Channel3Sfx(const ClipRef& clip, float volume) {
    ChannelSfx(*channel3EfxSource, clip, volume);
}

void SoundManager::BgEffectSfx(const ClipRef& clip, float volume) {
    subBgmSource->SetClip(clip);
    subBgmSource->SetVolume(volume);
    subBgmSource->Play();
}

// ---- cues

void SoundManager::LogoSound() {
    Channel1Sfx(logoSound, 1.0f);
}
void SoundManager::CatFishSound() {
    Channel1Sfx(catFishSound, 0.5f);
}
void SoundManager::SurpriseSound() {
    Channel1Sfx(surpriseSound, 0.5f);
}
void SoundManager::UhohSound() {
    Channel1Sfx(uhohSound, 0.5f);
}
void SoundManager::BestScoreSound() {
    Channel1Sfx(bestscoreSound, 0.5f);
}
void SoundManager::GameoverSound() {
    Channel2Sfx(gameoverSound, 0.5f);
}
void SoundManager::BoomSound() {
    Channel2Sfx(boomSound, 0.7f);
}
void SoundManager::ButtonSound() {
    Channel2Sfx(buttonSound, 0.7f);
}
void SoundManager::WarningSound() {
    Channel2Sfx(warningSound, 0.7f);
}

void SoundManager::PopSound(float delay) {
    // Even a delay of 0 goes through the sequence, so the channel is not touched by a direct call
    // here.
    StartSequence(Delayed(delay, popSound, 1, 1.0f));
}

// Asked at 2.0; the source holds it to full scale.
void SoundManager::PanelDropSound(float delay) {
    StartSequence(Delayed(delay, panelDropSound, 2, 2.0f));
}

// The clip is taken by value because the coroutine outlives the call; a reference could dangle
// after the wait. Any channel number other than 1 plays on channel 2.
Sequence SoundManager::Delayed(float delay, ClipRef clip, int channel, float volume) {
    co_await WaitPool::Seconds(delay);
    if (channel == 1)
        Channel1Sfx(clip, volume);
    else
        Channel2Sfx(clip, volume);
}

void SoundManager::CatSound() {
    // Leaving here also skips the random draws, so this switch changes how many numbers are taken
    // from Random. The empty test keeps the index below valid.
    if (!catsoundStatus || catSound.empty()) return;
    Channel3Sfx(catSound[std::size_t(Random::RangeInt(0, int(catSound.size())))], 0.3f);
}

// ---- music

void SoundManager::MusicFade(float from, float to, float duration, bool stopAfter) {
    // Two fades running at once would both set the volume. The caller names both ends of the fade;
    // the source's present volume is not read.
    musicFade.Kill();
    AudioSource* source = mainBgmSource.get();
    musicFade = TweenManager::Of(GetEngine())
                    .Value(
                        from, to, duration, [source](float v) { source->SetVolume(v); }, Handle())
                    .SetEase(Ease::OutSine);
    // Stopping waits for the end of the fade, so the sound is not cut off at full volume.
    if (stopAfter) musicFade.OnComplete([source] { source->Stop(); });
}

void SoundManager::BgSfxStart(int track) {
    // A bad track number leaves the music that is playing as it is.
    if (track < 0 || track >= int(mainBackgroundMusic.size())) {
        Log::Error("No music track " + std::to_string(track));
        return;
    }
    // A reference, so the clip loaded below stays in the list and the next start of this track
    // finds it there.
    ClipRef& clip = mainBackgroundMusic[std::size_t(track)];
    if (!clip)
        clip = LoadClip(SoundDevice::Of(GetEngine()).Device(), paths.mainBackgroundMusic[std::size_t(track)]);
    // Silent before the new clip starts, so its first moment is not heard at the old volume.
    mainBgmSource->SetVolume(0.0f);
    mainBgmSource->SetClip(clip);
    mainBgmSource->SetLoop(true);
    mainBgmSource->Play();
    // Also kills a fade from BgSfxStop that is still running; its completion would otherwise stop
    // the track just started.
    MusicFade(0.0f, 0.55f, 0.5f, false);
}

void SoundManager::BgSfxStop() {
    MusicFade(0.7f, 0.0f, 0.15f, true);
}
void SoundManager::BgVolumeUp() {
    // Raises the volume again after BgVolumeDown; the track keeps its place, since neither of the
    // two stops or restarts it.
    MusicFade(0.1f, 0.7f, 0.5f, false);
}
void SoundManager::BgVolumeDown() {
    MusicFade(0.7f, 0.1f, 0.5f, false);
}

// ---- settings

void SoundManager::SoundOnOffButton() {
    // Any value other than 1 counts as off and turns on, matching the Apply methods' test.
    soundStatus = soundStatus != 1 ? 1 : 0;
    // Applied before the write, so the change is heard without waiting for the save.
    ApplyMusic();
    SaveDataStore::Of(GetEngine()).WriteInt("SoundSetting", soundStatus);
}

void SoundManager::EffectOnOffButton() {
    effectStatus = effectStatus != 1 ? 1 : 0;
    ApplyEffects();
    SaveDataStore::Of(GetEngine()).WriteInt("EffectSetting", effectStatus);
}

void SoundManager::CatsoundOnOffButton() {
    catsoundStatus = !catsoundStatus;
    ApplyCatSound();
    // Must stay a bool in the save: Start reads it with ReadBool, and a value of another kind is
    // put back to on.
    SaveDataStore::Of(GetEngine()).WriteBool("CatSoundSetting", catsoundStatus);
}

}  // namespace purrfall
