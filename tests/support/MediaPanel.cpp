#include "tests/support/MediaPanel.h"

#include <cstdlib>
#include <thread>

#include <QApplication>

#include <gtest/gtest.h>

#include "tests/support/MediaFixtures.h"
#include "tests/support/QtApp.h"

namespace testing_support {

bool WaitUntil(const std::function<bool()>& Condition, std::chrono::milliseconds Limit) {
    const auto end = std::chrono::steady_clock::now() + Limit;
    while (std::chrono::steady_clock::now() < end) {
        QApplication::processEvents();
        if (Condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void Pump(std::chrono::milliseconds Time) {
    WaitUntil([] { return false; }, Time);
}

dshow::LONGLONG PositionOf(dshow::IMediaSeeking* Seeking) {
    dshow::LONGLONG position = -1;
    EXPECT_EQ(Seeking->GetCurrentPosition(&position), com::S_OK);
    return position;
}

Advance MeasureAdvance(dshow::IMediaSeeking* Seeking, std::chrono::milliseconds Time) {
    const auto wallStart = std::chrono::steady_clock::now();
    const dshow::LONGLONG start = PositionOf(Seeking);
    Pump(Time);
    const dshow::LONGLONG advanced = PositionOf(Seeking) - start;
    const auto wall = std::chrono::steady_clock::now() - wallStart;
    return {advanced, std::chrono::duration_cast<std::chrono::microseconds>(wall).count() * 10};
}

bool NearColour(unsigned Pixel, Rgb Want, int Tolerance) {
    return std::abs(qRed(Pixel) - Want.r) <= Tolerance && std::abs(qGreen(Pixel) - Want.g) <= Tolerance &&
           std::abs(qBlue(Pixel) - Want.b) <= Tolerance;
}

double Combing(const QImage& Picture) {
    const QImage grey = Picture.convertToFormat(QImage::Format_Grayscale8);
    if (grey.height() < 3 || grey.width() < 1)
        return 0.0;
    long long teeth = 0;
    for (int y = 1; y + 1 < grey.height(); ++y) {
        const uchar* above = grey.constScanLine(y - 1);
        const uchar* row = grey.constScanLine(y);
        const uchar* below = grey.constScanLine(y + 1);
        for (int x = 0; x < grey.width(); ++x) {
            const int a = above[x], b = row[x], c = below[x];
            if (std::abs(a - c) < 40 && std::abs(b - a) > 80 && std::abs(b - c) > 80)
                ++teeth;
        }
    }
    return static_cast<double>(teeth) / (static_cast<double>(grey.width()) * (grey.height() - 2));
}

::testing::AssertionResult CombedAsSaid(const QImage& Picture, bool Combed) {
    const double combing = Combing(Picture);
    if (Combed ? combing > 0.02 : combing < 0.002)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "a share of " << combing << " combed";
}

} // namespace testing_support
