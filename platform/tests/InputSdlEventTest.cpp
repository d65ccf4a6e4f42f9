/*
 * Feeds hand-made SDL events to SdlEventTranslator and checks the input event that comes back, or
 * that none does. The small builders fill in just the fields a test needs, and kRetina supplies
 * the scale from window points to pixels. Most calls go straight to the translator, which
 * remembers fingers between calls, so the order of events matters in the finger test. The last
 * test takes the longer path: SDL's queue, SdlEventSource::Poll, then Input, whose state is read
 * after BeginFrame.
 */
#include "platform/input/Input.h"
#include "platform/input/SdlEventSource.h"
#include "platform/input/SdlEventTranslator.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// 20x15 points shown on 40x30 pixels.
constexpr ScreenMapping kRetina{2, 2, 40, 30};

// SDL_Event is a union, so the whole of it is zeroed first to give defined values to the fields a
// test leaves alone. The type is set afterwards because the clearing would wipe it.
SDL_Event Blank(Uint32 type) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    return e;
}

// The position is in window points from the top left. `which` names the mouse, and
// SDL_TOUCH_MOUSEID there marks an event SDL derived from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e = Blank(type);
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, and not in
// points as for the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e = Blank(type);
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the key code is set and the scancode stays 0, so the translation has to go by `sym`.
SDL_Event KeyboardKey(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e = Blank(type);
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Window(SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
    SDL_Event e = Blank(SDL_WINDOWEVENT);
    e.window.event = Uint8(id);
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

TEST(InputSdlEventTest, MouseEventsLandOnPixelCentresCountedFromTheBottom) {
    SdlEventTranslator translator;
    auto down = translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 3, 4), kRetina);
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->type, InputEventType::PointerDown);
    EXPECT_EQ(down->pointerId, kMousePointer);
    // One point covers 2 x 2 pixels and the position is the middle of that block: x = 3 * 2 + 1 =
    // 7, and y = 30 - (4 * 2 + 1) = 21 after turning the axis upwards.
    EXPECT_EQ(down->position, (Vec2{7, 21}));

    SDL_Event motion = Blank(SDL_MOUSEMOTION);
    motion.motion.x = 0;
    motion.motion.y = 14; // the bottom row of points
    auto move = translator.Translate(motion, kRetina);
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(move->type, InputEventType::PointerMove);
    // Point row 14 has its middle at 14 * 2 + 1 = 29 from the top, which is 1 from the bottom.
    EXPECT_EQ(move->position, (Vec2{1, 1}));

    auto up = translator.Translate(MouseButton(SDL_MOUSEBUTTONUP, 3, 4), kRetina);
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->type, InputEventType::PointerUp);
}

TEST(InputSdlEventTest, EventsSdlMadeUpAndOtherButtonsAreDropped) {
    SdlEventTranslator translator;
    SDL_Event synthesisedMotion = Blank(SDL_MOUSEMOTION);
    synthesisedMotion.motion.which = SDL_TOUCH_MOUSEID;
    SDL_Event synthesisedWheel = Blank(SDL_MOUSEWHEEL);
    synthesisedWheel.wheel.which = SDL_TOUCH_MOUSEID;
    // SDL can report one touch as a mouse event as well, and a mouse press as a finger. Letting
    // those copies through would count a single action twice. The rest have no counterpart in
    // Input or, like finger 9, refer to a press the translator has not seen.
    const SDL_Event dropped[] = {
        MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
        MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT),
        synthesisedMotion,
        synthesisedWheel,
        Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
        Finger(SDL_FINGERMOTION, 9, 0.5f, 0.5f), // a finger that never went down
        KeyboardKey(SDL_KEYDOWN, SDLK_F5),
        Window(SDL_WINDOWEVENT_MOVED, 10, 10),
        Blank(SDL_JOYAXISMOTION),
    };
    for (const SDL_Event& e : dropped) {
        EXPECT_FALSE(translator.Translate(e, kRetina).has_value()) << "event type " << e.type;
    }
}

