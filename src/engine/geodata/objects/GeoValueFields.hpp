#pragma once

#include <utility>

namespace engine {

// Feature objects are plain values: a copy is the compiler's member-wise copy. The few
// members that must not be copied that way say so by their type.

/// A member that a copy does not take: the copy starts from the member's first value (a
/// kind derived from a text only when the text is set, views made for one object).
template <class T>
class Uncopied {
public:
    Uncopied(T initial = T{}) : initial_(initial), value_(std::move(initial)) {}
    Uncopied(const Uncopied& other) : initial_(other.initial_), value_(other.initial_) {}
    Uncopied& operator=(const Uncopied&) { return *this; }
    Uncopied& operator=(T value) {
        value_ = std::move(value);
        return *this;
    }
    const T& value() const { return value_; }
    T& value() { return value_; }

private:
    T initial_;
    T value_;
};

}  // namespace engine
