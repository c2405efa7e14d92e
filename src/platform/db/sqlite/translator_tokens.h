#pragma once

#include <string>
#include <string_view>
#include <vector>

// The tokens of the Oracle dialect, as the translator reads them.
namespace db::sqlite::detail {

enum class Tok {
    Word,   // unquoted identifier or keyword, as written
    Quoted, // "identifier", text without the quotes
    String, // 'literal', text without the quotes
    Number,
    Param, // :name, text is the name
    Op,    // punctuation and operators; "::" arrives as ":"
    End
};

struct Token {
    Tok kind = Tok::End;
    std::string text;
    std::size_t begin = 0, end = 0;       // span in the source text
    std::string upper() const;            // text folded to upper case (ASCII)
    bool is(std::string_view word) const; // a Word equal to `word` (upper case) ignoring case
    bool op(std::string_view o) const { return kind == Tok::Op && text == o; }
};

// Comments are dropped; the list ends with an End token. Throws db::Error for an unterminated
// literal and for the "(+)" outer-join marker.
std::vector<Token> tokenize(std::string_view sql);

bool isNameByte(unsigned char c); // letters (accented ones too, as UTF-8), digits, _ $ #

std::string upperAscii(std::string_view s);

} // namespace db::sqlite::detail
