/*
 * Tests the main window's progress handling at four levels: the pure arithmetic for the knob
 * offset and the end-of-medium step, the knob procedures on bare controls, the timer tick
 * Ctrl_TTimer on the main window against a fake graph and real media, and the continuations to
 * other play-list entries at a medium's end. ProgressTickTest installs a recording power service
 * and sets the after-play action to Suspend, so each run of that action shows up as one recorded
 * "Suspend" call. ContinuationTest builds on it with a play-list window that records every
 * WM_PLAYLIST_SETCURRENT message together with the window's state at that moment. Tests that play
 * real media wait on conditions rather than fixed delays.
 */
#include "ui/QuorelMainUnit_Progress.h"

#include <QTest>

#include <gtest/gtest.h>

#include "core/AudioPlayback.h"
#include "core/DialogLaunchers.h"
#include "core/MediaOpen.h"
#include "core/PipLayout.h"
#include "core/PlaybackState.h"
#include "core/Seeking.h"
#include "core/shared/TimeSplit.h"
#include "core/Transport.h"
#include "core/WindowMessages.h"
#include "platform/audio/Bass.h"
#include "platform/win32/Power.h"
#include "platform/win32/Window.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakeGraph.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/MediaPanel.h"
#include "tests/support/QtApp.h"
#include "tests/ui/MainFormFixture.h"
#include "ui/QuorelMainUnit.h"

using namespace forms;
using testing_support::FakeGraph;
using ui_testing::TestMainForm;

