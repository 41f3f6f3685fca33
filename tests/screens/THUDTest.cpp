#include "gameplay/GameplayTestBase.h"

#include "platform/api/Graphics.h"
#include "screens/THUD.h"

class HUDTest : public GameplayTestBase {
protected:
    HUDTest() {
        StartLevel();
        // The sounds of starting the level are dropped before the HUD is made, so a tick counted
        // later can only come from this HUD.
        recording->played.clear();
        HUD = THUD::Create();
    }

    // Width of the filled part of the bar whose top-left is (x, y) in colour (r, g, b).
    float FillWidth(float x, float y, int r, int g, int b) {
        // A result of -1 means that no such bar was drawn, which differs from a bar of width 0. A
        // bar's background starts at the same corner as its fill, so the colour is needed to tell
        // them apart.
        float width = -1.0f;
        for (const auto& op : OpsOfKind(TDrawKind::Rect)) {
            if (op.x == x && op.y == y && op.state.r == r && op.state.g == g && op.state.b == b) {
                width = op.x2;
            }
        }
        return width;
    }
};

TEST_F(HUDTest, HealthBarFillFollowsHealth) {
    // The full 210 pixels stand for a health of 10: 9.5 gives 210 * 0.95 = 199.5, cut to 199.
    const std::pair<float, float> cases[] = {{10.0f, 210.0f}, {9.5f, 199.0f}, {0.0f, 0.0f}};
    for (auto [health, width] : cases) {
        player->health = health;
        backend.ClearOps();
        HUD->Draw();
        EXPECT_EQ(FillWidth(497.0f, 5.0f, 250, 100, 100), width) << health;
        // Background and outline are there whatever the health.
        EXPECT_EQ(FillWidth(497.0f, 5.0f, 30, 30, 30), 210.0f);
    }
}

TEST_F(HUDTest, TimerAndPickupBarsFillWithWhatIsLeftAndWhatIsCollected) {
    // Fractions of the bar's width, cut to whole pixels.
    level->timeLimit = 3000;
    const std::pair<float, float> timer[] = {
        {3000.0f, 400.0f}, {1500.0f, 200.0f}, {1000.0f, 133.0f}, {0.0f, 0.0f}};
    for (auto [left, width] : timer) {
        level->timeLeft = left;
        backend.ClearOps();
        HUD->Draw();
        EXPECT_EQ(FillWidth(132.0f, 723.0f, 0, 250, 0), width) << left;
        EXPECT_EQ(FillWidth(132.0f, 723.0f, 30, 30, 30), 400.0f);
    }
    profile->maxPickups = 3;
    // Of 200 pixels, one pickup in three fills 66.7, cut to 66, and two fill 133.3, cut to 133.
    const std::pair<int, float> pickups[] = {{0, 0.0f}, {1, 66.0f}, {2, 133.0f}, {3, 200.0f}};
    for (auto [collected, width] : pickups) {
        profile->collected = collected;
        backend.ClearOps();
        HUD->Draw();
        EXPECT_EQ(FillWidth(792.0f, 723.0f, 0, 250, 250), width) << collected;
        EXPECT_EQ(FillWidth(792.0f, 723.0f, 30, 30, 30), 200.0f);
    }
}

TEST_F(HUDTest, TimeReadingColourAndTick) {
    struct Case {
        float stepsLeft;
        const char* reads;
        bool red;
        int ticks;
    };
    // Seconds are rounded up from steps / 200: 2001 gives 10.005 and reads 11, while 1990 gives
    // 9.95 and still reads 10. The reading turns red from 10 down and ticks when it changes there.
    // The rows share one HUD and must keep their order, since a tick depends on the reading before
    // it.
    const Case cases[] = {
        {12000.0f, "60", false, 0}, {2001.0f, "11", false, 0}, // 10.005 seconds
        {2000.0f, "10", true, 1},   {1990.0f, "10", true, 0},  // same second: no new tick
        {1000.0f, "05", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reads);
        level->timeLeft = c.stepsLeft;
        recording->played.clear();
        backend.ClearOps();
        HUD->Draw();
        EXPECT_EQ(HUD->timeStatLabel->text, c.reads);
        ASSERT_TRUE(HUD->timeStatLabel->color);
        EXPECT_EQ(HUD->timeStatLabel->color->G, c.red ? 50 : 255);
        EXPECT_EQ(recording->Count(player->soundBlip), c.ticks);
    }
}

TEST_F(HUDTest, ANewHUDWithTimeToSpareMakesNoTick) {
    EXPECT_EQ(recording->Count(player->soundBlip), 0);
    EXPECT_EQ(HUD->lastSeconds, 999);
}

TEST_F(HUDTest, ScoreIsZeroFilledButNeverCut) {
    profile->score = 250;
    HUD->UpdateScore();
    EXPECT_EQ(HUD->scoreLabel->stat->text, "00250");
    profile->score = 1234567;
    HUD->UpdateScore();
    EXPECT_EQ(HUD->scoreLabel->stat->text, "1234567");
}

TEST_F(HUDTest, UpdatesShowKillsLivesAndPickups) {
    player->kills = 4;
    profile->lives = 2;
    profile->collected = 3;
    HUD->UpdateAll();
    EXPECT_EQ(HUD->killsLabel->stat->text, "4/10");
    EXPECT_EQ(HUD->livesLabel->stat->text, "2");
    EXPECT_EQ(HUD->goalStatLabel->text, "3/10");
}

TEST_F(HUDTest, BarsAndCaptionsSettleBesideTheirBars) {
    HUD->Draw();
    EXPECT_EQ(HUD->healthLabel->x, 377.0f);
    EXPECT_EQ(HUD->goalLabel->x, 632.0f);
    EXPECT_EQ(HUD->goalLabel->y, 717.0f);
    // The readings stand at the middle of their bars: 792 + 200 / 2 = 892 here, and 132 + 400 / 2
    // = 332 for the time.
    EXPECT_EQ(HUD->goalStatLabel->x, 892.0f);
    EXPECT_EQ(HUD->timeLabel->x, 22.0f);
    EXPECT_EQ(HUD->timeStatLabel->x, 332.0f);
    // The translucent bars first, then white and opaque again.
    auto rects = OpsOfKind(TDrawKind::Rect);
    ASSERT_GE(rects.size(), 2u);
    EXPECT_EQ(rects[0].y, 0.0f);
    EXPECT_EQ(rects[0].x2, 1024.0f);
    EXPECT_EQ(rects[0].y2, 50.0f);
    EXPECT_FLOAT_EQ(rects[0].state.alpha, 0.7f);
    EXPECT_EQ(rects[1].y, 718.0f);
    // Left at 0.7, the alpha would carry over to whatever is drawn after the HUD.
    EXPECT_EQ(GetAlpha(), 1.0f);
}
