/*
 * Generates reproducible BMP textures and measures programs run on them. MakeSet fills a folder
 * through WriteTexture, whose pixels depend only on the picture number, so files kept from an
 * earlier run still fit. Must ends the process on a failed write, while RunProgram hands a failing
 * status back for the caller to judge.
 */
#include "bench_textures.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bmpimage/bmpimage.h"

namespace fs = std::filesystem;

namespace benchtex {

namespace {

// Hashes position and seed in wrapping unsigned arithmetic, with no generator state to carry from
// pixel to pixel.
std::uint32_t Noise(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t n = x * 374761393u + y * 668265263u + seed * 2246822519u;
    n = (n ^ (n >> 13)) * 1274126177u;
    return n ^ (n >> 16);
}

}  // namespace

void Must(const sys::Outcome& done) {
    if (done) return;
    std::fprintf(stderr, "%s\n", done.Why().c_str());
    std::exit(1);
}

double Seconds(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void TextureSize(int number, int* width, int* height) {
    static const int kSides[4][2] = {{256, 256}, {256, 128}, {128, 128}, {128, 128}};
    *width = kSides[number % 4][0];
    *height = kSides[number % 4][1];
}

void WriteTexture(const std::string& path, int number) {
    int width, height;
    TextureSize(number, &width, &height);
    BMPImage image;
    Must(NewBMP(width, height, 24, &image));
    double hue = number * 0.61803398875;
    double base[3], tint[3];
    for (int c = 0; c < 3; ++c) {
        base[c] = 128 + 100 * std::sin(6.2831853 * (hue + c / 3.0));
        tint[c] = 60 * std::cos(6.2831853 * (hue * 1.7 + c / 5.0));
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.pixels + 3 * (y * width + x);
            std::uint32_t n = Noise(std::uint32_t(x), std::uint32_t(y), std::uint32_t(number));
            double f = (x + y) / double(width + height - 2);
            for (int c = 0; c < 3; ++c) {
                // Each channel takes its own two noise bits, 0 to 3, less 1.5. base reaches 228
                // and tint 60, so v can come to 289.5 and needs the clamp before it narrows to a
                // byte.
                double v = base[c] + tint[c] * f + double((n >> (8 * c)) & 3) - 1.5;
                p[c] = std::uint8_t(std::clamp(v, 0.0, 255.0));
            }
        }
    }
    Must(WriteBMP(path, &image));
    FreeBMP(&image);
}

void MakeSet(const fs::path& folder, int count) {
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "tex%03d.bmp", i);
        if (!fs::exists(folder / name)) WriteTexture((folder / name).string(), i);
    }
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, const fs::path& folder,
                      const std::string& outputFile) {
    // Text still buffered here would be copied into the child and written a second time when
    // freopen closes its stdout.
    std::fflush(stdout);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        // The folder changes first, so a relative outputFile or program path is taken from folder.
        // _exit skips the exit handlers and buffers copied from the parent.
        if (chdir(folder.c_str()) != 0) _exit(127);
        if (!std::freopen(outputFile.c_str(), "w", stdout)) _exit(127);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, so an earlier, larger run cannot raise its peak.
    wait4(pid, &status, 0, &usage);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {seconds, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

}  // namespace benchtex
