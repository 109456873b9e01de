// Ending the process. Every exit path of the host goes through exitProcess:
// it runs the registered stop hooks (audio, for example), flushes the
// standard streams and ends the process with _exit, so that static
// destructors never run while other threads still use what they destroy.
#pragma once

#include <functional>
#include <string>

namespace host {

[[noreturn]] void exitProcess(int status);

// Called once, in registration order, by exitProcess before the process ends.
void addExitHook(std::function<void()> hook);
// Runs the hooks registered so far and forgets them; exitProcess's first step.
void runExitHooks();

}  // namespace host
