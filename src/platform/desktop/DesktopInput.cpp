/*
 * Turns SDL events into engine input state and interface pointer calls. Pump drains the queue once
 * per call, shows each event to the ImGui layer and then to Handle, which does the translation.
 * Positions are converted to drawable pixels with y pointing up before they reach the engine. At
 * most one controller is open at a time; its instance id filters controller events, and closing it
 * resets the state it had set.
 */
#include "platform/desktop/DesktopInput.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/desktop/ImGuiLayer.h"
#include "platform/desktop/KeyMap.h"
#include "platform/desktop/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIInput.h"

namespace engine::desktop {
namespace {

constexpr float kStandardGravity = 9.80665f;

// Touch fingers become pointer ids 1.. (0 is the mouse); SDL finger ids can be large.
int PointerIdForFinger(SDL_FingerID finger) {
    // The remainder keeps ids within 1 to 14 whatever the size of the finger id: finger 0 becomes
    // 1, and finger 15 becomes 1 + 15 % 14 = 2.
    return 1 + static_cast<int>(static_cast<unsigned long long>(finger) % 14);
}

// The signed range is lopsided: 32767 maps to exactly 1, while -32768 would give slightly less
// than -1 and is clamped.
float AxisValue(Sint16 v) {
    return std::fmax(-1.0f, static_cast<float>(v) / 32767.0f);
}

}  // namespace

// Controller support is optional: if the subsystem does not start, keyboard, mouse and touch still
// work. Otherwise the devices already plugged in are tried in order until one opens.
DesktopInput::DesktopInput(Window& window) : window_(window) {
    Input::SetNameLookups(KeyFromSdlName, GamepadButtonFromSdlName);
    controllerSubsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (controllerSubsystem_)
        for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
            OpenController(i);
}

DesktopInput::~DesktopInput() {
    // The controller is closed while its subsystem is still up. The subsystem is then released
    // only if the constructor managed to start it.
    CloseController();
    if (controllerSubsystem_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Takes a device index, not an instance id, and does nothing while another controller is open. A
// joystick without a controller mapping is refused.
void DesktopInput::OpenController(int deviceIndex) {
    if (controller_ || !SDL_IsGameController(deviceIndex))
        return;
    controller_ = SDL_GameControllerOpen(deviceIndex);
    if (!controller_)
        return;
    // Later events name the controller by this instance id, which, unlike the device index, does
    // not shift when other devices come and go.
    controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
    if (SDL_GameControllerHasSensor(controller_, SDL_SENSOR_ACCEL))
        SDL_GameControllerSetSensorEnabled(controller_, SDL_SENSOR_ACCEL, SDL_TRUE);
    Input::SetGamepadConnected(true);
    Log::Info(std::string("desktop: game controller ") + SDL_GameControllerName(controller_));
}

// Every axis and button is reset, because no release events will follow from a closed device and a
// held stick or button would otherwise stay held.
void DesktopInput::CloseController() {
    if (!controller_)
        return;
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    controllerId_ = -1;
    Input::SetGamepadConnected(false);
    Input::ClearAcceleration();
    for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a)
        Input::SetAxis(static_cast<GamepadAxis>(a), 0);
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
        Input::SetButton(static_cast<GamepadButton>(b), false);
}

// Window size and drawable size differ on high-density displays: with a window 800 wide and a
// drawable of 1600, x = 100 becomes 200. A window of zero width leaves x unscaled, avoiding a
// division by zero.
float DesktopInput::ToScreenX(float x) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.sdlWindow(), &ww, &wh);
    return ww > 0 ? x * static_cast<float>(window_.drawableWidth()) / static_cast<float>(ww) : x;
}

// Scales first, then flips: with a window 600 high and a drawable of 1200, y = 100 becomes 1200 -
// 200 = 1000.
float DesktopInput::ToScreenY(float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.sdlWindow(), &ww, &wh);
    float scale =
        wh > 0 ? static_cast<float>(window_.drawableHeight()) / static_cast<float>(wh) : 1.0f;
    return static_cast<float>(window_.drawableHeight()) - y * scale;
}

bool DesktopInput::Pump(ImGuiLayer& imgui) {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        imgui.ProcessEvent(e);
        // A quit event clears the flag but does not end the loop, so the events queued behind it
        // are still handled.
        open &= Handle(e);
    }
    // The game may ask for full screen itself (a settings toggle); the window follows.
    if (Screen::fullScreen() != window_.fullscreen())
        window_.ToggleFullscreen();
    return open;
}

