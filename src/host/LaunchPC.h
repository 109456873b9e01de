#pragma once

namespace host {

// A cut-down desktop entry: an 800 x 600 canvas in a window and the MIDlet
// class "KMLoonMain", which this program does not have, so the MIDlet thread
// ends the process with EXIT_CLASS_NOT_FOUND. No lock file; the arguments
// change nothing.
class LaunchPC {
public:
    [[noreturn]] static void main(int argc, char** argv);

    static constexpr const char* MIDLET_CLASS = "KMLoonMain";
};

}  // namespace host