namespace {

// Positions and lengths in these tests are in the graph's reference-time units, and multiplying by
// Second turns a count of seconds into them.
constexpr std::int64_t Second = RefTimeUnitsPerSecond;

// --- The arithmetic. ---

struct OffsetCase {
    // The name becomes the test case's name through CaseName. Position and length are in
    // reference-time units, span is the knob's travel in pixels, and expected is the knob's pixel
    // offset from the start of the track.
    const char* name;
    std::int64_t position;
    std::int64_t length;
    int span;
    int expected;
};

// Takes one OffsetCase per instance, so each row of the table below runs as its own named test.
class KnobOffsetTest : public ::testing::TestWithParam<OffsetCase> {};

// Worked rows: 50 of 100 over a 50-pixel travel gives 50*50/100 = 25, and 99 of 100 gives 49.5,
// which is cut to 49.
TEST_P(KnobOffsetTest, StandsForThePositionWithinTheTravel) {
    const OffsetCase& c = GetParam();
    EXPECT_EQ(KnobOffsetFor(c.position, c.length, c.span), c.expected);
}

// Positions past either end are pinned to 0 or the span, and a length or span of zero or below
// gives 0. In the huge-length row, the position times 600 would not fit in 64 bits, yet the result
// must still come out at half the span.
INSTANTIATE_TEST_SUITE_P(
    Offsets, KnobOffsetTest,
    ::testing::Values(OffsetCase{"Start", 0, 100, 50, 0}, OffsetCase{"Half", 50, 100, 50, 25},
                      OffsetCase{"TruncatesTowardsTheStart", 99, 100, 50, 49}, OffsetCase{"End", 100, 100, 50, 50},
                      OffsetCase{"PastTheEndStaysAtTheEnd", 150, 100, 50, 50},
                      OffsetCase{"BeforeTheStartStaysAtTheStart", -5, 100, 50, 0},
                      OffsetCase{"UnknownLengthGivesTheStart", 50, 0, 50, 0},
                      OffsetCase{"NoTravelGivesTheStart", 50, 100, 0, 0},
                      OffsetCase{"NegativeTravelGivesTheStart", 50, 100, -10, 0},
                      OffsetCase{"TwoHoursIn100nsUnits", 3600 * Second, 7200 * Second, 604, 302},
                      OffsetCase{"CorruptHugeLengthDoesNotOverflow", INT64_MAX / 2 + 1, INT64_MAX, 600, 300}),
    testing_support::CaseName());

// The medium counts as ended once the current position reaches or passes the stop. A stop of 0
// counts as the end at once, so a graph with nothing to play does not keep ticking.
TEST(EndOfAGraphMedium, FoundAtOrPastTheStopAndWhenThereIsNothingToPlay) {
    EXPECT_TRUE(GraphMediumAtEnd(100 * Second, 100 * Second));
    EXPECT_TRUE(GraphMediumAtEnd(100 * Second + 1, 100 * Second));
    EXPECT_FALSE(GraphMediumAtEnd(100 * Second - 1, 100 * Second)) << "a hair short is not the end yet";
    EXPECT_FALSE(GraphMediumAtEnd(0, 100 * Second));
    EXPECT_TRUE(GraphMediumAtEnd(0, 0)) << "nothing was rendered";
}

// Going by the case names, play type 1 is a file, 2 a DVD, 3 picture-in-picture, 4 audio and 0
// nothing. Play mode 0 is none, 1 sequential, 2 random and 3 repeat-one. Played is false for a
// medium that never played.
struct EndCase {
    const char* name;
    TPlayType playType;
    TPlayMode playMode;
    bool played;
    TEndStep expected;
};

class EndOfMediumStepTest : public ::testing::TestWithParam<EndCase> {};

// The table encodes the rule that only files and audio follow the play mode.
TEST_P(EndOfMediumStepTest, FollowsThePlayTypeAndThePlayMode) {
    const EndCase& c = GetParam();
    EXPECT_EQ(EndOfMediumStep(c.playType, c.playMode, c.played), c.expected);
}

using S = TEndStep;
// Files and audio map each known mode to its own step, and any other mode rests at the end.
// Picture-in-picture and DVD always stop and run the after-play action. An unplayed medium only
// stops, whatever its type or mode. An unknown play type, or nothing loaded, rests at the end.
INSTANTIATE_TEST_SUITE_P(
    Steps, EndOfMediumStepTest,
    ::testing::Values(
        EndCase{"FileNoneStops", 1, 0, true, S::StopAndAfterPlay},
        EndCase{"FileSequentialNext", 1, 1, true, S::NextEntry},
        EndCase{"FileRandomRandom", 1, 2, true, S::RandomEntry},
        EndCase{"FileRepeatOneRepeats", 1, 3, true, S::RepeatEntry},
        EndCase{"FileUnknownModeRests", 1, 7, true, S::RestAtEnd},
        EndCase{"FileMissingModeRests", 1, -1, true, S::RestAtEnd},
        EndCase{"AudioNoneStops", 4, 0, true, S::StopAndAfterPlay},
        EndCase{"AudioSequentialNext", 4, 1, true, S::NextEntry},
        EndCase{"AudioRandomRandom", 4, 2, true, S::RandomEntry},
        EndCase{"AudioRepeatOneRepeats", 4, 3, true, S::RepeatEntry},
        EndCase{"AudioUnknownModeRests", 4, 7, true, S::RestAtEnd},
        EndCase{"PipNoneStops", 3, 0, true, S::StopAndAfterPlay},
        EndCase{"PipSequentialStops", 3, 1, true, S::StopAndAfterPlay},
        EndCase{"PipRandomStops", 3, 2, true, S::StopAndAfterPlay},
        EndCase{"PipRepeatOneStops", 3, 3, true, S::StopAndAfterPlay},
        EndCase{"PipUnknownModeStops", 3, 7, true, S::StopAndAfterPlay},
        EndCase{"DvdNoneStops", 2, 0, true, S::StopAndAfterPlay},
        EndCase{"DvdSequentialStops", 2, 1, true, S::StopAndAfterPlay},
        EndCase{"DvdRandomStops", 2, 2, true, S::StopAndAfterPlay},
        EndCase{"DvdRepeatOneStops", 2, 3, true, S::StopAndAfterPlay},
        EndCase{"UnplayedFileRepeatOneOnlyStops", 1, 3, false, S::StopOnly},
        EndCase{"UnplayedFileSequentialOnlyStops", 1, 1, false, S::StopOnly},
        EndCase{"UnplayedFileNoneOnlyStops", 1, 0, false, S::StopOnly},
        EndCase{"UnplayedAudioRepeatOneOnlyStops", 4, 3, false, S::StopOnly},
        EndCase{"UnplayedAudioRandomOnlyStops", 4, 2, false, S::StopOnly},
        EndCase{"UnplayedPipOnlyStops", 3, 0, false, S::StopOnly},
        EndCase{"NothingLoadedRests", 0, 1, true, S::RestAtEnd},
        EndCase{"UnknownPlayTypeRests", 9, 1, true, S::RestAtEnd}),
    testing_support::CaseName());

// --- The knob procedures on controls. ---

class KnobTest : public ::testing::Test {
protected:
    // Controls need a QApplication before any of them is built, and the suite makes sure one
    // exists once for all its tests.
    static void SetUpTestSuite() { testing_support::EnsureQApplication(); }
    void SetUp() override {
        // A 100-pixel track at 40 with a 10-pixel knob: the travel is 90 pixels, 40 .. 130.
        track.SetBounds(40, 9, 100, 4);
        // The knob begins at the track's left edge, so its offset is 0 and its travel runs to 130
        // (40 plus 100 minus the knob's 10).
        knob.SetBounds(40, 6, 10, 10);
        // The fill begins at the track's start with no width, as for a position at the start.
        fill.SetBounds(40, 9, 0, 4);
    }
    // Declared before the three controls that take it as parent, so it is built before them and
    // destroyed after them.
    TControl parent;
    TControl track{&parent};
    TControl knob{&parent};
    TControl fill{&parent};
};

// The value is min plus offset*(max-min)/travel. For example, a left of 85 is 45 pixels into a
// 90-pixel travel, giving 50. A left of 139 lies past the travel and is held at 100, and a left of
// 20 gives the minimum, 0 or 5.
TEST_F(KnobTest, ValueFromKnobScalesTheOffsetToTheRange) {
    knob.SetLeft(40);
    EXPECT_EQ(ValueFromKnob(&track, &knob, &fill, 0, 100), 0);
    knob.SetLeft(85);
    EXPECT_EQ(ValueFromKnob(&track, &knob, &fill, 0, 100), 50);
    knob.SetLeft(130);
    EXPECT_EQ(ValueFromKnob(&track, &knob, &fill, 0, 100), 100);
    knob.SetLeft(139);
    EXPECT_EQ(ValueFromKnob(&track, &knob, &fill, 0, 100), 100) << "kept within the range";
    knob.SetLeft(20);
    EXPECT_EQ(ValueFromKnob(&track, &knob, &fill, 0, 100), 0);
    EXPECT_EQ(ValueFromKnob(&track, &knob, &fill, 5, 100), 5);
}

// Widths of 10 and 6 leave a travel of 0 and -4 pixels. There is nothing to divide by, so the
// minimum, 3, comes back whatever the knob's position.
TEST_F(KnobTest, ValueFromKnobWithoutTravelGivesTheMinimum) {
    for (int width : {10, 6}) {
        track.SetWidth(width);
        knob.SetLeft(42);
        EXPECT_EQ(ValueFromKnob(&track, &knob, &fill, 3, 100), 3) << width;
    }
}

// The click's x is taken from the track's start, and the knob is centred on it. For 50, the left
// is 40+50-5 = 85 and the fill width equals the offset, 45. For 2, the left would be 37 and is
// held at 40. For 99, it would be 134 and is held at 130.
TEST_F(KnobTest, PlaceKnobAtCentresTheKnobOnTheClickWithinItsTravel) {
    PlaceKnobAt(50, &track, &knob, &fill);
    EXPECT_EQ(knob.Left(), 85);
    EXPECT_EQ(fill.Width(), 45);
    PlaceKnobAt(2, &track, &knob, &fill);
    EXPECT_EQ(knob.Left(), 40);
    EXPECT_EQ(fill.Width(), 0);
    PlaceKnobAt(99, &track, &knob, &fill);
    EXPECT_EQ(knob.Left(), 130);
    EXPECT_EQ(fill.Width(), 90);
    track.SetWidth(4); // narrower than the knob: the knob stays at the track's start
    PlaceKnobAt(3, &track, &knob, &fill);
    EXPECT_EQ(knob.Left(), 40);
    EXPECT_EQ(fill.Width(), 0);
}

// The mouse's x is relative to the knob, and the knob moves by x minus half its width (5). So 15
// moves it 10 right, from 60 to 70, and -20 moves it 25 left, to 45. While dragging, the fill is
// the offset plus 4, except at the very start, where it is 0.
TEST_F(KnobTest, DragKnobFollowsTheMouseOnlyWithTheLeftButton) {
    knob.SetLeft(60);
    fill.SetWidth(24);
    DragKnob(0, 15, &track, &knob, &fill);
    EXPECT_EQ(knob.Left(), 60) << "no button held";
    DragKnob(ssLeft, 15, &track, &knob, &fill); // 10 pixels right of the knob's centre
    EXPECT_EQ(knob.Left(), 70);
    EXPECT_EQ(fill.Width(), 34);
    DragKnob(ssLeft, -20, &track, &knob, &fill);
    EXPECT_EQ(knob.Left(), 45);
    EXPECT_EQ(fill.Width(), 9);
    DragKnob(ssLeft, -100, &track, &knob, &fill);
    EXPECT_EQ(knob.Left(), 40) << "kept at the start";
    EXPECT_EQ(fill.Width(), 0);
    DragKnob(ssLeft, 500, &track, &knob, &fill);
    EXPECT_EQ(knob.Left(), 130) << "kept at the end";
    EXPECT_EQ(fill.Width(), 94) << "the fill at most 4 pixels past the travel";
}

// A knob that starts outside the travel of 40 to 130 is left where it is, and the fill is not
// touched.
TEST_F(KnobTest, DragKnobLeavesAKnobOutsideItsTravel) {
    knob.SetLeft(38); // where the first layout puts it, 2 pixels before the track
    DragKnob(ssLeft, 30, &track, &knob, &fill);
    EXPECT_EQ(knob.Left(), 38);
    EXPECT_EQ(fill.Width(), 0);
}

// The vertical thumb drag does nothing without the left button, and the origin passed by reference
// keeps its values.
TEST_F(KnobTest, DragScrollThumbWithoutTheLeftButtonLeavesThumbAndOrigin) {
    track.SetBounds(0, 10, 8, 200);
    knob.SetBounds(0, 50, 8, 30);
    win32::POINT origin{7, 9};
    DragScrollThumb(origin, 0, &track, &knob);
    EXPECT_EQ(knob.Top(), 50);
    EXPECT_EQ(origin.x, 7);
    EXPECT_EQ(origin.y, 9);
}

// Here the track runs from 10 to 210 vertically with a 30-pixel thumb, so the thumb's top can
// range from 10 to 180.
TEST_F(KnobTest, DragScrollThumbMovesByTheCursorsTravelWithinTheTrack) {
    track.SetBounds(0, 10, 8, 200);
    knob.SetBounds(0, 50, 8, 30);
    win32::POINT cursor;
    win32::GetCursorPos(&cursor);
    // The origin is set relative to the real cursor position, so the move is 25 pixels down
    // wherever the cursor actually is.
    win32::POINT origin{cursor.x, cursor.y - 25};
    DragScrollThumb(origin, ssLeft, &track, &knob);
    EXPECT_EQ(knob.Top(), 75);
    EXPECT_EQ(origin.y, cursor.y) << "the next move counts from here";
    origin.y = cursor.y - 500;
    DragScrollThumb(origin, ssLeft, &track, &knob);
    EXPECT_EQ(knob.Top(), 180) << "the thumb's bottom at the track's bottom";
    origin.y = cursor.y + 500;
    DragScrollThumb(origin, ssLeft, &track, &knob);
    EXPECT_EQ(knob.Top(), 10);
}

// --- The ticks on the main window. ---

// The main window with a recording power service: the after-play action it sees is the suspend.
class ProgressTickTest : public ui_testing::MainFormTest {
protected:
    // The fake power service is installed before the window is shown, so every power call the
    // window makes is recorded.
    void SetUp() override {
        MainFormTest::SetUp();
        win32::SetPowerService(&power);
        answer = win32::IDOK;
        StartShown();
        // With Suspend as the after-play action, a run of that action appears as exactly one
        // "Suspend" call on the fake.
        State.AfterPlay = AfterPlays::Suspend;
        // With play mode None, an end stops the medium and runs the after-play action, unless a
        // test picks another mode.
        State.PlayMode = PlayModes::None;
    }
    // The power service is detached only after the base teardown has run.
    void TearDown() override {
        MainFormTest::TearDown();
        win32::SetPowerService(nullptr);
    }

