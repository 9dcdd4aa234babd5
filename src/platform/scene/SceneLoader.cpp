/*
 * Turns scene JSON into live engine objects in two phases. Parser first converts the text into a
 * tree of plain specs, running the component factories as it goes, so mistakes in the file surface
 * before any object exists. The specs are then built in three passes whose order matters: objects
 * with their transforms, then inactive flags, then components. Top-level objects are built at
 * once, while templates keep their spec and repeat the passes for each copy. Failures travel as
 * SceneError, with messages that name the file and, where known, the object and component.
 */
#include "scene/SceneLoader.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "engine/AssetPath.h"
#include "engine/Log.h"
#include "scene/ComponentReader.h"
#include "scene/ComponentRegistry.h"
#include "ui/RectTransform.h"

namespace purrfall {

using nlohmann::json;

namespace {

struct RectSpec {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 size{100.0f, 100.0f};
    // Optional because an absent offset leaves the rect as size and position made it, which is
    // different from an offset of [0, 0].
    std::optional<Vec2> offsetMin;
    std::optional<Vec2> offsetMax;
    bool fill = false;
};

// The type name is kept next to the builder so that a failure during building can still say which
// component it was.
struct ComponentSpec {
    std::string type;
    ComponentRegistry::Builder build;
};

// One object of the file, fully read and checked, with its children nested inside. It holds no
// references into the JSON, so a template can keep it after the parsed document is gone.
struct ObjectSpec {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;
    float rotation = 0.0f;
    Vec3 scale{1.0f, 1.0f, 1.0f};
    std::optional<RectSpec> rect;
    std::vector<ComponentSpec> components;
    std::vector<ObjectSpec> children;
};

// Reads JSON into specs without creating anything in the engine. It holds the registry by
// reference, so the registry must outlive it.
class Parser {
public:
    Parser(const ComponentRegistry& r, std::string f) : registry(r), file(std::move(f)) {}

    // Builds a complete message, starting with the file name; Object relies on that prefix to
    // recognise errors that need no more context.
    [[noreturn]] void Fail(const std::string& object, const std::string& what) const {
        throw SceneError(file + ": object \"" + object + "\": " + what);
    }

    // Until the name is known, errors locate the object by its place, such as "objects entry 2";
    // after that they use the name. Field errors thrown while reading carry only the field, and
    // the catch below adds file and object.
    ObjectSpec Object(const json& j, const std::string& where) const {
        if (!j.is_object()) throw SceneError(file + ": " + where + ": expected an object {\"name\": ...}");
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
            throw SceneError(file + ": " + where + ": field \"name\": every object needs a name");
        ObjectSpec spec;
        spec.name = j["name"].get<std::string>();
        try {
            ReadObjectFields(j, spec);
        } catch (const SceneError& e) {
            // The rfind at position 0 is a starts-with test. Component errors made by Fail pass
            // through here as well, so the prefix is not added twice.
            if (std::string(e.what()).rfind(file + ":", 0) == 0) throw;  // a child's error, already complete
            Fail(spec.name, e.what());
        }
        return spec;
    }

private:
    void ReadObjectFields(const json& j, ObjectSpec& spec) const {
        static const std::set<std::string> known{"name",     "tag",   "layer", "active",     "position",
                                                 "rotation", "scale", "rect",  "components", "children"};
        // Checked against a fixed list rather than with CheckAllRead, because "name" and "rect"
        // are taken straight from the JSON and the reader would not know they were used.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!known.count(it.key())) ComponentReader::Fail(it.key(), "unknown field of an object");
        ComponentReader r(j, "object");
        spec.tag = r.String("tag", spec.tag);
        spec.layer = r.Int("layer", 0);
        if (spec.layer < 0 || spec.layer > 31) ComponentReader::Fail("layer", "expected a layer 0..31");
        spec.active = r.Bool("active", true);
        spec.position = r.Vector3("position", {});
        spec.rotation = r.Float("rotation", 0.0f);
        // Three forms are accepted: 2 gives (2, 2, 2), [2, 3] gives (2, 3, 1) and [2, 3, 4] is
        // taken as it is. An absent or null scale keeps the default of 1 on each axis.
        const json& scale = r.Raw("scale");
        if (scale.is_number())
            spec.scale = {scale.get<float>(), scale.get<float>(), scale.get<float>()};
        else if (!scale.is_null()) {
            spec.scale = ComponentReader::ToVec3(scale, "scale");
            // A two-number scale leaves depth unscaled, whatever ToVec3 put in z.
            if (scale.size() == 2) spec.scale.z = 1.0f;
        }
        if (j.contains("rect")) spec.rect = Rect(j["rect"]);
        const json& components = r.Raw("components");
        if (!components.is_null() && !components.is_array())
            ComponentReader::Fail("components", "expected a list of components");
        // An absent or null list is replaced by an empty array, so the loop needs no case of its
        // own. The range is a temporary that lives only as long as the loop, so nothing may keep a
        // reference to c.
        for (const json& c : components.is_array() ? components : json::array())
            spec.components.push_back(Component(c, spec.name));
        const json& children = r.Raw("children");
        if (!children.is_null() && !children.is_array())
            ComponentReader::Fail("children", "expected a list of objects");
        int index = 0;
        // Recurses through Object, so each child gets the same checks; positions in messages count
        // from 1.
        for (const json& c : children.is_array() ? children : json::array())
            spec.children.push_back(
                Object(c, "child " + std::to_string(++index) + " of \"" + spec.name + "\""));
    }

