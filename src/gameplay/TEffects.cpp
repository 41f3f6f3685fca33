#include "gameplay/TEffects.h"

#include "core/Globals.h"
#include "platform/api/Random.h"
#include "screens/TGameScreen.h"

namespace {
constexpr int FIREBALLS = 8;
constexpr int SPREAD = 50;
constexpr float FIREBALL_START_SCALE = 0.3f;
constexpr float DEBRIS_GRAVITY = 0.01f;
constexpr float MESSAGE_START_ALPHA = 2.0f;

// A position up to SPREAD pixels from the centre on each axis.
void RandomAround(float x, float y, int& px, int& py) {
    // The casts cut off fractions before the draw: x = 100.7 gives whole positions from 50 to 150.
    px = Rand(static_cast<int>(x - SPREAD), static_cast<int>(x + SPREAD));
    py = Rand(static_cast<int>(y - SPREAD), static_cast<int>(y + SPREAD));
}

float RandomSpin() {
    return static_cast<float>(Rand(5, 15));
}

void AddRing(float x, float y, const TExplosionRecipe& recipe) {
    auto ring = TGameScreen::particleList->AddNew(
        imageBank->Find("particlering"), static_cast<int>(x), static_cast<int>(y), "", nullptr);
    // The ring's growth is used as it stands, without recipe.size, so a recipe that should scale
    // its ring has to work the size into ringGrowth, as AlienExplosion does. The same number on
    // both axes keeps the ring's shape.
    ring->SetParams(recipe.ringFade, 0.0f, recipe.ringGrowth, recipe.ringGrowth, 0.0f, 0.0f);
}

void AddFireballs(float x, float y, const TExplosionRecipe& recipe) {
    // The picture is looked up once and shared by all the fireballs of this explosion.
    auto image = imageBank->Find("explosion");
    for (int i = 0; i < FIREBALLS; ++i) {
        int px = 0, py = 0;
        RandomAround(x, y, px, py);
        auto fireball = TGameScreen::particleList->AddNew(image, px, py, "", nullptr);
        fireball->SetScaleParams(FIREBALL_START_SCALE, FIREBALL_START_SCALE);
        // One random growth serves both axes, so a fireball keeps its proportions while its
        // neighbours grow at other rates. With size 2 and limits of 0.02 and 0.04, the growth lies
        // between 0.04 and 0.08.
        float growth = static_cast<float>(Rnd(recipe.fireballGrowthMin, recipe.fireballGrowthMax) *
                                          recipe.size);
        float spin = RandomSpin();
        fireball->SetParams(recipe.fireballFade, spin, growth, growth, 0.0f, 0.0f);
    }
}

void AddDebris(float x, float y, const TExplosionRecipe& recipe) {
    auto ember = imageBank->Find("particle1");
    auto shard = imageBank->Find("particle2");
    // The count is not multiplied by recipe.size, and a count of zero simply adds no debris.
    for (int i = 0; i < recipe.debrisCount; ++i) {
        // Two pieces in three are embers.
        auto image = Rand(1, 3) <= 2 ? ember : shard;
        int px = 0, py = 0;
        RandomAround(x, y, px, py);
        auto piece = TGameScreen::particleList->AddNew(image, px, py, "", nullptr);
        auto scale = static_cast<float>(Rnd(0.8, 1.5));
        piece->SetScaleParams(scale, scale);
        float spin = RandomSpin();
        // Size stretches the speed range, so bigger explosions throw their pieces faster and
        // therefore wider. The two axes are drawn separately, which gives each piece its own
        // direction.
        auto vx =
            static_cast<float>(Rnd(recipe.debrisSpeedXMin, recipe.debrisSpeedXMax) * recipe.size);
        auto vy =
            static_cast<float>(Rnd(recipe.debrisSpeedYMin, recipe.debrisSpeedYMax) * recipe.size);
        // Growth is zero on both axes, so a piece keeps the starting scale chosen above, unlike
        // the fireballs.
        piece->SetParams(recipe.debrisFade, spin, 0.0f, 0.0f, vx, vy);
        piece->gravity = DEBRIS_GRAVITY;
    }
}

} // namespace

// The fireballs fade at half the rate of the alien and turret recipes, and so does the debris. The
// vertical speeds run from -2 to 1, so the burst leans towards negative y instead of spreading
// evenly.
TExplosionRecipe TEffects::ShipExplosion() {
    return {.ringGrowth = 0.035f,
            .ringFade = -0.01f,
            .fireballGrowthMin = 0.03f,
            .fireballGrowthMax = 0.06f,
            .fireballFade = -0.01f,
            .debrisCount = 50,
            .debrisFade = -0.0075f,
            .debrisSpeedXMin = -2.0f,
            .debrisSpeedXMax = 2.0f,
            .debrisSpeedYMin = -2.0f,
            .debrisSpeedYMax = 1.0f,
            .size = 1.0f};
}

// The type number acts as the explosion's size. Type 3 gives a ring growth of 0.06, 60 pieces of
// debris, fireball growth between 0.06 and 0.12 and debris speeds up to 3 on each axis. The last
// two get their factor later, through size, so multiplying them here as well would apply it twice.
TExplosionRecipe TEffects::AlienExplosion(int alienType) {
    const auto k = static_cast<float>(alienType);
    return {.ringGrowth = 0.02f * k,
            .ringFade = -0.02f,
            .fireballGrowthMin = 0.02f,
            .fireballGrowthMax = 0.04f,
            .fireballFade = -0.02f,
            .debrisCount = static_cast<int>(20.0f * k),
            .debrisFade = -0.015f,
            .debrisSpeedXMin = -1.0f,
            .debrisSpeedXMax = 1.0f,
            .debrisSpeedYMin = -1.0f,
            .debrisSpeedYMax = 1.0f,
            .size = k};
}

