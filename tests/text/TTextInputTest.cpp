#include "TextTestBase.h"

#include "core/TGame.h"
#include "platform/api/Input.h"
#include "platform/audio/TAudioDevice.h"
#include "platform/media/TAudioData.h"
#include "text/TTextInput.h"

class TextInputTest : public TextTestBase {
protected:
    // The base constructor runs first, so the renderer already exists when the game is created,
    // and both are there before a test makes its input.
    TextInputTest() { game = TGame::Create(); }

    TTextInputPtr Input(const std::string& text = "") {
        return TTextInput::Create(text, 200.0f, 50.0f, font, 1.0f, 1.0f);
    }

    // Each character typed in its own logic step; the last step's result.
    int Type(TTextInput& input, const std::string& chars) {
        // An empty string runs no step at all and gives 0, the same as a step that neither accepts
        // nor aborts.
        int result = 0;
        // Read as unsigned char so that a byte above 127 becomes a positive key code rather than a
        // negative one.
        for (unsigned char c : chars) {
            result = Press(input, c);
        }
        return result;
    }

    // Queues the key before the step that is to read it. The result is 0 while editing goes on, 1
    // when the entry is accepted and -1 when it is aborted.
    int Press(TTextInput& input, int code) {
        backend.QueueChar(code);
        return input.Logic();
    }

    // A short blip on the sound layer.
    static TSoundPtr Blip() {
        // 2205 samples at a rate of 22050 last a tenth of a second.
        TAudioData audio;
        audio.channels = 1;
        audio.rate = 22050;
        audio.samples.assign(2205, 1000);
        return TAudioDevice::Instance().MakeSound(audio, false);
    }
};

TEST_F(TextInputTest, TypingEditsTheTextButNotTheRawText) {
    auto input = Input("abc");
    // currentChar is one more than the number of characters: 4 for "abc", 1 for an empty text.
    EXPECT_EQ(input->currentChar, 4);
    EXPECT_EQ(Type(*input, "d"), 0);
    EXPECT_EQ(input->text, "abcd");
    EXPECT_EQ(input->currentChar, 5);
    EXPECT_EQ(input->textRaw, "abc");
    Press(*input, Key::BACKSPACE);
    EXPECT_EQ(input->text, "abc");
    EXPECT_EQ(input->currentChar, 4);
    input->Reset();
    EXPECT_EQ(input->text, "");
    EXPECT_EQ(input->currentChar, 1);
}

TEST_F(TextInputTest, TenthCharacterIsAcceptedEleventhDropped) {
    auto input = Input();
    Type(*input, "abcdefghijk");
    EXPECT_EQ(input->text, "abcdefghij");
    EXPECT_EQ(input->currentChar, 11);
}

TEST_F(TextInputTest, PixelWidthLimitAcceptsExactlyTheLimit) {
    font->SetGlyph(U'W', TGlyph{nullptr, 0, 0, 11});
    auto input = Input();
    // Raised above the ten characters typed here. At a limit of ten, the last "a" would be refused
    // for its count and the pixel limit would go untested.
    input->maxLength = 20;
    input->maxPixelWidth = 100;
    Type(*input, "aaaaaaaaa"); // 90 pixels
    Type(*input, "W");         // 101: one pixel too many
    EXPECT_EQ(input->text, "aaaaaaaaa");
    Type(*input, "a"); // exactly 100
    EXPECT_EQ(input->text, "aaaaaaaaaa");
    Type(*input, "a");
    EXPECT_EQ(input->text, "aaaaaaaaaa");
    EXPECT_EQ(input->currentChar, 11);
}

TEST_F(TextInputTest, WidthLimitMeasuresTheUpperCasedFirstLetter) {
    // Only the capital is widened. The small "a" is still 10 pixels and would just fit the limit
    // of 10, so the refusal shows that the capital was measured.
    font->SetGlyph(U'A', TGlyph{nullptr, 0, 0, 12});
    auto input = Input();
    input->maxPixelWidth = 10;
    input->uppercaseFirstTypedChar = 1;
    Type(*input, "a"); // would show as "A", 12 pixels
    EXPECT_EQ(input->text, "");
    input->uppercaseFirstTypedChar = 0;
    Type(*input, "a");
    EXPECT_EQ(input->text, "a");
}

TEST_F(TextInputTest, BackspaceOnEmptyStaysEmpty) {
    auto input = Input();
    EXPECT_EQ(Press(*input, Key::BACKSPACE), 0);
    EXPECT_EQ(input->text, "");
    EXPECT_EQ(input->currentChar, 1);
}

TEST_F(TextInputTest, FirstLetterIsUpperCasedAgainAfterDeletingBackToEmpty) {
    auto input = Input();
    input->uppercaseFirstTypedChar = 1;
    Type(*input, "aa");
    EXPECT_EQ(input->text, "Aa");
    // Two deletions bring the text back to empty; capitals depend on the text being empty, not on
    // whether anything was ever typed.
    Press(*input, Key::BACKSPACE);
    Press(*input, Key::BACKSPACE);
    EXPECT_EQ(input->text, "");
    Type(*input, "a");
    EXPECT_EQ(input->text, "A");
}