TEST(InputSdlEventTest, FingersTakeTheLowestFreePointerIdAndWindowFractionsBecomePixels) {
    SdlEventTranslator translator;
    auto first = translator.Translate(Finger(SDL_FINGERDOWN, 101, 0.25f, 0.0f), kRetina);
    auto second = translator.Translate(Finger(SDL_FINGERDOWN, 202, 0.5f, 1.0f), kRetina);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->pointerId, 1);
    // Fractions scale straight to pixels, without the half-point shift of the mouse: 0.25 * 40 =
    // 10, and the top edge becomes (1 - 0) * 30 = 30.
    EXPECT_EQ(first->position, (Vec2{10, 30}));
    EXPECT_EQ(second->pointerId, 2);
    EXPECT_EQ(second->position, (Vec2{20, 0}));

    auto moved = translator.Translate(Finger(SDL_FINGERMOTION, 202, 0.75f, 0.5f), kRetina);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->type, InputEventType::PointerMove);
    EXPECT_EQ(moved->pointerId, 2);
    EXPECT_EQ(moved->position, (Vec2{30, 15}));

    auto lifted = translator.Translate(Finger(SDL_FINGERUP, 101, 0.25f, 0.0f), kRetina);
    ASSERT_TRUE(lifted);
    EXPECT_EQ(lifted->type, InputEventType::PointerUp);
    EXPECT_EQ(lifted->pointerId, 1);
    // Lifting a finger forgets it and frees its pointer id, so a second lift finds nothing to
    // report.
    EXPECT_FALSE(translator.Translate(Finger(SDL_FINGERUP, 101, 0, 0), kRetina)); // lifted already

    auto third = translator.Translate(Finger(SDL_FINGERDOWN, 303, 0, 0), kRetina);
    ASSERT_TRUE(third);
    // Id 1 was freed by the lift, so the new finger gets it and not 3.
    EXPECT_EQ(third->pointerId, 1);
    // The same finger id on another touch device is another finger.
    auto other = translator.Translate(Finger(SDL_FINGERDOWN, 202, 0, 0, 2), kRetina);
    ASSERT_TRUE(other);
    // Ids 1 and 2 are held by finger 303 and by finger 202 of the first device, which leaves 3 as
    // the lowest free one.
    EXPECT_EQ(other->pointerId, 3);
}

TEST(InputSdlEventTest, WheelDeltaPointsAwayFromTheUserEvenWhenFlipped) {
    SdlEventTranslator translator;
    SDL_Event e = Blank(SDL_MOUSEWHEEL);
    // Only the precise fields are filled and the whole-number ones stay 0, so the fraction of a
    // step can survive only if the translator reads these.
    e.wheel.preciseX = 0.5f;
    e.wheel.preciseY = 1.5f;
    e.wheel.mouseX = 3;
    e.wheel.mouseY = 4;
    for (Uint32 direction : {Uint32(SDL_MOUSEWHEEL_NORMAL), Uint32(SDL_MOUSEWHEEL_FLIPPED)}) {
        e.wheel.direction = direction;
        auto wheel = translator.Translate(e, kRetina);
        ASSERT_TRUE(wheel);
        // A flipped wheel reports both axes with the opposite sign, and the translator has to turn
        // them back: 1.5 becomes -1.5. The position is mapped as for the mouse, so point (3, 4) is
        // again (7, 21).
        const float sign = direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        EXPECT_EQ(wheel->type, InputEventType::Wheel);
        EXPECT_EQ(wheel->wheel, (Vec2{0.5f * sign, 1.5f * sign}));
        EXPECT_EQ(wheel->position, (Vec2{7, 21}));
    }
}

TEST(InputSdlEventTest, KeyCodesMapByTheCharacterTheyType) {
    // Several codes share one Key: both Enter keys give Return, left and right modifiers are not
    // told apart, and SDLK_AC_BACK, the Back button on Android, acts as Escape. Codes without a
    // counterpart give Unknown.
    const std::pair<SDL_Keycode, Key> cases[] = {
        {SDLK_a, Key::A},
        {SDLK_s, Key::S},
        {SDLK_z, Key::Z},
        {SDLK_0, Key::Digit0},
        {SDLK_9, Key::Digit9},
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_AC_BACK, Key::Escape},
        {SDLK_RETURN, Key::Return},
        {SDLK_KP_ENTER, Key::Return},
        {SDLK_SPACE, Key::Space},
        {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_TAB, Key::Tab},
        {SDLK_DELETE, Key::Delete},
        {SDLK_LEFT, Key::Left},
        {SDLK_DOWN, Key::Down},
        {SDLK_F1, Key::Unknown},
        {SDLK_LSHIFT, Key::Shift},
        {SDLK_RSHIFT, Key::Shift},
        {SDLK_LCTRL, Key::Ctrl},
        {SDLK_RCTRL, Key::Ctrl},
        {SDLK_CAPSLOCK, Key::Unknown},
    };
    for (const auto& [code, key] : cases) {
        EXPECT_EQ(SdlEventTranslator::KeyFromSdl(code), key) << SDL_GetKeyName(code);
    }
    SdlEventTranslator translator;
    // A held key arrives as further KeyDown events with the flag set, so whoever wants just the
    // first press has to look at `repeat`.
    auto repeat = translator.Translate(KeyboardKey(SDL_KEYDOWN, SDLK_s, 1), kRetina);
    ASSERT_TRUE(repeat);
    EXPECT_EQ(repeat->type, InputEventType::KeyDown);
    EXPECT_EQ(repeat->key, Key::S);
    EXPECT_TRUE(repeat->repeat);
    auto up = translator.Translate(KeyboardKey(SDL_KEYUP, SDLK_ESCAPE), kRetina);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, InputEventType::KeyUp);
    EXPECT_FALSE(up->repeat);
}

