// tavlo-mkdb [--keep] OUT.db SOURCE.sql...
// --keep leaves an existing OUT.db alone (a database that holds the user's own rows).
// Builds a database file from SQL text sources in one transaction and moves it into place,
// so an interrupted build never leaves a half-written system database behind.
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    bool keep = argc > 1 && std::string(argv[1]) == "--keep";
    if (keep) {
        ++argv;
        --argc;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: tavlo-mkdb [--keep] OUT.db SOURCE.sql...\n");
        return 2;
    }
    const std::string out = argv[1];
    if (keep) {
        if (std::FILE* f = std::fopen(out.c_str(), "rb")) {
            std::fclose(f);
            return 0;
        }
    }
    const std::string tmp = out + ".tmp";
    std::remove(tmp.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(tmp.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "tavlo-mkdb: cannot create %s\n", tmp.c_str());
        return 1;
    }
    std::string sql = "BEGIN;\n";
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "tavlo-mkdb: cannot read %s\n", argv[i]);
            sqlite3_close(db);
            return 1;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        sql += ss.str();
        sql += "\n";
    }
    sql += "COMMIT;\n";
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "tavlo-mkdb: %s: %s\n", out.c_str(), err ? err : "error");
        sqlite3_free(err);
        sqlite3_close(db);
        std::remove(tmp.c_str());
        return 1;
    }
    sqlite3_close(db);
    if (std::rename(tmp.c_str(), out.c_str()) != 0) {
        std::fprintf(stderr, "tavlo-mkdb: cannot move %s into place\n", out.c_str());
        return 1;
    }
    return 0;
}