TEST_F(TextInputTest, NumbersOnlyTakesDigitsAndEscDoesNotAbort) {
    auto input = Input();
    input->mode = TTextInput::MODE_NUMBERS_ONLY;
    EXPECT_EQ(Type(*input, "7x 8"), 0);
    EXPECT_EQ(input->text, "78");
    // Escape gives 0 in this mode and leaves the entry open, so the backspace that follows still
    // edits it.
    EXPECT_EQ(Press(*input, Key::ESCAPE), 0);
    Press(*input, Key::BACKSPACE);
    EXPECT_EQ(input->text, "7");
    EXPECT_EQ(Press(*input, Key::ENTER), 1);
    EXPECT_EQ(input->text, "7");
}

TEST_F(TextInputTest, ExtendedCharactersOnlyWhenAllowed) {
    constexpr int E_ACUTE = 233;
    auto input = Input();
    Press(*input, E_ACUTE);
    EXPECT_EQ(input->text, "");
    input->allowExtendedChars = 1;
    Press(*input, E_ACUTE);
    Type(*input, "t");
    // Code 233 is stored as two UTF-8 bytes, yet currentChar is 3 for two characters, not 4 for
    // three bytes. Each backspace must likewise remove a whole character, or half of the pair
    // would be left behind.
    EXPECT_EQ(input->text, "\xC3\xA9t");
    EXPECT_EQ(input->currentChar, 3);
    Press(*input, Key::BACKSPACE);
    Press(*input, Key::BACKSPACE);
    EXPECT_EQ(input->text, "");
}

TEST_F(TextInputTest, EnterAndEscResults) {
    struct Case {
        const char* what;
        int allowNull;
        int allowEsc;
        const char* typed;
        int key;
        int result;
    };
    const Case cases[] = {
        {"enter on empty, null allowed", 1, 1, "", Key::ENTER, 1},
        {"enter on blanks, null refused", 0, 1, "  ", Key::ENTER, 0},
        {"enter on empty, null refused", 0, 1, "", Key::ENTER, 0},
        {"enter on a word, null refused", 0, 1, " x ", Key::ENTER, 1},
        {"esc allowed", 1, 1, "ab", Key::ESCAPE, -1},
        {"esc not allowed", 1, 0, "ab", Key::ESCAPE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto input = Input();
        input->allowNull = c.allowNull;
        input->allowEscToAbort = c.allowEsc;
        Type(*input, c.typed);
        backend.QueueChar(c.key);
        // A second key waits behind the tested one, to show whether the step leaves the rest of
        // the queue alone or empties it.
        backend.QueueChar('z');
        EXPECT_EQ(input->Logic(), c.result);
        EXPECT_EQ(input->text, c.typed);
        if (c.key == Key::ENTER || c.result != 0) {
            // Accepting, aborting and refusing a blank entry all drop pending keys.
            EXPECT_EQ(GetChar(), 0);
        } else {
            EXPECT_EQ(GetChar(), 'z');
        }
    }
}

TEST_F(TextInputTest, TypingSoundPlaysForEveryAcceptedKeyOnly) {
    auto input = Input();
    input->typingSound = Blip();
    ASSERT_NE(input->typingSound, nullptr);
    // With room for one character, "a" is accepted and "b" is refused, which gives the table a key
    // that must stay silent.
    input->maxLength = 1;
    struct Step {
        const char* what;
        int code;
        bool plays;
    };
    const Step steps[] = {
        {"backspace on empty", Key::BACKSPACE, false},
        {"a typed", 'a', true},
        {"b too long", 'b', false},
        {"backspace", Key::BACKSPACE, true},
        {"nothing typed", 0, false},
        {"enter", Key::ENTER, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Each sound played puts a new handle in typingChannel, so comparing it before and after
        // the step tells whether this key was heard.
        const TChannelPtr before = input->typingChannel;
        // Code 0 stands for no key: nothing is queued and the step runs on an empty queue.
        if (step.code != 0) {
            backend.QueueChar(step.code);
        }
        input->Logic();
        EXPECT_EQ(input->typingChannel != before, step.plays);
        if (step.plays) {
            EXPECT_NE(input->typingChannel, nullptr);
        }
    }
    // Turning the flag off silences Enter but does not change its result, which is still 1.
    input->playTypingSoundOnEnter = 0;
    const TChannelPtr before = input->typingChannel;
    EXPECT_EQ(Press(*input, Key::ENTER), 1);
    EXPECT_EQ(input->typingChannel, before);
    // The audio device is a single shared instance that outlives this test, so it is reset once
    // the sounds have been played.
    TAudioDevice::Instance().Reset();
}

TEST_F(TextInputTest, CursorSitsRightAfterTheText) {
    struct Case {
        const char* what;
        int alignment;
        float scale;
        float textX;
        float textY;
        float cursorX;
        float cursorY;
    };
    // Input at (200, 50) showing "abcde": 50 by 20 with a 10-wide cursor at
    // scale 1. The cursor keeps the y it was made with; only its x follows
    // the text.
    const Case cases[] = {
        {"right", TLabel::ALIGN_RIGHT, 1.0f, 140, 50, 190, 50},
        {"right half", TLabel::ALIGN_RIGHT, 0.5f, 170, 50, 195, 50},
        // text and cursor together centred on x
        {"centre horiz", TLabel::ALIGN_CENTRE_HORIZ, 1.0f, 170, 50, 220, 50},
        // centred both ways, the text moves right by half the cursor
        {"centre all", TLabel::ALIGN_CENTRE_ALL, 1.0f, 180, 40, 230, 50},
        {"left", TLabel::ALIGN_LEFT, 1.0f, 200, 50, 250, 50},
        {"left half", TLabel::ALIGN_LEFT, 0.5f, 200, 50, 225, 50},
        {"centre vert", TLabel::ALIGN_CENTRE_VERT, 1.0f, 200, 40, 250, 50},
    };
    // Right alignment counts the cursor in: 50 + 10 = 60, so the text starts at 200 - 60 = 140 and
    // the cursor at 190. At scale 0.5 the total is 30, giving 170 and 195. Centred both ways, the
    // text starts at 200 - 25 + 5 = 180 and at y 50 - 10 = 40.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        backend.ClearOps();
        auto input = TTextInput::Create("", 200.0f, 50.0f, font, c.scale, c.scale);
        input->alignment = c.alignment;
        Type(*input, "abcde");
        input->Draw();
        auto texts = Texts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, "_");
        EXPECT_FLOAT_EQ(texts[0].x, c.cursorX);
        EXPECT_FLOAT_EQ(texts[0].y, c.cursorY);
        EXPECT_EQ(texts[1].text, "abcde");
        EXPECT_FLOAT_EQ(texts[1].x, c.textX);
        EXPECT_FLOAT_EQ(texts[1].y, c.textY);
        ExpectNeutralState();
    }
}

