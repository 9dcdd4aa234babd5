/*
 * Finds callables by name and hands them one variant argument, with a bool telling whether the
 * call succeeded.
 */
#include "engine/Method.h"

namespace purrfall {

std::string DescribeMethodArg(const MethodArg& arg) {
    struct Describe {
        std::string operator()(std::monostate) const { return "no argument"; }
        std::string operator()(int v) const { return "int " + std::to_string(v); }
        // std::to_string prints six decimals, so 0.5f reads "float 0.500000".
        std::string operator()(float v) const { return "float " + std::to_string(v); }
        std::string operator()(bool v) const { return v ? "bool true" : "bool false"; }
        std::string operator()(const std::string& v) const { return "string \"" + v + "\""; }
    };
    return std::visit(Describe{}, arg);
}

void MethodTable::Add(const std::string& name, Invoker invoker) {
    // Adding a name again replaces its earlier invoker.
    methods[name] = std::move(invoker);
}

bool MethodTable::Has(const std::string& name) const {
    return methods.count(name) > 0;
}

bool MethodTable::Call(const std::string& name, const MethodArg& arg) const {
    auto it = methods.find(name);
    // An unknown name gives false before the iterator is dereferenced; otherwise the invoker's
    // result decides.
    return it != methods.end() && it->second(arg);
}

}  // namespace purrfall
