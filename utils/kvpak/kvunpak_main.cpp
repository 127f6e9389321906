// kvunpak -l|-t|-x <archive> [folder]: lists, verifies or extracts an archive.
#include <string>
#include <vector>

#include "kvpak/kvunpak.h"

int main(int argc, char** argv) {
    return KvunpakMain(std::vector<std::string>(argv + 1, argv + argc));
}
