// Methods callable by name with at most one argument, as scene buttons and timed calls use them.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <variant>

namespace purrfall {

// The argument of a call by name: none, or one int, float, bool or string.
using MethodArg = std::variant<std::monostate, int, float, bool, std::string>;

std::string DescribeMethodArg(const MethodArg& arg);

class MethodTable {
public:
    using Invoker = std::function<bool(const MethodArg&)>;

    void Add(const std::string& name, Invoker invoker);
    bool Has(const std::string& name) const;
    // Calls the method; false when there is none of that name or the argument does not fit it.
    // An int argument is accepted where a float is wanted.
    bool Call(const std::string& name, const MethodArg& arg) const;

    // Wraps a member function of zero or one parameter (int, float, bool, std::string or const std::string&).
    template <class T, class R>
    static Invoker Wrap(T* self, R (T::*fn)()) {
        return [self, fn](const MethodArg& arg) {
            if (!std::holds_alternative<std::monostate>(arg)) return false;
            (self->*fn)();
            return true;
        };
    }
    template <class T, class R, class A>
    static Invoker Wrap(T* self, R (T::*fn)(A)) {
        using V = std::remove_cvref_t<A>;
        return [self, fn](const MethodArg& arg) {
            if (const V* v = std::get_if<V>(&arg)) {
                (self->*fn)(*v);
                return true;
            }
            if constexpr (std::is_same_v<V, float>) {
                if (const int* i = std::get_if<int>(&arg)) {
                    (self->*fn)(static_cast<float>(*i));
                    return true;
                }
            }
            return false;
        };
    }

    // Wraps a member function whose first parameter is fixed when it is registered ("Item2Button" is the
    // item button of item 2), with zero or one parameter left for the call.
    template <class T, class R, class B>
    static Invoker WrapBound(T* self, R (T::*fn)(B), B bound) {
        return [self, fn, bound](const MethodArg& arg) {
            if (!std::holds_alternative<std::monostate>(arg)) return false;
            (self->*fn)(bound);
            return true;
        };
    }
    template <class T, class R, class B, class A>
    static Invoker WrapBound(T* self, R (T::*fn)(B, A), B bound) {
        using V = std::remove_cvref_t<A>;
        return [self, fn, bound](const MethodArg& arg) {
            if (const V* v = std::get_if<V>(&arg)) {
                (self->*fn)(bound, *v);
                return true;
            }
            if constexpr (std::is_same_v<V, float>) {
                if (const int* i = std::get_if<int>(&arg)) {
                    (self->*fn)(bound, static_cast<float>(*i));
                    return true;
                }
            }
            return false;
        };
    }

private:
    std::unordered_map<std::string, Invoker> methods;
};

}  // namespace purrfall
