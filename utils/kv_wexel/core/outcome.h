// What an operation of the front end that may be refused gives back:
// success, or the text that tells the user why not.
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

}  // namespace kvwexel