TEST(InputSdlEventTest, WindowAndApplicationEventsTranslate) {
    SdlEventTranslator translator;
    auto resized = translator.Translate(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 500), kRetina);
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->type, InputEventType::Resized);
    // SDL gives the new size in points, and it is scaled by the mapping: 300 * 2 = 600 and 500 * 2
    // = 1000.
    EXPECT_EQ(resized->width, 600);
    EXPECT_EQ(resized->height, 1000);

    const std::pair<SDL_Event, InputEventType> plain[] = {
        {Window(SDL_WINDOWEVENT_FOCUS_GAINED), InputEventType::FocusGained},
        {Window(SDL_WINDOWEVENT_FOCUS_LOST), InputEventType::FocusLost},
        {Window(SDL_WINDOWEVENT_MINIMIZED), InputEventType::Minimised},
        {Window(SDL_WINDOWEVENT_RESTORED), InputEventType::Restored},
        {Window(SDL_WINDOWEVENT_EXPOSED), InputEventType::Exposed},
        {Blank(SDL_QUIT), InputEventType::QuitRequested},
    };
    for (const auto& [event, type] : plain) {
        auto translated = translator.Translate(event, kRetina);
        ASSERT_TRUE(translated);
        EXPECT_EQ(translated->type, type);
    }

    SDL_Event text = Blank(SDL_TEXTINPUT);
    // The text sits in a fixed array inside the event, so it is copied in. The letter takes more
    // than one byte in UTF-8 and must come through whole.
    std::strcpy(text.text.text, "é");
    auto typed = translator.Translate(text, kRetina);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->type, InputEventType::Text);
    EXPECT_EQ(typed->text, "é");

    // The path lives on the stack, so Translate must only read it. Freeing it is the work of
    // SdlEventSource, which owns the strings that arrive through the queue.
    char path[] = "/tmp/picture.png";
    SDL_Event drop = Blank(SDL_DROPFILE);
    drop.drop.file = path;
    auto dropped = translator.Translate(drop, kRetina);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->type, InputEventType::FileDropped);
    EXPECT_EQ(dropped->text, "/tmp/picture.png");
    // A drop event may carry no path, and it then gives no input event.
    drop.drop.file = nullptr;
    EXPECT_FALSE(translator.Translate(drop, kRetina));
}

// SDL's event queue runs without any video driver.
class InputSdlEventSourceTest : public ::testing::Test {
  protected:
    // Runs once after the suite's last test, when the source local to the test is already gone.
    static void TearDownTestSuite() { SDL_Quit(); }
};

TEST_F(InputSdlEventSourceTest, PollInjectsQueuedSdlEventsIntoInput) {
    SdlEventSource source([] { return kRetina; });
    // The event subsystem has to be running before anything is pushed, so the source is made first
    // and checked here.
    ASSERT_TRUE(source.Started());
    SDL_Event key = KeyboardKey(SDL_KEYDOWN, SDLK_ESCAPE);
    SDL_Event drop = Blank(SDL_DROPFILE);
    drop.drop.file = SDL_strdup("/tmp/dropped.jpg"); // the source frees it
    SDL_Event unused = Blank(SDL_JOYAXISMOTION);
    SDL_Event quit = Blank(SDL_QUIT);
    for (SDL_Event* e : {&key, &drop, &unused, &quit}) {
        // SDL_PushEvent copies the event and returns 1 when it was queued, 0 when a filter dropped
        // it and a negative number on failure.
        ASSERT_EQ(SDL_PushEvent(e), 1) << SDL_GetError();
    }

    Input input;
    // Four events were queued, but the joystick one translates to nothing and is not counted.
    EXPECT_EQ(source.Poll(input), 3);
    // Polled events belong to the frame that starts here, so the queries below come after it.
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(input.QuitRequested());
    ASSERT_EQ(input.FrameEvents().size(), 3u);
    // The order of the queue is kept, with the dropped file second. Its text must be a copy, since
    // the SDL string has been freed by now.
    EXPECT_EQ(input.FrameEvents()[1].text, "/tmp/dropped.jpg");
    EXPECT_EQ(source.Poll(input), 0);
}

} // namespace