// Made elsewhere and moved into place: the cursor's x follows the input, its
// y stays where the cursor was made.
TEST_F(TextInputTest, AMovedInputTakesTheCursorsXButNotItsY) {
    auto input = TTextInput::Create("", 0.0f, 0.0f, font, 1.0f, 1.0f);
    input->x = 200.0f;
    input->y = 50.0f;
    Type(*input, "abcde");
    backend.ClearOps();
    input->Draw();
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_FLOAT_EQ(texts[0].x, 250.0f);
    EXPECT_FLOAT_EQ(texts[0].y, 0.0f);
    EXPECT_FLOAT_EQ(texts[1].y, 50.0f);
}

TEST_F(TextInputTest, CursorBlinksTwentyStepsOnTenOff) {
    auto input = Input("ab");
    // Calls Draw but not Logic, so asking whether the cursor shows does not move the blinking on;
    // the steps counted below are the Logic calls alone.
    auto cursorDrawn = [&] {
        backend.ClearOps();
        input->Draw();
        auto texts = Texts();
        return std::any_of(texts.begin(), texts.end(),
                           [](const TDrawOp& op) { return op.text == "_"; });
    };
    EXPECT_TRUE(cursorDrawn());
    for (int i = 0; i < 20; ++i) {
        input->Logic();
    }
    EXPECT_TRUE(cursorDrawn());
    input->Logic(); // step 21
    EXPECT_FALSE(cursorDrawn());
    for (int i = 0; i < 10; ++i) {
        input->Logic();
    }
    EXPECT_FALSE(cursorDrawn());
    input->Logic(); // step 32
    EXPECT_TRUE(cursorDrawn());
    // Switched off right after it was seen, so the flag hides the cursor even in its visible
    // phase.
    input->showCursor = 0;
    EXPECT_FALSE(cursorDrawn());
}

TEST_F(TextInputTest, CursorSharesTheColourOfTheTextButKeepsItsOwnCamera) {
    renderer->scrollX = 10.0f;
    auto input = Input("abcde");
    input->ApplyColor(TColor::Create(0, 255, 0, 0.5f));
    ASSERT_EQ(input->cursorLabel->useRendererCamera, 1);
    struct Case {
        int camera;
        float textX;
    };
    for (const auto& c : {Case{1, 210.0f}, Case{0, 200.0f}}) {
        SCOPED_TRACE(c.camera);
        backend.ClearOps();
        // Only the input's own flag changes. Under the camera the scroll of 10 moves the text from
        // 200 to 210; without it the text stays at 200.
        input->useRendererCamera = c.camera;
        input->Draw();
        auto texts = Texts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_FLOAT_EQ(texts[1].x, c.textX);
        // the cursor still goes through the camera: 200 + 50 + 10
        EXPECT_FLOAT_EQ(texts[0].x, 260.0f);
        EXPECT_EQ(input->cursorLabel->useRendererCamera, 1);
        for (const auto& op : texts) {
            EXPECT_EQ(op.state.g, 255);
            EXPECT_EQ(op.state.r, 0);
            EXPECT_EQ(op.state.alpha, 0.5f);
        }
    }
    ExpectNeutralState();
}
