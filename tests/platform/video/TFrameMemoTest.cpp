#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/video/TFrameMemo.h"

namespace {

TDrawOp Cls() {
    return TDrawOp{};
}

TDrawOp Picture(const TImagePtr& image) {
    TDrawOp op;
    op.kind = TDrawKind::Image;
    op.image = image;
    op.x = 10.0f;
    op.y = 20.0f;
    return op;
}

TDrawOp Words(const std::string& text) {
    TDrawOp op;
    op.kind = TDrawKind::Text;
    op.text = text;
    return op;
}

void RecordAll(TFrameMemo& memo, const std::vector<TDrawOp>& frame) {
    for (const auto& op : frame) {
        memo.Record(op);
    }
}

} // namespace

// A frame the same as the one shown is known as such, and any difference in
// one call (where, what, how) makes it a new picture.
TEST(TFrameMemoTest, OnlyAFrameAskingForExactlyTheShownPictureIsTheSame) {
    auto image = std::make_shared<TImage>(4, 4, 2, 0);
    auto other = std::make_shared<TImage>(4, 4, 2, 0);
    const std::vector<TDrawOp> shown = {Cls(), Picture(image), Words("Press <Space> to Play")};

    struct Case {
        const char* change;
        std::function<void(std::vector<TDrawOp>&)> apply;
        bool same;
    };
    const std::vector<Case> cases = {
        {"nothing", [](auto&) {}, true},
        {"moved", [](auto& f) { f[1].x += 1.0f; }, false},
        {"another cell", [](auto& f) { f[1].frame = 1; }, false},
        {"another image", [&](auto& f) { f[1].image = other; }, false},
        {"another text", [](auto& f) { f[2].text = "Press <C> for credits"; }, false},
        {"tinted", [](auto& f) { f[1].state.g = 0; }, false},
        {"fainter", [](auto& f) { f[1].state.alpha = 0.5f; }, false},
        {"turned", [](auto& f) { f[1].state.rotation = 90.0f; }, false},
        {"scaled", [](auto& f) { f[1].state.scaleY = 2.0f; }, false},
        {"blended otherwise", [](auto& f) { f[1].state.blend = 4; }, false},
        {"another clear colour", [](auto& f) { f[0].state.clsB = 40; }, false},
        {"another handle", [](auto& f) { f[1].handleX = 2.0f; }, false},
        {"one call more", [](auto& f) { f.push_back(Words("Hi")); }, false},
        {"one call fewer", [](auto& f) { f.pop_back(); }, false},
        {"the calls swapped", [](auto& f) { std::swap(f[1], f[2]); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        TFrameMemo memo;
        RecordAll(memo, shown);
        memo.Shown();
        auto next = shown;
        c.apply(next);
        RecordAll(memo, next);
        EXPECT_EQ(memo.SameAsShown(), c.same);
    }
}

TEST(TFrameMemoTest, AFrameIsNotTheSameWhenItsPicturesChangedOrItDrawsOverTheLastOne) {
    auto image = std::make_shared<TImage>(4, 4, 1, 0);
    TFrameMemo memo;
    // Nothing shown yet.
    RecordAll(memo, {Cls(), Picture(image)});
    EXPECT_FALSE(memo.SameAsShown());
    memo.Shown();

    // The image's pixels changed since it was shown.
    ++image->version;
    RecordAll(memo, {Cls(), Picture(image)});
    EXPECT_FALSE(memo.SameAsShown());
    memo.Shown();
    RecordAll(memo, {Cls(), Picture(image)});
    EXPECT_TRUE(memo.SameAsShown());
    memo.Shown();

    // Without a clear first, the same calls land on the last picture again.
    RecordAll(memo, {Picture(image)});
    memo.Shown();
    RecordAll(memo, {Picture(image)});
    EXPECT_FALSE(memo.SameAsShown());

    // Nor after what was shown is forgotten (a new display), or for no calls.
    memo.Clear();
    RecordAll(memo, {Cls(), Picture(image)});
    memo.Shown();
    memo.Forget();
    RecordAll(memo, {Cls(), Picture(image)});
    EXPECT_FALSE(memo.SameAsShown());
    memo.Shown();
    EXPECT_FALSE(memo.SameAsShown());
}