    // Errors here name only the field; Object adds the rest on the way out.
    RectSpec Rect(const json& j) const {
        if (!j.is_object()) ComponentReader::Fail("rect", "expected {\"anchorMin\": [x, y], ...}");
        ComponentReader r(j, "rect");
        RectSpec rect;
        rect.anchorMin = r.Vector2("anchorMin", rect.anchorMin);
        rect.anchorMax = r.Vector2("anchorMax", rect.anchorMax);
        rect.pivot = r.Vector2("pivot", rect.pivot);
        rect.anchoredPosition = r.Vector2("anchoredPosition", {});
        rect.size = r.Vector2("size", rect.size);
        if (r.Has("offsetMin")) rect.offsetMin = r.Vector2("offsetMin", {});
        if (r.Has("offsetMax")) rect.offsetMax = r.Vector2("offsetMax", {});
        rect.fill = r.Bool("fill", false);
        // Overrides any anchors given in the file, and must come before the size rule below, which
        // compares the final anchors.
        if (rect.fill) rect.anchorMin = {0, 0}, rect.anchorMax = {1, 1};
        // Without a size a rect is 100 units along an axis where its anchors meet, and exactly as long
        // as the anchors' span where they part.
        if (!r.Has("size")) {
            // Anchors [0, 0.5] and [1, 0.5] part along x only, so the size becomes (0, 100); with
            // fill and no size it becomes (0, 0).
            if (rect.anchorMin.x != rect.anchorMax.x) rect.size.x = 0.0f;
            if (rect.anchorMin.y != rect.anchorMax.y) rect.size.y = 0.0f;
        }
        r.CheckAllRead();
        return rect;
    }

    // Runs the factory now and keeps the builder for later. The reader is local to this call, so a
    // builder has to carry copies of the values it needs.
    ComponentSpec Component(const json& j, const std::string& object) const {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            Fail(object, "field \"components\": each component needs a \"type\"");
        ComponentSpec spec;
        spec.type = j["type"].get<std::string>();
        const ComponentRegistry::Factory* factory = registry.Find(spec.type);
        if (!factory) Fail(object, "component \"" + spec.type + "\": no such component type");
        try {
            ComponentReader reader(j, spec.type);
            spec.build = (*factory)(reader);
            // Must follow the factory, since it is the factory's reads that mark fields as known.
            reader.CheckAllRead();
        } catch (const SceneError& e) {
            Fail(object, "component \"" + spec.type + "\": " + e.what());
        } catch (const std::exception& e) {
            // Other standard exceptions from a factory become SceneError too, so TryLoad, which
            // catches only that type, can report them.
            Fail(object, "component \"" + spec.type + "\": " + e.what());
        }
        return spec;
    }

