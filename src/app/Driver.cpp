/*
 * Turns a line of text into an action on the running engine and answers with a line of JSON.
 * Execute splits the line, handles quit itself and looks any other first word up in a table that
 * holds the built-in commands and those added through AddCommand. A handler answers JSON text,
 * which is parsed back and marked with ok true; a CommandError thrown at any depth below becomes
 * an answer with ok false and its message. Commands that act as a player queue pointer events and
 * step the engine before answering, while queries leave the frame count alone. The table and both
 * hooks are shared by the whole process.
 */
#include "app/Driver.h"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/LabelPress.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/WallClock.h"

namespace app {

using nlohmann::json;
using namespace engine;

namespace {
// Holds the hook in a function-local static, so it exists from the first call on, whichever source
// file makes it. It stays an empty function until SetScreensProvider fills it, and CmdScreens
// tests for that.
Driver::ScreensProvider& Screens()
{
    static Driver::ScreensProvider p;
    return p;
}
Driver::Screenshotter& Shooter()
{
    static Driver::Screenshotter s;
    return s;
}

// Writes `ok` last, so a command's own field of that name is overwritten. The indent of -1 keeps
// the answer on one line, and the replace handler puts a substitute character where a string is
// not valid UTF-8 instead of throwing.
std::string Ok(json j = json::object())
{
    j["ok"] = true;
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Must not throw over bad text: the message often quotes the caller's own words, and Execute calls
// this from its catch blocks, where a new exception would escape to its caller. Hence the replace
// handler here too.
std::string Fail(const std::string& message)
{
    return json{{"ok", false}, {"error", message}}.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Accepts the whole word or nothing: "12" passes, while "12x", "+12", an empty word and a number
// too large for long long all get the same error. `what` names the argument in the message.
long long ParseInt(const std::string& s, const char* what)
{
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size())
        throw CommandError{std::string(what) + " must be a whole number, got '" + s + "'"};
    return v;
}

// strtod stops at the first character it cannot use, so `end` has to reach the end of the word:
// "1.5s" is refused and "1e3" gives 1000. It also reads "inf" and "nan" and turns "1e999" into
// infinity, which the isfinite test refuses.
double ParseNumber(const std::string& s, const char* what)
{
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v))
        throw CommandError{std::string(what) + " must be a number, got '" + s + "'"};
    return v;
}

std::string TypeName(const Component& c)
{
    int status = 0;
    const char* mangled = typeid(c).name();
    // __cxa_demangle returns memory from malloc, so the pointer is released with free rather than
    // delete. If it fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string n = status == 0 && d ? d.get() : mangled;
    // Drops the 8 characters of "engine::" at the front, so engine::Text reads as Text; types from
    // other namespaces keep their full name.
    if (n.rfind("engine::", 0) == 0) n = n.substr(8);
    return n;
}

// Finds an object by "/" path from a root, or by name anywhere, active or not.
GameObject* FindAny(const std::string& path)
{
    // A "/" anywhere selects the path search; otherwise the name is looked for depth first, and
    // the first match in scene, root and child order wins. Destroyed objects are skipped together
    // with everything below them.
    bool isPath = path.find('/') != std::string::npos;
    std::string first = isPath ? path.substr(0, path.find('/')) : path;
    std::string rest = isPath ? path.substr(path.find('/') + 1) : "";
    for (Scene* scene : SceneSystem::LoadedScenes()) {
        for (auto& root : scene->roots()) {
            if (root->IsDestroyed()) continue;
            if (isPath) {
                // The plain reading comes first: the text before the first "/" names the root and
                // the remainder is left to FindChild. With nothing after the slash, as in "Menu/",
                // the root itself is the answer.
                if (root->name() == first)
                    if (GameObject* o = rest.empty() ? root.get() : root->FindChild(rest)) return o;
                if (path.rfind(root->name() + "/", 0) != 0) continue;
                // A name may hold a "/" itself (pop-ups are named after their template, "Popups/..."):
                // match the whole path instead.
                GameObject* found = nullptr;
                std::function<void(GameObject*)> walk = [&](GameObject* o) {
                    if (found || o->IsDestroyed()) return;
                    const std::string here = o->Path();
                    if (here == path) {
                        found = o;
                        return;
                    }
                    // Goes down only where the path continues past this object. The added "/"
                    // matters: "Menu/Shop" is a prefix of "Menu/ShopBar/Buy" as text, but
                    // "Menu/Shop/" is not, so that branch is dropped.
                    if (path.rfind(here + "/", 0) != 0) return;
                    for (auto& ch : o->children()) walk(ch.get());
                };
                walk(root.get());
                if (found) return found;
                continue;
            }
            GameObject* found = nullptr;
            std::function<void(GameObject*)> dfs = [&](GameObject* o) {
                if (found || o->IsDestroyed()) return;
                if (o->name() == path) {
                    found = o;
                    return;
                }
                for (auto& ch : o->children()) dfs(ch.get());
            };
            dfs(root.get());
            if (found) return found;
        }
    }
    return nullptr;
}

// For commands that cannot go on without the object: a miss is thrown and ends the command before
// it queues any input. CmdFind calls FindAny directly because there a miss is a normal answer.
GameObject* Need(const std::string& path)
{
    GameObject* o = FindAny(path);
    if (!o) throw CommandError{"no object at '" + path + "'"};
    return o;
}

// Aims at the middle of the rectangle, not at the object's position, since the two can differ: a
// local rectangle with x 0 and width 200 has its middle at x 100. The local point then goes
// through the object's transform.
Vec2 CenterWorld(const GameObject* o)
{
    if (!o->hasRect()) return o->position().XY();
    Rect r = o->LocalRect();
    return o->LocalToWorld().Apply({r.x + r.w / 2, r.y + r.h / 2});
}

// A point of the 1080 x 1920 reference canvas, origin top-left, in screen pixels.
Vec2 ReferenceToScreen(double x, double y)
{
    // Each axis is scaled by itself with no offset, so CmdDrag can pass a distance as well as a
    // point. On a 540 x 960 screen, (540, 480) becomes (270, 240).
    return {float(x * Screen::width() / 1080.0), float(y * Screen::height() / 1920.0)};
}

json Vec(Vec3 v)
{
    return json::array({v.x, v.y, v.z});
}
json Vec(Vec2 v)
{
    return json::array({v.x, v.y});
}

void StepFrame()
{
    Engine::Step(Driver::kFrameTime);
}

// Queues the press and the release for the same frame and then runs that frame, so the tap has
// been processed before the command answers.
void TapScreen(Vec2 screen)
{
    Engine::QueuePointer({PointerInput::Type::Down, screen, 0});
    Engine::QueuePointer({PointerInput::Type::Up, screen, 0});
    StepFrame();
}

// A component as `inspect` shows it: its type and enabled flag, then the state it describes itself.
json Describe(const Component& c)
{
    json j{{"type", TypeName(c)}, {"enabled", c.enabled()}};
    std::string extra = c.DescribeJson();
    if (!extra.empty()) {
        // Parses without exceptions: text that is not valid JSON, or not an object, is left out
        // and the component still shows its type and enabled flag. On equal keys the component's
        // own value replaces the one set above.
        json e = json::parse(extra, nullptr, false);
        if (e.is_object()) j.update(e);
    }
    return j;
}

std::vector<std::string> DefaultScreens()
{
    // Panels directly under a canvas that are shown: visible alpha and on the screen.
    std::vector<std::string> out;
    for (Scene* scene : SceneSystem::LoadedScenes())
        for (auto& root : scene->roots()) {
            if (!root->GetComponent<Canvas>() || !root->activeInHierarchy()) continue;
            for (auto& ch : root->children()) {
                auto* g = ch->GetComponent<CanvasGroup>();
                // A child without a CanvasGroup is not listed, even when it is active and visible.
                if (g && ch->activeInHierarchy() && g->alpha > 0.001f && InputSystem::IsVisible(ch.get()))
                    out.push_back(ch->name());
            }
        }
    return out;
}

json PressButton(const DriverArgs& a)
{
    const auto& args = a.words;
    if (args.size() < 2 || args.size() > 3) throw CommandError{"usage: press LABEL [INDEX]"};
    long long index = args.size() == 3 ? ParseInt(args[2], "INDEX") : 0;
    if (index < 0) throw CommandError{"INDEX must not be negative"};
    // INDEX counts from 0 and defaults to 0. It is capped at INT32_MAX before the cast, as a
    // larger value would not fit an int and could turn into a different index.
    LabelPress::Target t = LabelPress::Find(args[1], int(std::min<long long>(index, INT32_MAX)));
    if (!t.button) throw CommandError{t.error};
    // Read before the tap, because the frame that handles the press may destroy the button.
    std::string path = t.button->Path();
    TapScreen(Canvas::WorldToScreen(t.world));
    return {{"pressed", path}};
}

// ---- Commands: one small function each, dispatched through the table below. ----

json Frame()
{
    return {{"frame", Time::frameCount()}, {"time", Time::time()}};
}

json CmdStep(const DriverArgs& a)
{
    if (a.words.size() != 2) throw CommandError{"usage: step N"};
    long long n = ParseInt(a.words[1], "N");
    // The upper limit also keeps the cast to int below within range. Zero is allowed and just
    // reports the current frame and time.
    if (n < 0 || n > 3'600'000) throw CommandError{"N must be between 0 and 3600000"};
    Engine::StepFrames(int(n), Driver::kFrameTime);
    return Frame();
}

json CmdWait(const DriverArgs& a)
{
    if (a.words.size() != 2) throw CommandError{"usage: wait SECONDS"};
    double s = ParseNumber(a.words[1], "SECONDS");
    if (s < 0 || s > 60'000) throw CommandError{"SECONDS must be between 0 and 60000"};
    // Rounds to the nearest whole number of frames, so a wait shorter than half a frame runs none.
    Engine::StepFrames(int(std::lround(s / Driver::kFrameTime)), Driver::kFrameTime);
    return Frame();
}

json CmdTap(const DriverArgs& a)
{
    if (a.words.size() != 2) throw CommandError{"usage: tap PATH"};
    GameObject* o = Need(a.words[1]);
    std::string path = o->Path();
    TapScreen(Canvas::WorldToScreen(CenterWorld(o)));
    return {{"tapped", path}};
}

json CmdTapXY(const DriverArgs& a)
{
    if (a.words.size() != 3) throw CommandError{"usage: tapxy X Y"};
    Vec2 screen = ReferenceToScreen(ParseNumber(a.words[1], "X"), ParseNumber(a.words[2], "Y"));
    // The hit is looked up and its path copied before the tap, since the tap may close or destroy
    // what lies under the point. With nothing there, `hit` is null and the tap is still sent.
    GameObject* hit = InputSystem::Raycast(Canvas::ScreenToWorld(screen));
    json answer{{"hit", hit ? json(hit->Path()) : json(nullptr)}};
    TapScreen(screen);
    return answer;
}

json CmdDrag(const DriverArgs& a)
{
    if (a.words.size() != 4) throw CommandError{"usage: drag PATH DX DY"};
    GameObject* o = Need(a.words[1]);
    double dx = ParseNumber(a.words[2], "DX"), dy = ParseNumber(a.words[3], "DY");
    std::string path = o->Path();
    // The start point is taken once, so the pointer follows a fixed line even if the object moves
    // along with it.
    Vec2 start = Canvas::WorldToScreen(CenterWorld(o));
    Vec2 delta = ReferenceToScreen(dx, dy);
    Engine::QueuePointer({PointerInput::Type::Down, start, 0});
    StepFrame();
    // The drag takes ten frames: one for the press, eight for the moves and one for the release.
    // Move i covers i/8 of the way, so the second stands at a quarter and the eighth is already at
    // the target when the release comes.
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        Engine::QueuePointer({PointerInput::Type::Move, start + delta * (float(i) / steps), 0});
        StepFrame();
    }
    Engine::QueuePointer({PointerInput::Type::Up, start + delta, 0});
    StepFrame();
    return {{"dragged", path}};
}

json CmdFind(const DriverArgs& a)
{
    if (a.words.size() != 2) throw CommandError{"usage: find PATH"};
    GameObject* o = FindAny(a.words[1]);
    if (!o) return {{"exists", false}};
    return {{"exists", true},
            {"path", o->Path()},
            {"active", o->activeInHierarchy()},
            {"visible", InputSystem::IsVisible(o)},
            {"position", Vec(o->position())},
            {"localPosition", Vec(o->localPosition())},
            {"screen", Vec(Canvas::WorldToScreen(CenterWorld(o)))}};
}

json CmdText(const DriverArgs& a)
{
    if (a.words.size() != 2) throw CommandError{"usage: text PATH"};
    GameObject* o = Need(a.words[1]);
    // The input field is asked first, so an object that has both components answers with the
    // field's content.
    if (auto* f = o->GetComponent<InputField>()) return {{"text", f->text()}};
    if (auto* t = o->GetComponent<Text>()) return {{"text", t->text}};
    throw CommandError{"'" + o->Path() + "' has no text"};
}

json CmdInspect(const DriverArgs& a)
{
    if (a.words.size() != 2) throw CommandError{"usage: inspect PATH"};
    GameObject* o = Need(a.words[1]);
    json comps = json::array();
    for (auto& c : o->components())
        if (!c->IsDestroyed()) comps.push_back(Describe(*c));
    return {{"path", o->Path()}, {"active", o->activeInHierarchy()}, {"components", comps}};
}

json CmdScreens(const DriverArgs& a)
{
    if (a.words.size() != 1) throw CommandError{"usage: screens"};
    // An installed provider replaces the default list completely; the two are not merged.
    return {{"screens", Screens() ? Screens()() : DefaultScreens()}};
}

const char* TypeText(Preferences::Entry::Type t)
{
    return t == Preferences::Entry::Type::Int ? "int" : t == Preferences::Entry::Type::Float ? "float" : "string";
}

json PrefGet(const DriverArgs& a)
{
    if (a.words.size() != 3) throw CommandError{"usage: pref get KEY"};
    // Searches the dump because it tells both whether the key exists and its type. Numbers are
    // then read again through the typed getter, so they are answered as JSON numbers.
    for (auto& e : Preferences::Dump()) {
        if (e.key != a.words[2]) continue;
        json value = e.value;
        if (e.type == Preferences::Entry::Type::Int)
            value = Preferences::GetInt(e.key);
        else if (e.type == Preferences::Entry::Type::Float)
            value = Preferences::GetFloat(e.key);
        return {{"key", e.key}, {"exists", true}, {"type", TypeText(e.type)}, {"value", value}};
    }
    return {{"key", a.words[2]}, {"exists", false}};
}

// Whether `text` is well-formed UTF-8 (no stray continuation byte, overlong form, surrogate or
// code point past U+10FFFF).
bool ValidUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence. A continuation byte in this place, 0x80
        // to 0xBF, matches no pattern and gets 0, which is refused below, as is a sequence cut off
        // by the end of the text.
        const size_t length = c < 0x80             ? 1
                              : (c & 0xE0) == 0xC0 ? 2
                              : (c & 0xF0) == 0xE0 ? 3
                              : (c & 0xF8) == 0xF0 ? 4
                                                   : 0;
        if (length == 0 || i + length > text.size()) return false;
        // Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three
        // and 0x07 for four. For C3 A9 that leaves 3, and the loop makes it (3 << 6) | 0x29 =
        // 0xE9.
        uint32_t code = length == 1 ? c : c & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Smallest code point that needs each length, indexed by that length. C0 AF decodes to
        // 0x2F, which is below the 0x80 required of two bytes, so this overlong form is refused.
        constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// A write the store could not make answers an error, never ok: the value lives for this run only.
void NeedStored(bool stored, const std::string& key)
{
    if (!stored) throw CommandError{"'" + key + "' was not stored: " + Preferences::LastWriteError()};
}

json PrefSet(const DriverArgs& a)
{
    // Four words are enough here so that a string can be set to empty text; the int and float
    // branches ask for exactly five.
    if (a.words.size() < 4) throw CommandError{"usage: pref set int|float|string KEY VALUE"};
    const std::string& type = a.words[2];
    const std::string& key = a.words[3];
    if (!ValidUtf8(key)) throw CommandError{"KEY is not valid UTF-8 text; nothing was stored"};
    // Taken from the raw line, not from the split words, so a string value keeps the spacing
    // between its words.
    std::string value = a.RestAfter(4);
    if (type == "int") {
        if (a.words.size() != 5) throw CommandError{"usage: pref set int KEY VALUE"};
        long long v = ParseInt(value, "VALUE");
        // Checked before the cast, so a value such as 3000000000 is refused instead of being
        // stored as another number.
        if (v < INT32_MIN || v > INT32_MAX) throw CommandError{"VALUE is out of the int range"};
        NeedStored(Preferences::SetInt(key, int(v)), key);
        return {{"key", key}, {"type", "int"}, {"value", v}};
    }
    if (type == "float") {
        if (a.words.size() != 5) throw CommandError{"usage: pref set float KEY VALUE"};
        double v = ParseNumber(value, "VALUE");
        NeedStored(Preferences::SetFloat(key, float(v)), key);
        // Answers the value narrowed to float, as it was handed to the store: 0.1 comes back as
        // 0.10000000149011612.
        return {{"key", key}, {"type", "float"}, {"value", float(v)}};
    }
    if (type == "string") {
        // The store keeps text: bytes that are not UTF-8 could be neither shown nor answered.
        if (!ValidUtf8(value)) throw CommandError{"VALUE is not valid UTF-8 text; nothing was stored"};
        NeedStored(Preferences::SetString(key, value), key);
        return {{"key", key}, {"type", "string"}, {"value", value}};
    }
    throw CommandError{"pref set: type must be int, float or string, got '" + type + "'"};
}

json PrefDel(const DriverArgs& a)
{
    if (a.words.size() != 3) throw CommandError{"usage: pref del KEY"};
    // Has to be asked before the delete, after which the key would be gone. Deleting a key that
    // does not exist answers `deleted` false.
    bool had = Preferences::HasKey(a.words[2]);
    NeedStored(Preferences::DeleteKey(a.words[2]), a.words[2]);
    return {{"key", a.words[2]}, {"deleted", had}};
}

json PrefDump(const DriverArgs& a)
{
    if (a.words.size() != 2) throw CommandError{"usage: pref dump"};
    json all = json::object();
    for (auto& e : Preferences::Dump()) all[e.key] = e.value;
    return {{"prefs", all}};
}

json CmdPref(const DriverArgs& a)
{
    if (a.words.size() < 2) throw CommandError{"usage: pref get|set|del|dump ..."};
    const std::string& sub = a.words[1];
    if (sub == "get") return PrefGet(a);
    if (sub == "set") return PrefSet(a);
    if (sub == "del") return PrefDel(a);
    if (sub == "dump") return PrefDump(a);
    throw CommandError{"unknown pref command '" + sub + "'"};
}

json CmdClock(const DriverArgs& a)
{
    if (a.words.size() < 2) throw CommandError{"usage: clock set TIME | clock advance SECONDS"};
    if (a.words[1] == "set") {
        // Uses the rest of the line, so a time typed with a space in it reaches the parser whole
        // and is quoted whole in the error.
        std::string t = a.RestAfter(2);
        DateTime dt;
        if (!DateTime::Parse(t, dt, DateTime::Kind::Local))
            throw CommandError{"TIME must look like YYYY-MM-DDTHH:MM:SS, got '" + t + "'"};
        WallClock::SetLocal(dt);
        return {{"now", WallClock::Now().ToString()}};
    }
    if (a.words[1] == "advance") {
        if (a.words.size() != 3) throw CommandError{"usage: clock advance SECONDS"};
        double s = ParseNumber(a.words[2], "SECONDS");
        // The calendar runs from year 1 to year 9999; a step past either end is refused before
        // any tick arithmetic can overflow, and the clock stays where it was.
        const DateTime now = WallClock::Now();
        // Computed in floating point because SECONDS may be any finite number, far beyond what an
        // integer tick count can hold. The sum is only compared with the limits; the clock itself
        // is moved by Advance.
        const long double target =
            static_cast<long double>(now.ticks) + static_cast<long double>(s) * DateTime::TicksPerSecond;
        const long double first = 0, last = static_cast<long double>(DateTime::FromParts(10000, 1, 1).ticks) - 1;
        if (!(target >= first && target <= last))
            throw CommandError{"SECONDS moves the clock out of the years 1 to 9999, got '" + a.words[2] + "'"};
        // A clock that has not been set yet is first set to the same reading that the range check
        // used, so the advance starts from the checked time.
        if (!WallClock::IsSet()) WallClock::SetLocal(now);
        WallClock::Advance(s);
        return {{"now", WallClock::Now().ToString()}};
    }
    throw CommandError{"unknown clock command '" + a.words[1] + "'"};
}

json CmdSeed(const DriverArgs& a)
{
    if (a.words.size() != 2) throw CommandError{"usage: seed N"};
    long long n = ParseInt(a.words[1], "N");
    // A negative N wraps to a large unsigned seed, -1 becoming 2^64 - 1, while the answer repeats
    // N as it was typed.
    Random::Seed(uint64_t(n));
    return {{"seed", n}};
}

json CmdLog(const DriverArgs& a)
{
    if (a.words.size() > 2) throw CommandError{"usage: log [N]"};
    long long n = a.words.size() == 2 ? ParseInt(a.words[1], "N") : 20;
    if (n < 0) throw CommandError{"N must not be negative"};
    return {{"lines", Log::Recent(size_t(n))}};
}

json CmdScreenshot(const DriverArgs& a)
{
    if (a.words.size() != 2) throw CommandError{"usage: screenshot FILE"};
    // Without a screenshotter the hook is an empty function, and calling it would throw
    // std::bad_function_call; this gives a clear answer instead.
    if (!Shooter()) throw CommandError{"screenshot is not available"};
    std::string error;
    if (!Shooter()(a.words[1], error)) throw CommandError{"screenshot failed: " + error};
    return {{"file", a.words[1]}};
}

json JsonOf(const std::string& text)
{
    // A handler may come from AddCommand, so its text is checked here. Broken JSON yields a
    // discarded value, which is not an object either and ends in the same error.
    json j = json::parse(text, nullptr, false);
    if (!j.is_object()) throw CommandError{"internal error: a command answered something other than an object"};
    return j;
}

// The built-in commands, and those the game added.
std::map<std::string, Driver::Handler>& Commands()
{
    // Filled once, on the first call, whether that comes from AddCommand or from Execute. Added
    // commands therefore always find the built-in ones in place and can replace them.
    static std::map<std::string, Driver::Handler> table = [] {
        std::map<std::string, Driver::Handler> t;
        auto add = [&](const char* name, json (*fn)(const DriverArgs&)) {
            // Wraps a function that returns a JSON value into the text-returning Handler type, so
            // built-in and added commands are called the same way.
            t[name] = [fn](const DriverArgs& a) { return fn(a).dump(); };
        };
        add("step", CmdStep);
        add("wait", CmdWait);
        add("press", PressButton);
        add("tap", CmdTap);
        add("tapxy", CmdTapXY);
        add("drag", CmdDrag);
        add("find", CmdFind);
        add("text", CmdText);
        add("inspect", CmdInspect);
        add("screens", CmdScreens);
        add("pref", CmdPref);
        add("clock", CmdClock);
        add("seed", CmdSeed);
        add("log", CmdLog);
        add("screenshot", CmdScreenshot);
        // Placeholder that refuses the command until AddCommand stores another handler under the
        // same name.
        add("board", [](const DriverArgs&) -> json { throw CommandError{"board is not available"}; });
        return t;
    }();
    return table;
}
}  // namespace