    // A file playing through the fake graph, as an open leaves it.
    FakeGraph& PlayFakeGraph(TPlayType PlayType, std::int64_t Stop) {
        // graph_ keeps the fake graph alive through its ComPtr, so the returned reference stays
        // valid for the rest of the test.
        graph_ = testing_support::PlayFakeGraph(Stop);
        State.PlayType = PlayType;
        // VideoTimeText is the length part shown after the slash in the time caption.
        State.VideoTimeText = "0:01:40";
        // The timer is set up as an open would leave it. The tests still call Ctrl_TTimer
        // directly, so each tick happens at a known moment.
        form->Ctrl_T->SetInterval(30);
        form->Ctrl_T->SetEnabled(true);
        // The screen saver is off, as while playing, so the tests that reach an end can check that
        // it comes back on.
        screenSaver.SetActive(false);
        return *graph_;
    }
    // Measured from the track's left edge, so 0 is the start and Span() is the end.
    int KnobOffset() const { return form->VideoBar_XI->Left() - form->VideoPro_XI->Left(); }
    int Span() const { return form->VideoPro_XI->Width() - form->VideoBar_XI->Width(); }
    // Requires exactly one call, so an after-play action that ran twice fails this check too.
    bool AfterPlayRan() const { return power.Calls == std::vector<std::string>{"Suspend"}; }

