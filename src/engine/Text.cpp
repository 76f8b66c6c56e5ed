#include "engine/Text.h"

#include <cctype>
#include <cmath>
#include <string_view>

#include "engine/StateJson.h"

namespace engine {

namespace {

// The style stack while parsing: each kind of tag nests on its own stack, so a closer only
// ends the most recent opener of its own kind.
struct StyleState {
    std::vector<float> sizes;
    std::vector<Color> colors;
    int boldDepth = 0;
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && EqualsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

// A positive decimal number such as "36" or "12.5"; false for anything else.
bool ParseSize(std::string_view s, float& out)
{
    if (s.empty() || s.size() > 12) return false;
    double value = 0, scale = 0;
    bool digits = false;
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            digits = true;
            if (scale == 0) {
                value = value * 10 + (c - '0');
            } else {
                value += (c - '0') * scale;
                scale /= 10;
            }
        } else if (c == '.' && scale == 0) {
            scale = 0.1;
        } else {
            return false;
        }
    }
    if (!digits || !(value > 0) || !std::isfinite(value)) return false;
    out = static_cast<float>(value);
    return true;
}

// Applies the tag body (between '<' and '>') to the state; false when it is not a tag we know
// or cannot be applied (a closer with nothing open), so the caller keeps it as text.
bool ApplyTag(std::string_view body, StyleState& state)
{
    if (EqualsIgnoreCase(body, "b")) {
        ++state.boldDepth;
        return true;
    }
    if (EqualsIgnoreCase(body, "/b")) {
        if (state.boldDepth == 0) return false;
        --state.boldDepth;
        return true;
    }
    if (EqualsIgnoreCase(body, "/size")) {
        if (state.sizes.empty()) return false;
        state.sizes.pop_back();
        return true;
    }
    if (EqualsIgnoreCase(body, "/color")) {
        if (state.colors.empty()) return false;
        state.colors.pop_back();
        return true;
    }
    if (StartsWithIgnoreCase(body, "size=")) {
        float size;
        if (!ParseSize(body.substr(5), size)) return false;
        state.sizes.push_back(size);
        return true;
    }
    if (StartsWithIgnoreCase(body, "color=")) {
        std::string hex(body.substr(6));
        Color color;
        if (!Color::FromHex(hex.c_str(), color)) return false;
        state.colors.push_back(color);
        return true;
    }
    return false;
}

}  // namespace

std::vector<Text::Span> Text::ParseRich(const std::string& text, float baseSize, Color baseColor, bool baseBold)
{
    std::vector<Span> spans;
    StyleState state;
    std::string pending;  // text in the current style, not yet emitted

    auto flush = [&] {
        if (pending.empty()) return;
        Span span{std::move(pending), state.sizes.empty() ? baseSize : state.sizes.back(),
                  state.colors.empty() ? baseColor : state.colors.back(), baseBold || state.boldDepth > 0};
        pending.clear();
        // Tags that change nothing leave neighbouring runs in one style; keep them one span.
        if (!spans.empty()) {
            Span& last = spans.back();
            if (last.size == span.size && last.color == span.color && last.bold == span.bold) {
                last.text += span.text;
                return;
            }
        }
        spans.push_back(std::move(span));
    };

    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '<') {
            // A tag runs to the next '>' with no '<' in between; otherwise the '<' is text.
            size_t close = text.find_first_of("<>", i + 1);
            if (close != std::string::npos && text[close] == '>') {
                std::string_view body(text.data() + i + 1, close - i - 1);
                StyleState after = state;
                if (ApplyTag(body, after)) {
                    flush();
                    state = std::move(after);
                    i = close + 1;
                    continue;
                }
            }
        }
        pending += c;
        ++i;
    }
    flush();
    return spans;
}

std::string Text::StripTags(const std::string& text)
{
    std::string out;
    for (const Span& span : ParseRich(text, 1, Color::White(), false)) out += span.text;
    return out;
}

std::string Text::DescribeJson() const
{
    return StateText({{"text", text}, {"fontSize", fontSize}, {"color", ColorJson(color)}});
}

}  // namespace engine
