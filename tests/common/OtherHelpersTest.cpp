#include "HeadlessTest.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/OtherHelpers.h"
#include "platform/api/Graphics.h"

TEST(OtherHelpers, FastRandStaysWithinItsEnds) {
    // A fixed seed makes the 2000 rolls repeatable, so the later check that all 11 values from -5
    // to 5 turned up can't fail by chance.
    ccFastRandSeed(11);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // Equal ends leave a single possible value; the range has size one, not zero.
        EXPECT_EQ(ccFastRand(3, 3), 3);
        const int roll = ccFastRand(-5, 5);
        ASSERT_GE(roll, -5);
        ASSERT_LE(roll, 5);
        seen.insert(roll);
        // Ends given the wrong way round, or one apart that way, still stay between them.
        const int swapped = ccFastRand(10, 5);
        ASSERT_GE(swapped, 5);
        ASSERT_LE(swapped, 10);
        const int close = ccFastRand(5, 4);
        ASSERT_TRUE(close == 4 || close == 5) << close;
        // The full range holds 2^32 values, more than an int can count. The result is ignored
        // because any int is in range; the call just has to return.
        ccFastRand(INT_MIN, INT_MAX);
    }
    EXPECT_EQ(seen.size(), 11u);
}

TEST(OtherHelpers, FastRandRepeatsFromItsSeed) {
    // Each call takes 20 further numbers from the shared generator, so two calls match only if the
    // seed is set again in between.
    auto draws = [] {
        std::vector<int> values;
        for (int i = 0; i < 20; ++i) {
            values.push_back(ccFastRand(0, 1000));
        }
        return values;
    };
    EXPECT_EQ(ccFastRandSeed(7), 0);
    const auto first = draws();
    ccFastRandSeed(7);
    EXPECT_EQ(draws(), first);
}

TEST(OtherHelpers, FormatNumber) {
    struct Case {
        double value;
        int decimals, groupSize, width;
        const char* expected;
    };
    // With a width above zero the text is right-aligned in a field of width + decimals + 1, or of
    // just the width when there are no decimals. "1234.50" has 7 characters, so width 6 gives a
    // field of 9 and two leading spaces, while width 3 gives a field of 6 and the word Error,
    // itself padded to 6. Width 0 means no field at all. Negative decimals remove digits before
    // the point: -5 leaves 123 of 1234567, which groups by two as 1,23.
    const Case cases[] = {
        {1234.5, 2, 3, 0, "1,234.50"},
        {42.0, 0, 0, 0, "42"},
        {-123.5, 0, 3, 0, "-,123"}, // the sign counts as a grouped character
        {-1234567.0, 0, 3, 0, "-1,234,567"},
        {1234567.0, 0, 3, 0, "1,234,567"},
        {2.999, 2, 0, 0, "2.99"}, // cut, not rounded
        {0.5, 0, 0, 0, "0"},
        {-7.25, 1, 0, 0, "-7.2"},
        {1234.5, 2, 0, 6, "  1234.50"}, // field of 6 + 2 + 1
        {1234.5, 2, 0, 4, "1234.50"},   // exactly fills its field
        {1234.5, 2, 0, 3, " Error"},    // one too wide for a field of 6
        {1234.5, 0, 3, 6, " 1,234"},    // no point: a field of 6
        {12345.5, 0, 3, 5, "Error"},    // 12,345 does not fit in 5 + 0
        {1234.5, 0, -3, 0, "1234"},     // no grouping for a negative group size
        {1234567.0, -5, 2, 0, "1,23"},  // cut before the point: group what is left
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ccFormatNumber(c.value, c.decimals, c.groupSize, c.width), c.expected)
            << c.value << " decimals " << c.decimals << " group " << c.groupSize << " width "
            << c.width;
    }
}

