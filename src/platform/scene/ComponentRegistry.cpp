/*
 * Maps component type names to factories that turn scene JSON into components, in two stages. A
 * factory reads and checks the settings once through a ComponentReader and returns a builder; the
 * builder later adds the component to a GameObject and fills it in. Builders capture their own
 * copies or a shared settings object, never the reader or its JSON, so they can outlive both and
 * run for several objects. Mistakes in the settings therefore surface while reading, and only
 * lookups of child objects wait until a builder runs. The constructor fills the table, and Find
 * hands out the factories.
 */
#include "scene/ComponentRegistry.h"

#include <algorithm>

#include <map>

#include "PhysicsComponents.h"
#include "engine/Log.h"
#include "scene/SceneError.h"
#include "ui/Animator.h"
#include "ui/Button.h"
#include "ui/Camera.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/CanvasScaler.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/LayoutGroup.h"
#include "ui/ParticleSystem.h"
#include "ui/RectMask.h"
#include "ui/RectTransform.h"
#include "ui/ScrollRect.h"
#include "ui/SpriteRenderer.h"

namespace purrfall {

using nlohmann::json;
using Builder = ComponentRegistry::Builder;

namespace {

// Turns a text setting into an enum value through a table of names. An absent field gives the
// fallback, but one written as null does not: Has sees the key, String returns "", and the lookup
// fails unless the table holds an empty name. The message lists the names in the map's
// alphabetical order, for instance "filled", "simple", "sliced" for imageType.
template <class E>
E Choice(const ComponentReader& r, const std::string& field, E fallback,
         const std::map<std::string, E>& names) {
    if (!r.Has(field)) return fallback;
    const std::string name = r.String(field, "");
    auto it = names.find(name);
    if (it == names.end()) {
        std::string list;
        for (const auto& [key, value] : names) list += (list.empty() ? "" : ", ") + ("\"" + key + "\"");
        ComponentReader::Fail(field, "expected one of " + list);
    }
    return it->second;
}

// Scene calls: a list of {"target", "method", "arg"}.
std::vector<ObjectCall> Calls(const json& list, const std::string& field) {
    std::vector<ObjectCall> calls;
    // Raw returns null for an absent field, so leaving the list out means no calls and is no
    // error.
    if (list.is_null()) return calls;
    if (!list.is_array())
        ComponentReader::Fail(field, "expected a list of {\"target\", \"method\", \"arg\"}");
    for (const json& item : list) {
        if (!item.is_object() || !item.contains("method") || !item["method"].is_string())
            ComponentReader::Fail(field, "each call needs a \"method\" text");
        ObjectCall call;
        call.method = item["method"].get<std::string>();
        // The target may be left out, and call.target then keeps its default; a target that is
        // present must be a text.
        if (item.contains("target")) {
            if (!item["target"].is_string())
                ComponentReader::Fail(field, "\"target\" must be an object name");
            call.target = item["target"].get<std::string>();
        }
        if (item.contains("arg")) call.arg = ComponentReader::ToArgument(item["arg"], field);
        // The reader notes only the name of the whole list, so CheckAllRead cannot see inside a
        // call. This loop does that work here and catches a misspelt part such as "args".
        for (auto it = item.begin(); it != item.end(); ++it)
            if (it.key() != "method" && it.key() != "target" && it.key() != "arg")
                ComponentReader::Fail(field, "unknown part \"" + it.key() + "\" of a call");
        calls.push_back(std::move(call));
    }
    return calls;
}

// Takes each fallback from the graphic passed in, so a setting left out keeps the value that
// component was constructed with.
void ReadGraphic(const ComponentReader& r, Graphic& g) {
    g.color = r.Colour("color", g.color);
    g.raycastTarget = r.Bool("raycastTarget", g.raycastTarget);
}

// The local Camera is never attached to an object; it only supplies the class defaults as
// fallbacks. The builder copies the two values out of it, since it is gone once the factory
// returns.
Builder CameraFactory(ComponentReader& r) {
    Camera c;
    c.orthographicSize = r.Float("orthographicSize", c.orthographicSize);
    c.backgroundColor = r.Colour("backgroundColor", c.backgroundColor);
    return [s = c.orthographicSize, bg = c.backgroundColor](GameObject& o) {
        auto& cam = o.AddComponent<Camera>();
        cam.orthographicSize = s;
        cam.backgroundColor = bg;
    };
}

// Reads into a prototype that belongs to no object, then copies it field by field into each new
// component. The prototype sits behind a shared_ptr, so copies of the builder share it and running
// one does not change it. A new setting needs two edits, the read here and the copy in the
// builder; with only the first, the scene accepts the setting but the component keeps its default.
Builder SpriteFactory(ComponentReader& r) {
    auto proto = std::make_shared<SpriteRenderer>();
    proto->picture = r.String("picture", "");
    proto->color = r.Colour("color", proto->color);
    proto->size = r.Vector2("size", proto->size);
    proto->sortingOrder = r.Int("sortingOrder", 0);
    proto->flipX = r.Bool("flipX", false);
    proto->flipY = r.Bool("flipY", false);
    return [proto](GameObject& o) {
        auto& s = o.AddComponent<SpriteRenderer>();
        s.picture = proto->picture, s.color = proto->color, s.size = proto->size;
        s.sortingOrder = proto->sortingOrder, s.flipX = proto->flipX, s.flipY = proto->flipY;
    };
}

Builder ImageFactory(ComponentReader& r) {
    auto proto = std::make_shared<Image>();
    ReadGraphic(r, *proto);
    proto->picture = r.String("picture", "");
    // The JSON field is "imageType" because "type" already names the component in the same
    // settings object, and CheckAllRead lets that key pass unread.
    proto->type = Choice<ImageType>(
        r, "imageType", ImageType::Simple,
        {{"simple", ImageType::Simple}, {"sliced", ImageType::Sliced}, {"filled", ImageType::Filled}});
    proto->fillAmount = r.Float("fillAmount", 1.0f);
    proto->fillClockwise = r.Bool("fillClockwise", true);
    proto->cornerRadius = r.Float("cornerRadius", 0.0f);
    proto->preserveAspect = r.Bool("preserveAspect", false);
    // Takes one number for the four sides or a list of exactly four in the order left, bottom,
    // right, top: 12 gives 12 on each side, [8, 4, 8, 4] sets left and right to 8, bottom and top
    // to 4. Null, which is also what Raw gives for an absent field, keeps the default border;
    // anything else fails.
    const json& border = r.Raw("sliceBorder");
    if (border.is_number())
        proto->sliceBorder.fill(border.get<float>());
    else if (border.is_array() && border.size() == 4 &&
             std::all_of(border.begin(), border.end(), [](const json& v) { return v.is_number(); }))
        for (int i = 0; i < 4; ++i) proto->sliceBorder[i] = border[i].get<float>();
    else if (!border.is_null())
        ComponentReader::Fail("sliceBorder", "expected a number or [left, bottom, right, top]");
    return [proto](GameObject& o) {
        auto& i = o.AddComponent<Image>();
        i.color = proto->color, i.raycastTarget = proto->raycastTarget, i.picture = proto->picture,
        i.type = proto->type;
        i.fillAmount = proto->fillAmount, i.fillClockwise = proto->fillClockwise,
        i.cornerRadius = proto->cornerRadius;
        i.preserveAspect = proto->preserveAspect, i.sliceBorder = proto->sliceBorder;
    };
}

// Uses a plain Settings struct in place of a prototype component, so the fallbacks for labels are
// the ones written here and not those of the Label class. A label takes no raycasts unless the
// scene asks for it, while an image keeps the default of its class.
Builder LabelFactory(ComponentReader& r) {
    struct Settings {
        Color color;
        bool raycastTarget = false;
        std::string text, term;
        float fontSize = 48.0f;
        TextAlign alignment = TextAlign::MiddleCenter;
        bool wrap = true, bold = false, fitWidth = false, fitHeight = false;
    };
    auto s = std::make_shared<Settings>();
    s->color = r.Colour("color", s->color);
    s->raycastTarget = r.Bool("raycastTarget", false);
    s->text = r.String("text", "");
    s->term = r.String("term", "");
    s->fontSize = r.Float("fontSize", s->fontSize);
    // Runs after the fallback is applied, so an absent size passes as 48 while 0 or a negative
    // number stops the load here, before a builder exists.
    if (s->fontSize <= 0.0f) ComponentReader::Fail("fontSize", "expected a size above 0");
    s->alignment = Choice<TextAlign>(r, "alignment", TextAlign::MiddleCenter,
                                     {{"upperLeft", TextAlign::UpperLeft},
                                      {"upperCenter", TextAlign::UpperCenter},
                                      {"upperRight", TextAlign::UpperRight},
                                      {"middleLeft", TextAlign::MiddleLeft},
                                      {"center", TextAlign::MiddleCenter},
                                      {"middleRight", TextAlign::MiddleRight},
                                      {"lowerLeft", TextAlign::LowerLeft},
                                      {"lowerCenter", TextAlign::LowerCenter},
                                      {"lowerRight", TextAlign::LowerRight}});
    s->wrap = r.Bool("wrap", true);
    s->bold = r.Bool("bold", false);
    s->fitWidth = r.Bool("fitWidth", false);
    s->fitHeight = r.Bool("fitHeight", false);
    return [s](GameObject& o) {
        auto& l = o.AddComponent<Label>();
        l.color = s->color, l.raycastTarget = s->raycastTarget, l.text = s->text, l.fontSize = s->fontSize;
        l.alignment = s->alignment, l.wrap = s->wrap, l.bold = s->bold, l.fitWidth = s->fitWidth,
        l.fitHeight = s->fitHeight;
        // Done last, once the text and font settings are in place, and only when a term was given;
        // otherwise the label simply keeps the literal text.
        if (!s->term.empty()) l.SetTerm(s->term);
    };
}

// Gathers the colours, the click calls and the name of the tinted graphic. That graphic is kept as
// a name because the objects do not exist yet while settings are read; the builder resolves it.
Builder ButtonFactory(ComponentReader& r) {
    struct Settings {
        ColorBlock colors;
        bool interactable = true;
        bool defaultFocus = false;
        std::string targetGraphic;
        std::vector<ObjectCall> calls;
    };
    auto s = std::make_shared<Settings>();
    s->interactable = r.Bool("interactable", true);
    s->defaultFocus = r.Bool("defaultFocus", false);
    s->targetGraphic = r.String("targetGraphic", "");
    const json& colors = r.Raw("colors");
    if (!colors.is_null()) {
        // The nested object gets a reader of its own with its own record of names read. The outer
        // reader only knows that "colors" was fetched, so without the CheckAllRead below a
        // misspelt colour name would go unnoticed.
        ComponentReader c(colors, "colors");
        ColorBlock& b = s->colors;
        b.normalColor = c.Colour("normal", b.normalColor);
        b.highlightedColor = c.Colour("highlighted", b.highlightedColor);
        b.pressedColor = c.Colour("pressed", b.pressedColor);
        b.selectedColor = c.Colour("selected", b.selectedColor);
        b.disabledColor = c.Colour("disabled", b.disabledColor);
        b.colorMultiplier = c.Float("colorMultiplier", b.colorMultiplier);
        b.fadeDuration = c.Float("fadeDuration", b.fadeDuration);
        try {
            c.CheckAllRead();
        } catch (const SceneError& e) {
            // Wraps the inner message so that it also names the outer field: an unknown "glow" is
            // reported as field "colors": field "glow": unknown setting of colors.
            ComponentReader::Fail("colors", e.what());
        }
    }
    s->calls = Calls(r.Raw("onClick"), "onClick");
    // The short form: one call written on the button itself.
    if (r.Has("method")) {
        // Appended after the onClick list, so a button that uses both forms holds the listed calls
        // first and this one last.
        ObjectCall call;
        call.method = r.String("method", "");
        call.target = r.String("target", "");
        call.arg = r.Argument("arg");
        s->calls.push_back(std::move(call));
    } else if (r.Has("target") || r.Has("arg")) {
        // Without a method these two fields would be left unread and reported as unknown settings;
        // this message says what is really missing.
        ComponentReader::Fail(r.Has("target") ? "target" : "arg", "a button call needs a \"method\" too");
    }
    return [s](GameObject& o) {
        auto& b = o.AddComponent<Button>();
        b.colors = s->colors, b.interactable = s->interactable, b.onClick = s->calls;
        b.defaultFocus = s->defaultFocus;
        if (!s->targetGraphic.empty()) {
            // The lookup runs while the button is being built, so the named child and its image or
            // label must already be on the object. Only FindChild is asked, with no wider search
            // as for a scroll view's content.
            GameObject* target = o.FindChild(s->targetGraphic);
            if (!target || !target->GetComponent<Graphic>())
                throw SceneError("field \"targetGraphic\": no child \"" + s->targetGraphic +
                                 "\" with an image or label");
            b.targetGraphic = target->GetComponent<Graphic>();
        }
    };
}

// The content name is required and is checked while reading; whether such an object exists can
// only be checked in the builder. The names are captured next to the prototype because the
// component itself holds the resolved rects, not names.
Builder ScrollFactory(ComponentReader& r) {
    auto proto = std::make_shared<ScrollRect>();
    const std::string content = r.String("content", "");
    const std::string viewport = r.String("viewport", "");
    if (content.empty())
        ComponentReader::Fail("content", "a scroll view needs the name of its content child");
    proto->horizontal = r.Bool("horizontal", false);
    proto->vertical = r.Bool("vertical", true);
    proto->movementType = Choice<MovementType>(r, "movementType", MovementType::Elastic,
                                               {{"elastic", MovementType::Elastic},
                                                {"clamped", MovementType::Clamped},
                                                {"unrestricted", MovementType::Unrestricted}});
    proto->elasticity = r.Float("elasticity", proto->elasticity);
    proto->inertia = r.Bool("inertia", true);
    proto->decelerationRate = r.Float("decelerationRate", proto->decelerationRate);
    proto->onBeginDrag = Calls(r.Raw("onBeginDrag"), "onBeginDrag");
    return [proto, content, viewport](GameObject& o) {
        auto& s = o.AddComponent<ScrollRect>();
        s.horizontal = proto->horizontal, s.vertical = proto->vertical, s.movementType = proto->movementType;
        s.elasticity = proto->elasticity, s.inertia = proto->inertia,
        s.decelerationRate = proto->decelerationRate;
        s.onBeginDrag = proto->onBeginDrag;
        GameObject* child = o.FindChild(content);
        // The second search lets the content sit deeper in the tree, for instance inside the
        // viewport child. FindChild goes first, so its match wins over a deeper object of the same
        // name.
        if (!child) child = o.FindDescendant(content);
        if (!child || !child->GetComponent<RectTransform>())
            throw SceneError("field \"content\": no child \"" + content + "\" with a rect");
        s.content = child->GetComponent<RectTransform>();
        // The viewport is optional: with no name given, s.viewport keeps its default. A name that
        // is given must resolve to a child with a rect.
        if (!viewport.empty()) {
            GameObject* view = o.FindChild(viewport);
            if (!view || !view->GetComponent<RectTransform>())
                throw SceneError("field \"viewport\": no child \"" + viewport + "\" with a rect");
            s.viewport = view->GetComponent<RectTransform>();
        }
    };
}

// Reads direction, spacing and padding into a prototype that the builder copies from, so several
// objects can be laid out from one set of settings.
Builder LayoutFactory(ComponentReader& r) {
    auto proto = std::make_shared<LayoutGroup>();
    proto->direction = Choice<LayoutDirection>(
        r, "direction", LayoutDirection::Vertical,
        {{"vertical", LayoutDirection::Vertical}, {"horizontal", LayoutDirection::Horizontal}});
    proto->spacing = r.Float("spacing", 0.0f);
    const json& padding = r.Raw("padding");
    if (padding.is_number()) {
        proto->paddingLeft = proto->paddingRight = proto->paddingTop = proto->paddingBottom =
            padding.get<float>();
    } else if (padding.is_array() && padding.size() == 4 &&
               std::all_of(padding.begin(), padding.end(), [](const json& v) { return v.is_number(); })) {
        // The order is left, right, top, bottom, unlike an image's sliceBorder: [10, 20, 5, 0]
        // means left 10, right 20, top 5, bottom 0.
        proto->paddingLeft = padding[0].get<float>(), proto->paddingRight = padding[1].get<float>();
        proto->paddingTop = padding[2].get<float>(), proto->paddingBottom = padding[3].get<float>();
    } else if (!padding.is_null()) {
        ComponentReader::Fail("padding", "expected a number or [left, right, top, bottom]");
    }
    proto->stretchChildren = r.Bool("stretchChildren", true);
    proto->fitContent = r.Bool("fitContent", false);
    return [proto](GameObject& o) {
        auto& g = o.AddComponent<LayoutGroup>();
        g.direction = proto->direction, g.spacing = proto->spacing, g.paddingLeft = proto->paddingLeft;
        g.paddingRight = proto->paddingRight, g.paddingTop = proto->paddingTop,
        g.paddingBottom = proto->paddingBottom;
        g.stretchChildren = proto->stretchChildren, g.fitContent = proto->fitContent;
    };
}

// Reads one named clip of an Animator: its length, then its tracks of keyframes, then its events.
// It works on a reader of its own and puts the path "clips.<name>" into its messages, so a mistake
// can be traced to one clip among many. The first mistake found throws, so no half-read clip is
// returned.
AnimationClip ReadClip(const std::string& name, const json& spec) {
    const std::string where = "clips." + name;
    if (!spec.is_object()) ComponentReader::Fail(where, "expected {\"length\", \"tracks\", \"events\"}");
    ComponentReader r(spec, "animation");
    AnimationClip clip;
    clip.name = name;
    clip.length = r.Float("length", 0.0f);
    // A length of 0 is allowed, and it is also what an absent length gives.
    if (clip.length < 0.0f) ComponentReader::Fail(where + ".length", "expected 0 or more seconds");
    clip.loop = r.Bool("loop", false);
    clip.next = r.String("next", "");
    // Static, so the table is built once and shared by later clips. The message for a bad property
    // below spells out the same names and has to be kept in step with it.
    static const std::map<std::string, AnimatedProperty> properties{{"scale", AnimatedProperty::Scale},
                                                                    {"position", AnimatedProperty::Position},
                                                                    {"rotation", AnimatedProperty::Rotation},
                                                                    {"alpha", AnimatedProperty::Alpha},
                                                                    {"color", AnimatedProperty::Color}};
    const json& tracks = r.Raw("tracks");
    if (!tracks.is_null() && !tracks.is_array())
        ComponentReader::Fail(where + ".tracks", "expected a list of tracks");
    // With an lvalue on one side and a temporary on the other, the conditional yields a temporary
    // copy. The loop keeps it alive until it ends, so the references to t and its keys are valid
    // only inside the loop.
    for (const json& t : tracks.is_array() ? tracks : json::array()) {
        const std::string tw = where + ".tracks";
        // Checks the property name against the table first, so the at() below cannot throw its own
        // exception in place of a SceneError.
        if (!t.is_object() || !t.contains("property") || !t["property"].is_string() ||
            !properties.count(t["property"].get<std::string>()))
            ComponentReader::Fail(
                tw, "each track needs a \"property\": scale, position, rotation, alpha or color");
        AnimationTrack track;
        track.property = properties.at(t["property"].get<std::string>());
        if (t.contains("path")) track.path = t["path"].is_string() ? t["path"].get<std::string>() : "";
        if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty())
            ComponentReader::Fail(tw, "each track needs \"keys\": [[time, value], ...]");
        // Starts below 0 so that a first key at time 0 passes. Equal times pass as well, which
        // allows two keys at one moment: 0, 0.2, 0.2 is accepted, and a following 0.1 is not.
        float last = -1.0f;
        for (const json& k : t["keys"]) {
            if (!k.is_array() || k.size() != 2 || !k[0].is_number())
                ComponentReader::Fail(tw, "expected keys as [time, value]");
            Keyframe key;
            key.time = k[0].get<float>();
            if (key.time < last) ComponentReader::Fail(tw, "keys must be in time order");
            last = key.time;
            const json& v = k[1];
            // A key holds four numbers whatever the property. A colour fills them with r, g, b and
            // a; the other properties use the first two and leave the rest 0, so 1.5 becomes {1.5,
            // 1.5, 0, 0} and [1, 0.5] becomes {1, 0.5, 0, 0}.
            if (track.property == AnimatedProperty::Color) {
                const Color c = ComponentReader::ToColor(v, tw);
                key.value = {c.r, c.g, c.b, c.a};
            } else if (v.is_number()) {
                key.value = {v.get<float>(), v.get<float>(), 0, 0};  // one number scales both axes alike
            } else {
                const Vec2 p = ComponentReader::ToVec2(v, tw);
                key.value = {p.x, p.y, 0, 0};
            }
            track.keys.push_back(key);
        }
        clip.tracks.push_back(std::move(track));
    }
    const json& events = r.Raw("events");
    for (const json& e : events.is_array() ? events : json::array()) {
        if (!e.is_object() || !e.contains("method") || !e["method"].is_string())
            ComponentReader::Fail(where + ".events", "each event needs a \"method\" text");
        AnimationEvent event;
        event.method = e["method"].get<std::string>();
        // An event without a numeric time falls at the end of the clip: with length 0.5 it gets
        // time 0.5. This relies on the length having been read above.
        event.time = e.contains("time") && e["time"].is_number() ? e["time"].get<float>() : clip.length;
        if (e.contains("arg")) event.arg = ComponentReader::ToArgument(e["arg"], where + ".events");
        clip.events.push_back(std::move(event));
    }
    try {
        r.CheckAllRead();
    } catch (const SceneError& e) {
        // The inner message names only the field, so the path of the clip is put in front of it.
        ComponentReader::Fail(where, e.what());
    }
    return clip;
}

// Reads the clips into a shared vector that the builder copies from. It must copy and not move, or
// a second object built from the same settings would get no clips.
Builder AnimatorFactory(ComponentReader& r) {
    auto clips = std::make_shared<std::vector<AnimationClip>>();
    const json& spec = r.Raw("clips");
    if (!spec.is_null() && !spec.is_object())
        ComponentReader::Fail("clips", "expected {\"name\": {clip}, ...}");
    // The JSON object iterates its keys in sorted order, so the clips are stored by name and not
    // in the order the scene file lists them: "idle" comes before "start" even when written after
    // it. Code that picks a clip by index depends on this.
    for (auto it = spec.begin(); spec.is_object() && it != spec.end(); ++it)
        clips->push_back(ReadClip(it.key(), it.value()));
    const float speed = r.Float("speed", 1.0f);
    const bool unscaled = r.Bool("unscaledTime", false);
    return [clips, speed, unscaled](GameObject& o) {
        auto& a = o.AddComponent<Animator>();
        a.clips = *clips, a.speed = speed, a.unscaledTime = unscaled;
    };
}

// Most fallbacks come from the prototype's own defaults, so changing a default in ParticleSystem
// also changes scenes that leave that setting out. Settings such as lifetime, speed and size go
// through Vector2 and need a pair: a constant 2 has to be written [2, 2], as a bare number is
// rejected.
Builder ParticleFactory(ComponentReader& r) {
    auto p = std::make_shared<ParticleSystem>();
    p->burstCount = r.Int("burstCount", p->burstCount);
    p->emissionRate = r.Float("emissionRate", p->emissionRate);
    p->duration = r.Float("duration", p->duration);
    p->loop = r.Bool("loop", p->loop);
    p->playOnAwake = r.Bool("playOnAwake", p->playOnAwake);
    p->unscaledTime = r.Bool("unscaledTime", p->unscaledTime);
    p->lifetime = r.Vector2("lifetime", p->lifetime);
    p->speed = r.Vector2("speed", p->speed);
    p->angle = r.Vector2("angle", p->angle);
    p->size = r.Vector2("size", p->size);
    p->spin = r.Vector2("spin", p->spin);
    p->gravity = r.Float("gravity", p->gravity);
    p->spread = r.Vector2("spread", p->spread);
    p->picture = r.String("picture", "");
    p->sortingOrder = r.Int("sortingOrder", p->sortingOrder);
    const json& colors = r.Raw("colors");
    // A value that is not a list gives no rounds here and is then refused by the check below,
    // while null passes both and adds no colours.
    for (const json& c : colors.is_array() ? colors : json::array())
        p->colors.push_back(ComponentReader::ToColor(c, "colors"));
    if (!colors.is_null() && !colors.is_array())
        ComponentReader::Fail("colors", "expected a list of colours");
    return [p](GameObject& o) {
        auto& s = o.AddComponent<ParticleSystem>();
        s.burstCount = p->burstCount, s.emissionRate = p->emissionRate, s.duration = p->duration,
        s.loop = p->loop;
        s.playOnAwake = p->playOnAwake, s.unscaledTime = p->unscaledTime, s.lifetime = p->lifetime,
        s.speed = p->speed;
        s.angle = p->angle, s.size = p->size, s.spin = p->spin, s.gravity = p->gravity, s.spread = p->spread;
        s.picture = p->picture, s.sortingOrder = p->sortingOrder, s.colors = p->colors;
    };
}

}  // namespace

