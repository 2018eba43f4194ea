// The desktop link opener: runs xdg-open with the address as its only argument.
#ifndef __EMSCRIPTEN__

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "platform/core/log.h"
#include "platform/services/links.h"
#include "platform/services/main_thread_queue.h"

extern char** environ;

namespace offramp {

namespace {

class XdgLinkOpener : public LinkOpener {
   protected:
    bool Launch(const std::string& url) override {
        // posix_spawnp with an argument array: no shell ever sees the address, so nothing in it
        // can become a command. PATH lookup finds xdg-open wherever the distribution put it.
        std::string program = "xdg-open";
        std::string argument = url;
        char* argv[] = {program.data(), argument.data(), nullptr};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The browser must not read the game's terminal.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        pid_t pid = 0;
        const int err = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (err != 0) {
            Log::Warning(std::string("Link opener: could not start xdg-open (") +
                         std::strerror(err) + "); install xdg-utils to open links.");
            return false;
        }
        // Reap the child off the main thread (xdg-open may wait for the browser) and report a
        // failure through the main-thread queue, since the log belongs to the main thread.
        std::thread([pid] {
            int status = 0;
            if (waitpid(pid, &status, 0) != pid) return;
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
            const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            MainThreadQueue::Instance().Post([code] {
                Log::Warning("Link opener: xdg-open failed (exit status " + std::to_string(code) +
                             "); is a default browser set?");
            });
        }).detach();
        return true;
    }
};

}  // namespace

std::unique_ptr<LinkOpener> CreateSystemLinkOpener() {
    return std::make_unique<XdgLinkOpener>();
}

std::string OwnAddress() {
    return {};  // a desktop build has no address of its own; the settings name the game's
}

}  // namespace offramp

#endif  // __EMSCRIPTEN__
