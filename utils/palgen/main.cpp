#include <string>
#include <vector>

#include "palgen/driver.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    return PalgenMain(args);
}
