#include <cstdio>

#include "palfit/palfit.h"

int main(int argc, char** argv) {
    int status = PalfitMain(argc, argv);
    std::fflush(stdout);
    return status;
}
