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

#include "tests/support/WindowMap.h"

namespace testing_support {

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
};

} // namespace testing_support
