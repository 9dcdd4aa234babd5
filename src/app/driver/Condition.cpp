/*
 * Evaluates a script's comparisons against the JSON state that the driver builds. Find walks a
 * dotted path down to one value, Holds compares it with the condition's own value, and the two
 * Describe methods word the wanted and the actual side for messages. Parsing and printing of
 * operators share one table, so their spellings cannot drift apart.
 */
#include "driver/Condition.h"

#include <charconv>
#include <cmath>

namespace purrfall {

namespace {
// An absolute margin for values that went through float: 0.1f widens to about 0.1000000015, which
// still equals 0.1 here.
constexpr double NUMBER_TOLERANCE = 1e-4;

struct OpName {
    CompareOp op;
    std::string_view text;
};
constexpr OpName OP_NAMES[] = {
    {CompareOp::Equal, "=="},          {CompareOp::NotEqual, "!="}, {CompareOp::Less, "<"},
    {CompareOp::LessEqual, "<="},      {CompareOp::Greater, ">"},   {CompareOp::GreaterEqual, ">="},
    {CompareOp::Contains, "contains"},
};

bool Equal(const nlohmann::json& a, const nlohmann::json& b) {
    // The margin applies only when both sides are numbers themselves; numbers nested in arrays or
    // objects are compared exactly by ==.
    if (a.is_number() && b.is_number())
        return std::abs(a.get<double>() - b.get<double>()) <= NUMBER_TOLERANCE;
    return a == b;
}

bool Contains(const nlohmann::json& actual, const nlohmann::json& wanted) {
    if (actual.is_string() && wanted.is_string())
        return actual.get_ref<const std::string&>().find(wanted.get_ref<const std::string&>()) !=
               std::string::npos;
    if (actual.is_array()) {
        for (const auto& element : actual)
            if (Equal(element, wanted)) return true;
        return false;
    }
    if (actual.is_object() && wanted.is_string())
        return actual.contains(wanted.get_ref<const std::string&>());
    return false;
}
}  // namespace

std::optional<CompareOp> Condition::ParseOp(std::string_view text) {
    for (const OpName& o : OP_NAMES)
        if (o.text == text) return o.op;
    return std::nullopt;
}

std::string_view Condition::OpText(CompareOp op) {
    for (const OpName& o : OP_NAMES)
        if (o.op == op) return o.text;
    return "?";
}

// Returns a copy of the value at the path, or the whole state for an empty path. With {"log":
// ["a", "b"]}, "log.1" gives "b", "log.length" gives 2 and "log.2" gives nothing.
std::optional<nlohmann::json> Condition::Find(const nlohmann::json& state, std::string_view path) {
    const nlohmann::json* at = &state;
    while (!path.empty()) {
        const std::size_t dot = path.find('.');
        const std::string part(path.substr(0, dot));
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
        if (at->is_object() && at->contains(part)) {
            at = &(*at)[part];
            continue;
        }
        if (at->is_array()) {
            std::size_t index = 0;
            auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
            if (ec == std::errc() && end == part.data() + part.size() && !part.empty()) {
                if (index >= at->size()) return std::nullopt;
                at = &(*at)[index];
                continue;
            }
        }
        // Reached only when no key or index matched, so an object's own "length" key wins over its
        // size.
        if (part == "length" && path.empty() && (at->is_array() || at->is_object() || at->is_string()))
            return at->is_string() ? at->get_ref<const std::string&>().size() : at->size();
        return std::nullopt;
    }
    return *at;
}

bool Condition::Holds(const nlohmann::json& state) const {
    const std::optional<nlohmann::json> actual = Find(state, path);
    // A missing value fails every operator, != included, so a mistyped path cannot pass as "not
    // equal".
    if (!actual) return false;
    switch (op) {
        case CompareOp::Equal:
            return Equal(*actual, value);
        case CompareOp::NotEqual:
            return !Equal(*actual, value);
        case CompareOp::Contains:
            return Contains(*actual, value);
        default:
            break;
    }
    // Ordering needs numbers on both sides and uses no margin; the string "5" is neither below nor
    // above 10.
    if (!actual->is_number() || !value.is_number()) return false;
    const double a = actual->get<double>();
    const double b = value.get<double>();
    switch (op) {
        case CompareOp::Less:
            return a < b;
        case CompareOp::LessEqual:
            return a <= b;
        case CompareOp::Greater:
            return a > b;
        case CompareOp::GreaterEqual:
            return a >= b;
        default:
            return false;
    }
}

std::string Condition::Describe() const {
    return path + " " + std::string(OpText(op)) + " " + value.dump();
}

// A stored null prints as "null", which keeps it distinct from a path that leads nowhere.
std::string Condition::DescribeActual(const nlohmann::json& state) const {
    const std::optional<nlohmann::json> actual = Find(state, path);
    return actual ? actual->dump() : "(no value)";
}

}  // namespace purrfall
