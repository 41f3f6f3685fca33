#include "common/OtherHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/Strings.h"
#include "platform/api/Exits.h"
#include "platform/api/Graphics.h"

int ccFastRand(int min, int max) {
    if (max < min) {
        std::swap(min, max);
    }
    // Worked out in 64 bits, so even the full int span cannot overflow. The + 1 makes max
    // reachable: 3 to 5 gives a range of 3, remainders 0 to 2 and results 3 to 5.
    const int64_t range = static_cast<int64_t>(max) - min + 1;
    return static_cast<int>(min + std::rand() % range);
}

int ccFastRandSeed(int seed) {
    // The generator's state belongs to the whole process, so any other use of std::rand shifts the
    // sequence a seed gives.
    std::srand(static_cast<unsigned>(seed));
    return 0;
}

namespace {

// A Double as the platform writes it: 17 significant digits, trailing zeros kept.
std::string DoubleText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%#.17lg", value);
    return buffer;
}

// A comma every groupSize characters left of position point, counting back from it.
void InsertGroupCommas(std::string& text, int point, int groupSize) {
    point = std::min(point, static_cast<int>(text.size()));
    while (point > groupSize) {
        // Working from right to left keeps the positions still to come valid after each insert.
        // With groups of 3, "1234567" and point 7 get commas at 4 and then 1, giving "1,234,567";
        // a point of 3 stops the loop, so no comma leads the text.
        point -= groupSize;
        text.insert(static_cast<size_t>(point), ",");
    }
}

} // namespace

std::string ccFormatNumber(double value, int decimals, int groupSize, int width) {
    std::string text = DoubleText(value);
    const size_t dot = text.find('.');
    const int point = dot == std::string::npos ? -1 : static_cast<int>(dot);
    if (decimals == 0) {
        // With -1 the cut below ends just before the point, and the field below comes to exactly
        // width.
        decimals = -1;
    }
    // For 1234.567 and 2 decimals, point is 4 and 7 characters stay: "1234.56". Only the right end
    // goes, so point still holds for the grouping.
    text = Left(text, point + decimals + 1);
    if (groupSize > 0) {
        InsertGroupCommas(text, point, groupSize);
    }
    if (width != 0) {
        // The commas are already in the text and use up room: "1,234.56" needs a width of at least
        // 5 with 2 decimals, where "1234.56" needs 4.
        const int field = width + decimals + 1;
        if (TextLength(text) > field) {
            text = "Error";
        }
        text = RSet(text, field);
    }
    return text;
}

float ccRoundFloat(float value, int places) {
    const double v = value;
    // trunc cuts towards zero, so the half must carry the value's sign: -2.5 becomes -3.0 and
    // stays -3.
    const double half = v > 0.0 ? 0.5 : (v < 0.0 ? -0.5 : 0.0);
    if (places >= 0) {
        const double factor = std::pow(10.0, places);
        return static_cast<float>(std::trunc(v * factor + half) / factor);
    }
    // For places -2 the step is 100: 1250 / 100 + 0.5 is 13, which gives 1300.
    const double step = std::pow(10.0, -places);
    return static_cast<float>(std::trunc(v / step + half) * step);
}

double ccPointToPointDist(double x1, double y1, double x2, double y2) {
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

float ccCircleHalfWidthAtY(float radius, float y) {
    return std::sqrt(radius * radius - y * y);
}

int ccCircleLineIntersect2(double x1, double y1, double x2, double y2, double cx, double cy,
                           double radius) {
    const double dx = x2 - x1, dy = y2 - y1;
    // Projects the centre onto the line as a fraction of the segment. From (0, 0) to (10, 0) with
    // centre (4, 3), t is 40 / 100 = 0.4, the nearest point is (4, 0) and the distance 3; a radius
    // of 3 only touches and gives 0.
    double t = (dx * (cx - x1) + dy * (cy - y1)) / (dx * dx + dy * dy);
    if (std::isnan(t)) {
        t = 0.0; // a segment of no length is its start point
    }
    // A centre beyond either end is measured to that end, not to the endless line.
    t = std::clamp(t, 0.0, 1.0);
    const double nearX = x1 + t * dx, nearY = y1 + t * dy;
    return ccPointToPointDist(nearX, nearY, cx, cy) < radius ? 1 : 0;
}

float ccGetMusicalNote(int semitones) {
    // Twelve semitones double the ratio and -12 halve it; the 12.0 keeps the division from
    // dropping fractions.
    return static_cast<float>(std::pow(2.0, semitones / 12.0));
}

float ccGetMusicalNoteInScaleC(int degree) {
    // Each degree the scale reaches past one of these steps up by a whole tone.
    constexpr int WHOLE_TONES[] = {1, 2, 4, 5, 6, 8, 9, 11, 12, 13};
    int semitones = degree;
    for (int step : WHOLE_TONES) {
        // Compares the degree, not the growing sum. Degree 7 passes 1, 2, 4, 5 and 6, so it
        // becomes 12 semitones, a ratio of 2.
        if (degree >= step) {
            ++semitones;
        }
    }
    return ccGetMusicalNote(semitones);
}

int ccAddLists(const std::shared_ptr<TList>& target, const std::shared_ptr<TList>& source) {
    if (!target || !source || source->Count() == 0) {
        return 0;
    }
    // Taken first, so adding a list to itself doubles it instead of running on.
    std::vector<TObjectPtr> elements;
    for (const TObjectPtr& element : *source) {
        // Null elements are left out, yet a source holding nothing else still returns 1.
        if (element) {
            elements.push_back(element);
        }
    }
    for (auto& element : elements) {
        target->AddLast(std::move(element));
    }
    return 1;
}

int ccDrawRectOutlinePrecise(float x, float y, float width, float height) {
    const float right = x + width, bottom = y + height;
    DrawLine(x, y, right, y, 0);
    DrawLine(right, y, right, bottom, 0);
    DrawLine(right, bottom, x, bottom, 0);
    DrawLine(x, bottom, x, y, 0);
    return 0;
}

int ccPrintGraphicsModes() {
    for (int i = 0; i < CountGraphicsModes(); ++i) {
        int width = 0, height = 0, depth = 0, hertz = 0;
        // A mode that cannot be read is skipped without renumbering the rest, so a printed number
        // is still the index to ask for.
        if (GetGraphicsMode(i, width, height, depth, hertz)) {
            Print(std::to_string(i) + " Width: " + std::to_string(width) +
                  " Height: " + std::to_string(height) + " Depth: " + std::to_string(depth) +
                  " Hertz: " + std::to_string(hertz));
        }
    }
    return 0;
}

std::string ccGetSharedUserDataFolder() {
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string folder = dirs && *dirs ? dirs : "/usr/local/share";
    // Without a colon, find gives npos and substr keeps the whole text.
    folder = folder.substr(0, folder.find(':'));
    if (folder.empty() || folder.front() != '/') {
        return {}; // relative entries do not count
    }
    std::error_code error;
    // The error overload reports failure as false instead of throwing, so an unreadable folder
    // also gives the empty text.
    return std::filesystem::is_directory(folder, error) ? folder : std::string();
}

std::string ccGetDirectXVersion() {
    return {};
}

std::string ccGetEnvVar(const std::string&) {
    return {};
}

std::string ccGetSpecialFolder(int) {
    return {};
}

std::string ccGetVersionString() {
    return {};
}

int ccEnableMaximize(int, int) {
    return 0;
}

int ccEnableMinimize(int, int) {
    return 0;
}

int ccVWait() {
    return 0;
}