    win32::FakePowerService power;
    com::ComPtr<FakeGraph> graph_;
};

// The position is inside the 26th second, yet it must show 25, because the shown seconds are
// truncated rather than rounded.
TEST_F(ProgressTickTest, MediaTickMovesTheKnobAndWritesTheTimeText) {
    FakeGraph& graph = PlayFakeGraph(PlayTypes::MediaFile, 100 * Second);
    graph.current = 25 * Second + 9'999'999;
    form->Ctrl_TTimer(nullptr);
    // Computed the same way as KnobOffsetFor, as the position times the travel divided by the
    // length.
    const int offset = static_cast<int>(graph.current * Span() / (100 * Second));
    EXPECT_EQ(KnobOffset(), offset);
    // The fill reaches 4 pixels past the knob's offset.
    EXPECT_EQ(form->VideoGo_XI->Width(), offset + 4);
    EXPECT_EQ(form->Time_L->Caption(), "0:00:25 / 0:01:40") << "whole seconds, truncated";
    // The time caption is placed so that its right edge sits 10 pixels inside the window's right
    // edge.
    EXPECT_EQ(form->Time_L->Left(), form->Width() - form->Time_L->Width() - 10);
    EXPECT_EQ(form->PositionSeconds, 25);
    EXPECT_TRUE(State.PositionReady);
    EXPECT_TRUE(State.IsPlaying);
    EXPECT_TRUE(form->Ctrl_T->Running());
    EXPECT_FALSE(screenSaver.Active()) << "the screen saver stays off while playing";
    EXPECT_TRUE(power.Calls.empty());
}

// One unit before the stop is not the end, and the truncated position is 99 seconds.
TEST_F(ProgressTickTest, MediaAHairShortOfTheEndIsNotYetEnded) {
    FakeGraph& graph = PlayFakeGraph(PlayTypes::MediaFile, 100 * Second);
    graph.current = 100 * Second - 1;
    form->Ctrl_TTimer(nullptr);
    EXPECT_TRUE(State.IsPlaying);
    EXPECT_TRUE(form->Ctrl_T->Running());
    EXPECT_EQ(form->PositionSeconds, 99);
}

// At the end with mode None, the tick stops playback and the timer. It also resets the knob, fill
// and time caption, shows the stopped status text, turns the screen saver back on and runs the
// after-play action.
TEST_F(ProgressTickTest, MediaAtItsEndWithPlayModeNoneStopsAndRunsTheAfterPlayActionOnce) {
    FakeGraph& graph = PlayFakeGraph(PlayTypes::MediaFile, 100 * Second);
    graph.current = 100 * Second;
    form->Ctrl_TTimer(nullptr);
    EXPECT_FALSE(State.IsPlaying);
    EXPECT_FALSE(form->Ctrl_T->Enabled());
    EXPECT_EQ(KnobOffset(), 0);
    EXPECT_EQ(form->VideoGo_XI->Width(), 0);
    EXPECT_EQ(form->Time_L->Caption(), "");
    EXPECT_EQ(form->Status_L->Caption(), "准备完毕");
    EXPECT_EQ(form->PositionSeconds, 100);
    EXPECT_TRUE(screenSaver.Active());
    EXPECT_TRUE(State.PositionReady);
    EXPECT_TRUE(AfterPlayRan());
    // IsPlaying is now false, so this tick does nothing, and the single Suspend call proves the
    // action did not run a second time.
    form->Ctrl_TTimer(nullptr); // a late tick finds nothing playing
    EXPECT_TRUE(AfterPlayRan());
}

// Mode 7 leads to the rest-at-end step. The window stays in the playing state with its timer
// running and the knob at the end of its travel, and no after-play action runs.
TEST_F(ProgressTickTest, MediaWithAnUnknownPlayModeRestsAtItsEnd) {
    State.PlayMode = 7;
    FakeGraph& graph = PlayFakeGraph(PlayTypes::MediaFile, 100 * Second);
    graph.current = 100 * Second;
    form->Ctrl_TTimer(nullptr);
    EXPECT_TRUE(State.IsPlaying);
    EXPECT_TRUE(form->Ctrl_T->Running());
    EXPECT_EQ(KnobOffset(), Span());
    EXPECT_TRUE(screenSaver.Active());
    EXPECT_TRUE(power.Calls.empty());
}

// A stop of 0 counts as the end on the first tick, before anything has played. So every mode only
// stops, and no after-play action runs. PlayFakeGraph replaces the graph on each pass.
TEST_F(ProgressTickTest, AGraphWithNothingToPlayStopsWithoutGoingOn) {
    for (TPlayMode mode : {PlayModes::RepeatOne, PlayModes::Sequential, PlayModes::None}) {
        State.PlayMode = mode;
        PlayFakeGraph(PlayTypes::MediaFile, 0);
        form->Ctrl_TTimer(nullptr);
        EXPECT_FALSE(State.IsPlaying) << mode;
        EXPECT_FALSE(form->Ctrl_T->Enabled()) << mode;
        EXPECT_EQ(form->Time_L->Caption(), "") << mode;
        EXPECT_TRUE(power.Calls.empty()) << "a medium that never played runs no after-play action";
    }
}

// A stream that has not told its length plays on (the time shows no length), shows the length once it tells
// one, and ends where it tells its end.
TEST_F(ProgressTickTest, AStreamWithoutALengthPlaysOnUntilItTellsItsEnd) {
    State.MediaDuration = 0; // as an open leaves a stream whose length was not known
    FakeGraph& graph = PlayFakeGraph(PlayTypes::MediaFile, 0);
    State.VideoTimeText = "0:00:00";
    // While the graph reports no length, the caption's length part stays as VideoTimeText gave it.
    graph.lengthUntold = true;
    graph.current = 3 * Second;
    form->Ctrl_TTimer(nullptr);
    EXPECT_TRUE(State.IsPlaying) << "no length is no end";
    EXPECT_TRUE(form->Ctrl_T->Running());
    EXPECT_EQ(form->Time_L->Caption(), "0:00:03 / 0:00:00");
    // Once the graph tells a 90-second stop, the tick rewrites the length part as 0:01:30, and the
    // knob's offset follows 4 of 90 seconds.
    graph.lengthUntold = false;
    graph.stop = 90 * Second;
    graph.current = 4 * Second;
    form->Ctrl_TTimer(nullptr);
    EXPECT_TRUE(State.IsPlaying);
    EXPECT_EQ(form->Time_L->Caption(), "0:00:04 / 0:01:30");
    EXPECT_EQ(KnobOffset(), static_cast<int>(graph.current * Span() / graph.stop));
    graph.current = graph.stop;
    form->Ctrl_TTimer(nullptr);
    EXPECT_FALSE(State.IsPlaying) << "its end";
    EXPECT_TRUE(AfterPlayRan()) << "it played";
}

// Repeat-one is ignored for picture-in-picture. 10 of 40 seconds puts the knob at a quarter of its
// travel, and the end stops playback and runs the after-play action.
TEST_F(ProgressTickTest, PictureInPictureStopsAtItsEndWhateverThePlayMode) {
    State.PlayMode = PlayModes::RepeatOne;
    FakeGraph& graph = PlayFakeGraph(PlayTypes::Pip, 40 * Second);
    graph.current = 10 * Second;
    form->Ctrl_TTimer(nullptr);
    EXPECT_EQ(KnobOffset(), Span() / 4);
    EXPECT_EQ(form->PositionSeconds, 10);
    graph.current = 40 * Second;
    form->Ctrl_TTimer(nullptr);
    EXPECT_FALSE(State.IsPlaying);
    EXPECT_FALSE(form->Ctrl_T->Enabled());
    EXPECT_TRUE(screenSaver.Active());
    EXPECT_TRUE(AfterPlayRan());
}

// The position is at the end, yet neither tick acts: the first finds nothing playing, and the
// second finds no play type. So nothing is shown, stopped or run.
TEST_F(ProgressTickTest, TicksDoNothingWhileNothingPlays) {
    FakeGraph& graph = PlayFakeGraph(PlayTypes::MediaFile, 100 * Second);
    graph.current = 100 * Second;
    State.IsPlaying = false;
    form->Ctrl_TTimer(nullptr);
    State.PlayType = PlayTypes::Nothing;
    State.IsPlaying = true;
    form->Ctrl_TTimer(nullptr);
    EXPECT_EQ(form->Time_L->Caption(), "");
    EXPECT_TRUE(power.Calls.empty());
    EXPECT_FALSE(screenSaver.Active());
}

// For a media file, the knob follows the graph's position: 50 of 100 seconds is half the travel,
// with the fill 4 pixels beyond. For a DVD, it follows PositionSeconds over DvdTitleLength, so 100
// of 400 is a quarter.
TEST_F(ProgressTickTest, UpdatePositionKnobPlacesTheKnobForEachPlayType) {
    FakeGraph& graph = PlayFakeGraph(PlayTypes::MediaFile, 100 * Second);
    graph.current = 50 * Second;
    form->UpdatePositionKnob();
    EXPECT_EQ(KnobOffset(), Span() / 2);
    EXPECT_EQ(form->VideoGo_XI->Width(), Span() / 2 + 4);
    State.PlayType = PlayTypes::Dvd;
    State.DvdTitleLength = 400;
    form->PositionSeconds = 100;
    form->UpdatePositionKnob();
    EXPECT_EQ(KnobOffset(), Span() / 4);
    // With a title length of 0, there is nothing to divide by, so the knob keeps its last place.
    State.DvdTitleLength = 0; // unknown: the knob stays
    form->PositionSeconds = 300;
    form->UpdatePositionKnob();
    EXPECT_EQ(KnobOffset(), Span() / 4);
}

TEST_F(ProgressTickTest, AClickOnThePositionTrackSeeksThere) {
    FakeGraph& graph = PlayFakeGraph(PlayTypes::MediaFile, 100 * Second);
    // The click is aimed where the knob's centre would be at half the travel, so PlaceKnobAt puts
    // the knob's offset at Span()/2.
    const int x = Span() / 2 + form->VideoBar_XI->Width() / 2;
    form->VideoPro_XI->SetEnabled(true);
    QTest::mouseClick(form->VideoPro_XI, Qt::LeftButton, {}, QPoint(x, 2));
    EXPECT_EQ(KnobOffset(), Span() / 2);
    ASSERT_EQ(graph.seeks.size(), 1u);
    // The seek target is the stop times the knob's offset divided by the travel, computed here in
    // the same integer order.
    EXPECT_EQ(graph.seeks[0], 100 * Second * (Span() / 2) / Span());
}

TEST_F(ProgressTickTest, TheVolumeStripSetsTheLevelAndShowsItWhileHeld) {
    form->SoundPro_XI->SetEnabled(true);
    const int span = form->SoundPro_XI->Width() - form->SoundBar_XI->Width();
    const int x = span / 2 + form->SoundBar_XI->Width() / 2;
    // The level is the offset as a fraction of the travel, times 100, cut to a whole number.
    const int level = static_cast<int>(static_cast<double>(span / 2) / span * 100);
    // A press places the knob and sets the level, and the volume caption shows the level only
    // while the button is held.
    QTest::mousePress(form->SoundPro_XI, Qt::LeftButton, {}, QPoint(x, 2));
    EXPECT_EQ(State.SoundLevel, level);
    EXPECT_EQ(form->Volume_L->Caption(), std::to_string(level) + "%");
    EXPECT_EQ(form->SoundBar_XI->Left() - form->SoundPro_XI->Left(), span / 2);
    QTest::mouseRelease(form->SoundPro_XI, Qt::LeftButton, {}, QPoint(x, 2));
    EXPECT_EQ(form->Volume_L->Caption(), "");
    // Dragging the knob to the far right with the button held: full volume.
    form->SoundBar_XIMouseMove(nullptr, ssLeft, 1000, 3);
    EXPECT_EQ(State.SoundLevel, 100);
    EXPECT_EQ(form->Volume_L->Caption(), "100%");
    // Without a button held, even a large move to the left changes nothing.
    form->SoundBar_XIMouseMove(nullptr, 0, -1000, 3);
    EXPECT_EQ(State.SoundLevel, 100) << "no button held, nothing changes";
}

// A real medium through the media graph: the timer moves the knob while it plays, and at its end the tick
// stops it.
TEST_F(ProgressTickTest, ARealFileMovesTheKnobWhilePlayingAndEndsAtItsEnd) {
    // A real MP4 fixture opened through the media graph, with the timer set up as an open would
    // leave it.
    ASSERT_TRUE(OpenMediaFile(testing_support::MediaFile(testing_support::MediaFixture::Mp4H264Aac)));
    State.VideoTimeText = "0:00:02";
    form->Ctrl_T->SetInterval(30);
    form->Ctrl_T->SetEnabled(true);
    // First, wait until the ticks have moved the knob off the start.
    ASSERT_TRUE(testing_support::WaitUntil([&] { return KnobOffset() > 0; }));
    const int first = form->VideoBar_XI->Left();
    // Then wait for more than 2 pixels of further movement, or for the end, so that a very short
    // clip cannot hang the wait.
    ASSERT_TRUE(testing_support::WaitUntil([&] { return form->VideoBar_XI->Left() > first + 2 || !State.IsPlaying; }));
    EXPECT_NE(form->VideoBar_XI->Left(), first) << "the knob follows playback";
    ASSERT_TRUE(testing_support::WaitUntil([&] { return !State.IsPlaying; })) << "the end was found";
    EXPECT_TRUE(AfterPlayRan());
    // PositionSeconds keeps the last whole second reached, which is 2 for this fixture.
    EXPECT_EQ(form->PositionSeconds, 2);
    EXPECT_FALSE(form->Ctrl_T->Enabled());
}

// A 1.6-second tone has a rounded length of 2 seconds, which the next assertion relies on.
TEST_F(ProgressTickTest, AudioTickFollowsTheStreamAndEndsAtItsOwnEndNotAtTheRoundedLength) {
    const std::string file = testing_support::FixtureFolder() + "/progress-tone.wav";
    ASSERT_TRUE(testing_support::MakeToneFile(file, testing_support::AudioFormat::Wav, 1.6));
    ASSERT_TRUE(PlayAudioFile(file));
    ASSERT_EQ(State.AudioSeconds, 2);
    State.AudioTimeText = "0:00:02";
    // Held at 1.55 s, which rounds to the length: the last twentieth of a second is still to play.
    bass::BASS_ChannelPause(State.BassStream);
    bass::BASS_ChannelSetPosition(State.BassStream, bass::BASS_ChannelSeconds2Bytes(State.BassStream, 1.55),
                                  bass::BASS_POS_BYTE);
    // The shown audio second is rounded, so 1.55 shows 2 of 2 and puts the knob at full travel.
    // The stream itself has not ended, though, so playback goes on and no after-play action runs.
    form->Ctrl_TTimer(nullptr);
    EXPECT_EQ(form->Time_L->Caption(), "0:00:02 / 0:00:02");
    EXPECT_EQ(form->AudioPositionSeconds, 2);
    EXPECT_EQ(KnobOffset(), Span());
    EXPECT_TRUE(State.IsPlaying) << "not the end yet";
    EXPECT_TRUE(power.Calls.empty());
    // 0.7 seconds rounds to 1, which is 1 of 2 seconds, so the knob moves back to half its travel.
    bass::BASS_ChannelSetPosition(State.BassStream, bass::BASS_ChannelSeconds2Bytes(State.BassStream, 0.7),
                                  bass::BASS_POS_BYTE);
    form->Ctrl_TTimer(nullptr);
    EXPECT_EQ(form->Time_L->Caption(), "0:00:01 / 0:00:02");
    EXPECT_EQ(KnobOffset(), Span() / 2);
    // Playing on from there, the timer finds the stream's end.
    bass::BASS_ChannelPlay(State.BassStream, bass::FALSE);
    form->Ctrl_T->SetInterval(1);
    form->Ctrl_T->SetEnabled(true);
    ASSERT_TRUE(testing_support::WaitUntil([&] { return !State.IsPlaying; }));
    EXPECT_TRUE(AfterPlayRan());
    EXPECT_EQ(form->Time_L->Caption(), "");
    EXPECT_EQ(form->Status_L->Caption(), "准备完毕");
    // Ending an audio play frees its stream, and the stream handle goes back to 0.
    EXPECT_EQ(State.BassStream, 0u) << "the stream was stopped and freed";
    EXPECT_EQ(KnobOffset(), 0);
    EXPECT_FALSE(form->Ctrl_T->Enabled());
}

// The audio tick comes a hundred times a second and shows a new time about once a second: a tick within the
// second the last one showed moves nothing (the knob stays where it is), while a position in another second,
// later or earlier (a seek back), is shown at the next tick.
TEST_F(ProgressTickTest, AudioTickShowsEachNewSecondAndNothingInBetween) {
    // A 4-second tone. The position is held paused, and each tick sees exactly the position set by
    // holdAt.
    const std::string file = testing_support::FixtureFolder() + "/progress-quiet.wav";
    ASSERT_TRUE(testing_support::MakeToneFile(file, testing_support::AudioFormat::Wav, 4.0));
    ASSERT_TRUE(PlayAudioFile(file));
    State.AudioTimeText = "0:00:04";
    bass::BASS_ChannelPause(State.BassStream);
    const auto holdAt = [](double Seconds) {
        bass::BASS_ChannelSetPosition(State.BassStream,
                                      bass::BASS_ChannelSeconds2Bytes(State.BassStream, Seconds),
                                      bass::BASS_POS_BYTE);
    };
    holdAt(1.1);
    form->Ctrl_TTimer(nullptr);
    ASSERT_EQ(form->Time_L->Caption(), "0:00:01 / 0:00:04");
    const int shown = KnobOffset();
    // The knob is put back at the start, so any later tick that places the knob can be seen.
    form->VideoBar_XI->SetLeft(form->VideoPro_XI->Left());
    // 1.45 seconds still rounds to 1, the second already shown, so the tick places nothing and the
    // knob stays at 0.
    holdAt(1.45);
    form->Ctrl_TTimer(nullptr);
    EXPECT_EQ(KnobOffset(), 0) << "a tick within the shown second places nothing";
    EXPECT_EQ(form->Time_L->Caption(), "0:00:01 / 0:00:04");
    // 1.6 seconds rounds to 2, a new second, so both the caption and the knob move forward.
    holdAt(1.6);
    form->Ctrl_TTimer(nullptr);
    EXPECT_EQ(form->Time_L->Caption(), "0:00:02 / 0:00:04");
    EXPECT_GT(KnobOffset(), shown);
    EXPECT_EQ(form->AudioPositionSeconds, 2);
    // 0.2 seconds rounds to 0, an earlier second, so a seek back is shown just like a move
    // forward.
    holdAt(0.2);
    form->Ctrl_TTimer(nullptr);
    EXPECT_EQ(form->Time_L->Caption(), "0:00:00 / 0:00:04") << "a seek back is shown";
    EXPECT_EQ(KnobOffset(), 0);
    EXPECT_EQ(form->AudioPositionSeconds, 0);
    EXPECT_TRUE(State.PositionReady);
}

// --- Every seek shows where it went at once. ---

void GotoSevenSeconds(win32::HWND, std::int32_t, std::int64_t, std::int32_t, std::int64_t* Seconds,
                      std::uint8_t* Cancelled) {
    *Seconds = 7;
    *Cancelled = 0;
}

// The window must be active for the key click to reach its shortcuts. Each key is sent with Ctrl
// held.
void Keys(TestMainForm& Form, Qt::Key Key) {
    Form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    QTest::keyClick(&Form, Key, Qt::ControlModifier);
}

// The knob dragged by a quarter of its travel and let go.
void DragPositionKnob(TestMainForm& Form) {
    // The mouse-move x is relative to the knob. Moving to half the knob's width plus `by` shifts
    // the knob by `by`, a quarter of its travel.
    TControl* knob = Form.VideoBar_XI;
    const int by = (Form.VideoPro_XI->Width() - knob->Width()) / 4;
    knob->OnMouseDown(knob, mbLeft, ssLeft, 5, 5);
    knob->OnMouseMove(knob, ssLeft, knob->Width() / 2 + by, 5);
    knob->OnMouseUp(knob, mbLeft, 0, 5, 5);
}

// The seek member performs one way of seeking on the window. Pair chooses between a
// picture-in-picture pair and a single file.
struct SeekWay {
    const char* name;
    bool pair; // a picture-in-picture pair, else a file
    std::function<void(TestMainForm&)> seek;
};
// Lets gtest print a SeekWay parameter by its name, since the std::function member cannot be
// printed.
void PrintTo(const SeekWay& Way, std::ostream* Out) {
    *Out << Way.name;
}

// Two 10 s files, a file or a pair, paused at 3 s with that time shown, as the last tick before the pause
// left it. No tick runs while paused: what the window shows after a seek is the seek's own doing.
class SeekShownAtOnce : public ui_testing::MainFormTest, public ::testing::WithParamInterface<SeekWay> {
protected:
    // The goto dialog is replaced by GotoSevenSeconds, so a goto answers 7 seconds without any
    // dialog. TearDown puts the real creator back.
    void SetUp() override {
        MainFormTest::SetUp();
        GotoMediaForm = &GotoSevenSeconds;
        WriteIni(DefaultIniText());
        Run();
        Application().SetHandle(form->Handle());
    }
    void TearDown() override {
        MainFormTest::TearDown();
        Application().SetHandle(nullptr);
        GotoMediaForm = &CreateGotoMediaForm;
    }
    // A single file is opened through the file dialog with chosenFiles. A pair is opened through
    // OpenPip and shown with ShowPipOpened. Either way, it is paused and sent to 3 seconds.
    void PlayPausedAtThreeSeconds() {
        const std::string a = Copy(ui_testing::LongClip(), "a.mp4");
        if (GetParam().pair) {
            State.pipMediaFileA = a;
            State.pipMediaFileB = Copy(ui_testing::LongClip(), "b.mp4");
            ASSERT_TRUE(OpenPip(State.pipMediaFileA, State.pipMediaFileB));
            form->ShowPipOpened();
        } else {
            chosenFiles = {a};
            form->OpenFileDialog();
        }
        ASSERT_TRUE(State.IsPlaying);
        form->PauseCommand();
        ASSERT_TRUE(State.IsPaused);
        // One tick after the goto shows 3 seconds, the way the last tick before a pause would.
        // After that, no tick runs.
        GotoSeconds(3);
        form->Ctrl_TTimer(nullptr);
        ASSERT_EQ(form->Time_L->Caption(), "0:00:03 / 0:00:10");
    }
    int KnobOffset() const { return form->VideoBar_XI->Left() - form->VideoPro_XI->Left(); }
    int Span() const { return form->VideoPro_XI->Width() - form->VideoBar_XI->Width(); }
};

// Each way of seeking must move the position away from 3 seconds, and must at once update the
// caption, knob, fill and PositionSeconds from the graph's real position, while the window stays
// paused.
TEST_P(SeekShownAtOnce, WhilePaused) {
    PlayPausedAtThreeSeconds();
    GetParam().seek(*form);
    std::int64_t current = 0, stop = 0;
    State.MediaSeeking->GetCurrentPosition(&current);
    State.MediaSeeking->GetStopPosition(&stop);
    // Guards against a seek that stayed put, since a seek that did not move would pass every check
    // below.
    ASSERT_NE(current / Second, 3) << "the seek went nowhere";
    std::int64_t h = 0, m = 0, s = 0;
    RefTimeToHms(h, m, s, current);
    EXPECT_EQ(form->Time_L->Caption(), HmsText(h, m, s) + " / 0:00:10");
    EXPECT_EQ(KnobOffset(), KnobOffsetFor(current, stop, Span()));
    EXPECT_EQ(form->VideoGo_XI->Width(), KnobOffset() + 4);
    EXPECT_EQ(form->PositionSeconds, current / Second) << "the position a close keeps";
    EXPECT_TRUE(State.IsPaused);
}

// Each seek is tried from its menu item and from its Ctrl key. The position strip is also clicked
// at three quarters, the knob is dragged by a quarter, and two ways are tried on a pair.
INSTANTIATE_TEST_SUITE_P(
    Ways, SeekShownAtOnce,
    ::testing::Values(SeekWay{"GotoItem", false, [](TestMainForm& F) { F.pGoto->Click(); }},
                      SeekWay{"GotoKey", false, [](TestMainForm& F) { Keys(F, Qt::Key_G); }},
                      SeekWay{"ForwardItem", false, [](TestMainForm& F) { F.pForward->Click(); }},
                      SeekWay{"ForwardKey", false, [](TestMainForm& F) { Keys(F, Qt::Key_Right); }},
                      SeekWay{"BackwardItem", false, [](TestMainForm& F) { F.pBackward->Click(); }},
                      SeekWay{"BackwardKey", false, [](TestMainForm& F) { Keys(F, Qt::Key_Left); }},
                      SeekWay{"PositionStrip", false,
                              [](TestMainForm& F) {
                                  // Aims the click at three quarters of the knob's travel, in the
                                  // strip's own coordinates.
                                  const int x = (F.VideoPro_XI->Width() - F.VideoBar_XI->Width()) * 3 / 4;
                                  QTest::mouseClick(F.VideoPro_XI, Qt::LeftButton, {}, QPoint(x, 2));
                              }},
                      SeekWay{"PositionKnob", false, &DragPositionKnob},
                      SeekWay{"ForwardKeyOnAPair", true, [](TestMainForm& F) { Keys(F, Qt::Key_Right); }},
                      SeekWay{"GotoItemOnAPair", true, [](TestMainForm& F) { F.pGoto->Click(); }}),
    testing_support::CaseName());

// A frame step of a paused file just before a second's end shows the next second.
TEST_F(ProgressTickTest, AFrameStepShowsTheTimeOfTheFrameItShows) {
    chosenFiles = {ui_testing::LongClip()};
    form->OpenFileDialog();
    ASSERT_TRUE(State.IsPlaying);
    form->PauseCommand();
    // The position is one hundredth of a second before 2 seconds, which still shows 1, so the next
    // frame crosses into second 2.
    std::int64_t almost = 2 * Second - Second / 100;
    // Sets only the current position, absolutely, and leaves the stop as it is.
    State.MediaSeeking->SetPositions(&almost, dshow::AM_SEEKING_AbsolutePositioning, nullptr,
                                     dshow::AM_SEEKING_NoPositioning);
    form->Ctrl_TTimer(nullptr);
    ASSERT_EQ(form->Time_L->Caption(), "0:00:01 / 0:00:10");
    const int before = KnobOffset();
    form->pNextframe->Click();
    std::int64_t current = 0;
    State.MediaSeeking->GetCurrentPosition(&current);
    ASSERT_GE(current, 2 * Second);
    EXPECT_EQ(form->Time_L->Caption(), "0:00:02 / 0:00:10");
    EXPECT_GE(KnobOffset(), before);
    EXPECT_EQ(form->PositionSeconds, 2);
    EXPECT_TRUE(State.IsPaused);
}

// --- The continuations at the end of a medium, through real opens. ---

// What the play-list window is told at each continuation, with what plays at that moment.
struct Continuation {
    // Direction and index come from the message's WParam and LParam. The other fields record what
    // was playing when the message arrived.
    int direction;
    int index;
    TPlayType playType;
    std::string file;
    bool playing;
    std::string status;
};

class ContinuationTest : public ProgressTickTest {
protected:
    void SetUp() override {
        ProgressTickTest::SetUp();
        // The handler runs when the message arrives, so each record captures the play type, file,
        // playing flag and status text at that exact moment.
        playList.SetMessageHandler(WM_PLAYLIST_SETCURRENT, [this](TMessage& Message) {
            seen.push_back({static_cast<int>(Message.WParam), static_cast<int>(Message.LParam), State.PlayType,
                            State.CurrentMediaFile, State.IsPlaying, form->Status_L->Caption()});
        });
        // Pointing the play-list handle at this window routes the continuation messages to the
        // handler above.
        State.PlayListWindowHandle = playList.Handle();
    }
    void TearDown() override {
        // Cleared before the base teardown, while the play-list window still exists.
        State.PlayListWindowHandle = nullptr;
        ProgressTickTest::TearDown();
    }
    // Files become the play list and its first entry plays in Mode.
    void PlayList(const std::vector<std::string>& Files, TPlayMode Mode) {
        // The files become the play list in order. Entry 0 then plays in the given mode, and it
        // must start playing.
        TStringList list;
        for (const auto& file : Files)
            list.Add(file);
        form->SetPlayList(list);
        State.PlayMode = Mode;
        form->PlayPlayListEntry(0);
        ASSERT_TRUE(State.IsPlaying);
    }
    bool WaitForContinuations(std::size_t Count) {
        // Real media plays to its end here, so the wait allows up to 30 seconds.
        return testing_support::WaitUntil([&] { return seen.size() >= Count; }, std::chrono::seconds(30));
    }

