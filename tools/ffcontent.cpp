// ffcontent: writes the game's sample content set into a folder, or checks
// one through the game's own readers (the level data through the game's
// level loader).
//   ffcontent sample FOLDER
//   ffcontent check FOLDER
#include <cstdio>
#include <exception>
#include <string>

#include "content/SampleContent.h"

namespace content {
// LevelLoadCheck.cpp: every level slot through the game's level loader.
void checkSampleLevelsLoad(const std::string& folder);
}

int main(int argc, char** argv) {
    if (argc != 3 || (std::string(argv[1]) != "sample" && std::string(argv[1]) != "check")) {
        std::fprintf(stderr, "usage: ffcontent sample|check FOLDER\n");
        return 2;
    }
    try {
        if (std::string(argv[1]) == "sample") {
            content::ContentSet set;
            content::addSampleContent(set);
            set.writeTo(argv[2]);
        } else {
            content::checkSampleContent(argv[2]);
            content::checkSampleLevelsLoad(argv[2]);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ffcontent: %s\n", e.what());
        return 1;
    }
    return 0;
}
