// veltrix-picgen: paints every picture of the game into a program folder.
//
//   veltrix-picgen <program-folder>                       the pictures, data files and epf.dtx
//   veltrix-picgen <program-folder> --contact-sheet FILE  also one PNG of every picture, for review
#include <cstdio>
#include <exception>
#include <string>

#include "tools/picgen/Generator.h"

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--contact-sheet")) {
        std::fprintf(stderr, "usage: %s <program-folder> [--contact-sheet <file.png>]\n", argv[0]);
        return 2;
    }
    try {
        picgen::WriteGeneratedFiles(argv[1], picgen::GeneratePictureFiles());
        if (argc == 4) SavePng(picgen::ContactSheet(), argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "veltrix-picgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
