/* Prints the records of a record-store file (.rms): a big-endian slot
 * count, then each slot as a big-endian length and its bytes (length 0 an
 * empty slot); record id n is slot n - 1.
 *   rms_dump FILE           one line per record that holds bytes: "ID LENGTH"
 *   rms_dump FILE ID        the record's bytes in hex on one line ("01 02 00")
 *   rms_dump FILE ID int    the record as big-endian 32-bit integers, in decimal
 * Status 1 when the file cannot be read or is cut off, 3 when the record is
 * empty or past the slots. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int32_t be32(const unsigned char* p) {
    return (int32_t)((uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | (uint32_t)p[3]);
}

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4 || (argc == 4 && strcmp(argv[3], "int") != 0)) {
        fprintf(stderr, "usage: rms_dump FILE [ID [int]]\n");
        return 2;
    }
    FILE* f = fopen(argv[1], "rb");
    if (!f) {
        fprintf(stderr, "rms_dump: cannot open %s\n", argv[1]);
        return 1;
    }
    static unsigned char data[1 << 22];
    const size_t size = fread(data, 1, sizeof data, f);
    fclose(f);
    if (size < 4) {
        fprintf(stderr, "rms_dump: %s has no slot count\n", argv[1]);
        return 1;
    }
    const long wanted = argc >= 3 ? strtol(argv[2], NULL, 10) : 0;
    const int32_t slots = be32(data);
    size_t at = 4;
    for (int32_t slot = 0; slot < slots; ++slot) {
        if (at + 4 > size) break;
        const int32_t n = be32(data + at);
        at += 4;
        if (n <= 0) continue;
        if (at + (size_t)n > size) {
            fprintf(stderr, "rms_dump: record %d is cut off\n", slot + 1);
            return 1;
        }
        if (argc == 2) {
            printf("%d %d\n", slot + 1, n);
        } else if (slot + 1 == wanted) {
            if (argc == 4) {
                for (int32_t k = 0; k + 4 <= n; k += 4) printf(k ? " %d" : "%d", be32(data + at + k));
            } else {
                for (int32_t k = 0; k < n; ++k) printf(k ? " %02x" : "%02x", data[at + k]);
            }
            printf("\n");
            return 0;
        }
        at += (size_t)n;
    }
    return argc == 2 ? 0 : 3;
}
