// Stand-in for the outside tools in kvbat's tests. Prints the name it was
// started under and each argument in brackets, one per line. Arguments it
// obeys as well: --exit=N ends with status N, --cwd prints the working
// folder, --env=NAME prints that variable, --stderr=TEXT writes TEXT to
// standard error.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    std::string name = argv[0];
    size_t slash = name.rfind('/');
    std::printf("%s\n", slash == std::string::npos ? name.c_str() : name.c_str() + slash + 1);
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        std::printf("  [%s]\n", argument.c_str());
        if (argument.rfind("--exit=", 0) == 0) status = std::atoi(argument.c_str() + 7);
        if (argument == "--cwd") {
            char folder[4096];
            std::printf("  cwd: %s\n", getcwd(folder, sizeof folder) ? folder : "?");
        }
        if (argument.rfind("--env=", 0) == 0) {
            const char* value = std::getenv(argument.c_str() + 6);
            std::printf("  %s=%s\n", argument.c_str() + 6, value ? value : "(undefined)");
        }
        if (argument.rfind("--stderr=", 0) == 0) {
            std::fflush(stdout);  // keeps the order when both go to one file
            std::fprintf(stderr, "%s\n", argument.c_str() + 9);
        }
    }
    return status;
}