    TForm playList;
    std::vector<Continuation> seen;
};

// In sequential mode, after entry 0 come 1 and 2, and then the list wraps to 0. Each message has
// direction 0, arrives with the new entry already playing, and carries the playing status text.
// Entry 1 is a WAV file, so it plays as audio.
TEST_F(ContinuationTest, SequentialModePlaysTheEntriesInTurnAndWrapsToTheFirst) {
    const std::string a = Clip("a.mp4"), b = Tone("b.wav", 1.0), c = Clip("c.mp4");
    PlayList({a, b, c}, PlayModes::Sequential);
    ASSERT_TRUE(WaitForContinuations(3));
    const std::vector<std::pair<int, std::string>> expected{{1, b}, {2, c}, {0, a}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].direction, 0) << i;
        EXPECT_EQ(seen[i].index, expected[i].first) << i;
        EXPECT_EQ(seen[i].file, expected[i].second) << i;
        EXPECT_TRUE(seen[i].playing) << i;
        EXPECT_EQ(seen[i].status, "播放中") << i;
    }
    EXPECT_EQ(seen[0].playType, PlayTypes::Audio);
    EXPECT_EQ(seen[1].playType, PlayTypes::MediaFile);
    EXPECT_TRUE(power.Calls.empty()) << "a continuing play mode runs no after-play action";
}

