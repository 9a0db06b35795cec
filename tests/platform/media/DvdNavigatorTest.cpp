// The navigator on the authored disc, read by the test itself (no pipeline): the disc's facts, the stream it
// gives the demuxer, and what it says is on the screen for a playback position on its timeline.

#include "platform/media/DvdNavigator.h"

#include <chrono>
#include <optional>
#include <set>

#include <gtest/gtest.h>

#include "platform/media/Interfaces.h"
#include "tests/support/CaseName.h"
#include "tests/support/DvdFixtures.h"

namespace {

using dshow::DvdNavigator;
using dshow::DvdScreen;
using dshow::DvdStep;
using Domain = DvdScreen::Domain;

constexpr std::int64_t Second = 90000;

std::int64_t Scr(const DvdStep& Step) {
    const std::uint8_t* p = Step.Data.data() + 4;
    return (static_cast<std::int64_t>((p[0] >> 3) & 7) << 30) | (static_cast<std::int64_t>(p[0] & 3) << 28) |
           (static_cast<std::int64_t>(p[1]) << 20) | (static_cast<std::int64_t>((p[2] >> 3) & 0x1F) << 15) |
           (static_cast<std::int64_t>(p[2] & 3) << 13) | (static_cast<std::int64_t>(p[3]) << 5) |
           ((p[4] >> 3) & 0x1F);
}

// The presentation time of the first packet of a pack, in 90 kHz ticks; -1 when it has none.
std::int64_t Pts(const DvdStep& Step) {
    const std::uint8_t* d = Step.Data.data();
    const std::size_t at = 14 + (d[13] & 7);
    if (at + 14 > Step.Data.size() || (d[at + 7] & 0x80) == 0)
        return -1;
    const std::uint8_t* p = d + at + 9;
    return (static_cast<std::int64_t>((p[0] >> 1) & 7) << 30) | (static_cast<std::int64_t>(p[1]) << 22) |
           (static_cast<std::int64_t>(p[2] >> 1) << 15) | (static_cast<std::int64_t>(p[3]) << 7) |
           (p[4] >> 1);
}

// The stream and sub-stream numbers of the packets in a pack (sub-streams of private stream 1 as 0xBD00 + n).
std::set<int> Streams(const DvdStep& Step) {
    std::set<int> streams;
    const std::uint8_t* d = Step.Data.data();
    std::size_t at = 14 + (d[13] & 7);
    while (at + 9 < Step.Data.size() && d[at] == 0 && d[at + 1] == 0 && d[at + 2] == 1) {
        const int id = d[at + 3];
        const std::size_t length = (static_cast<std::size_t>(d[at + 4]) << 8) | d[at + 5];
        streams.insert(id == 0xBD ? 0xBD00 + d[at + 9 + d[at + 8]] : id);
        at += 6 + length;
    }
    return streams;
}

class Navigator : public ::testing::Test {
protected:
    void SetUp() override {
        navigator = DvdNavigator::Open(testing_support::DvdDisc());
        ASSERT_TRUE(navigator);
    }
    // Reads until a still picture, the end, a failure or Limit blocks; the blocks go to OnBlock.
    DvdStep::Kind ReadOn(const std::function<void(const DvdStep&)>& OnBlock = {}, int Limit = 100000) {
        for (int i = 0; i < Limit; ++i) {
            const DvdStep step = navigator->Read();
            if (step.kind == DvdStep::Kind::Block && OnBlock)
                OnBlock(step);
            if (step.kind == DvdStep::Kind::StillBegins || step.kind == DvdStep::Kind::End ||
                step.kind == DvdStep::Kind::Failed)
                return step.kind;
        }
        return DvdStep::Kind::Changes;
    }
    std::shared_ptr<DvdNavigator> navigator;
};

TEST_F(Navigator, TheDiscsFactsComeFromItsIfoFiles) {
    EXPECT_EQ(navigator->Titles(), 2);
    ASSERT_NE(navigator->Title(1), nullptr);
    EXPECT_EQ(navigator->Title(1)->Chapters, 3);
    EXPECT_EQ(navigator->Title(1)->Length, 12 * Second);
    EXPECT_EQ(navigator->Title(2)->Chapters, 1);
    EXPECT_EQ(navigator->Title(2)->Length, 6 * Second);
    EXPECT_EQ(navigator->Title(0), nullptr);
    EXPECT_EQ(navigator->Title(3), nullptr);
    const dshow::DvdStreamFacts& set1 = navigator->StreamsOf(Domain::Title, 1);
    EXPECT_EQ(set1.AudioLanguages, (std::vector<std::string>{"en", "de"}));
    EXPECT_EQ(set1.SubpictureLanguages, (std::vector<std::string>{"en", "fr"}));
    EXPECT_EQ(set1.Video.Width, 720);
    EXPECT_EQ(set1.Video.Height, 576);
    EXPECT_EQ(set1.Video.FrameRate, 25);
    EXPECT_EQ(navigator->StreamsOf(Domain::Title, 2).AudioLanguages, (std::vector<std::string>{"en"}));
    EXPECT_TRUE(navigator->StreamsOf(Domain::Title, 2).SubpictureLanguages.empty());
    EXPECT_EQ(navigator->StreamsOf(Domain::ManagerMenu, 0).AudioLanguages.size(), 1U);
}

TEST(NavigatorOpen, NoDiscGivesNothingAndTheReason) {
    std::string reason;
    EXPECT_FALSE(DvdNavigator::Open("/nonexistent/disc", &reason));
    EXPECT_NE(reason.find("/nonexistent/disc"), std::string::npos) << reason;
}

// Before anything is read the disc stands in its first play; its first still picture is the manager menu's.
TEST_F(Navigator, TheDiscStartsInFirstPlayAndStandsInItsMenu) {
    EXPECT_EQ(navigator->Screen().domain, Domain::FirstPlay);
    EXPECT_EQ(ReadOn(), DvdStep::Kind::StillBegins);
    const DvdScreen menu = navigator->Screen();
    EXPECT_EQ(menu.domain, Domain::ManagerMenu);
    EXPECT_EQ(menu.Buttons, 2);
    EXPECT_EQ(menu.Highlighted, 1);
    EXPECT_EQ(navigator->ButtonAt(300, 350), 2);
    EXPECT_EQ(navigator->ButtonAt(10, 10), 0);
    EXPECT_FALSE(navigator->PlayNextChapter()) << "no chapters in a menu";
    EXPECT_FALSE(navigator->SetRate(2.0)) << "menus play at the normal rate";
}

// Title 1 and then title 2 (which follows by itself) come out as one stream: the clock references start at
// the run's start and never go back, and only one audio and one subpicture stream leave, under the first
// number of their kind; the others are padding.
TEST_F(Navigator, TheTitlesComeOutOnOneTimelineWithOneStreamOfEachKind) {
    ASSERT_EQ(ReadOn(), DvdStep::Kind::StillBegins);
    ASSERT_TRUE(navigator->PlayTitle(1));
    std::int64_t first = -1, last = -1;
    bool backwards = false;
    std::set<int> streams;
    EXPECT_EQ(ReadOn([&](const DvdStep& Step) {
                  const std::int64_t scr = Scr(Step);
                  if (first < 0)
                      first = scr;
                  backwards = backwards || scr + Second / 2 < last;
                  last = scr;
                  const std::set<int> here = Streams(Step);
                  streams.insert(here.begin(), here.end());
              }),
              DvdStep::Kind::End);
    EXPECT_NEAR(static_cast<double>(first), DvdNavigator::RunStart, 1.0);
    EXPECT_FALSE(backwards);
    EXPECT_NEAR(static_cast<double>(last - first) / Second, 18.0, 1.0)
        << "12 s of title 1, then 6 s of title 2";
    EXPECT_TRUE(streams.count(0xE0));
    EXPECT_TRUE(streams.count(0xBD80));
    EXPECT_TRUE(streams.count(0xBD20));
    EXPECT_FALSE(streams.count(0xBD81)) << "the second audio stream is not passed on";
    EXPECT_FALSE(streams.count(0xBD21)) << "nor the second subpicture stream";
    EXPECT_TRUE(streams.count(0xBE));
}

struct ScreenCase {
    const char* name;
    double position; // seconds on the timeline after the run's start
    Domain domain;
    int title, chapter;
    double time;
};

class ScreenAtPosition : public Navigator, public ::testing::WithParamInterface<ScreenCase> {};

// What the screen shows follows the playback position, not the reading: title 1 through its chapters; its
// end, held for a moment once title 2 follows by itself, so that a poller finds it; then title 2.
TEST_P(ScreenAtPosition, FollowsThePlaybackPosition) {
    ASSERT_EQ(ReadOn(), DvdStep::Kind::StillBegins);
    ASSERT_TRUE(navigator->PlayTitle(1));
    ASSERT_EQ(ReadOn(), DvdStep::Kind::End);
    navigator->SetEnded(false);
    const ScreenCase& c = GetParam();
    navigator->SetPlaybackClock(
        [&] { return DvdNavigator::RunStart + static_cast<std::int64_t>(c.position * Second); });
    const DvdScreen screen = navigator->Screen();
    EXPECT_EQ(screen.domain, c.domain);
    EXPECT_EQ(screen.Title, c.title);
    EXPECT_EQ(screen.Chapter, c.chapter);
    EXPECT_NEAR(static_cast<double>(screen.Time) / Second, c.time, 0.6);
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenAtPosition,
                         ::testing::Values(ScreenCase{"StartOfTitle1", 0.1, Domain::Title, 1, 1, 0.1},
                                           ScreenCase{"SecondChapter", 5.0, Domain::Title, 1, 2, 5.0},
                                           ScreenCase{"LastChapter", 11.5, Domain::Title, 1, 3, 11.5},
                                           ScreenCase{"EndOfTitle1Held", 12.3, Domain::Title, 1, 3, 12.0},
                                           ScreenCase{"Title2", 14.0, Domain::Title, 2, 1, 2.0}),
                         [](const ::testing::TestParamInfo<ScreenCase>& Info) {
                             return std::string(Info.param.name);
                         });

// Title 2 ends the disc: while the pipeline plays its last picture the title shows, and once all of it was
// played out the disc has stopped.
TEST_F(Navigator, AfterTheEndTheDiscHasStopped) {
    ASSERT_EQ(ReadOn(), DvdStep::Kind::StillBegins);
    ASSERT_TRUE(navigator->PlayTitle(2));
    ASSERT_EQ(ReadOn(), DvdStep::Kind::End);
    navigator->SetPlaybackClock([] { return DvdNavigator::RunStart + Second * 11 / 2; });
    const DvdScreen last = navigator->Screen();
    EXPECT_EQ(last.domain, Domain::Title);
    EXPECT_EQ(last.Title, 2);
    navigator->SetEnded(true);
    EXPECT_EQ(navigator->Screen().domain, Domain::Stop);
}

struct MenuAfterJumpCase {
    const char* name;
    bool (*intoTitle)(DvdNavigator&); // from the manager menu's still
    int menu;
    Domain domain;
    int buttons;
};

bool ByItsButton(DvdNavigator& N) {
    return N.SelectButton(1) && N.ActivateButton();
}
bool ByTitle(DvdNavigator& N) {
    return N.PlayTitle(1);
}
bool ByChapter(DvdNavigator& N) {
    return N.PlayChapter(1, 2);
}

class MenuAfterJump : public Navigator, public ::testing::WithParamInterface<MenuAfterJumpCase> {};

// A menu called a moment after the disc left a menu for a title (by a button, a title or a chapter command)
// stands still with its buttons, as long as no button is chosen: the still picture the disc left is not
// carried over onto the menu's, which would end the title-set menu (and the disc with it) or send the
// manager menu on to its title.
TEST_P(MenuAfterJump, StandsStillAndItsButtonsLightUp) {
    const MenuAfterJumpCase& c = GetParam();
    ASSERT_EQ(ReadOn(), DvdStep::Kind::StillBegins);
    ASSERT_TRUE(c.intoTitle(*navigator));
    ASSERT_EQ(ReadOn({}, 200), DvdStep::Kind::Changes) << "the title plays on";
    ASSERT_EQ(navigator->Screen().domain, Domain::Title);
    ASSERT_TRUE(navigator->ShowMenu(c.menu));
    ASSERT_EQ(ReadOn(), DvdStep::Kind::StillBegins);
    const DvdScreen menu = navigator->Screen();
    EXPECT_EQ(menu.domain, c.domain);
    EXPECT_EQ(menu.Buttons, c.buttons);
    // The still waits for a command; the button chosen is lit at once.
    ASSERT_TRUE(navigator->SelectButton(2));
    std::optional<DvdStep::Highlight> lit;
    for (int i = 0; i < 20 && !lit; ++i)
        lit = navigator->Read().NewHighlight;
    ASSERT_TRUE(lit.has_value());
    EXPECT_EQ(lit->Button, 2);
    EXPECT_EQ(navigator->Screen().domain, c.domain);
}

INSTANTIATE_TEST_SUITE_P(Table, MenuAfterJump,
                         ::testing::Values(MenuAfterJumpCase{"RootMenuAfterAButton", &ByItsButton,
                                                             dshow::DVD_MENU_Root, Domain::TitleSetMenu, 3},
                                           MenuAfterJumpCase{"ChapterMenuAfterATitle", &ByTitle,
                                                             dshow::DVD_MENU_Chapter, Domain::TitleSetMenu,
                                                             3},
                                           MenuAfterJumpCase{"TitleMenuAfterAChapter", &ByChapter,
                                                             dshow::DVD_MENU_Title, Domain::ManagerMenu, 2}),
                         testing_support::CaseName());

// A subpicture stream chosen in a title shows from the picture on the screen: the chosen stream's packs that
// were read ahead of it (and passed over) come again, under the first number of their kind and with the
// clock reference of the last pack passed on. French, chosen at 1.5 s with the disc read to 5 s, has its
// subpicture at 2 s.
TEST_F(Navigator, AStreamChosenInATitleComesAgainFromWhatWasReadAhead) {
    ASSERT_EQ(ReadOn(), DvdStep::Kind::StillBegins);
    ASSERT_TRUE(navigator->PlayTitle(1));
    std::int64_t last = -1;
    while (last < DvdNavigator::RunStart + 5 * Second) {
        const DvdStep step = navigator->Read();
        ASSERT_TRUE(step.kind != DvdStep::Kind::End && step.kind != DvdStep::Kind::Failed) << step.Reason;
        if (step.kind == DvdStep::Kind::Block)
            last = Scr(step);
    }
    navigator->SetPlaybackClock([] { return DvdNavigator::RunStart + Second * 3 / 2; });
    ASSERT_TRUE(navigator->SelectSubpicture(1));
    std::vector<std::int64_t> again; // the times of the subpictures that came again, on the timeline
    for (int i = 0; i < 20; ++i) {
        const DvdStep step = navigator->Read();
        if (step.kind == DvdStep::Kind::Changes)
            continue;
        if (step.kind != DvdStep::Kind::Block || Scr(step) != last || !Streams(step).count(0xBD20))
            break;
        EXPECT_FALSE(Streams(step).count(0xBD21));
        if (const std::int64_t pts = Pts(step); pts >= 0)
            again.push_back(pts);
    }
    ASSERT_FALSE(again.empty()) << "French's subpicture, read past, does not come again";
    for (const std::int64_t pts : again) {
        navigator->SetPlaybackClock([=] { return pts; });
        EXPECT_NEAR(static_cast<double>(navigator->Screen().Time) / Second, 2.0, 0.2)
            << "English's subpictures (at 1 s and 5 s) stay away";
    }
}

// A search in a title (a time to play at, or a rate, which goes on from the time shown) is told at once as
// the time it went to, before the disc is read there: the library alone tells the start of the chapter
// there (4 s) until then. The first unit read there tells the same time.
struct SearchCase {
    const char* name;
    bool rate; // else a time
};
void PrintTo(const SearchCase& Case, std::ostream* Out) {
    *Out << Case.name;
}
class TimeSearched : public Navigator, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(TimeSearched, IsToldAtOnceNotTheChaptersStart) {
    ASSERT_EQ(ReadOn(), DvdStep::Kind::StillBegins);
    ASSERT_TRUE(navigator->PlayTitle(1));
    for (std::int64_t last = -1; last < DvdNavigator::RunStart + 7 * Second;) {
        const DvdStep step = navigator->Read();
        ASSERT_TRUE(step.kind != DvdStep::Kind::End && step.kind != DvdStep::Kind::Failed) << step.Reason;
        if (step.kind == DvdStep::Kind::Block)
            last = Scr(step);
    }
    navigator->SetPlaybackClock([] { return DvdNavigator::RunStart + 6 * Second; });
    const std::int64_t shown = navigator->Screen().Time;
    ASSERT_NEAR(static_cast<double>(shown) / Second, 6.0, 0.6);
    const std::int64_t target = GetParam().rate ? shown : 6 * Second;
    if (GetParam().rate)
        ASSERT_TRUE(navigator->SetRate(2.0));
    else
        ASSERT_TRUE(navigator->PlayAtTime(target));
    const DvdScreen searched = navigator->Screen();
    EXPECT_EQ(searched.domain, Domain::Title);
    EXPECT_EQ(searched.Chapter, 2);
    EXPECT_EQ(searched.Time, target);
    // Read there: the start of the unit holding the target (a group of pictures, 0.6 s on this disc).
    navigator->SetPlaybackClock({});
    ASSERT_EQ(ReadOn({}, 50), DvdStep::Kind::Changes);
    const std::int64_t landed = navigator->Screen().Time;
    EXPECT_LE(landed, target);
    EXPECT_GT(landed, target - 2 * Second / 3);
}

INSTANTIATE_TEST_SUITE_P(Searches, TimeSearched,
                         ::testing::Values(SearchCase{"PlayAtTime", false}, SearchCase{"Rate", true}),
                         testing_support::CaseName());

// The title-set menu's "Resume" goes back to the picture shown when the menu was called, not to where the
// disc had been read to ahead of the playback.
TEST_F(Navigator, AMenusResumeGoesBackToThePictureShown) {
    ASSERT_EQ(ReadOn(), DvdStep::Kind::StillBegins);
    ASSERT_TRUE(navigator->PlayTitle(1));
    std::int64_t first = -1, last = -1;
    while (first < 0 || last - first < 7 * Second) {
        const DvdStep step = navigator->Read();
        ASSERT_NE(step.kind, DvdStep::Kind::End);
        if (step.kind != DvdStep::Kind::Block)
            continue;
        last = Scr(step);
        if (first < 0)
            first = last;
    }
    ASSERT_GT(last - first, 6 * Second) << "read well ahead of the picture";
    navigator->SetPlaybackClock([] { return DvdNavigator::RunStart + 2 * Second; });
    ASSERT_NEAR(static_cast<double>(navigator->Screen().Time) / Second, 2.0, 0.6);
    ASSERT_TRUE(navigator->ShowMenu(dshow::DVD_MENU_Root));
    navigator->SetPlaybackClock({});
    ASSERT_EQ(ReadOn(), DvdStep::Kind::StillBegins);
    ASSERT_TRUE(navigator->SelectButton(2));
    ASSERT_TRUE(navigator->ActivateButton());
    ASSERT_EQ(ReadOn({}, 50), DvdStep::Kind::Changes);
    const DvdScreen resumed = navigator->Screen();
    EXPECT_EQ(resumed.domain, Domain::Title);
    EXPECT_EQ(resumed.Title, 1);
    EXPECT_NEAR(static_cast<double>(resumed.Time) / Second, 2.0, 1.0);
}

// The disc that goes on from its manager menu after a still of DvdMenuPauseSeconds: the time the still stood
// lies on the timeline between the menu and title 1, and the clock references step through it without a
// leap of a second or more (the demuxer takes such a leap for a break in the stream and closes it up, which
// stamped title 1 as due before the still ended).
TEST(NavigatorOnADiscThatPlaysOn, TheMenusStillLiesOnTheTimelineWithoutALeapOfTheClock) {
    const auto navigator = DvdNavigator::Open(testing_support::DvdDiscThatPlaysOn());
    ASSERT_TRUE(navigator);
    std::int64_t last = -1, leap = 0;
    std::optional<std::chrono::steady_clock::time_point> stillBegan;
    double stood = 0; // seconds, as this test saw it
    while (last < DvdNavigator::RunStart + (1 + testing_support::DvdMenuPauseSeconds + 2) * Second) {
        const DvdStep step = navigator->Read();
        ASSERT_TRUE(step.kind != DvdStep::Kind::End && step.kind != DvdStep::Kind::Failed) << step.Reason;
        if (step.kind == DvdStep::Kind::StillBegins)
            stillBegan = std::chrono::steady_clock::now();
        if (step.StillEnded && stillBegan)
            stood = std::chrono::duration<double>(std::chrono::steady_clock::now() - *stillBegan).count();
        if (step.kind != DvdStep::Kind::Block)
            continue;
        const std::int64_t scr = Scr(step);
        if (last >= 0)
            leap = std::max<std::int64_t>(leap, std::llabs(scr - last));
        last = scr;
    }
    ASSERT_GE(stood, testing_support::DvdMenuPauseSeconds - 0.1) << "the menu stood still";
    EXPECT_LT(leap, Second) << "the clock references leap over the still";
    // The menu is a second long; its picture stands until title 1 begins, as long after it as it stood.
    const auto at = [&](double Seconds) {
        navigator->SetPlaybackClock(
            [=] { return DvdNavigator::RunStart + static_cast<std::int64_t>(Seconds * Second); });
        return navigator->Screen();
    };
    double begins = 0;
    while (begins < 10 && at(begins).domain == Domain::ManagerMenu)
        begins += 0.05;
    EXPECT_GE(begins, 1 + stood - 0.1);
    EXPECT_LE(begins, 1 + stood + 1.0);
    const DvdScreen title = at(begins + 0.5);
    EXPECT_EQ(title.domain, Domain::Title);
    EXPECT_EQ(title.Title, 1);
    EXPECT_NEAR(static_cast<double>(title.Time) / Second, 0.5, 0.1);
}

} // namespace
