#pragma once
// Where a line of text may break, for every script the game is translated into. The rules are
// the Unicode line-breaking rules as ICU implements them (spaces, hyphens, punctuation; Thai,
// which has no spaces, through ICU's Thai word dictionary; Chinese and Japanese between most
// characters, never before closing punctuation or small kana nor after opening punctuation),
// with one tailoring: Korean breaks at spaces only, never between the syllables of a word.
// A break never splits a grapheme cluster (a Thai vowel mark stays with its consonant).
//
// Stateless for callers; the one ICU iterator is kept and reused (single-threaded, like the rest
// of the engine). When ICU cannot be opened a simpler built-in rule set (spaces, CJK characters)
// stands in, so text still wraps, only less well.
#include <string_view>
#include <vector>

namespace engine {

class LineBreak {
public:
    // breaks[i] (0 < i < size) is true when a line may start at text[i]. Index 0 and size are
    // false; the text is one paragraph (a newline in it is treated as a space).
    static std::vector<bool> Opportunities(std::u32string_view text);
    static bool IcuAvailable();                     // false: the built-in fallback rules are in use
};

}  // namespace engine
