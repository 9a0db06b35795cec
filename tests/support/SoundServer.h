#pragma once
// A PulseAudio sound server of the test's own, with one null output: what a desktop with a real sound server
// gives the player, without a sound card. Its files live in a temporary folder; it ends with the object.
// While it exists, PULSE_SERVER names it, for this process and the programs it starts.

#include <chrono>
#include <string>

#include <sys/types.h>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace testing_support {

class SoundServer {
public:
    SoundServer();
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Whether the server started and takes clients (a test fails otherwise).
    bool Ready() const { return ready_; }
    // "PULSE_SERVER=..." for a program's environment.
    std::string Environment() const { return "PULSE_SERVER=" + address_; }
    // How loud the null output played during Time from now: the root mean square of its samples, 0 (silence)
    // to 1; -1 when it could not be recorded.
    double RecordedLevel(std::chrono::milliseconds Time) const;
    // Whether the server plays sound (louder than silence) within Limit. A fresh stream on the null output
    // starts late: the output has a latency of most of a second.
    bool SoundComes(std::chrono::seconds Limit = std::chrono::seconds(5)) const;
    // How many streams play into the server now, besides its own stream of silence.
    int Streams() const;

private:
    TempDir dir_;
    std::string address_;
    pid_t pid_ = -1;
    pid_t silence_ = -1;
    bool ready_ = false;
    ScopedEnv server_{"PULSE_SERVER", nullptr};
};

} // namespace testing_support
