#include "kv_wexel/dialogs/win32/win32_choosers.h"

#include <commdlg.h>
#include <shlobj.h>

#include "kv_wexel/dialogs/win32/win32_user_interface.h"
#include "sys/win32_text.h"

namespace kvwexel {
namespace {

// The map file chooser's one entry, in the API's form: pairs of a name and
// its patterns, each ended by a null character, then one more.
constexpr wchar_t kMapFileFilter[] = L"Map files(.map, .reg)\0*.map;*.reg\0";

// Room for any path a chooser can give; the record takes it or refuses it.
constexpr std::size_t kLongestPath = 32768;

// Preselects the folder once the chooser has finished initialising.
int CALLBACK PreselectFolder(HWND chooser, UINT message, LPARAM, LPARAM folder) {
    if (message == BFFM_INITIALIZED && folder) {
        SendMessageW(chooser, BFFM_SETSELECTIONW, TRUE, folder);
    }
    return 0;
}

}  // namespace

std::optional<std::string> Win32Choosers::ChooseMapFile(const std::string& startFolder) {
    std::wstring file(kLongestPath, L'\0');
    const std::wstring initial = sys::Widen(startFolder);
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = FrontDialogOf(owner_);
    request.lpstrFilter = kMapFileFilter;
    request.lpstrFile = file.data();
    request.nMaxFile = static_cast<DWORD>(file.size());
    request.lpstrInitialDir = initial.empty() ? nullptr : initial.c_str();
    request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
    if (!GetOpenFileNameW(&request)) {
        return std::nullopt;
    }
    return sys::Narrow(file.c_str());
}

std::optional<std::string> Win32Choosers::ChooseFolder(const std::string& title, const std::string& preselect) {
    const std::wstring wideTitle = sys::Widen(title);
    const std::wstring widePreselect = sys::Widen(preselect);
    BROWSEINFOW request{};
    request.hwndOwner = FrontDialogOf(owner_);
    request.lpszTitle = wideTitle.c_str();
    request.ulFlags = BIF_RETURNONLYFSDIRS;
    request.lpfn = PreselectFolder;
    request.lParam = widePreselect.empty() ? 0 : reinterpret_cast<LPARAM>(widePreselect.c_str());
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&request);
    if (!chosen) {
        return std::nullopt;
    }
    std::wstring path(kLongestPath, L'\0');
    const bool hasPath = SHGetPathFromIDListEx(chosen, path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT);
    CoTaskMemFree(chosen);
    // An item without a file-system path changes nothing.
    if (!hasPath) {
        return std::nullopt;
    }
    return sys::Narrow(path.c_str());
}

}  // namespace kvwexel
