// Throughput of the kvpak codec on the files of a data tree that kvpak
// compresses (.tga .bmp .wal .pcx .bsp), held in memory: compression,
// decompression, and the fast compressor against the literal one (every
// distance tried at every position) on a part of the data.
//
//   kvpak_bench <tree> [list file]
//
// Writes the paths of the files it used to the list file, so a peer tool
// can be timed on the same files. Prints MB/s (1 MB = 10^6 bytes), best of
// several passes, measured as process CPU time.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kvpak/pak_codec.h"
#include "kvpak/tests/literal_compressor.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

double CpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

template <typename Work>
double BestSeconds(int passes, Work work) {
    double best = 1e30;
    for (int p = 0; p < passes; ++p) {
        double start = CpuSeconds();
        work();
        best = std::min(best, CpuSeconds() - start);
    }
    return best;
}

bool IsCompressibleType(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".tga" || extension == ".bmp" || extension == ".wal" || extension == ".pcx" ||
           extension == ".bsp";
}

Bytes ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kvpak_bench <tree> [list file]\n");
        return 2;
    }
    std::vector<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(argv[1]))
        if (entry.is_regular_file() && IsCompressibleType(entry.path())) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    if (argc > 2) {
        std::ofstream list(argv[2]);
        for (const fs::path& path : paths) list << path.string() << '\n';
    }

    std::vector<Bytes> files;
    std::size_t total = 0, largest = 0;
    for (const fs::path& path : paths) {
        files.push_back(ReadAll(path));
        total += files.back().size();
        largest = std::max(largest, files.back().size());
    }
    std::vector<Bytes> compressed(files.size());
    for (std::size_t f = 0; f < files.size(); ++f)
        compressed[f].resize(std::size_t(PakCompressBound(std::int32_t(files[f].size()))));
    std::vector<std::int32_t> lengths(files.size());
    std::vector<Bytes> decoded(files.size());
    for (std::size_t f = 0; f < files.size(); ++f) decoded[f].resize(files[f].size());

    double compress = BestSeconds(3, [&] {
        for (std::size_t f = 0; f < files.size(); ++f)
            lengths[f] = PakCompress(files[f].data(), std::int32_t(files[f].size()), compressed[f].data());
    });
    double decompress = BestSeconds(5, [&] {
        for (std::size_t f = 0; f < files.size(); ++f)
            PakDecompress(compressed[f].data(), std::size_t(lengths[f]), decoded[f].data(),
                          std::int32_t(files[f].size()));
    });
    std::size_t packed = 0;
    for (std::size_t f = 0; f < files.size(); ++f) {
        packed += std::size_t(lengths[f]);
        if (decoded[f] != files[f]) {
            std::printf("ROUND TRIP FAILED: %s\n", paths[f].c_str());
            return 1;
        }
    }

    // The literal compressor on every 50th file, the fast one on the same.
    std::size_t sampleBytes = 0;
    std::vector<std::size_t> sample;
    for (std::size_t f = 0; f < files.size(); f += 50) {
        sample.push_back(f);
        sampleBytes += files[f].size();
    }
    double literal = BestSeconds(1, [&] {
        for (std::size_t f : sample) LiteralPakCompress(files[f]);
    });
    double fastOnSample = BestSeconds(3, [&] {
        for (std::size_t f : sample) PakCompress(files[f].data(), std::int32_t(files[f].size()), compressed[f].data());
    });

    double mb = double(total) / 1e6;
    std::printf("input: %zu files of the compressed types, %.1f MB, largest %.2f MB\n", files.size(), mb,
                double(largest) / 1e6);
    std::printf("kvpak codec: compress   %8.1f MB/s (compressed to %.1f%% of the input)\n", mb / compress,
                100.0 * double(packed) / double(total));
    std::printf("kvpak codec: decompress %8.1f MB/s\n", mb / decompress);
    std::printf("literal compressor on %zu files (%.1f MB): %.1f MB/s; the fast one %.1f MB/s, %.0f times faster\n",
                sample.size(), double(sampleBytes) / 1e6, double(sampleBytes) / 1e6 / literal,
                double(sampleBytes) / 1e6 / fastOnSample, literal / fastOnSample);
    std::printf("MBPS compress %.3f decompress %.3f\n", mb / compress, mb / decompress);
    return 0;
}
