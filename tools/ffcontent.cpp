// ffcontent: writes the game's sample content set into a folder, or checks
// one through the game's own readers (the level data through the game's
// level loader), or lists the stages of its level data that cannot end.
//   ffcontent sample FOLDER
//   ffcontent check FOLDER
//   ffcontent stages FOLDER   (status 1 when a stage cannot end)
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "content/SampleContent.h"

namespace content {
// LevelLoadCheck.cpp: every level slot through the game's level loader.
void checkSampleLevelsLoad(const std::string& folder);
// The stages of the folder's level data that cannot end, with the reasons.
std::vector<std::string> sampleStagesThatCannotEnd(const std::string& folder);
}

int main(int argc, char** argv) {
    const std::string command = argc == 3 ? argv[1] : "";
    if (command != "sample" && command != "check" && command != "stages") {
        std::fprintf(stderr, "usage: ffcontent sample|check|stages FOLDER\n");
        return 2;
    }
    try {
        if (command == "stages") {
            const std::vector<std::string> stages = content::sampleStagesThatCannotEnd(argv[2]);
            for (const std::string& s : stages) std::printf("%s\n", s.c_str());
            return stages.empty() ? 0 : 1;
        }
        if (command == "sample") {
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
