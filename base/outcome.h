#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace kesto5 {

// An expected failure (a bad file, a full disk, a bad argument): the one line the user
// is told. A broken invariant is not a failure of this kind; it throws std::logic_error.
struct Failure {
    std::string message;
};

// A value, or the failure that stopped it.
template <typename T>
class [[nodiscard]] Outcome {
public:
    Outcome(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Outcome(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(state_); }
    const T& value() const { return std::get<0>(state_); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    const std::string& error() const { return std::get<1>(state_).message; }

private:
    std::variant<T, Failure> state_;
};

// Done, or the failure that stopped it.
template <>
class [[nodiscard]] Outcome<void> {
public:
    Outcome() = default;
    Outcome(Failure failure) : failure_(std::move(failure)) {}

    bool ok() const { return !failure_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return failure_->message; }

private:
    std::optional<Failure> failure_;
};

using Status = Outcome<void>;

}  // namespace kesto5

namespace kesto5::detail {
// What KESTO5_TRY yields: the value of an Outcome it may take, nothing of a Status.
template <typename T>
T takeValue(Outcome<T>&& outcome) {
    return std::move(outcome.value());
}
inline void takeValue(Status&&) {}
// The call's own outcome; one kept in a name is refused, since taking its value would
// leave the name empty, and copying it would copy the value.
template <typename O>
    requires(!std::is_lvalue_reference_v<O>)
O fresh(O&& outcome) {
    return std::move(outcome);
}
}  // namespace kesto5::detail

// The value of an Outcome, or its failure handed on to the caller, which returns any
// Outcome: `auto rows = KESTO5_TRY(ticketRows(db, version));`, `KESTO5_TRY(store.save(d));`
// for a Status. A macro, since only a macro can return from the function that uses it;
// a statement expression (of GCC and Clang), since only that yields a value there.
#define KESTO5_TRY(outcome)                                                            \
    __extension__({                                                                    \
        auto kesto5Tried_ = ::kesto5::detail::fresh(outcome);                          \
        if (!kesto5Tried_) return ::kesto5::Failure{kesto5Tried_.error()};             \
        ::kesto5::detail::takeValue(std::move(kesto5Tried_));                          \
    })
