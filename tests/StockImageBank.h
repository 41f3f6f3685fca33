#pragma once

#include <string>

#include "base/Strings.h"
#include "core/Globals.h"
#include "display/TGameImage.h"
#include "display/TImageBank.h"
#include "platform/api/Images.h"

// Fills the image bank with blank pictures of the sizes, cells and handles of
// the game's shared pictures, for code that runs the game without its Data/
// folder.
inline void StockImageBank() {
    const auto stock = [](const std::string& name, int width, int height, int cells, int mid) {
        auto image =
            TGameImage::CreateFromImage(CreateImage(width, height, cells), Upper(name), mid);
        imageBank->Insert(Upper(name), image);
    };
    stock("logo", 824, 323, 16, 0);
    stock("player", 140, 123, 8, 1);
    stock("playerwhite", 140, 123, 1, 1);
    stock("background", 1024, 768, 1, 0);
    stock("pickup", 40, 40, 1, 1);
    stock("bullet1", 40, 80, 1, 1);
    stock("bullet2", 40, 80, 1, 1);
    stock("Alien1", 100, 100, 20, 1);
    stock("Alien1White", 100, 100, 20, 1);
    stock("Alien2", 168, 100, 20, 1);
    stock("Alien2White", 168, 100, 20, 1);
    stock("AlienBullet", 24, 24, 1, 1);
    stock("AlienBullet2", 32, 44, 1, 1);
    stock("turret", 80, 72, 1, 1);
    stock("TurretWhite", 80, 72, 1, 1);
    stock("win", 320, 360, 1, 1);
    stock("explosion", 128, 128, 1, 1);
    stock("particlering", 128, 128, 1, 1);
    stock("particlering2", 128, 128, 1, 1);
    stock("particle1", 16, 16, 1, 1);
    stock("particle2", 14, 14, 1, 1);
}
