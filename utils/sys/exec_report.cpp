#include "sys/exec_report.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace sys {

namespace {

void CloseIfOpen(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

}  // namespace

ExecReport::~ExecReport() {
    CloseIfOpen(readFd_);
    CloseIfOpen(writeFd_);
}

bool ExecReport::Open() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    readFd_ = ends[0];
    writeFd_ = ends[1];
    return true;
}

void ExecReport::FailInChild() {
    int error = errno;
    ssize_t ignored = write(writeFd_, &error, sizeof error);
    (void)ignored;
    _exit(127);
}

int ExecReport::WaitForExec() {
    // Our copy of the writing end must go, or the read below never sees the
    // end of a pipe whose other copy vanished with a successful exec.
    CloseIfOpen(writeFd_);
    int childError = 0;
    ssize_t got;
    do {
        got = read(readFd_, &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    CloseIfOpen(readFd_);
    return got == sizeof childError ? childError : 0;
}

std::vector<char*> PointerList(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace sys
