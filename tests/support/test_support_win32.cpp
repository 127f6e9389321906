// The helpers that start programs, on Windows: through the tool set's own
// sys::RunProcess, with the output gathered in a scratch file.
#include <windows.h>

#include <cstdio>
#include <stdexcept>

#include "sys/process.h"
#include "test_support.h"
#include "test_support_platform.h"

namespace kvtest {

const char* const kSystemName = "windows";

unsigned long ProcessId() { return GetCurrentProcessId(); }

std::optional<std::string> EnvironmentValue(const std::string& name) { return sys::EnvironmentVariable(name); }

void SetEnvironmentValue(const std::string& name, const std::string& value) {
    // Through the C runtime, which keeps its own copy for getenv, and so
    // also the process's.
    _putenv_s(name.c_str(), value.c_str());
}

// Windows has no alarm: killAfterSeconds is not applied; CTest's own time
// limit ends a program that hangs. The output's CR LF line ends become LF,
// so that it compares with the Linux program's.
RunResult Run(const std::string& program, const std::vector<std::string>& args,
              const std::filesystem::path& workingFolder, unsigned) {
    TempDir scratch;
    std::string outputPath = scratch / "output";
    std::FILE* output = std::fopen(outputPath.c_str(), "wb");
    if (!output) throw std::runtime_error("cannot create " + outputPath);
    sys::ProcessRequest request;
    request.program = program;
    request.arguments = {program};
    request.arguments.insert(request.arguments.end(), args.begin(), args.end());
    request.workingFolder = std::filesystem::absolute(workingFolder).string();
    request.environment = sys::CurrentEnvironment();
    request.standardHandles[1] = _fileno(output);
    request.standardHandles[2] = _fileno(output);
    sys::ProcessResult started = sys::RunProcess(request);
    std::fclose(output);
    RunResult result;
    if (started.started) result.exitStatus = started.exitStatus;
    result.output = WithLfLineEnds(ReadFile(outputPath));
    return result;
}

RunResult RunUnderFileSizeLimit(const std::string&, const std::vector<std::string>&, const std::filesystem::path&) {
    throw std::runtime_error("Windows has no file size limit for a process; the test should have been skipped");
}

std::optional<RunResult> RunUnprivileged(const std::string&, const std::vector<std::string>&,
                                         const std::filesystem::path&, const std::filesystem::path&, unsigned) {
    return std::nullopt;
}

Outputs RunSeparately(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment, const std::filesystem::path& folder,
                      const std::filesystem::path& scratch) {
    std::string outPath = (scratch / "stdout").string(), errPath = (scratch / "stderr").string();
    std::FILE* in = std::fopen("NUL", "rb");
    std::FILE* out = std::fopen(outPath.c_str(), "wb");
    std::FILE* err = std::fopen(errPath.c_str(), "wb");
    if (!in || !out || !err) throw std::runtime_error("cannot open the standard files of " + program);
    sys::ProcessRequest request;
    request.program = program;
    request.arguments = {program};
    request.arguments.insert(request.arguments.end(), args.begin(), args.end());
    request.workingFolder = folder.string();
    request.environment = environment;
    request.standardHandles[0] = _fileno(in);
    request.standardHandles[1] = _fileno(out);
    request.standardHandles[2] = _fileno(err);
    sys::ProcessResult result = sys::RunProcess(request);
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
    Outputs outputs;
    outputs.out = ReadFile(outPath);
    outputs.err = ReadFile(errPath);
    outputs.status = result.started ? result.exitStatus : -1;
    // Shown by the comparison that fails: why the program did not run.
    if (!result.started) outputs.err += "(test: could not start " + program + ": " + result.startError + ")\n";
    return outputs;
}

}  // namespace kvtest