TEST_F(ContinuationTest, RepeatOneOpensTheSameFileAgain) {
    const std::string a = Clip("a.mp4"), b = Clip("b.mp4");
    PlayList({a, b}, PlayModes::RepeatOne);
    // The seeking interface from the first open is kept, so the test can tell whether the repeat
    // made a new one.
    const com::ComPtr<dshow::IMediaSeeking> first = State.MediaSeeking;
    ASSERT_TRUE(WaitForContinuations(1));
    EXPECT_EQ(seen[0].index, 0);
    EXPECT_EQ(seen[0].file, a);
    EXPECT_TRUE(seen[0].playing);
    // A different seeking interface shows that the same file was opened again, and the play rate
    // is back at 1.0.
    EXPECT_TRUE(State.MediaSeeking && State.MediaSeeking != first) << "a new open of the same file";
    EXPECT_EQ(State.PlayRate, 1.0);
}

TEST_F(ContinuationTest, RepeatOneRestartsAnAudioFileWithoutAStopInBetween) {
    const std::string a = Tone("a.wav", 0.5);
    PlayList({a}, PlayModes::RepeatOne);
    // Records from the first open are cleared, so any screen-saver call from here on would mean
    // that the stopped state was shown between the repeats.
    screenSaver.Calls.clear();
    ASSERT_TRUE(WaitForContinuations(2));
    for (const Continuation& c : seen) {
        EXPECT_EQ(c.index, 0);
        EXPECT_EQ(c.direction, 0);
        EXPECT_EQ(c.playType, PlayTypes::Audio);
        EXPECT_TRUE(c.playing);
    }
    EXPECT_TRUE(screenSaver.Calls.empty()) << "the stopped state was never shown in between";
}

