// kvcsv: converts the data tables below the working folder (no arguments).
#include "kvcsv/kvcsv.h"

int main() {
    KvcsvState state;
    return KvcsvMain(state);
}
