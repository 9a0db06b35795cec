/*
 * Starts a PulseAudio daemon of its own in a forked child and waits until its unix socket takes
 * connections. It then starts a second child, pacat, that plays zeros read from /dev/zero, so the
 * server always carries one stream of silence. RecordedLevel and Streams ask the server by running
 * command lines through popen with PULSE_SERVER set to its address, and Streams leaves the silence
 * stream out of its count. The destructor stops the silence child before the server and reaps
 * both.
 */
#include "tests/support/SoundServer.h"

#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {

// Used only as a readiness probe: the socket is closed right after the connect, whatever its
// result.
bool Accepts(const std::string& Socket) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is value-initialised and at most size-1 bytes are copied, so sun_path always
    // ends in a zero byte; a longer path is cut short.
    std::strncpy(address.sun_path, Socket.c_str(), sizeof address.sun_path - 1);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// Runs Command (a shell command line) with the server named, and gives what it printed.
std::string Output(const std::string& Address, const std::string& Command) {
    // Standard error is thrown away, so only what the command printed to standard output comes
    // back; when popen fails, the text is empty.
    const std::string line = "PULSE_SERVER='" + Address + "' " + Command + " 2>/dev/null";
    std::string text;
    if (FILE* pipe = ::popen(line.c_str(), "r")) {
        char chunk[4096];
        size_t read = 0;
        while ((read = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
            text.append(chunk, read);
        ::pclose(pipe);
    }
    return text;
}

} // namespace

SoundServer::SoundServer() {
    const std::string socket = dir_.File("native");
    address_ = "unix:" + socket;
    const std::string log = dir_.File("server.log");
    // The child sends its output to server.log, points its home, runtime and config folders at the
    // temporary folder, and execs the daemon; exit code 127 means the exec failed.
    pid_ = ::fork();
    if (pid_ == 0) {
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            ::dup2(out, 1);
            ::dup2(out, 2);
        }
        // Everything the server keeps goes to the test's folder, never to the user's own.
        ::setenv("HOME", dir_.Path().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", dir_.Path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", dir_.File("config").c_str(), 1);
        const std::string protocol = "module-native-protocol-unix auth-anonymous=1 socket=" + socket;
        ::execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                 "--use-pid-file=no", "--disallow-module-loading=no",
                 "--load=module-null-sink sink_name=null rate=48000", ("--load=" + protocol).c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Polls up to 500 times at 20 ms, about 10 seconds. A failed fork (pid_ below 0) skips the
    // wait and leaves ready_ false.
    for (int i = 0; i < 500 && pid_ > 0 && !ready_; ++i) {
        ready_ = Accepts(socket);
        if (!ready_)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::setenv("PULSE_SERVER", address_.c_str(), 1);
    if (!ready_)
        return;
    silence_ = ::fork();
    if (silence_ == 0) {
        const int zero = ::open("/dev/zero", O_RDONLY);
        if (zero >= 0)
            ::dup2(zero, 0);
        ::execlp("pacat", "pacat", "--playback", "--raw", "--latency-msec=20", "--stream-name=silence",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Streams gives lines minus one once silence_ is set, so it stays -1 until the silence stream
    // is listed; this waits up to 250 times 20 ms, 5 seconds, for that.
    for (int i = 0; i < 250 && Streams() < 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// The silence client is stopped first, then the server it plays into.
SoundServer::~SoundServer() {
    if (silence_ > 0) {
        ::kill(silence_, SIGTERM);
        ::waitpid(silence_, nullptr, 0);
    }
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

double SoundServer::RecordedLevel(std::chrono::milliseconds Time) const {
    const double seconds = static_cast<double>(Time.count()) / 1000.0;
    // Signed 16-bit mono at 8 kHz is plenty to tell sound from silence.
    const std::string raw = Output(
        address_,
        "timeout -s INT " + std::to_string(seconds) +
            " parec --device=null.monitor --latency-msec=20 --raw --format=s16le --rate=8000 --channels=1");
    // Two bytes per s16le sample; an odd byte at the end is dropped. No bytes at all gives -1.
    const size_t samples = raw.size() / 2;
    if (samples == 0)
        return -1;
    double sum = 0;
    for (size_t i = 0; i < samples; ++i) {
        std::int16_t sample = 0;
        std::memcpy(&sample, raw.data() + 2 * i, 2);
        sum += static_cast<double>(sample) * sample;
    }
    // Root mean square scaled by 32768: constant zeros give 0, and samples all at ±32767 give
    // almost 1.
    return std::sqrt(sum / static_cast<double>(samples)) / 32768.0;
}

bool SoundServer::SoundComes(std::chrono::seconds Limit) const {
    // Louder than silence, well below the tone of the tests' clips.
    constexpr double Audible = 0.01;
    const auto deadline = std::chrono::steady_clock::now() + Limit;
    // Each try records for 300 ms. There is at least one try even when Limit is 0, and the last
    // try can end up to 300 ms past the deadline.
    do {
        if (RecordedLevel(std::chrono::milliseconds(300)) > Audible)
            return true;
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

int SoundServer::Streams() const {
    const std::string list = Output(address_, "pactl list short sink-inputs");
    int lines = 0;
    for (char c : list)
        lines += c == '\n';
    // Each sink input is one line of the short listing.
    return silence_ > 0 ? lines - 1 : lines;
}

} // namespace testing_support
