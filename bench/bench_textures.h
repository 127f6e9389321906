// What the benchmarks of the palette tools share: a set of generated 24-bit
// textures and a way to time a program run (wall time and peak memory).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "sys/result.h"

namespace benchtex {

// Ends the benchmark with the failure's message when there is one.
void Must(const sys::Outcome& done);
double Seconds(const std::function<void()>& work);

// Sides of picture n: 256 x 256, 256 x 128, 128 x 128, 128 x 128 in turn,
// 32768 pixels on average as in a texture set of mixed sizes.
void TextureSize(int number, int* width, int* height);
// Writes texture number of the set (a smooth two-colour gradient of its own
// with fine noise, so that each picture adds thousands of colours of its own
// and the set as a whole hundreds of thousands).
void WriteTexture(const std::string& path, int number);
// The first count textures of the set in a folder (tex000.bmp, ...), made
// where they are missing.
void MakeSet(const std::filesystem::path& folder, int count);

struct ProgramRun {
    double seconds;
    long peakKb;
    int status;
};

// Runs a program in a folder with its standard output into a file (or
// discarded); wall time and peak memory.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& folder, const std::string& outputFile = "/dev/null");

}  // namespace benchtex
