/*
 * Builds strings and failures from printf formats: the variadic functions pass their arguments to
 * FormatText, which measures the text before it writes it.
 */
#include "sys/result.h"

#include <cstdio>

namespace sys {

std::string FormatText(const char* format, va_list args) {
    // Measuring uses up a va_list, so it works on a copy and leaves args for the writing pass.
    va_list measuring;
    va_copy(measuring, args);
    int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    // An empty text and a format error both give "".
    if (length <= 0) return std::string();
    std::string text(std::size_t(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatText(format, args);
    va_end(args);
    return text;
}

Failure FailureOf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string message = FormatText(format, args);
    va_end(args);
    return Failure(std::move(message));
}

Failure StoppedOf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string message = FormatText(format, args);
    va_end(args);
    return Failure(std::move(message), FailureKind::Stopped);
}

}  // namespace sys
