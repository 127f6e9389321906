// What an operation of the front end that may be refused gives back:
// success (with its value, for a Result), or the text that tells the user
// why not.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace kvwexel {

class [[nodiscard]] Outcome {
public:
    static Outcome Success() { return Outcome(); }
    static Outcome Failure(std::string why) { return Outcome(std::move(why)); }

    bool succeeded() const { return !why_.has_value(); }
    explicit operator bool() const { return succeeded(); }
    // Why it failed; empty after a success.
    const std::string& why() const {
        static const std::string none;
        return why_ ? *why_ : none;
    }

private:
    Outcome() = default;
    explicit Outcome(std::string why) : why_(std::move(why)) {}

    std::optional<std::string> why_;
};

// An Outcome that carries a value when it succeeded.
template <typename Value>
class [[nodiscard]] Result {
public:
    Result(Value value) : value_(std::move(value)) {}
    static Result Failure(std::string why) { return Result(std::move(why), 0); }

    bool succeeded() const { return value_.has_value(); }
    explicit operator bool() const { return succeeded(); }
    const Value& operator*() const { return *value_; }
    const Value* operator->() const { return &*value_; }
    // Why it failed; empty after a success.
    const std::string& why() const { return why_; }

private:
    Result(std::string why, int) : why_(std::move(why)) {}

    std::optional<Value> value_;
    std::string why_;
};

}  // namespace kvwexel
