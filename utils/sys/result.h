// The one way a library tells its caller that something failed. A function
// that can fail returns an Outcome (nothing to give back) or a Result<T> (a
// value when it succeeded); either holds a Failure otherwise. Libraries never
// print a failure or end the process: the program's main does both, in the
// form that program has always used.
#pragma once

#include <cstdarg>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace sys {

// How a program shows a failure. Most programs show every failure the same
// way; palgen shows a stop of its own (a refused option, a folder that is not
// there) in another form than a failure of its work.
enum class FailureKind {
    Error,    // the work failed (palgen and palfit: the error banner)
    Stopped,  // the program refused to go on (palgen: "ERROR -- ")
};

// What went wrong, in the words the user reads.
class Failure {
public:
    explicit Failure(std::string message, FailureKind kind = FailureKind::Error)
        : message_(std::move(message)), kind_(kind) {}

    const std::string& Message() const { return message_; }
    FailureKind Kind() const { return kind_; }

private:
    std::string message_;
    FailureKind kind_;
};

// A Failure whose message is a printf format and its arguments.
Failure FailureOf(const char* format, ...) __attribute__((format(printf, 1, 2)));
Failure StoppedOf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatText(const char* format, va_list args);
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Success, or the Failure that prevented it.
class [[nodiscard]] Outcome {
public:
    Outcome() = default;
    Outcome(Failure failure) : failure_(std::move(failure)) {}

    static Outcome Success() { return Outcome(); }
    static Outcome Fail(std::string why) { return Outcome(sys::Failure(std::move(why))); }

    bool Succeeded() const { return !failure_.has_value(); }
    explicit operator bool() const { return Succeeded(); }
    // Only after a failure.
    const sys::Failure& Error() const { return *failure_; }
    // Why it failed; empty after a success.
    const std::string& Why() const { return failure_ ? failure_->Message() : NoReason(); }

private:
    static const std::string& NoReason() {
        static const std::string none;
        return none;
    }

    std::optional<sys::Failure> failure_;
};

// A value, or the Failure that prevented it.
template <typename Value>
class [[nodiscard]] Result {
public:
    Result(Value value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    static Result Fail(std::string why) { return Result(sys::Failure(std::move(why))); }

    bool Succeeded() const { return state_.index() == 0; }
    explicit operator bool() const { return Succeeded(); }

    // Only after a success.
    const Value& operator*() const& { return std::get<0>(state_); }
    Value& operator*() & { return std::get<0>(state_); }
    Value&& operator*() && { return std::get<0>(std::move(state_)); }
    const Value* operator->() const { return &std::get<0>(state_); }
    Value* operator->() { return &std::get<0>(state_); }

    // Only after a failure.
    const sys::Failure& Error() const { return std::get<1>(state_); }
    // Why it failed; empty after a success.
    const std::string& Why() const {
        static const std::string none;
        return Succeeded() ? none : Error().Message();
    }
    // The failure as an Outcome, or success: for a caller that passes it on.
    Outcome AsOutcome() const { return Succeeded() ? Outcome() : Outcome(Error()); }

private:
    std::variant<Value, sys::Failure> state_;
};

}  // namespace sys