// A random pick must always be an index within the list, and the file it plays must be that
// entry's file.
TEST_F(ContinuationTest, RandomModeOnlyPlaysEntriesOfTheList) {
    const std::vector<std::string> files{Tone("a.wav", 0.3), Tone("b.wav", 0.3), Tone("c.wav", 0.3)};
    PlayList(files, PlayModes::Random);
    ASSERT_TRUE(WaitForContinuations(5));
    for (const Continuation& c : seen) {
        ASSERT_GE(c.index, 0);
        ASSERT_LT(c.index, 3);
        EXPECT_EQ(c.file, files[static_cast<std::size_t>(c.index)]);
        EXPECT_TRUE(c.playing);
    }
}

// With an empty list, both continuing modes find no entry to play. So playback stops, the stopped
// status text is shown, and the after-play action runs once per mode.
TEST_F(ContinuationTest, AnEmptyListAtAContinuingEndStopsAndRunsTheAfterPlayAction) {
    for (TPlayMode mode : {PlayModes::Sequential, PlayModes::Random}) {
        power.Calls.clear();
        State.PlayListFiles->Clear();
        State.PlayListIndex = 0;
        State.PlayMode = mode;
        FakeGraph& graph = PlayFakeGraph(PlayTypes::MediaFile, 10 * Second);
        graph.current = 10 * Second;
        form->Ctrl_TTimer(nullptr);
        EXPECT_FALSE(State.IsPlaying) << mode;
        EXPECT_FALSE(form->Ctrl_T->Enabled()) << mode;
        EXPECT_EQ(form->Status_L->Caption(), "准备完毕") << mode;
        EXPECT_TRUE(AfterPlayRan()) << mode;
    }
    // Pending events are handled, so any queued play-list message would have arrived before seen
    // is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(seen.empty());
}