    const ComponentRegistry& registry;
    std::string file;
};

// Makes the objects of the tree with their transforms and rects; components come after, once every
// object of the tree exists (so a scroll view can find its content).
GameObject& BuildObjects(Engine& engine, const ObjectSpec& spec, GameObject* parent) {
    // Children are created in spec order. ApplyActive and AddComponents later pair child i with
    // spec i, so this order must not change.
    GameObject& o = engine.CreateObject(spec.name, parent);
    o.SetTag(spec.tag);
    o.SetLayer(spec.layer);
    o.transform.localPosition = spec.position;
    o.transform.localRotation = spec.rotation;
    o.transform.localScale = spec.scale;
    if (spec.rect) {
        auto& rect = o.AddComponent<RectTransform>();
        rect.anchorMin = spec.rect->anchorMin;
        rect.anchorMax = spec.rect->anchorMax;
        rect.pivot = spec.rect->pivot;
        rect.sizeDelta = spec.rect->size;
        rect.SetAnchoredPosition(spec.rect->anchoredPosition);
        // Offsets are set after the anchors, pivot, size and position are in place, and only if
        // the file gave them.
        if (spec.rect->offsetMin) rect.SetOffsetMin(*spec.rect->offsetMin);
        if (spec.rect->offsetMax) rect.SetOffsetMax(*spec.rect->offsetMax);
    }
    for (const ObjectSpec& child : spec.children) BuildObjects(engine, child, &o);
    return o;
}

// Adds an object's own components before those of its children. With throwing set, the first
// failure ends the load; without it, as for templates, the failure is logged and the next
// component is still tried.
void AddComponents(GameObject& o, const ObjectSpec& spec, const std::string& file, bool throwing) {
    for (const ComponentSpec& c : spec.components) {
        try {
            c.build(o);
        } catch (const SceneError& e) {
            const std::string message =
                file + ": object \"" + spec.name + "\": component \"" + c.type + "\": " + e.what();
            if (throwing) throw SceneError(message);
            Log::Error(message);
        }
    }
    const auto& children = o.Children();
    // Builders have already run on this object and may have changed its children, so the loop
    // stops at the shorter list and skips handles that no longer resolve.
    for (std::size_t i = 0; i < spec.children.size() && i < children.size(); ++i)
        if (GameObject* child = o.GetEngine().Get(children[i]))
            AddComponents(*child, spec.children[i], file, throwing);
}

// Works from the leaves up and only switches objects off; those marked active are left as they
// were created.
void ApplyActive(GameObject& o, const ObjectSpec& spec) {
    const auto& children = o.Children();
    for (std::size_t i = 0; i < spec.children.size() && i < children.size(); ++i)
        if (GameObject* child = o.GetEngine().Get(children[i])) ApplyActive(*child, spec.children[i]);
    if (!spec.active) o.SetActive(false);
}

// Makes one copy of a template. LoadText runs the same three steps itself, because there each step
// has to cover all top-level objects before the next begins.
GameObject& Build(Engine& engine, const ObjectSpec& spec, const std::string& file, bool throwing) {
    GameObject& o = BuildObjects(engine, spec, nullptr);
    // Inactive objects are switched off before their components wake, as if they were made inactive.
    ApplyActive(o, spec);
    AddComponents(o, spec, file, throwing);
    return o;
}

}  // namespace

std::vector<GameObject*> SceneLoader::LoadText(Engine& engine, const std::string& text,
                                               const std::string& fileName) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        // A syntax error, or a number too large for a double (out_of_range): either way no scene.
        throw SceneError(fileName + ": not valid JSON: " + e.what());
    }
    if (!root.is_object())
        throw SceneError(fileName + ": expected {\"objects\": [...], \"templates\": [...]}");
    // Neither list is required, so {} loads as a scene with no objects, but a misspelt key is an
    // error.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "objects" && it.key() != "templates")
            throw SceneError(fileName + ": field \"" + it.key() +
                             "\": unknown (expected \"objects\" and \"templates\")");
    Parser parser(ComponentRegistry::Of(engine), fileName);
    // An absent key gives an empty list; a key that is present must hold an array, so null is
    // refused.
    auto list = [&](const char* key) {
        std::vector<ObjectSpec> specs;
        if (!root.contains(key)) return specs;
        if (!root[key].is_array())
            throw SceneError(fileName + ": field \"" + std::string(key) + "\": expected a list of objects");
        int index = 0;
        for (const json& j : root[key])
            specs.push_back(parser.Object(j, std::string(key) + " entry " + std::to_string(++index)));
        return specs;
    };
    // Everything is read and checked before the first object is made.
    const std::vector<ObjectSpec> objects = list("objects");
    std::vector<ObjectSpec> templates = list("templates");

    for (ObjectSpec& t : templates) {
        // The spec is moved to shared ownership because the registered function outlives this call
        // and may be copied; its copies then share one unchanging tree.
        auto spec = std::make_shared<const ObjectSpec>(std::move(t));
        engine.RegisterTemplate({spec->name, [spec, fileName](Engine& e) -> GameObject& {
                                     return Build(e, *spec, fileName, false);
                                 }});
    }

    // Holds the top-level objects in the order of the specs, so made[i] belongs to objects[i] in
    // the passes below.
    std::vector<GameObject*> made;
    engine.BeginConstruction();
    try {
        for (const ObjectSpec& spec : objects) {
            GameObject& o = BuildObjects(engine, spec, nullptr);
            made.push_back(&o);
        }
        // Each pass finishes for the whole scene before the next starts, so a component of the
        // first object can already find the last one.
        for (std::size_t i = 0; i < objects.size(); ++i) ApplyActive(*made[i], objects[i]);
        for (std::size_t i = 0; i < objects.size(); ++i) AddComponents(*made[i], objects[i], fileName, true);
    } catch (...) {
        // Nothing of a broken file stays: its objects go before any of them wakes.
        for (GameObject* o : made) engine.Destroy(o->Handle());
        // Closes the construction opened above on the failing path too, before the error goes on
        // to the caller.
        engine.EndConstruction();
        throw;
    }
    engine.EndConstruction();
    return made;
}

// A relative path is looked up in the asset folder, an absolute one is used as given. Later
// messages carry only the file name, so "levels/one.json" is reported as "one.json".
std::vector<GameObject*> SceneLoader::Load(Engine& engine, const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path file = fs::path(path).is_absolute() ? fs::path(path) : AssetPath::Folder() / path;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneError(file.filename().string() + ": cannot read " + file.string());
    std::ostringstream text;
    // An empty file yields empty text, which LoadText then refuses as invalid JSON.
    text << in.rdbuf();
    return LoadText(engine, text.str(), file.filename().string());
}

// For callers that can go on without the scene: a SceneError is logged and becomes false, while
// other exceptions still pass through.
bool SceneLoader::TryLoad(Engine& engine, const std::string& path) {
    try {
        Load(engine, path);
        return true;
    } catch (const SceneError& e) {
        Log::Error(std::string("Scene not loaded: ") + e.what());
        return false;
    }
}

}  // namespace purrfall
