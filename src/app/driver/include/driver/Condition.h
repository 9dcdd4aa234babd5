// A check on the driver's state: a dotted path into the state JSON, a comparison and a JSON value, as the
// script's `expect` and `waituntil` write them ("controller.coinNumber >= 10").
//
// Paths: each dot-separated part is an object key, an array index ("balls.0.level"), or "length" (the
// size of an array, object or string). Comparisons: `==` and `!=` on any values, numbers equal within
// 1e-4 (state numbers come from floats); `<` `<=` `>` `>=` on numbers only; `contains` for a substring of a
// string, an element of an array or a key of an object. A path with no value never holds.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace purrfall {

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains };

struct Condition {
    std::string path;
    CompareOp op = CompareOp::Equal;
    nlohmann::json value;

    // The operator written as the script writes it; nothing for an unknown one.
    static std::optional<CompareOp> ParseOp(std::string_view text);
    static std::string_view OpText(CompareOp op);

    // The value at a dotted path; nothing when there is none.
    static std::optional<nlohmann::json> Find(const nlohmann::json& state, std::string_view path);

    bool Holds(const nlohmann::json& state) const;
    // "controller.coinNumber == 5", for messages.
    std::string Describe() const;
    // What the path holds now, for messages: its JSON, or "(no value)".
    std::string DescribeActual(const nlohmann::json& state) const;
};

}  // namespace purrfall
