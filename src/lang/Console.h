// Lines on the standard streams, as the design's System.out and System.err
// print them.
#pragma once

#include <string>

namespace lang {

// One whole line, written with a single write so that lines of different
// threads never mix. The line end is added here.
void writeStdoutLine(const std::string& line);
void writeStderrLine(const std::string& line);

// Off, the two writers above write nothing. The fuzz targets run the game's
// readers over any bytes, where a refusal and its line are the expected
// answer thousands of times a second, and turn the lines off; nothing else
// does.
void setStandardLinesOn(bool on);

}  // namespace lang