// Returns false only for SDL_QUIT. Unknown events and those from other controllers are ignored and
// return true.
bool DesktopInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESIZED)
                window_.RefreshSize();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys and fingers released while away must not stay held.
                Input::ReleaseAll();
                UIInput::CancelAll();
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            // Only the engine's wish is changed here; Pump compares it with the window after the
            // queue is empty and does the switch. Repeats are left out so that holding F11 does
            // not flip the mode back and forth.
            if (down && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat)
                Screen::fullScreen(!window_.fullscreen());
            if (!e.key.repeat) {
                KeyCode key = KeyFromScancode(e.key.keysym.scancode);
                if (key != KeyCode::None)
                    Input::SetKey(key, down);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                break;  // touches arrive as finger events too
            {
                Vector2 p{ToScreenX(static_cast<float>(e.motion.x)),
                          ToScreenY(static_cast<float>(e.motion.y))};
                Input::SetMousePosition(p);
                UIInput::PointerMove(p, 0);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID)
                break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            Vector2 p{ToScreenX(static_cast<float>(e.button.x)),
                      ToScreenY(static_cast<float>(e.button.y))};
            Input::SetMousePosition(p);
            // Engine buttons are 0 left, 1 right and 2 middle. Other buttons become -1 and still
            // update the position, but set no button.
            int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                         : e.button.button == SDL_BUTTON_RIGHT  ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
            if (button >= 0)
                Input::SetMouseButton(button, down);
            if (button == 0) {  // the left button is the finger on the interface
                if (down)
                    UIInput::PointerDown(p, 0);
                else
                    UIInput::PointerUp(p, 0);
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Finger positions arrive as fractions of the window, not in window units, so they are
            // multiplied by the drawable size directly: y = 0.25 on a height of 1000 becomes 750.
            Vector2 p{e.tfinger.x * static_cast<float>(window_.drawableWidth()),
                      (1.0f - e.tfinger.y) * static_cast<float>(window_.drawableHeight())};
            int id = PointerIdForFinger(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                UIInput::PointerDown(p, id);
            else if (e.type == SDL_FINGERUP)
                UIInput::PointerUp(p, id);
            else
                UIInput::PointerMove(p, id);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device SDL puts the device index in `which`; for a removed one it is
            // the instance id, hence the comparison with controllerId_ below.
            OpenController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (e.cdevice.which == controllerId_)
                CloseController();
            break;
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.which != controllerId_)
                break;
            // Count stands for "no engine axis": it survives the switch when SDL reports an axis
            // not listed there, and nothing is set.
            GamepadAxis axis = GamepadAxis::Count;
            float v = AxisValue(e.caxis.value);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    axis = GamepadAxis::LeftX;
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    // SDL reports a stick pushed up as negative; the sign is turned so that up is
                    // positive, as with screen y.
                    axis = GamepadAxis::LeftY, v = -v;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    axis = GamepadAxis::RightX;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    axis = GamepadAxis::RightY, v = -v;
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    axis = GamepadAxis::LeftTrigger;
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    axis = GamepadAxis::RightTrigger;
                    break;
                default:
                    break;
            }
            if (axis != GamepadAxis::Count)
                Input::SetAxis(axis,
                               axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger
                                   ? std::fmax(0.0f, v)
                                   : v);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (e.cbutton.which != controllerId_)
                break;
            GamepadButton b = GamepadButtonFromSdl(e.cbutton.button);
            if (b != GamepadButton::Count)
                Input::SetButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERSENSORUPDATE:
            if (e.csensor.which == controllerId_ && e.csensor.sensor == SDL_SENSOR_ACCEL) {
                // SDL reports the push that holds the pad up (x right, y up, z toward the
                // player); a phone lying screen up reports gravity, (0, 0, -1) g, with y toward
                // the top of the screen (away from the player). Rolling right reads +x.
                const float* d = e.csensor.data;
                // A pad lying flat and still reads about (0, 9.8, 0), which gives (0, 0, -1), the
                // same as a phone lying screen up.
                Input::SetAcceleration(
                    {-d[0] / kStandardGravity, d[2] / kStandardGravity, -d[1] / kStandardGravity});
            }
            break;
        default:
            break;
    }
    return true;
}

}  // namespace engine::desktop