// An entry that does not open is passed over for the next one, its status text shown meanwhile, with no box:
// nobody picked it just now.
TEST_F(ContinuationTest, AnEntryThatDoesNotOpenIsPassedOverForTheNext) {
    // Two entries fail to open: a path that does not exist and a text file named as AVI. Entry d
    // is a short tone that does open.
    const std::string a = Clip("a.mp4"), missing = tree.Root() + "/missing.mp4";
    const std::string notMedia =
        Copy(testing_support::MediaFile(testing_support::MediaFixture::NotMedia), "text.avi");
    const std::string d = Tone("d.wav", 0.5);
    for (TPlayMode mode : {PlayModes::Sequential, PlayModes::Random}) {
        seen.clear();
        PlayList({a, missing, notMedia, d}, mode);
        // Wait until the latest continuation is one that plays, which ends a run of failed
        // entries.
        ASSERT_TRUE(testing_support::WaitUntil([&] { return !seen.empty() && seen.back().playing; },
                                               std::chrono::seconds(30)));
        // Every failed entry was reported with the failure status text while it was current.
        for (const Continuation& c : seen) {
            if (c.playing)
                continue;
            EXPECT_TRUE(c.file == missing || c.file == notMedia) << c.file;
            EXPECT_EQ(c.status, "无效或错误的媒体文件!");
        }
        // In sequential order, entries 1 and 2 fail and entry 3, the tone, plays as audio.
        if (mode == PlayModes::Sequential) {
            ASSERT_EQ(seen.size(), 3u);
            EXPECT_EQ(seen[0].index, 1);
            EXPECT_EQ(seen[1].index, 2);
            EXPECT_EQ(seen[2].index, 3);
            EXPECT_EQ(seen[2].file, d);
            EXPECT_EQ(State.PlayType, PlayTypes::Audio);
        }
        EXPECT_TRUE(State.IsPlaying) << "a random pick may be any entry that plays";
        EXPECT_TRUE(form->Ctrl_T->Enabled());
        // Stops between the two modes, so that the second pass starts from the stopped state.
        form->StopByType();
    }
    // No message box was shown for any failed entry, and no after-play action ran.
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(power.Calls.empty());
}

// A list whose entries all fail is tried once round and then rests stopped, with no loop and no after-play
// action.
TEST_F(ContinuationTest, AListOfEntriesThatDoNotOpenIsTriedOnceRound) {
    const std::string a = Clip("a.mp4");
    PlayList({a, tree.Root() + "/missing.mp4", tree.Root() + "/gone.mp3"}, PlayModes::Sequential);
    // Entry a is deleted after it has opened, so the wrap back to index 0 fails as well.
    std::filesystem::remove(a);
    ASSERT_TRUE(WaitForContinuations(3));
    // A short wait shows that no further open is tried after one round.
    QTest::qWait(300);
    ASSERT_EQ(seen.size(), 3u) << "nothing is opened again";
    EXPECT_EQ(seen[0].index, 1);
    EXPECT_EQ(seen[1].index, 2);
    EXPECT_EQ(seen[2].index, 0);
    for (const Continuation& c : seen) {
        EXPECT_FALSE(c.playing);
        EXPECT_EQ(c.status, "无效或错误的媒体文件!");
    }
    EXPECT_FALSE(State.IsPlaying);
    EXPECT_FALSE(form->Ctrl_T->Enabled());
    EXPECT_EQ(form->Status_L->Caption(), "无效或错误的媒体文件!");
    EXPECT_TRUE(power.Calls.empty());
    EXPECT_TRUE(boxes.empty());
}

// Repeat-one tries the file again at its end: when the file has gone meanwhile, the play ends there in the
// stopped state (an audio stream is not stopped before the new open, so it must not be left behind ended).
TEST_F(ContinuationTest, RepeatOneOfAFileDeletedWhileItPlaysStopsWithoutALoop) {
    // Checked for both an audio file and a video file. Each is deleted while it plays, so the
    // repeat-one open at its end fails.
    for (const std::string& file : {Tone("a.wav", 0.5), Clip("b.mp4")}) {
        seen.clear();
        PlayList({file}, PlayModes::RepeatOne);
        std::filesystem::remove(file);
        ASSERT_TRUE(WaitForContinuations(1)) << file;
        QTest::qWait(300);
        // After the one failed reopen, no tick tries again, and the window is fully stopped with
        // no stream or graph left.
        EXPECT_EQ(seen.size(), 1u) << file << ": tried once, not again at every tick";
        EXPECT_FALSE(State.IsPlaying) << file;
        EXPECT_EQ(State.BassStream, 0u) << file;
        EXPECT_FALSE(State.GraphBuilder) << file;
        EXPECT_FALSE(form->Ctrl_T->Enabled()) << file;
        EXPECT_EQ(form->Status_L->Caption(), "无效或错误的媒体文件!") << file;
        EXPECT_EQ(form->Time_L->Caption(), "") << file;
        EXPECT_TRUE(screenSaver.Active()) << file;
        EXPECT_TRUE(power.Calls.empty()) << file << ": no after-play action for a file that did not open";
    }
}

TEST_F(ContinuationTest, TheNextEntryOfAListPlayingInFullScreenStaysInFullScreen) {
    // With FullScreenAtonce set, an opened medium goes straight into full screen, and the next
    // entry must keep it.
    WriteIni(DefaultsWith("FullScreenAtonce", "1"));
    const std::string a = Clip("a.mp4"), b = Clip("b.mp4");
    PlayList({a, b}, PlayModes::Sequential);
    ASSERT_TRUE(form->IsFullScreen) << "the first entry went into full screen";
    ASSERT_TRUE(WaitForContinuations(1));
    EXPECT_EQ(seen[0].index, 1);
    EXPECT_TRUE(seen[0].playing);
    EXPECT_TRUE(form->IsFullScreen);
}

} // namespace
