// Records for the stores' tests: a sample, one with every persisted field
// off its default, and the comparison of the stored fields.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "kv_wexel/core/compile_settings.h"

namespace kvwexel {

inline CompileSettings SampleSettings() {
    CompileSettings s;
    s.GameDir = "C:\\Korvane\\data";
    s.MapsDir = "/home/me/\"quoted\" maps";
    s.nCompileType = FastArghRad;
    s.nCompileThreads = 12;
    s.bNoWeld = 1;
    s.nRadBounces = -1;
    s.nRadChop = 1024;
    s.fRadScale = 0.5f;
    s.fRadAmbient = 0.25f;
    s.nRadMaxlightAbs = 255;
    return s;
}

// Every persisted field with a value of its own, none of them the default.
inline CompileSettings DistinctSettings() {
    CompileSettings s;
    int n = 0;
    for (const SettingField& field : PersistedFields()) {
        ++n;
        switch (field.kind) {
            case ValueKind::String:
                s.*field.text = "C:\\path " + std::to_string(n) + " \"q\" \\\\x";
                break;
            case ValueKind::Dword:
                s.*field.number = -1000 * n - 7;
                break;
            case ValueKind::Flag:
                s.*field.number = 1 - (s.*field.number);
                break;
            case ValueKind::Float:
                s.*field.decimal = 0.001f * static_cast<float>(n) + 3.25f;
                break;
        }
    }
    return s;
}

inline void ExpectSameStoredFields(const CompileSettings& a, const CompileSettings& b) {
    for (const SettingField& field : PersistedFields()) {
        SCOPED_TRACE(field.name);
        switch (field.kind) {
            case ValueKind::String:
                EXPECT_EQ(a.*field.text, b.*field.text);
                break;
            case ValueKind::Dword:
            case ValueKind::Flag:
                EXPECT_EQ(a.*field.number, b.*field.number);
                break;
            case ValueKind::Float:
                EXPECT_EQ(a.*field.decimal, b.*field.decimal);
                break;
        }
    }
}

}  // namespace kvwexel