// Skips `n` words and the blanks after them and returns the rest with its inner spacing: for "pref
// set string k a  b" and n = 4 that is "a  b". Spaces and carriage returns at the end are cut.
// With fewer than n words the index stops at the end of the line and the result is empty.
std::string DriverArgs::RestAfter(size_t n) const
{
    size_t i = 0;
    for (size_t w = 0; w < n; ++w) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    }
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    std::string rest = line.substr(i);
    while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ')) rest.pop_back();
    return rest;
}

void Driver::SetScreensProvider(ScreensProvider p)
{
    Screens() = std::move(p);
}
void Driver::SetScreenshotter(Screenshotter s)
{
    Shooter() = std::move(s);
}
void Driver::AddCommand(const std::string& name, Handler handler)
{
    // Assignment replaces a handler already stored under this name. A command named "quit" would
    // never be reached, as Execute handles that word before it looks at the table.
    Commands()[name] = std::move(handler);
}
long long Driver::ParseInt(const std::string& s, const char* what)
{
    return app::ParseInt(s, what);
}

std::string Driver::Execute(const std::string& line)
{
    DriverArgs args{Split(line), line};
    if (args.words.empty()) return Fail("empty command");
    const std::string& cmd = args.words[0];
    try {
        if (cmd == "quit") {
            if (args.words.size() != 1) throw CommandError{"usage: quit"};
            // Only records the request; the loop that feeds lines in checks it and stops after
            // this answer has been printed.
            quit_ = true;
            return Ok();
        }
        auto it = Commands().find(cmd);
        if (it == Commands().end()) return Fail("unknown command '" + cmd + "'");
        return Ok(JsonOf(it->second(args)));
    } catch (const CommandError& e) {
        // The message goes out as it is, because it is written for whoever typed the command.
        // Other exceptions are marked as internal errors below. Neither undoes what the command
        // did before it threw.
        return Fail(e.message);
    } catch (const std::exception& e) {
        return Fail(std::string("internal error: ") + e.what());
    }
}

}  // namespace app
