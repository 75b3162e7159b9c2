// Writes the Paradox seed of fuzz/corpus/paradox/ with pxlib (cc make-paradox-seed.c -lpx).
#include <paradox.h>
#include <string.h>
#include <stdlib.h>
/* table with alpha, short, long, number, date, logical and a memo field */
int main(void) {
    pxdoc_t* px = PX_new();
    int n = 7;
    // The field descriptors and their names are allocated through pxlib's own allocator.
    pxfield_t* f = px->malloc(px, sizeof(pxfield_t) * n, "f");
    const char* names[] = {"NAME", "AGE", "COUNT", "SCORE", "JOINED", "PAID", "NOTE"};
    char types[] = {pxfAlpha, pxfShort, pxfLong, pxfNumber, pxfDate, pxfLogical, pxfMemoBLOb};
    int lens[] = {10, 2, 4, 8, 4, 1, 11};
    // off[i] is the byte offset of field i in a record, so the record is 10 + 2 + 4 + 8 + 4 + 1 +
    // 11 = 40 bytes long.
    int size = 0, off[7];
    for (int i = 0; i < n; i++) {
        f[i].px_fname = px->malloc(px, strlen(names[i]) + 1, "n");
        strcpy(f[i].px_fname, names[i]);
        f[i].px_ftype = types[i]; f[i].px_flen = lens[i]; f[i].px_fdc = 0;
        off[i] = size; size += lens[i];
    }
    // Exit code 1 means the table file could not be created; exit code 2 means a record could not
    // be written.
    if (PX_create_file(px, f, n, "people.db", pxfFileTypNonIndexDB) != 0) return 1;
    PX_set_value(px, "codepage", 949);
    PX_set_blob_file(px, "people.mb");
    // One record buffer serves both rows and is zeroed before each, so fields a row leaves unset
    // stay zero.
    char* rec = calloc(1, size);
    const char* who[] = {"\xc8\xab\xb1\xe6\xb5\xbf", "Kim"};
    const char* memo[] = {"short memo", "a memo long enough to go into the memo file itself, not into the record, so the reader must follow the pointer"};
    for (int r = 0; r < 2; r++) {
        memset(rec, 0, size);
        // Each value goes to its field's offset with the length from lens, e.g. the short AGE at
        // offset 10, which holds 42 and then 43.
        PX_put_data_alpha(px, rec + off[0], 10, (char*)who[r]);
        PX_put_data_short(px, rec + off[1], 2, (short)(42 + r));
        PX_put_data_long(px, rec + off[2], 4, 100000 * (r + 1));
        PX_put_data_double(px, rec + off[3], 8, 12.5 * (r + 1));
        PX_put_data_long(px, rec + off[4], 4, 733000 + r);
        PX_put_data_byte(px, rec + off[5], 1, (char)r);
        PX_put_data_blob(px, rec + off[6], 11, (char*)memo[r], strlen(memo[r]));
        if (PX_put_record(px, rec) < 0) return 2;
    }
    PX_close(px); PX_delete(px);
    return 0;
}
