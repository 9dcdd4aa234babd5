/*
 * Gives typed access to the JSON settings of one component and reports mistakes as SceneError. The
 * getters go through Find, which notes the field name as read and treats an absent field and a
 * null one alike, so both give the fallback or an empty value; a value of the wrong kind throws
 * instead. Once the reads are done, CheckAllRead compares the keys in the JSON with the noted
 * names, which is how a misspelt setting is caught. The static To functions convert a bare JSON
 * value for callers that hold nested data.
 */
#include "scene/ComponentReader.h"

#include <cstdlib>

#include "scene/SceneError.h"

namespace purrfall {

using nlohmann::json;

ComponentReader::ComponentReader(const json& s, std::string t) : settings(s), type(std::move(t)) {}

// Throws, so code after a failed check can take the kind of the value as proven.
void ComponentReader::Fail(const std::string& field, const std::string& what) {
    throw SceneError("field \"" + field + "\": " + what);
}

const json* ComponentReader::Find(const std::string& field) const {
    // Noted before the null test, so a field written as null still counts as known in
    // CheckAllRead.
    read.insert(field);
    auto it = settings.find(field);
    return it == settings.end() || it->is_null() ? nullptr : &*it;
}

// Tests the key alone: a null value counts as present, and the name is not noted as read, so the
// caller must still fetch the field or CheckAllRead will reject it.
bool ComponentReader::Has(const std::string& field) const {
    return settings.contains(field);
}

float ComponentReader::Float(const std::string& field, float fallback) const {
    const json* v = Find(field);
    if (!v) return fallback;
    if (!v->is_number()) Fail(field, "expected a number");
    return v->get<float>();
}

int ComponentReader::Int(const std::string& field, int fallback) const {
    const json* v = Find(field);
    if (!v) return fallback;
    // Goes by how the number is written: 3 passes, 3.0 does not.
    if (!v->is_number_integer()) Fail(field, "expected a whole number");
    return v->get<int>();
}

bool ComponentReader::Bool(const std::string& field, bool fallback) const {
    const json* v = Find(field);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail(field, "expected true or false");
    return v->get<bool>();
}

std::string ComponentReader::String(const std::string& field, const std::string& fallback) const {
    const json* v = Find(field);
    if (!v) return fallback;
    if (!v->is_string()) Fail(field, "expected a text in quotes");
    return v->get<std::string>();
}

Vec2 ComponentReader::Vector2(const std::string& field, Vec2 fallback) const {
    const json* v = Find(field);
    return v ? ToVec2(*v, field) : fallback;
}

Vec3 ComponentReader::Vector3(const std::string& field, Vec3 fallback) const {
    const json* v = Find(field);
    return v ? ToVec3(*v, field) : fallback;
}

Color ComponentReader::Colour(const std::string& field, Color fallback) const {
    const json* v = Find(field);
    return v ? ToColor(*v, field) : fallback;
}

std::vector<std::string> ComponentReader::Strings(const std::string& field) const {
    const json* v = Find(field);
    std::vector<std::string> out;
    if (!v) return out;
    if (!v->is_array()) Fail(field, "expected a list of texts");
    for (const json& item : *v) {
        if (!item.is_string()) Fail(field, "expected a list of texts");
        out.push_back(item.get<std::string>());
    }
    return out;
}

MethodArg ComponentReader::Argument(const std::string& field) const {
    const json* v = Find(field);
    return v ? ToArgument(*v, field) : MethodArg{};
}

const json& ComponentReader::Raw(const std::string& field) const {
    // Static because a reference is returned: the null value must outlive the call.
    static const json none;
    const json* v = Find(field);
    return v ? *v : none;
}

// Call it after the last getter, since a field not yet asked for is reported as unknown. "type"
// passes without having been read.
void ComponentReader::CheckAllRead() const {
    for (auto it = settings.begin(); it != settings.end(); ++it)
        if (it.key() != "type" && !read.count(it.key())) Fail(it.key(), "unknown setting of " + type);
}

Vec2 ComponentReader::ToVec2(const json& v, const std::string& field) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        Fail(field, "expected [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

Vec3 ComponentReader::ToVec3(const json& v, const std::string& field) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) Fail(field, "expected [x, y] or [x, y, z]");
    for (const json& item : v)
        if (!item.is_number()) Fail(field, "expected [x, y] or [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.0f};
}

Color ComponentReader::ToColor(const json& v, const std::string& field) {
    const char* expected = "expected \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] in 0..1";
    if (v.is_string()) {
        const std::string text = v.get<std::string>();
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') Fail(field, expected);
        // strtol below would stop quietly at a bad digit, so the digits are checked first.
        for (std::size_t i = 1; i < text.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(text[i]))) Fail(field, expected);
        // Reads the two digits at an offset: "#ff8000" gives 255, 128 and 0 from offsets 1, 3 and
        // 5, and alpha 255 as there is no fourth pair.
        auto byte = [&](std::size_t at) { return int(std::strtol(text.substr(at, 2).c_str(), nullptr, 16)); };
        return Color::FromBytes(byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : 255);
    }
    if (!v.is_array() || v.size() < 3 || v.size() > 4) Fail(field, expected);
    // Alpha stays 1 when the list has only three numbers.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number() || v[i].get<float>() < 0.0f || v[i].get<float>() > 1.0f) Fail(field, expected);
        c[i] = v[i].get<float>();
    }
    return {c[0], c[1], c[2], c[3]};
}

MethodArg ComponentReader::ToArgument(const json& v, const std::string& field) {
    if (v.is_null()) return {};
    if (v.is_boolean()) return v.get<bool>();
    // Tested before is_number, which is true for whole numbers too and would turn 3 into 3.0f.
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_number()) return v.get<float>();
    if (v.is_string()) return v.get<std::string>();
    Fail(field, "expected a number, true/false or a text");
}

}  // namespace purrfall
