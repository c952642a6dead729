#include "platform/core/Printable.h"

namespace platform {

namespace {

// The length of the UTF-8 sequence at text[i], or 0 when the bytes there are not one.
size_t SequenceLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // Must come before the continuation bytes are read, since a sequence cut off by the end of the
    // text would be read past it.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Smallest code point that needs each length, indexed by length. It rejects overlong forms: C0
    // 80 decodes to 0, below the 0x80 required of two bytes. Surrogates and values above 0x10FFFF
    // are refused too.
    static constexpr char32_t kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kMinForLength[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// The code point of the well-formed sequence at text[i] of the given length.
char32_t CodePoint(std::string_view text, size_t i, size_t length) {
    static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t code = static_cast<unsigned char>(text[i]) & kLeadMask[length];
    for (size_t k = 1; k < length; ++k) code = (code << 6) | (text[i + k] & 0x3F);
    return code;
}

// The marks and overrides that reorder how a terminal shows the text around them: a name
// holding U+202E could make an error read backwards.
bool IsBidiControl(char32_t code) {
    return code == 0x061C || code == 0x200E || code == 0x200F ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

void AppendHex(std::string& out, const char* prefix, unsigned value, int digits) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += prefix;
    // Takes the highest digit first: 0x1B with two digits shifts by 4, then 0, giving 1b.
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

}  // namespace

std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = SequenceLength(text, i);
        if (length == 0) {
            AppendHex(out, "\\x", lead, 2);
            ++i;
            continue;
        }
        if (length == 1) {
            if (lead == '\n') {
                out += "\\n";
            } else if (lead == '\r') {
                out += "\\r";
            } else if (lead == '\t') {
                out += "\\t";
            } else if (lead < 0x20 || lead == 0x7F) {
                AppendHex(out, "\\x", lead, 2);
            } else {
                out += static_cast<char>(lead);
            }
        } else if (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            AppendHex(out, "\\u", static_cast<unsigned char>(text[i + 1]), 4);
        } else if (const char32_t code = CodePoint(text, i, length); IsBidiControl(code)) {
            AppendHex(out, "\\u", static_cast<unsigned>(code), 4);
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

// The limit applies to the input; escapes and the dots can make the result longer.
std::string Excerpt(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return EscapeControls(text);
    size_t cut = maxBytes;
    // Back up to the start of a character so the cut never splits one.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return EscapeControls(text.substr(0, cut)) + "...";
}

}  // namespace platform
