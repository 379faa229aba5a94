#include <cstdio>

#include "shared/app_icon.h"

// Writes the program's icon to the PNG file named on the command line.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvane_make_icon OUT.png\n");
        return 2;
    }
    if (!appIcon().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
