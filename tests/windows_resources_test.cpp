// What each program of the Windows download carries: a version resource
// with the tool set's version and its own name, and a manifest that runs it
// as the user who started it and lets it use long paths (kv_wexel's also asks
// for the common controls 6 its window is drawn with).
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "program_paths.h"
#include "sys/win32_text.h"

namespace {

std::vector<std::string> ShippedPrograms() {
    std::vector<std::string> programs;
    std::stringstream list(KV_SHIPPED_PROGRAMS);
    for (std::string program; std::getline(list, program, ',');) programs.push_back(program);
    return programs;
}

// The manifest resource of a program file, as text.
std::string ManifestOf(const std::string& path) {
    HMODULE image =
        LoadLibraryExW(sys::Widen(path).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!image) return "";
    std::string manifest;
    HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    if (HGLOBAL loaded = found ? LoadResource(image, found) : nullptr) {
        manifest.assign(static_cast<const char*>(LockResource(loaded)), SizeofResource(image, found));
    }
    FreeLibrary(image);
    return manifest;
}

// A text of the version resource's English table.
std::string VersionText(const std::vector<char>& block, const char* name) {
    std::wstring key = L"\\StringFileInfo\\040904b0\\" + sys::Widen(name);
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), key.c_str(), &value, &length) || length == 0) return "";
    return sys::Narrow(std::wstring(static_cast<const wchar_t*>(value), length - 1));
}

TEST(WindowsResources, EveryShippedProgramHasItsVersionAndManifest) {
    const std::vector<std::string> programs = ShippedPrograms();
    ASSERT_FALSE(programs.empty());
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        std::string path = kvtest::ToolPath(program);
        std::wstring wide = sys::Widen(path);
        std::vector<char> block(GetFileVersionInfoSizeW(wide.c_str(), nullptr));
        ASSERT_FALSE(block.empty()) << "no version resource";
        ASSERT_TRUE(GetFileVersionInfoW(wide.c_str(), 0, DWORD(block.size()), block.data()));
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
        std::string numbers =
            std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS)) +
            "." + std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionLS));
        EXPECT_EQ(numbers, KV_VERSION);
        EXPECT_EQ(VersionText(block, "FileVersion"), KV_VERSION);
        EXPECT_EQ(VersionText(block, "ProductVersion"), KV_VERSION);
        // kv_wexel.com, the console twin of kv_wexel.exe, too.
        EXPECT_EQ(VersionText(block, "OriginalFilename"), std::filesystem::path(path).filename().string());
        EXPECT_EQ(VersionText(block, "CompanyName"), "Korvane Community");
        EXPECT_NE(VersionText(block, "FileDescription"), "");

        std::string manifest = ManifestOf(path);
        EXPECT_NE(manifest.find("<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
                                "true</longPathAware>"),
                  std::string::npos)
            << manifest;
        EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\""), std::string::npos) << manifest;
        if (program == "kv_wexel" || program == "kv_wexel_console") {
            EXPECT_EQ(VersionText(block, "ProductName"), "KV Wexel");
            EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
                      std::string::npos);
        }
    }
}

}  // namespace
