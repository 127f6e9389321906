// kv_wexel [ACTION] [OPTIONS]: the map compiling and texture set front end.
#include "kv_wexel/kv_wexel_main.h"
#include "sys/program_arguments.h"

int main(int argc, char** argv) { return kvwexel::KvWexelProgram(sys::ProgramArguments(argc, argv)); }
