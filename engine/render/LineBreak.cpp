#include "engine/render/LineBreak.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == 0x3000; }

bool IsHangul(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7FF);
}

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

// Characters that may not start a line, and ones that may not end one (Japanese and Chinese
// typesetting rules; ICU knows them too, these keep the fallback and ICU in agreement).
bool NoBreakBefore(char32_t c) {
    static const std::u32string set = U"、。，．・：；？！ー）」』】〕〉》｝〙〗’”ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々〜…‥.,!?;:)]}%";
    return set.find(c) != std::u32string::npos;
}

bool NoBreakAfter(char32_t c) {
    static const std::u32string set = U"（「『【〔〈《｛‘“([{";
    return set.find(c) != std::u32string::npos;
}

// A letter or digit of a word: Korean keeps these together unless a space separates them.
bool IsWordPart(char32_t c) { return IsHangul(c) || u_isalnum(static_cast<UChar32>(c)); }

// The tailorings applied on top of either rule set.
bool Tailored(std::u32string_view t, size_t i, bool allowed) {
    const char32_t a = t[i - 1], b = t[i];
    if ((IsHangul(a) || IsHangul(b)) && IsWordPart(a) && IsWordPart(b)) return false;
    if (NoBreakBefore(b) || NoBreakAfter(a)) return false;
    return allowed;
}

// Marks that belong to the character before them (used only by the fallback rules).
bool IsMark(char32_t c) {
    const auto cat = u_charType(static_cast<UChar32>(c));
    return cat == U_NON_SPACING_MARK || cat == U_COMBINING_SPACING_MARK || cat == U_ENCLOSING_MARK || c == 0x200C ||
           c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF);
}

std::vector<bool> Fallback(std::u32string_view t) {
    std::vector<bool> out(t.size() + 1, false);
    for (size_t i = 1; i < t.size(); ++i) {
        const char32_t a = t[i - 1], b = t[i];
        if (IsSpace(b) || IsMark(b) || a == 0x200D || a == 0x094D) continue;
        out[i] = IsSpace(a) || a == U'-' || IsCjk(a) || IsCjk(b);
    }
    return out;
}

struct BreakIteratorCloser {
    void operator()(UBreakIterator* it) const { ubrk_close(it); }
};

// The one line iterator of the run, opened on first use; nullptr when ICU fails.
UBreakIterator* Iterator() {
    static std::unique_ptr<UBreakIterator, BreakIteratorCloser> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator* it = ubrk_open(UBRK_LINE, "", nullptr, 0, &status);
        if (U_FAILURE(status)) {
            Log::Error(std::string("LineBreak: ICU line breaking is not available (") + u_errorName(status) +
                       "); wrapping falls back to spaces and CJK characters");
            if (it) ubrk_close(it);
            it = nullptr;
        }
        return std::unique_ptr<UBreakIterator, BreakIteratorCloser>(it);
    }();
    return iterator.get();
}

}  // namespace

bool LineBreak::IcuAvailable() { return Iterator() != nullptr; }

std::vector<bool> LineBreak::Opportunities(std::u32string_view text) {
    std::vector<bool> out(text.size() + 1, false);
    if (text.size() < 2) return out;
    UBreakIterator* it = Iterator();
    if (!it) {
        out = Fallback(text);
    } else {
        // ICU works in UTF-16: keep, for every UTF-16 unit, the index of its character.
        std::u16string u16;
        std::vector<size_t> charAt;
        u16.reserve(text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            char32_t c = text[i] == U'\n' ? U' ' : text[i];
            if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
            if (c >= 0x10000) {
                u16.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
                charAt.push_back(i);
                u16.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            } else {
                u16.push_back(static_cast<char16_t>(c));
            }
            charAt.push_back(i);
        }
        charAt.push_back(text.size());
        UErrorCode status = U_ZERO_ERROR;
        ubrk_setText(it, reinterpret_cast<const UChar*>(u16.data()), static_cast<int32_t>(u16.size()), &status);
        if (U_FAILURE(status)) {
            out = Fallback(text);
        } else {
            for (int32_t b = ubrk_first(it); b != UBRK_DONE; b = ubrk_next(it))
                if (b > 0 && static_cast<size_t>(b) < u16.size()) out[charAt[static_cast<size_t>(b)]] = true;
            static const UChar kEmpty[1] = {0};
            ubrk_setText(it, kEmpty, 0, &status);  // keep no pointer into this call's text
        }
    }
    out[0] = false;
    out[text.size()] = false;
    for (size_t i = 1; i < text.size(); ++i) out[i] = Tailored(text, i, out[i]);
    return out;
}

}  // namespace engine
