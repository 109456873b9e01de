#include "content/Sounds.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern char** environ;

namespace content {

namespace {

void run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw lang::IOException("cannot run " + args[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw lang::IOException(args[0] + " failed");
}

}  // namespace

lang::Bytes mpegTone(const Tone& tone) {
    char tmpl[] = "/tmp/ffsound.XXXXXX";
    if (!::mkdtemp(tmpl)) throw lang::IOException("no temporary folder");
    const std::filesystem::path dir = tmpl;
    const std::string wav = (dir / "tone.wav").string(), mp3 = (dir / "tone.mp3").string();
    lang::Bytes bytes;
    try {
        run({"sox", "-n", "-r", "22050", "-c", "1", "-b", "16", wav, "synth", std::to_string(tone.millis / 1000.0),
             tone.shape, std::to_string(tone.hertz), "fade", "0", "0", "0.02", "gain", "-6"});
        // -t: no information frame, so the stream starts with an audio frame.
        run({"lame", "--silent", "-t", "--noreplaygain", "-b", "48", wav, mp3});
        std::ifstream in(mp3, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (...) {
        std::filesystem::remove_all(dir);
        throw;
    }
    std::filesystem::remove_all(dir);
    if (!startsWithMpegFrame(bytes)) throw lang::IOException("lame wrote no MPEG audio");
    return bytes;
}

bool startsWithMpegFrame(const lang::Bytes& b) {
    return b.size() >= 4 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0 && (b[1] & 0x06) != 0 && (b[2] & 0xF0) != 0xF0;
}

}  // namespace content