TEST(OtherHelpers, RoundFloatSendsHalvesAwayFromZero) {
    struct Case {
        float value;
        int places;
        float expected;
    };
    // Negative places round to the left of the point: 1250 at -2 is 12.5 hundreds, which rounds to
    // 13 and gives 1300. The last case scales to 3e11 at two places, beyond the range of an int,
    // and has to come back unchanged.
    const Case cases[] = {
        {2.345f, 2, 2.35f},
        {-2.345f, 2, -2.35f},
        {2.5f, 0, 3.0f},
        {-2.5f, 0, -3.0f},
        {0.125f, 2, 0.13f},
        {-0.125f, 2, -0.13f},
        {1.249f, 1, 1.2f},
        {-1.26f, 1, -1.3f},
        {0.0f, 3, 0.0f},
        {1250.0f, -2, 1300.0f},
        {-1249.0f, -2, -1200.0f},
        {3.0e9f, 2, 3.0e9f}, // too big for a whole number of hundredths in an Int
    };
    for (const auto& c : cases) {
        // The tolerance is relative, one millionth of the expected value, so it suits both 0.13
        // and 3e9. For an expected 0 it is zero and the match must be exact.
        EXPECT_NEAR(ccRoundFloat(c.value, c.places), c.expected, std::abs(c.expected) * 1e-6f)
            << c.value << " to " << c.places;
    }
}

TEST(OtherHelpers, DistancesAndCircles) {
    EXPECT_DOUBLE_EQ(ccPointToPointDist(1.0, 2.0, 4.0, 6.0), 5.0);
    // Half the chord at height y is sqrt(r * r - y * y): sqrt(25 - 9) = 4. At y = -5 the chord
    // shrinks to a point.
    EXPECT_FLOAT_EQ(ccCircleHalfWidthAtY(5.0f, 3.0f), 4.0f);
    EXPECT_FLOAT_EQ(ccCircleHalfWidthAtY(5.0f, -5.0f), 0.0f);
    // A height outside the circle takes the root of 25 - 36, so callers get NaN, not 0.
    EXPECT_TRUE(std::isnan(ccCircleHalfWidthAtY(5.0f, 6.0f)));
}

TEST(OtherHelpers, CircleMeetsSegmentOnlyWhenCloserThanTheRadius) {
    struct Case {
        double x1, y1, x2, y2, cx, cy, radius;
        int expected;
    };
    // The distance is taken to the nearest point of the segment, limited to its ends, and must be
    // strictly less than the radius. For the centre (13, 1) the nearest point is (10, 0), about
    // 3.16 away, so radius 2.5 misses although the endless line is only 1 away. Segments with
    // equal ends have no direction to project on and are measured as a point.
    const Case cases[] = {
        {0, 0, 10, 0, 5, 3, 3.0, 0}, // exactly the radius away
        {0, 0, 10, 0, 5, 3, 3.01, 1},
        {0, 0, 10, 0, 5, -2, 3.0, 1}, // the other side
        {0, 0, 10, 0, 12, 0, 2.5, 1}, // past the end: nearest is (10, 0)
        {0, 0, 10, 0, 12, 0, 2.0, 0},
        {0, 0, 10, 0, 13, 1, 2.5, 0}, // near the line beyond the end, far from the segment
        {0, 0, 10, 0, -3, 0, 3.5, 1}, // before the start
        {10, 0, 0, 0, -3, 0, 2.9, 0},
        {0, 0, 10, 10, 0, 10, 7.1, 1}, // slanted: nearest (5, 5), 7.07 away
        {0, 0, 10, 10, 0, 10, 7.0, 0},
        {5, 5, 5, 5, 5, 6, 1.5, 1}, // a point of a segment
        {5, 5, 5, 5, 5, 6, 1.0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ccCircleLineIntersect2(c.x1, c.y1, c.x2, c.y2, c.cx, c.cy, c.radius), c.expected)
            << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ") to (" << c.cx << ","
            << c.cy << ") radius " << c.radius;
    }
}

