#pragma once
// Pauses and plays of the built program as a user gives them, one way after another (a click on the picture,
// Space, the play button, the boss key twice; the pin button clicked now and then while paused), each play
// timed until the position moves on. The program runs on Display with its play state (QUOREL_PLAY_STATE) in
// StateFile and its window map (QUOREL_WINDOW_MAP) in Map.

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/SoundServer.h"
#include "tests/support/WindowMap.h"

namespace testing_support {

// Makes at Folder/Name a clip of Seconds of a moving picture and a tone (an MP4 of H.264 and AAC); the test
// fails when it cannot be made.
std::string PictureAndToneClip(const std::string& Folder, const std::string& Name, int Seconds);

// How the program plays for the cycles: one file, or the pair A and B stored to be opened at the start; the
// picture put through shared memory, or painted through Qt.
struct CyclePlay {
    std::string a, b; // b empty: A alone
    bool paintedThroughQt = false;
};

struct PauseResumeCycle {
    int index = 0;
    std::string way;             // how it was paused and played
    long long pausedAtMs = 0;    // the position when the play was given
    long long movedAfterMs = -1; // how long after the play the position moved on; -1: not within the limit
    std::string failure;         // what went wrong, or empty
};

class PauseResumeCycles {
public:
    // Pair: the program plays two files at once (a click on the picture is given away from the small one).
    PauseResumeCycles(std::string Display, std::string StateFile, const WindowMap& Map, bool Pair);

    // The program's play state as it last wrote it.
    std::map<std::string, std::string> State() const;
    long long PositionMs() const;

    // Starts the program of Run playing Play into Server, and waits until it plays; false (with what the
    // program said in Error) when it does not.
    bool Start(ProgramRun& Run, const SoundServer& Server, const CyclePlay& Play, std::string& Error);

    // After every Count-th play, the sound server must play sound within a few seconds (0: never asked).
    void HearSoundEvery(int Count) { soundEvery_ = Count; }

    // Runs Count cycles; a play whose position has not moved on within MoveLimit fails its cycle (its wait
    // goes on for a while for the record). OnCycle sees each cycle as it ends.
    std::vector<PauseResumeCycle> Run(int Count, std::chrono::milliseconds MoveLimit,
                                      const std::function<void(const PauseResumeCycle&)>& OnCycle = {});

private:
    bool Paused() const;
    bool Give(const std::string& Way) const;
    bool Click(const std::string& Control) const;
    bool Keys(const std::string& Keys) const;

    std::string display_;
    std::string stateFile_;
    const WindowMap& map_;
    bool pair_;
    const SoundServer* server_ = nullptr;
    int soundEvery_ = 0;
};

} // namespace testing_support
