// The settings store of one run of kv_wexel: the file given with
// --settings FILE if there is one, else the system's own per-user place
// (the settings file on Linux, the registry key on Windows). The command
// line and both windows load and save the record through it alone.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kv_wexel/core/compile_settings.h"
#include "kv_wexel/core/outcome.h"

namespace kvwexel {

class RunStore {
public:
    virtual ~RunStore() = default;

    // Where the settings live, for messages: a file's path or the key's name.
    virtual std::string Place() const = 0;

    // Before a run: a failure when the run must not go on, because the
    // store cannot be read, or because forSaving and the store must never
    // be replaced. Success otherwise.
    virtual Outcome Check(bool forSaving) const = 0;

    // What the user should know when the run goes on from the defaults
    // although something is stored there; empty when nothing.
    virtual std::string Warning() const = 0;

    // Loads the record: fields whose value is absent keep what they hold.
    virtual void Load(CompileSettings& settings) = 0;

    // Saves the whole record; a failure tells the user why it was not saved.
    virtual Outcome Save(const CompileSettings& settings) = 0;
};

// The store of a run: settingsFile when given, else the system's own place.
std::unique_ptr<RunStore> OpenRunStore(const std::optional<std::string>& settingsFile);

}  // namespace kvwexel