TEST(OtherHelpers, MusicalNotes) {
    // A note is a frequency factor of 2^(n / 12): 0 leaves the pitch alone, 12 doubles it and -12
    // halves it.
    EXPECT_FLOAT_EQ(ccGetMusicalNote(0), 1.0f);
    EXPECT_FLOAT_EQ(ccGetMusicalNote(12), 2.0f);
    EXPECT_FLOAT_EQ(ccGetMusicalNote(-12), 0.5f);
    EXPECT_FLOAT_EQ(ccGetMusicalNote(7), 1.4983071f); // a fifth
    // Two octaves of the C major scale, in semitones above C.
    const int semitones[] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21, 23, 24};
    for (int degree = 0; degree <= 14; ++degree) {
        EXPECT_FLOAT_EQ(ccGetMusicalNoteInScaleC(degree),
                        static_cast<float>(std::pow(2.0, semitones[degree] / 12.0)))
            << "degree " << degree;
    }
    // Octaves are compared exactly, without the few units of rounding that EXPECT_FLOAT_EQ allows.
    EXPECT_EQ(ccGetMusicalNoteInScaleC(7), 2.0f);
    EXPECT_EQ(ccGetMusicalNoteInScaleC(14), 4.0f);
    // Outside the two octaves: 10 semitones more above, none below.
    EXPECT_FLOAT_EQ(ccGetMusicalNoteInScaleC(15), static_cast<float>(std::pow(2.0, 25 / 12.0)));
    // Degree 15 is taken as 15 + 10 = 25 semitones, while -1 is used as -1 semitone.
    EXPECT_FLOAT_EQ(ccGetMusicalNoteInScaleC(-1), static_cast<float>(std::pow(2.0, -1 / 12.0)));
}

namespace {

// Copies the pointers into a vector so that a whole list can be compared in one step. Equality is
// by identity, and null elements are kept so that they show up in the comparison.
std::vector<TObjectPtr> Elements(const TList& list) {
    std::vector<TObjectPtr> elements;
    for (const TObjectPtr& element : list) {
        elements.push_back(element);
    }
    return elements;
}

} // namespace

TEST(OtherHelpers, AddListsAppendsTheSourceInOrder) {
    auto a = std::make_shared<TObject>(), b = std::make_shared<TObject>(),
         c = std::make_shared<TObject>();
    auto target = TList::Create();
    target->AddLast(a);
    auto source = TList::Create();
    source->AddLast(b);
    source->AddLast(nullptr);
    source->AddLast(c);

    EXPECT_EQ(ccAddLists(target, source), 1);
    // The null between b and c is skipped on the way into the target, but the source keeps it.
    EXPECT_EQ(Elements(*target), (std::vector<TObjectPtr>{a, b, c}));
    EXPECT_EQ(Elements(*source), (std::vector<TObjectPtr>{b, nullptr, c}));

    // A list added to itself doubles once.
    EXPECT_EQ(ccAddLists(source, source), 1);
    // The walk has to end at what was the last element when the call began, or it would keep
    // meeting the elements it appends. The null is again not copied, so three elements become
    // five.
    EXPECT_EQ(Elements(*source), (std::vector<TObjectPtr>{b, nullptr, c, b, c}));
}

TEST(OtherHelpers, AddListsWithNothingToAddChangesNothing) {
    auto target = TList::Create();
    target->AddLast(std::make_shared<TObject>());
    EXPECT_EQ(ccAddLists(target, TList::Create()), 0);
    EXPECT_EQ(ccAddLists(target, nullptr), 0);
    EXPECT_EQ(target->Count(), 1);
    auto source = TList::Create();
    source->AddLast(std::make_shared<TObject>());
    // A missing target is accepted too and reported as nothing added.
    EXPECT_EQ(ccAddLists(nullptr, source), 0);
}

using OtherHelpersDrawTest = HeadlessTest;

TEST_F(OtherHelpersDrawTest, PreciseOutlineRunsAroundTheWholeRectangle) {
    EXPECT_EQ(ccDrawRectOutlinePrecise(1.5f, 2.5f, 10.0f, 5.0f), 0);
    auto lines = OpsOfKind(TDrawKind::Line);
    ASSERT_EQ(lines.size(), 4u);
    // Each side starts where the one before it ended, and leaves out its last pixel so that a
    // corner isn't drawn twice. The right edge is 1.5 + 10 = 11.5 and the bottom 2.5 + 5 = 7.5;
    // these values are exact in binary, so plain equality works below.
    const float expected[4][4] = {
        {1.5f, 2.5f, 11.5f, 2.5f},
        {11.5f, 2.5f, 11.5f, 7.5f},
        {11.5f, 7.5f, 1.5f, 7.5f},
        {1.5f, 7.5f, 1.5f, 2.5f},
    };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].x, expected[i][0]) << i;
        EXPECT_EQ(lines[i].y, expected[i][1]) << i;
        EXPECT_EQ(lines[i].x2, expected[i][2]) << i;
        EXPECT_EQ(lines[i].y2, expected[i][3]) << i;
        EXPECT_FALSE(lines[i].lastPixel) << i;
    }
}

