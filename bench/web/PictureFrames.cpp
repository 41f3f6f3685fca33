// How long making pictures holds up a frame in the browser, the old way against the
// new, in one run: the game starts as on the page (its first load step starts the
// batch of the pictures after the splash, the later screens' with it, made in
// slices), and the preloader is given a slice a
// frame as the page gives it, each call timed, until the batch is made; then every
// picture of Data/ is made whole, as a frame used to make one when asked; then the
// full-screen pictures' textures are made, as at a screen change, each timed alone
// and again until the browser's GL has carried it out. The longest single step of the
// largest pictures shows how finely a slice can end; the font and the title's jingle,
// made whole in a frame too, are timed for comparison. Figures go to the console as
// "<name> <value>", one a line.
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

namespace {
// As the page gives it each animation frame.
constexpr std::chrono::milliseconds SLICE{5};

void Figure(const char* name, double value) {
    std::printf("%s %.3f\n", name, value);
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
    TimeSlices();
    TimeSteps();
    TimeWholePictures();
    TimeUploads();
    TimeOtherStartUpWork();
    std::printf("pictures_done\n");
    std::fflush(stdout);
    return 0;
}
