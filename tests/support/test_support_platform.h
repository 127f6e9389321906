// What the portable test helpers ask of the system.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kvtest {

unsigned long ProcessId();

// The system the tests were built for: "linux" or "windows".
extern const char* const kSystemName;

std::optional<std::string> EnvironmentValue(const std::string& name);
void SetEnvironmentValue(const std::string& name, const std::string& value);

struct Outputs {
    std::string out;
    std::string err;
    int status = -1;
};

// Runs a program with its own environment, standard output and error apart
// (kept in the scratch folder), standard input from the null device.
Outputs RunSeparately(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment, const std::filesystem::path& folder,
                      const std::filesystem::path& scratch);

}  // namespace kvtest
