// How long making pictures holds up the page, as the game makes them now, in one
// run. The game starts as on the page: start-up starts the batch of its pictures
// (made on the game thread, there being no workers), then LoadData makes the
// font and the shared pictures whole before the first frame, timed as one; the
// splash's picture is made whole as the splash is made, timed alone; what is
// left of the batch (the title's picture and the later screens') is given a
// slice a frame as the page gives it, each call timed, until it is made. Then
// the steps of the largest pictures are timed one by one (what a slice cannot
// split), every picture of Data/ is made whole as a screen that asks for one
// makes it, and the full-screen pictures' textures are made, as at a screen
// change, each timed alone and again until the browser's GL has carried it out.
// The font and the title's jingle, made whole in a frame too, are timed for
// comparison. Figures go to the console as "<name> <value>", one a line.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Entry.h"
#include "platform/Fonts.h"
#include "platform/Graphics.h"
#include "platform/Images.h"
#include "platform/Sound.h"
#include "platform/TPlatform.h"
#include "platform/media/TImageMaker.h"
#include "platform/media/TImagePreloader.h"
#include "platform/video/TSdlBackend.h"
#include "screens/TIntroScreen.h"

namespace {
// As the page gives it each animation frame.
constexpr std::chrono::milliseconds SLICE{5};

void Figure(const char* name, double value) {
    std::printf("%s %.3f\n", name, value);
}

// What the game does before its first frame, and as the splash is made.
void TimeFirstFrameLoads() {
    double start = emscripten_get_now();
    LoadData();
    Figure("load_data_ms", emscripten_get_now() - start);
    start = emscripten_get_now();
    const auto splash = LoadImage(TIntroScreen::PicturePath(), -1);
    Figure("splash_picture_ms", emscripten_get_now() - start);
}

void TimeSlices() {
    auto& preloader = TImagePreloader::Instance();
    int calls = 0;
    double longest = 0;
    double total = 0;
    for (bool left = true; left; ++calls) {
        const double start = emscripten_get_now();
        left = preloader.Work(TImagePreloader::TClock::now() + SLICE);
        const double ms = emscripten_get_now() - start;
        Figure("sliced_call_ms", ms);
        longest = std::max(longest, ms);
        total += ms;
    }
    Figure("sliced_longest_call_ms", longest);
    Figure("sliced_calls", calls);
    Figure("sliced_total_ms", total);
}

// The steps of the largest pictures, each timed: what a slice cannot split.
void TimeSteps() {
    for (const TImageLoad& load : {TImageLoad{"Data/Images/logo.png", -1, 824, 323, 0, 16},
                                   TImageLoad{"Data/Images/credits.png", -1}}) {
        TImageMaker maker(load, TImageMaker::TPace::SLICED);
        double longest = 0;
        int steps = 0;
        for (bool done = false; !done; ++steps) {
            const double start = emscripten_get_now();
            done = maker.Step();
            longest = std::max(longest, emscripten_get_now() - start);
        }
        Figure("longest_step_ms", longest);
        Figure("steps", steps);
    }
}

void TimeWholePictures() {
    double longest = 0;
    std::string longestName;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("Data")) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        const double start = emscripten_get_now();
        const auto image = TImageMaker::MakeWhole({entry.path().string(), -1});
        const double ms = emscripten_get_now() - start;
        Figure("whole_picture_ms", ms);
        if (ms > longest) {
            longest = ms;
            longestName = entry.path().filename().string();
        }
    }
    std::printf("whole_longest %s\n", longestName.c_str());
}

void TimeUploads() {
    for (const char* name : {"credits.png", "gameover.png", "background.png", "title.png"}) {
        const auto image = TImageMaker::MakeWhole({std::string("Data/Images/") + name, -1});
        const double start = emscripten_get_now();
        PrepareImageCell(image, 0);
        const double made = emscripten_get_now();
        GrabPixmap(0, 0, 1, 1);
        Figure("upload_call_ms", made - start);
        Figure("upload_carried_out_ms", emscripten_get_now() - start);
    }
}
// Other work of start-up that a frame does whole, for comparison: the game font
// rasterised and the title's jingle decoded.
void TimeOtherStartUpWork() {
    double start = emscripten_get_now();
    const auto font = LoadImageFont("Data/Fonts/verabd.ttf", 64, 4);
    Figure("font_load_ms", emscripten_get_now() - start);
    start = emscripten_get_now();
    PrepareImageFont(font);
    GrabPixmap(0, 0, 1, 1);
    Figure("font_upload_carried_out_ms", emscripten_get_now() - start);
    start = emscripten_get_now();
    const auto jingle = LoadSound("Data/Sound/logo.ogg", 0);
    Figure("jingle_decode_ms", emscripten_get_now() - start);
}
} // namespace

int main() {
    TPlatform::Instance().SetBackend(std::make_unique<TSdlBackend>());
    // Start-up starts the batch of the pictures of start-up.
    StartUp();
    GrabPixmap(0, 0, 1, 1);
    TimeFirstFrameLoads();
    TimeSlices();
    TimeSteps();
    TimeWholePictures();
    TimeUploads();
    TimeOtherStartUpWork();
    std::printf("pictures_done\n");
    std::fflush(stdout);
    return 0;
}