// These are the alien numbers worked out for a size of 0.8: 20 * 0.8 gives the 16 pieces, and the
// ring grows by 0.016. A change to AlienExplosion does not carry over, so the two have to be kept
// in step by hand.
TExplosionRecipe TEffects::SpawnExplosion() {
    const float k = 0.8f;
    return {.ringGrowth = 0.02f * k,
            .ringFade = -0.02f,
            .fireballGrowthMin = 0.02f,
            .fireballGrowthMax = 0.04f,
            .fireballFade = -0.02f,
            .debrisCount = 16,
            .debrisFade = -0.015f,
            .debrisSpeedXMin = -1.0f,
            .debrisSpeedXMax = 1.0f,
            .debrisSpeedYMin = -1.0f,
            .debrisSpeedYMax = 1.0f,
            .size = k};
}

// This is the one message recipe with no rise, so the text stays at its height while it slowly
// grows and fades.
const TMessageRecipe TEffects::LEVEL_START_MESSAGE = {.fade = -0.01f,
                                                      .growth = 0.001f,
                                                      .rise = 0.0f,
                                                      .scaleX = 1.0f,
                                                      .scaleY = 1.5f,
                                                      .r = 255,
                                                      .g = 190,
                                                      .b = 255,
                                                      .shadowX = 3.0f,
                                                      .shadowY = 3.0f,
                                                      .shadowAlpha = 0.5f};
// Differs from SUCCESS_MESSAGE in its colour and its slightly narrower text; the motion and fade
// are the same.
const TMessageRecipe TEffects::BAD_NEWS_MESSAGE = {.fade = -0.01f,
                                                   .growth = 0.005f,
                                                   .rise = -0.3f,
                                                   .scaleX = 1.0f,
                                                   .scaleY = 1.5f,
                                                   .r = 255,
                                                   .g = 0,
                                                   .b = 0,
                                                   .shadowX = 3.0f,
                                                   .shadowY = 3.0f,
                                                   .shadowAlpha = 0.5f};
const TMessageRecipe TEffects::SUCCESS_MESSAGE = {.fade = -0.01f,
                                                  .growth = 0.005f,
                                                  .rise = -0.3f,
                                                  .scaleX = 1.2f,
                                                  .scaleY = 1.5f,
                                                  .r = 150,
                                                  .g = 255,
                                                  .b = 255,
                                                  .shadowX = 3.0f,
                                                  .shadowY = 3.0f,
                                                  .shadowAlpha = 0.5f};
// Score texts start at about a fifth of the size of the large messages, fade twice as fast and
// rise faster. Their shadow offset is smaller too, at 2 instead of 3.
const TMessageRecipe TEffects::PICKUP_SCORE_MESSAGE = {.fade = -0.02f,
                                                       .growth = 0.005f,
                                                       .rise = -0.5f,
                                                       .scaleX = 0.2f,
                                                       .scaleY = 0.3f,
                                                       .r = 180,
                                                       .g = 255,
                                                       .b = 255,
                                                       .shadowX = 2.0f,
                                                       .shadowY = 2.0f,
                                                       .shadowAlpha = 0.5f};
// Grows more slowly than the pickup score and is plain white; the other values match.
const TMessageRecipe TEffects::ALIEN_SCORE_MESSAGE = {.fade = -0.02f,
                                                      .growth = 0.003f,
                                                      .rise = -0.5f,
                                                      .scaleX = 0.2f,
                                                      .scaleY = 0.3f,
                                                      .r = 255,
                                                      .g = 255,
                                                      .b = 255,
                                                      .shadowX = 2.0f,
                                                      .shadowY = 2.0f,
                                                      .shadowAlpha = 0.5f};

// The parts share one centre, but only the ring sits exactly on it, apart from the dropped
// fraction; fireballs and debris are scattered around it.
void TEffects::Explode(float x, float y, const TExplosionRecipe& recipe) {
    AddRing(x, y, recipe);
    AddFireballs(x, y, recipe);
    AddDebris(x, y, recipe);
}

void TEffects::FloatingMessage(const std::string& text, int x, int y,
                               const TMessageRecipe& recipe) {
    // A message is a particle with text and a font but no picture, the reverse of the explosion
    // pieces, which pass an empty text and no font.
    auto message = TGameScreen::particleList->AddNew(nullptr, x, y, text, mainFont);
    // The text gets no spin and no sideways speed. Growth is the same amount on both axes although
    // the starting scales differ, so a text that starts at 1.0 by 1.5 slowly loses some of its
    // stretched look.
    message->SetParams(recipe.fade, 0.0f, recipe.growth, recipe.growth, 0.0f, recipe.rise);
    message->SetScaleParams(recipe.scaleX, recipe.scaleY);
    // Starting above full opacity holds the text at full strength for a while before the fade
    // shows. A fade of -0.01 has to be applied 100 times just to bring alpha from 2.0 down to 1.0.
    message->alpha = MESSAGE_START_ALPHA;
    // The colour's own alpha is fixed at 1; the fade works on the message's alpha set above.
    message->color = TColor::Create(recipe.r, recipe.g, recipe.b, 1.0f);
    message->shadow = TShadow::Create(recipe.shadowX, recipe.shadowY, recipe.shadowAlpha);
    // Messages clear this flag, while the explosion pieces leave it as AddNew set it.
    message->useRendererCamera = 0;
}
