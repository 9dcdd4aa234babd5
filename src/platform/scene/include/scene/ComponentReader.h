// The settings of one component in a scene file, as its factory reads them. Every getter names the
// field in its error; a field of the wrong kind throws SceneError ("field \"size\": expected [x, y]").
// Fields the factory never reads are reported as unknown, so a misspelt setting is an error, not a
// silent default.
//
// Value forms: numbers; [x, y] and [x, y, z] arrays; colours as "#rrggbb", "#rrggbbaa" or [r, g, b, a]
// in 0..1; method arguments as a JSON number (int or float), bool or string.
#pragma once

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Method.h"

namespace purrfall {

class ComponentReader {
public:
    ComponentReader(const nlohmann::json& settings, std::string type);

    const std::string& Type() const { return type; }
    bool Has(const std::string& field) const;

    float Float(const std::string& field, float fallback) const;
    int Int(const std::string& field, int fallback) const;
    bool Bool(const std::string& field, bool fallback) const;
    std::string String(const std::string& field, const std::string& fallback) const;
    Vec2 Vector2(const std::string& field, Vec2 fallback) const;
    Vec3 Vector3(const std::string& field, Vec3 fallback) const;
    Color Colour(const std::string& field, Color fallback) const;
    std::vector<std::string> Strings(const std::string& field) const;
    MethodArg Argument(const std::string& field) const;
    // The raw JSON of a field for settings with a shape of their own (null when absent); marks it read.
    const nlohmann::json& Raw(const std::string& field) const;

    // Throws SceneError for the first field no getter asked for.
    void CheckAllRead() const;

    // Conversions shared with the loader; each throws SceneError naming the field.
    static Vec2 ToVec2(const nlohmann::json& value, const std::string& field);
    static Vec3 ToVec3(const nlohmann::json& value, const std::string& field);
    static Color ToColor(const nlohmann::json& value, const std::string& field);
    static MethodArg ToArgument(const nlohmann::json& value, const std::string& field);
    [[noreturn]] static void Fail(const std::string& field, const std::string& what);

private:
    const nlohmann::json* Find(const std::string& field) const;

    const nlohmann::json& settings;
    std::string type;
    mutable std::set<std::string> read;
};

}  // namespace purrfall
