/*
 * Keeps a script's variables as a plain list of name and value pairs in the order they were first
 * set, searched from the front without regard to letter case. FromEnvironment fills the list
 * through Set, so the rules for duplicates and empty values hold for inherited variables too. PATH
 * changes form just at the two borders, on the way in and in ForProgram; in between it is treated
 * like any other value.
 */
#include "kvbat/variables.h"

#include <algorithm>
#include <cstdio>

#include "sys/fs.h"

namespace kvbat {
namespace {

bool IsPath(std::string_view name) { return sys::EqualsIgnoreCase(name, "PATH"); }

std::string Replaced(std::string text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

}  // namespace

Variables Variables::FromEnvironment(char** environment) {
    Variables variables;
    for (char** entry = environment; entry && *entry; ++entry) {
        std::string_view text = *entry;
        size_t equals = text.find('=');
        // Entries without '=' or with nothing before it have no usable name and are dropped.
        if (equals == std::string_view::npos || equals == 0) continue;
        std::string_view name = text.substr(0, equals);
        std::string value(text.substr(equals + 1));
        // A PATH of /usr/bin:/bin is stored as /usr/bin;/bin.
        variables.Set(name, IsPath(name) ? Replaced(value, ':', ';') : value);
    }
    return variables;
}

std::optional<std::string> Variables::Get(std::string_view name) const {
    for (const auto& [key, value] : entries_) {
        if (sys::EqualsIgnoreCase(key, name)) return value;
    }
    return std::nullopt;
}

void Variables::Set(std::string_view name, std::string value) {
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const auto& entry) { return sys::EqualsIgnoreCase(entry.first, name); });
    if (value.empty()) {
        if (found != entries_.end()) entries_.erase(found);
    } else if (found != entries_.end()) {
        // Just the value changes, so the spelling first set stays: after Set("Foo", "1"),
        // Set("FOO", "2") leaves Foo=2.
        found->second = std::move(value);
    } else {
        entries_.emplace_back(std::string(name), std::move(value));
    }
}

std::vector<std::pair<std::string, std::string>> Variables::WithPrefix(std::string_view prefix) const {
    std::vector<std::pair<std::string, std::string>> matches;
    for (const auto& entry : entries_) {
        if (entry.first.size() >= prefix.size() &&
            sys::EqualsIgnoreCase(entry.first.substr(0, prefix.size()), prefix)) {
            matches.push_back(entry);
        }
    }
    // The matches are copies, so sorting them leaves the stored order alone.
    std::sort(matches.begin(), matches.end(),
              [](const auto& a, const auto& b) { return sys::ListingLess(a.first, b.first); });
    return matches;
}

std::vector<std::string> Variables::ForProgram() const {
    std::vector<std::string> environment;
    for (const auto& [name, value] : entries_) {
        // For example, PATH=/a;b\c goes out as PATH=/a:b/c; a backslash in another variable is
        // kept.
        environment.push_back(name + "=" + (IsPath(name) ? Replaced(Replaced(value, ';', ':'), '\\', '/') : value));
    }
    return environment;
}

std::string FormatDate(const std::tm& local) {
    char text[32];
    // tm_year counts from 1900 and tm_mon from 0, so 124, 2 and 9 give 2024-03-09.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

std::string FormatTime(const std::tm& local, int hundredths) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", local.tm_hour, local.tm_min, local.tm_sec, hundredths);
    return text;
}

}  // namespace kvbat
