// Measures palfit on a generated set of 24-bit textures against a
// straightforward palfit that scans all 256 palette entries for every pixel,
// in the same run, and checks that both write the same bytes.
//
//   palfit_bench [pictures=200] [side=256]
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unordered_set>

#include "bmpimage/bmpimage.h"
#include "palfit/nearest_color.h"
#include "program_paths.h"
#include "sys/fs.h"

namespace fs = std::filesystem;

namespace {

// A step the benchmark cannot go on without.
void Must(const sys::Outcome& done) {
    if (done) return;
    std::fprintf(stderr, "%s\n", done.Why().c_str());
    std::exit(1);
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Smooth waves plus noise: tens of thousands of distinct colours per picture.
void MakePicture(int seed, int side, BMPImage* image) {
    Must(NewBMP(side, side, 24, image));
    std::mt19937 random(seed);
    // The remainder is taken before the product: seed 9 gives fr = 0.01 + 2 * 0.004 = 0.018. The
    // periods 7, 5 and 3 differ, so the three frequencies together repeat only after 105 seeds.
    double fr = 0.01 + seed % 7 * 0.004, fg = 0.013 + seed % 5 * 0.003, fb = 0.017 + seed % 3 * 0.005;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = image->pixels + (size_t(y) * side + x) * 3;
            // One value from -12 to 11 serves all three channels: added to the first, subtracted
            // from the second, halved for the third. The waves span 18 to 238, so the sums stay
            // within a byte.
            int noise = int(random() % 24) - 12;
            p[0] =
                std::uint8_t(std::clamp(int(128 + 110 * std::sin(fr * x * (seed % 4 + 1) + y * 0.02)) + noise, 0, 255));
            p[1] = std::uint8_t(std::clamp(int(128 + 110 * std::sin(fg * y + x * 0.007 * seed)) - noise, 0, 255));
            p[2] = std::uint8_t(std::clamp(int(128 + 110 * std::cos(fb * (x + y) + seed)) + noise / 2, 0, 255));
        }
    }
}

// The fixed seed gives the same palette on every run. main both saves it for palfit and passes it
// to StraightforwardPalfit, since the outputs can only match if both work from the same entries.
Palette768 MakePalette() {
    Palette768 palette{};
    std::mt19937 random(99);
    for (auto& c : palette) c = std::uint8_t(random());
    return palette;
}

// palfit done the plain way: every pixel scans the whole palette.
void StraightforwardPalfit(const std::string& source, const std::string& target, const Palette768& palette) {
    fs::create_directories(target);
    // The pattern leaves out palette.act, which lies in the same folder as the pictures.
    auto pictures = sys::FindEntries(source + "/*.bmp");
    for (const auto& entry : *pictures) {
        BMPImage input, output;
        Must(ReadBMP(source + "/" + entry.name, &input));
        Must(NewBMP(input.width, input.height, 8, &output));
        std::copy(palette.begin(), palette.end(), output.palette);
        for (size_t i = 0; i < size_t(input.width) * size_t(input.height); ++i) {
            const std::uint8_t* p = input.pixels + i * 3;
            // Exact magenta skips the search and takes index 255, even if another entry is as
            // near. This rule has to agree with palfit's, as the outputs are compared byte for
            // byte.
            bool magenta = p[0] == 255 && p[1] == 0 && p[2] == 255;
            output.pixels[i] = std::uint8_t(magenta ? 255 : FindNearestColorLiteral(palette, p[0], p[1], p[2]));
        }
        Must(WriteBMP(target + "/" + entry.name, &output));
        FreeBMP(&input);
        FreeBMP(&output);
    }
}

bool SameFolders(const std::string& a, const std::string& b) {
    auto entries = sys::ListFolder(a);
    for (const auto& entry : *entries)
        if (sys::ReadWholeFile(a + "/" + entry.name) != sys::ReadWholeFile(b + "/" + entry.name)) return false;
    // By now each name in a has matched its file in b, so equal counts mean that b holds nothing
    // extra.
    return entries->size() == sys::ListFolder(b)->size();
}

}  // namespace

