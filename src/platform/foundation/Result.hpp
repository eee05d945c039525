#pragma once

#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/foundation/Error.hpp"

namespace platform {

/// The outcome of a request or a parse: a value or the error that kept it from being made.
/// One type for every fallible path, so callers never juggle out-parameters, pairs or
/// two-argument callbacks.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& {
        assert(ok());
        return std::get<0>(state_);
    }
    T& value() & {
        assert(ok());
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(state_));
    }
    const T* operator->() const { return &value(); }
    const T& operator*() const& { return value(); }
    // Without these, `std::move(*result)` bound to the const overload and copied the value
    // (a whole parsed document) where a move was meant.
    T& operator*() & { return value(); }
    T&& operator*() && { return std::move(*this).value(); }

    const Error& error() const {
        assert(!ok());
        return std::get<1>(state_);
    }

    T valueOr(T fallback) const& { return ok() ? value() : std::move(fallback); }

    /// Applies `f` to the value; an error passes through untouched.
    template <class F>
    auto map(F&& f) const& -> Result<std::invoke_result_t<F, const T&>> {
        if (ok()) return f(value());
        return error();
    }

private:
    std::variant<T, Error> state_;
};

/// A fallible step that yields nothing but success.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const Error& error() const {
        assert(failed_);
        return error_;
    }

private:
    Error error_;
    bool failed_ = false;
};

}  // namespace platform