// Each name registered here is the one Find is later asked for, so renaming one breaks scenes that
// use it. Types with few settings have their factory written in place; the physics types register
// themselves through the same interface at the end.
ComponentRegistry::ComponentRegistry(Engine&) {
    Register("Camera", CameraFactory);
    Register("SpriteRenderer", SpriteFactory);
    Register("Canvas", [](ComponentReader& r) -> Builder {
        const int order = r.Int("sortingOrder", 0);
        return [order](GameObject& o) { o.AddComponent<Canvas>().sortingOrder = order; };
    });
    Register("CanvasScaler", [](ComponentReader& r) -> Builder {
        CanvasScaler s;
        // The temporary CanvasScaler only lends its default resolution as the fallback. Both axes
        // must be above 0, which is checked before a builder is made, so a bad size is reported
        // even if no object is ever built from it.
        const Vec2 reference = r.Vector2("referenceResolution", s.referenceResolution);
        const float match = r.Float("matchWidthOrHeight", 0.0f);
        if (reference.x <= 0 || reference.y <= 0)
            ComponentReader::Fail("referenceResolution", "expected a size above 0");
        return [reference, match](GameObject& o) {
            auto& scaler = o.AddComponent<CanvasScaler>();
            scaler.referenceResolution = reference, scaler.matchWidthOrHeight = match;
        };
    });
    Register("CanvasGroup", [](ComponentReader& r) -> Builder {
        const float alpha = r.Float("alpha", 1.0f);
        const bool interactable = r.Bool("interactable", true), blocks = r.Bool("blocksRaycasts", true);
        // Captures by value, since the three locals are gone by the time the builder runs.
        return [=](GameObject& o) {
            auto& g = o.AddComponent<CanvasGroup>();
            g.alpha = alpha, g.interactable = interactable, g.blocksRaycasts = blocks;
        };
    });
    Register("Image", ImageFactory);
    Register("Label", LabelFactory);
    Register("Button", ButtonFactory);
    Register("ScrollRect", ScrollFactory);
    Register("LayoutGroup", LayoutFactory);
    Register<RectMask>("RectMask");
    Register("Animator", AnimatorFactory);
    Register("ParticleSystem", ParticleFactory);
    RegisterPhysicsComponents(*this);
}

// Registering a name again replaces its earlier factory without an error, so the last registration
// wins.
void ComponentRegistry::Register(const std::string& type, Factory factory) {
    factories[type] = std::move(factory);
}

// Returns null for an unknown type, which the caller must check. The pointer leads to the
// registry's own entry: it must not be used after the registry is gone, and registering the same
// type again changes the factory behind it.
const ComponentRegistry::Factory* ComponentRegistry::Find(const std::string& type) const {
    auto it = factories.find(type);
    return it == factories.end() ? nullptr : &it->second;
}

}  // namespace purrfall
