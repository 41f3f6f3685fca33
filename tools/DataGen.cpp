#include "DataGen.h"

#include "Art.h"
#include "Effects.h"
#include "Icons.h"
#include "Music.h"
#include "Palette.h"
#include "Review.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace datagen {

namespace fs = std::filesystem;

namespace {

constexpr float kMusicQuality = 0.3f;
constexpr char kGameFont[] = "/usr/share/fonts/truetype/ttf-bitstream-vera/VeraBd.ttf";

struct MusicJob {
    const char* file;
    Sound (*compose)();
    int serial;
};

// generateData picks entries by index: 0 and 1 go to threads, 2 and 3 run on the calling thread.
// Reordering or adding entries means changing it too.
constexpr MusicJob kMusic[] = {
    {"title.ogg", titleMusic, 0x42520001},
    {"game.ogg", gameMusic, 0x42520002},
    {"victory.ogg", victoryMusic, 0x42520003},
    {"gameover.ogg", gameOverMusic, 0x42520004},
};

SoundRow writeMusic(const fs::path& folder, const MusicJob& job) {
    const Sound sound = job.compose();
    writeOgg(folder / job.file, sound, kMusicQuality, job.serial);
    // The levels are measured on the composed samples, not on the encoded file.
    return {std::string("Music/") + job.file, measure(sound)};
}

void copyFont(const fs::path& fonts) {
    if (!fs::exists(kGameFont)) {
        throw std::runtime_error(std::string("missing font ") + kGameFont +
                                 " (install ttf-bitstream-vera)");
    }
    // Overwriting lets a repeated run succeed; by default copy_file fails when the target exists.
    fs::copy_file(kGameFont, fonts / "verabd.ttf", fs::copy_options::overwrite_existing);
}

// The icon theme's folders under <outDir>/icons, installed as they are, and the window icon
// in Data/. Returns the icons as review pictures (premultiplied, as the review sheet reads).
std::vector<Picture> writeIcons(const fs::path& outDir, const fs::path& data) {
    std::vector<Picture> review;
    for (const Icon& icon : makeIcons()) {
        const std::string size = std::to_string(icon.size) + "x" + std::to_string(icon.size);
        const fs::path folder = outDir / "icons" / "hicolor" / size / "apps";
        fs::create_directories(folder);
        writePng(folder / "brindlewick.png", icon.image);
        // Only this size also goes into Data/, whose Icons folder generateData has already
        // created.
        if (icon.size == kWindowIconSize) {
            writePng(data / "Icons" / "brindlewick.png", icon.image);
        }
        // Works on a copy, because the PNG is written from straight alpha. Premultiplying turns a
        // colour of 200 at alpha 128 into 200 * 128 / 255 = 100.
        Image shown = icon.image;
        for (std::size_t i = 0; i < shown.pixels.size(); i += 4) {
            for (std::size_t c = 0; c < 3; ++c) {
                shown.pixels[i + c] =
                    static_cast<std::uint8_t>(shown.pixels[i + c] * shown.pixels[i + 3] / 255);
            }
        }
        review.push_back({"icon " + size, std::move(shown), icon.size, icon.size, 1});
    }
    return review;
}

// The icons of the web page's install manifest, in <outDir>/web-icons: the web build
// lays them beside the page.
void writeWebIcons(const fs::path& outDir) {
    const fs::path folder = outDir / "web-icons";
    fs::create_directories(folder);
    for (int size : kWebIconSizes) {
        writePng(folder / ("icon-" + std::to_string(size) + ".png"), makeIcon(size).image);
    }
}

// Every picture in at most 256 colours (it looks the same and weighs a fraction), packed
// tight, on as many threads as the machine has, the biggest first. Each picture is made on
// its own, so the files are the same however the work is shared.
void writePictures(const fs::path& data, std::vector<Picture>& pictures) {
    std::vector<Picture*> queue;
    for (Picture& p : pictures) {
        queue.push_back(&p);
    }
    std::stable_sort(queue.begin(), queue.end(), [](const Picture* a, const Picture* b) {
        return a->image.pixels.size() > b->image.pixels.size();
    });
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < queue.size(); i = next++) {
            Picture& p = *queue[i];
            const IndexedImage indexed = toPalette(p.image, p.diffusion);
            writeIndexedPng(data / p.file, indexed);
            p.image = indexed.toImage();
        }
    };
    const std::size_t threads = std::max<std::size_t>(
        1, std::min<std::size_t>(std::thread::hardware_concurrency(), queue.size()));
    std::vector<std::future<void>> workers;
    for (std::size_t t = 0; t < threads; ++t) {
        workers.push_back(std::async(std::launch::async, work));
    }
    for (auto& worker : workers) {
        worker.get();
    }
}

} // namespace

void generateData(const fs::path& outDir) {
    const fs::path data = outDir / "Data";
    const fs::path review = outDir / "review";
    for (const fs::path& dir : {data / "Images", data / "Sound", data / "Music", data / "Fonts",
                                data / "Icons", review}) {
        fs::create_directories(dir);
    }

    // Music takes longest: compose and encode the two loops on their own threads.
    std::vector<std::future<SoundRow>> longTracks;
    for (int i = 0; i < 2; ++i) {
        longTracks.push_back(
            std::async(std::launch::async, writeMusic, data / "Music", std::cref(kMusic[i])));
    }

    std::vector<Picture> pictures = makeScreens();
    for (Picture& p : makeSprites()) {
        pictures.push_back(std::move(p));
    }
    writePictures(data, pictures);

    std::vector<SoundRow> rows;
    for (const NamedSound& effect : makeEffects()) {
        writeWav(data / "Sound" / effect.file, effect.sound);
        rows.push_back({"Sound/" + effect.file, measure(effect.sound)});
    }
    const Sound shimmer = logoShimmer();
    writeOgg(data / "Sound" / "logo.ogg", shimmer, 0.4f, 0x42520010);
    rows.push_back({"Sound/logo.ogg", measure(shimmer)});
    rows.push_back(writeMusic(data / "Music", kMusic[2]));
    rows.push_back(writeMusic(data / "Music", kMusic[3]));
    copyFont(data / "Fonts");
    for (Picture& icon : writeIcons(outDir, data)) {
        pictures.push_back(std::move(icon));
    }
    writeWebIcons(outDir);

    writeContactSheet(review / "contact-sheet.png", pictures);
    for (auto& track : longTracks) {
        rows.push_back(track.get());
    }
    writeSoundTable(review / "sounds.txt", rows);
}

} // namespace datagen
