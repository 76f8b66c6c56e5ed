#include "engine/InputField.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/StateJson.h"
#include "engine/Text.h"

namespace engine {

namespace {

// Byte length of the well-formed UTF-8 code point at `pos`, or 0 when the bytes there are not one
// (stray continuation byte, overlong form, surrogate, truncated sequence).
size_t CodePointLength(const std::string& s, size_t pos)
{
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b = byte(pos);
    size_t len;
    unsigned min;
    unsigned cp;
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) {
        len = 2;
        min = 0x80;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3;
        min = 0x800;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4;
        min = 0x10000;
        cp = b & 0x07;
    } else
        return 0;
    if (pos + len > s.size()) return 0;
    for (size_t i = 1; i < len; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// Number of code points in `s`, counting each malformed byte as one.
int CodePointCount(const std::string& s)
{
    int count = 0;
    for (size_t i = 0; i < s.size(); ++count) {
        size_t len = CodePointLength(s, i);
        i += len ? len : 1;
    }
    return count;
}

// The printable code points of `input` (malformed bytes and control characters dropped: this
// is a one-line field), at most `room` of them (negative: no limit).
std::string Printable(const std::string& input, int room)
{
    std::string out;
    for (size_t i = 0; i < input.size() && room != 0;) {
        size_t len = CodePointLength(input, i);
        if (len == 0) {
            ++i;
            continue;
        }
        unsigned char b = static_cast<unsigned char>(input[i]);
        if (len > 1 || (b >= 0x20 && b != 0x7F)) {
            out.append(input, i, len);
            if (room > 0) --room;
        }
        i += len;
    }
    return out;
}

}  // namespace

void InputField::SetText(const std::string& t)
{
    std::string clean = Printable(t, characterLimit > 0 ? characterLimit : -1);
    if (clean == text_) {
        Refresh();
        return;
    }
    text_ = std::move(clean);
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEvent&)
{
    if (interactable && InputSystem::IsInteractable(gameObject())) {
        InputSystem::SetFocus(this);
        wasFocused_ = true;
    }
}

void InputField::RemapReferences(const CloneMap& map)
{
    textComponent = map.Map(textComponent);
    placeholder = map.Map(placeholder);
}

void InputField::Type(const std::string& utf8)
{
    if (!interactable) return;
    int room = characterLimit > 0 ? characterLimit - CodePointCount(text_) : -1;
    if (room == 0 || room < -1) return;
    std::string added = Printable(utf8, room);
    if (added.empty()) return;
    text_ += added;
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::Backspace()
{
    if (!interactable || text_.empty()) return;
    size_t last = 0;
    for (size_t i = 0; i < text_.size();) {
        last = i;
        size_t len = CodePointLength(text_, i);
        i += len ? len : 1;
    }
    text_.erase(last);
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::Submit()
{
    bool hadFocus = focused();
    wasFocused_ = false;
    if (hadFocus) InputSystem::SetFocus(nullptr);
    onEndEdit.Invoke(text_);
}

bool InputField::focused() const
{
    return InputSystem::Focused() == this;
}

void InputField::OnEnable()
{
    Refresh();
}

void InputField::Start()
{
    Refresh();
}

void InputField::Update()
{
    // Focus taken elsewhere (another field, a tap outside) ends the edit like enter does.
    bool now = focused();
    if (wasFocused_ && !now) {
        wasFocused_ = false;
        onEndEdit.Invoke(text_);
    }
    wasFocused_ = now;
}

void InputField::OnDisable()
{
    if (focused()) {
        InputSystem::SetFocus(nullptr);
        wasFocused_ = false;
        onEndEdit.Invoke(text_);
    }
}

void InputField::OnDestroy()
{
    // The input system must not keep pointing at a field that is gone.
    if (focused()) InputSystem::SetFocus(nullptr);
}

void InputField::Refresh()
{
    if (textComponent) textComponent->text = text_;
    if (placeholder && placeholder->gameObject() && placeholder->gameObject()->activeSelf() != text_.empty())
        placeholder->gameObject()->SetActive(text_.empty());
}

std::string InputField::DescribeJson() const
{
    return StateText({{"text", text()}});
}

}  // namespace engine
