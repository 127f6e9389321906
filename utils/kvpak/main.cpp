// kvpak [-userpak|-mappak [archive]]: packs the working folder.
#include <string>
#include <vector>

#include "kvpak/kvpak_driver.h"

int main(int argc, char** argv) {
    return KvpakMain(std::vector<std::string>(argv + 1, argv + argc));
}