int main(int argc, char** argv) {
    int pictures = argc > 1 ? std::atoi(argv[1]) : 200;
    int side = argc > 2 ? std::atoi(argv[2]) : 256;
    fs::path work = fs::temp_directory_path() / "palfit_bench";
    // Output left by an earlier run would otherwise be counted and compared with the new files.
    fs::remove_all(work);
    fs::create_directories(work / "gfx");

    Palette768 palette = MakePalette();
    std::FILE* act = std::fopen((work / "gfx" / "palette.act").c_str(), "wb");
    std::fwrite(palette.data(), 1, palette.size(), act);
    std::fclose(act);
    std::unordered_set<int> distinct;
    for (int i = 0; i < pictures; ++i) {
        BMPImage image;
        MakePicture(i, side, &image);
        for (int p = 0; p < side * side; ++p) {
            const std::uint8_t* c = image.pixels + p * 3;
            // Packs the three channels into one key, so 1, 2, 3 becomes 65536 + 512 + 3 = 66051.
            // The set spans all pictures, and a colour found in two of them counts once.
            distinct.insert(c[0] << 16 | c[1] << 8 | c[2]);
        }
        char name[32];
        std::snprintf(name, sizeof name, "tex%03d.bmp", i);
        Must(WriteBMP((work / "gfx" / name).string(), &image));
        FreeBMP(&image);
    }
    // Starting from a double keeps the product out of int range limits; the defaults give 200 *
    // 256 * 256 / 1e6, about 13.1.
    double megapixels = double(pictures) * side * side / 1e6;
    std::printf("input: %d pictures of %dx%d 24-bit (%.1f megapixels, %zu distinct colours), random palette.act\n",
                pictures, side, side, megapixels, distinct.size());

    // GNU time, where there is one, measures palfit's own peak memory.
    bool timed = fs::exists("/usr/bin/time");
    // The cd makes gfx and fast relative to the work folder. The peak goes to its own file through
    // -o, apart from palfit's output, which is discarded.
    std::string command = "cd '" + work.string() + "' && " +
                          (timed ? "/usr/bin/time -f %M -o '" + (work / "peak.txt").string() + "' " : "") + "'" +
                          kvtest::ToolPath("palfit") + "' gfx fast > /dev/null";
    // The best of three runs, against the noise of a shared machine; the
    // highest peak of the three.
    double fast = 0;
    // Stays -1 when GNU time is absent, which is printed as "?" instead of a figure.
    long peakKilobytes = -1;
    for (int run = 0; run < 3; ++run) {
        auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            std::puts("palfit failed");
            return 1;
        }
        // Taken before peak.txt is read, so that reading is not timed. The figure does include
        // starting the shell and the program.
        double seconds = Seconds(start);
        // The first run sets the value, because the initial 0 would win every comparison.
        fast = run == 0 ? seconds : std::min(fast, seconds);
        if (timed) {
            std::string text = sys::ReadWholeFile((work / "peak.txt").string()).value_or("");
            peakKilobytes = std::max(peakKilobytes, std::atol(text.c_str()));
        }
    }
    std::string peak = peakKilobytes >= 0 ? std::to_string(peakKilobytes) : "?";

    auto start = std::chrono::steady_clock::now();
    // Runs once and inside this process, so its time has no program start in it but does include
    // reading and writing the pictures, as palfit's does.
    StraightforwardPalfit((work / "gfx").string(), (work / "literal").string(), palette);
    double literal = Seconds(start);

    bool same = SameFolders((work / "fast").string(), (work / "literal").string());
    std::printf("palfit (whole program, best of 3): %7.3f s  %8.1f megapixels/s, peak memory %s KB\n", fast,
                megapixels / fast, peak.c_str());
    std::printf("straightforward 256-entry scan   : %7.3f s  %8.1f megapixels/s\n", literal, megapixels / literal);
    std::printf("ratio                            : %7.1f x  outputs %s\n", literal / fast,
                same ? "byte-identical" : "DIFFER");
    // The comparison is finished by now, so the folder can go. Setting KEEP_BENCH_FILES to any
    // value, even an empty one, keeps it for a look at differing pictures.
    if (!std::getenv("KEEP_BENCH_FILES")) fs::remove_all(work);
    return same ? 0 : 1;
}
