/*
 * Cuts, pads and re-cases UTF-8 text and splits paths. Work that counts characters goes through
 * DecodeUtf8, which gives one char32_t per code point; Mid cuts by those indexes and encodes the
 * result again, Left and Right lean on Mid, and LSet and RSet on them. Case changes, trimming and
 * path splitting stay on the raw bytes, since every byte of a multi-byte character is 0x80 or
 * above and cannot pass for ASCII. Nothing is kept between calls.
 */
#include "base/Strings.h"

#include <algorithm>

namespace {

// Length of the UTF-8 sequence that starts with lead, 0 when lead cannot start one.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead >> 5) == 0x6) {
        return 2;
    }
    if ((lead >> 4) == 0xE) {
        return 3;
    }
    if ((lead >> 3) == 0x1E) {
        return 4;
    }
    // Continuation bytes (0x80 to 0xBF) and bytes from 0xF8 up end here.
    return 0;
}

size_t FileNameStart(const std::string& path) {
    auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

// A dot counts only within the file name: in "a.b/c" it is at 1 but the name starts at 4, so there
// is no extension.
size_t ExtensionDot(const std::string& path) {
    auto dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < FileNameStart(path)) {
        return std::string::npos;
    }
    return dot;
}

} // namespace

std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        int length = SequenceLength(lead);
        // The length test keeps the loop below from reading past the end when the text stops in
        // the middle of a sequence.
        if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
            out.push_back(U'\uFFFD'); // a stray byte stands for one unknown character
            ++i;
            continue;
        }
        // The mask strips the length marker from the lead, and each later byte adds six bits: C3
        // A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(valid ? code : U'\uFFFD');
        // After a broken sequence only its lead is skipped, so the bytes behind it get their own
        // chance: C3 41 becomes U+FFFD and then 'A'.
        i += valid ? static_cast<size_t>(length) : 1;
    }
    return out;
}

std::string EncodeUtf8(char32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

std::string EncodeUtf8(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t code : text) {
        out += EncodeUtf8(code);
    }
    return out;
}

int TextLength(const std::string& text) {
    return static_cast<int>(DecodeUtf8(text).size());
}

std::string Upper(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

std::string Lower(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string Mid(const std::string& text, int start, int count) {
    auto chars = DecodeUtf8(text);
    int length = static_cast<int>(chars.size());
    int from = std::max(0, start - 1);
    // Positions before the text use up count: start 0 with count 2 gives to = 1, so only the first
    // character comes back.
    int to = count < 0 ? length : std::min(length, start - 1 + count);
    if (from >= to) {
        return {};
    }
    return EncodeUtf8(chars.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

std::string Left(const std::string& text, int count) {
    // The guard is needed because Mid reads a negative count as "to the end".
    return count <= 0 ? std::string() : Mid(text, 1, count);
}

std::string Right(const std::string& text, int count) {
    int length = TextLength(text);
    if (count <= 0) {
        return {};
    }
    return count >= length ? text : Mid(text, length - count + 1, count);
}

std::string Trim(const std::string& text) {
    size_t from = 0;
    size_t to = text.size();
    // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and be
    // trimmed as blanks.
    while (from < to && static_cast<unsigned char>(text[from]) <= ' ') {
        ++from;
    }
    while (to > from && static_cast<unsigned char>(text[to - 1]) <= ' ') {
        --to;
    }
    return text.substr(from, to - from);
}

std::string RSet(const std::string& text, int width) {
    int length = TextLength(text);
    if (length >= width) {
        return Right(text, width);
    }
    // The width is larger than the length here, so the difference is positive and the cast cannot
    // wrap; a negative width has already left through Right as empty text.
    return std::string(static_cast<size_t>(width - length), ' ') + text;
}

std::string LSet(const std::string& text, int width) {
    int length = TextLength(text);
    if (length >= width) {
        return Left(text, width);
    }
    return text + std::string(static_cast<size_t>(width - length), ' ');
}

std::string StripDir(const std::string& path) {
    return path.substr(FileNameStart(path));
}

std::string StripExt(const std::string& path) {
    auto dot = ExtensionDot(path);
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string StripAll(const std::string& path) {
    return StripExt(StripDir(path));
}

std::string ExtractExt(const std::string& path) {
    auto dot = ExtensionDot(path);
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string ExtractDir(const std::string& path) {
    auto start = FileNameStart(path);
    // The separator itself is dropped: "a/b/c.txt" has its name at 4 and yields "a/b".
    return start == 0 ? std::string() : path.substr(0, start - 1);
}