TEST_F(OtherHelpersDrawTest, GraphicsModesArePrintedOnePerLine) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(ccPrintGraphicsModes(), 0);
    const std::string output = testing::internal::GetCapturedStdout();

    std::istringstream lines(output);
    std::string line;
    int count = 0;
    for (; std::getline(lines, line); ++count) {
        int width = 0, height = 0, depth = 0, hertz = 0;
        // The line number doubles as the mode index, so a line too many fails here. Too few lines
        // are caught by the count after the loop.
        ASSERT_TRUE(GetGraphicsMode(count, width, height, depth, hertz));
        std::ostringstream expected;
        expected << count << " Width: " << width << " Height: " << height << " Depth: " << depth
                 << " Hertz: " << hertz;
        EXPECT_EQ(line, expected.str());
    }
    EXPECT_EQ(count, CountGraphicsModes());
    ASSERT_GE(count, 1);
    EXPECT_EQ(output.substr(0, output.find('\n')), "0 Width: 1024 Height: 768 Depth: 32 Hertz: 60");
}

namespace {

// Sets XDG_DATA_DIRS for one test and puts back what was there.
class DataDirsVariable {
public:
    DataDirsVariable() {
        // The value is copied into a string because a later setenv may invalidate the pointer that
        // getenv returned.
        if (const char* value = std::getenv(NAME)) {
            saved_ = value;
        }
    }
    ~DataDirsVariable() {
        // An unset variable and an empty one are different states; the optional tells them apart,
        // so an unset variable is removed again, not left empty.
        if (saved_) {
            setenv(NAME, saved_->c_str(), 1);
        } else {
            unsetenv(NAME);
        }
    }
    void Set(const std::string& value) { setenv(NAME, value.c_str(), 1); }
    void Unset() { unsetenv(NAME); }

private:
    static constexpr const char* NAME = "XDG_DATA_DIRS";
    std::optional<std::string> saved_;
};

} // namespace

TEST(OtherHelpers, SharedDataFolderIsTheFirstSystemDataFolder) {
    // Created before the first change, so the old value returns however the test ends.
    DataDirsVariable variable;
    const auto folder = std::filesystem::temp_directory_path() / "brindlewick-shared-data";
    std::filesystem::create_directories(folder);

    variable.Set(folder.string() + ":/usr/share");
    EXPECT_EQ(ccGetSharedUserDataFolder(), folder.string());
    variable.Set(folder.string());
    EXPECT_EQ(ccGetSharedUserDataFolder(), folder.string());
    // Only the first entry counts, and only when it is there.
    variable.Set((folder / "missing").string() + ":" + folder.string());
    EXPECT_EQ(ccGetSharedUserDataFolder(), "");
    variable.Set("relative/share:" + folder.string());
    EXPECT_EQ(ccGetSharedUserDataFolder(), "");
    // A leading colon makes the first entry empty. That isn't the same as an empty variable: the
    // answer is an empty string, with neither the second entry nor the default used.
    variable.Set(":" + folder.string());
    EXPECT_EQ(ccGetSharedUserDataFolder(), "");

    // Unset or empty: the system's default, when this machine has it.
    const std::string fallback =
        std::filesystem::is_directory("/usr/local/share") ? "/usr/local/share" : "";
    variable.Unset();
    EXPECT_EQ(ccGetSharedUserDataFolder(), fallback);
    variable.Set("");
    EXPECT_EQ(ccGetSharedUserDataFolder(), fallback);

    std::filesystem::remove(folder);
}
