/*
 * Greedy encoder: each position becomes a zero run, a byte run, a back reference or a literal, and
 * an end marker of 255 closes the stream.
 */
#include "literal_compressor.h"

#include <algorithm>

std::vector<std::uint8_t> LiteralPakCompress(const std::vector<std::uint8_t>& in) {
    const int n = int(in.size());
    std::vector<std::uint8_t> out;
    int literalHeader = -1;  // position of the open literal run's header
    int literalCount = 0;    // 0: no literal run open
    int i = 0;
    while (i < n) {
        int e = std::min(i + 64, n);
        int j = 1;
        while (i + j < e && in[i + j] == in[i]) ++j;
        int k = 0;
        while (i + k < e && in[i + k] == 0) ++k;

        int L = 0, D = 0;
        // From 60 zeros on, 2 * k is at least 120 while no match exceeds 62, so the zero run wins
        // anyway and the search can be skipped.
        if (!(k >= 32 && j >= 60)) {
            for (int l = 0; l <= 255 && l <= i - 2; ++l) {
                int distance = l + 2;
                // A match never overlaps its own output; the strict comparison below keeps the
                // nearest of equally long ones.
                int limit = std::min({distance, 62, n - i});
                int m = 0;
                while (m < limit && in[i + m] == in[i + m - distance]) ++m;
                if (m > L) {
                    L = m;
                    D = l;
                }
            }
        }

        if (j < 3 && k < 2 && L < 3) {
            if (literalCount == 0) {
                literalHeader = int(out.size());
                out.push_back(0);
            }
            out.push_back(in[i]);
            ++literalCount;
            out[literalHeader] = std::uint8_t(literalCount - 1);
            if (literalCount == 64) literalCount = 0;
            i += 1;
            continue;
        }
        literalCount = 0;
        // Against 2 zeros a match needs 4 bytes to win; with 3 the zero run is still taken.
        if (j < 2 * k && L < 2 * k) {
            out.push_back(std::uint8_t(62 + k));
            i += k;
        } else if (j < L) {
            out.push_back(std::uint8_t(190 + L));
            out.push_back(std::uint8_t(D));
            i += L;
        } else {
            out.push_back(std::uint8_t(126 + j));
            out.push_back(in[i]);
            i += j;
        }
    }
    out.push_back(255);
    return out;
}
