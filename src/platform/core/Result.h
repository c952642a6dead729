#pragma once
// The one shape of "this can fail" across the engine: a Result holds either the value an
// operation made or the error that stopped it, and the caller has to look before it takes the
// value. Errors are whatever explains the failure best: a ContentError naming the file, object
// path and field, or a plain message. Reading the wrong side is a bug in the caller and stops
// the program through PLATFORM_ASSERT.
//
//   Result<ScriptedInput> input = ScriptedInput::Load(path);
//   if (!input) return Fail(input.error());
//   Use(*input);
//
// An operation that makes nothing returns Status (Result<void>): `return Ok();` on success,
// `return Fail("why");` on failure.

#include "platform/core/Assert.h"

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace platform {

// The error side of a Result on its way out of a function. Fail() makes one, so a Result whose
// value and error share a type (Result<std::string>) still reads unambiguously.
template <class E>
struct Failure {
    E error;
};

template <class E>
Failure<std::decay_t<E>> Fail(E&& error) {
    return {std::forward<E>(error)};
}

inline Failure<std::string> Fail(const char* message) {
    return {std::string(message)};
}

struct Success {};
inline constexpr Success Ok() {
    return {};
}

template <class T, class E = std::string>
class [[nodiscard]] Result {
  public:
    using value_type = T;
    using error_type = E;

    template <class U = T, std::enable_if_t<std::is_constructible_v<T, U&&> &&
                                                !std::is_same_v<std::decay_t<U>, Result>,
                                            int> = 0>
    Result(U&& value) : state_(std::in_place_index<0>, std::forward<U>(value)) {}

    template <class G, std::enable_if_t<std::is_constructible_v<E, G&&>, int> = 0>
    Result(Failure<G>&& failure) : state_(std::in_place_index<1>, std::move(failure.error)) {}

    template <class G, std::enable_if_t<std::is_constructible_v<E, const G&>, int> = 0>
    Result(const Failure<G>& failure) : state_(std::in_place_index<1>, failure.error) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        PLATFORM_ASSERT(ok(), "the value of a failed Result was read");
        return std::get<0>(state_);
    }
    const T& value() const& {
        PLATFORM_ASSERT(ok(), "the value of a failed Result was read");
        return std::get<0>(state_);
    }
    T&& value() && {
        PLATFORM_ASSERT(ok(), "the value of a failed Result was read");
        return std::get<0>(std::move(state_));
    }

    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // The value when there is one, otherwise fallback.
    template <class U>
    T value_or(U&& fallback) const& {
        return ok() ? std::get<0>(state_) : static_cast<T>(std::forward<U>(fallback));
    }

    const E& error() const& {
        PLATFORM_ASSERT(!ok(), "the error of a successful Result was read");
        return std::get<1>(state_);
    }
    E&& error() && {
        PLATFORM_ASSERT(!ok(), "the error of a successful Result was read");
        return std::get<1>(std::move(state_));
    }

  private:
    std::variant<T, E> state_;
};

template <class E>
class [[nodiscard]] Result<void, E> {
  public:
    using value_type = void;
    using error_type = E;

    Result(Success) {}

    template <class G, std::enable_if_t<std::is_constructible_v<E, G&&>, int> = 0>
    Result(Failure<G>&& failure) : failed_(true), error_(std::move(failure.error)) {}

    template <class G, std::enable_if_t<std::is_constructible_v<E, const G&>, int> = 0>
    Result(const Failure<G>& failure) : failed_(true), error_(failure.error) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }

    const E& error() const& {
        PLATFORM_ASSERT(failed_, "the error of a successful Result was read");
        return error_;
    }
    E&& error() && {
        PLATFORM_ASSERT(failed_, "the error of a successful Result was read");
        return std::move(error_);
    }

  private:
    bool failed_ = false;
    E error_{};
};

using Status = Result<void>;

}  // namespace platform
