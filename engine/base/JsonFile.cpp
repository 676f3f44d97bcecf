#include "engine/base/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

namespace engine {

namespace {

using Json = nlohmann::json;

struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

// The first place where arrays and objects nest deeper than maxDepth, or npos. Brackets inside
// strings do not count. The parser itself copes with any depth; what comes after (printing,
// copying, destroying a value) recurses.
std::size_t TooDeepAt(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// Finds where the parser gave up when its exception carries no position (a number too large for
// a double is an out_of_range error, not a parse error).
class ErrorLocator : public nlohmann::json_sax<Json> {
public:
    std::size_t byte = 0;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception&) override {
        // The position is past the token (the whole number); point at its first character.
        byte = position >= token.size() ? position - token.size() + 1 : position;
        return false;
    }
};

void SetPosition(std::string_view text, std::size_t byte, JsonError& error) {
    // nlohmann counts the byte after the offending one.
    const std::size_t offending = byte == 0 ? 0 : std::min(byte, text.size() + 1) - 1;
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offending && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    error.line = line;
    error.column = offending - lineStart + 1;
}

// nlohmann's messages start with "[json.exception.parse_error.101] parse error at line 1, ...: ";
// the position is reported on its own, so only the reason after it is kept.
std::string Reason(const char* what) {
    std::string reason = what;
    if (reason.rfind("[json.exception", 0) == 0) {
        if (const std::size_t bracket = reason.find("] "); bracket != std::string::npos)
            reason = reason.substr(bracket + 2);
    }
    if (reason.rfind("parse error", 0) == 0) {
        if (const std::size_t colon = reason.find(": "); colon != std::string::npos)
            reason = reason.substr(colon + 2);
    }
    return ShortText(reason, 2 * kMaxShownChars);
}

}  // namespace

FileText ReadFileText(const std::filesystem::path& path, std::size_t maxBytes) {
    FileText result;
    // Non-blocking, so that a FIFO put where the file should be cannot hang the start.
    const Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0) {
        // A folder on the way that is a file holds no file either.
        result.status = errno == ENOENT || errno == ENOTDIR ? FileReadStatus::Missing
                                                            : FileReadStatus::Unreadable;
        result.reason = std::strerror(errno);
        return result;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        result.status = FileReadStatus::Unreadable;
        result.reason = std::strerror(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = FileReadStatus::NotAFile;
        result.reason = S_ISDIR(info.st_mode) ? "is a folder" : "is not a regular file";
        return result;
    }
    const auto tooLarge = [&] {
        result.status = FileReadStatus::TooLarge;
        result.reason = "is larger than " + std::to_string(maxBytes) + " bytes";
        result.text.clear();
        return result;
    };
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        return tooLarge();
    result.text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    for (;;) {
        if (got == result.text.size()) {
            // It may have grown since fstat; read one more block to find out.
            if (result.text.size() > maxBytes)
                return tooLarge();
            result.text.resize(got + 4096);
        }
        const ssize_t n = ::read(file.fd, result.text.data() + got, result.text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.status = FileReadStatus::Unreadable;
            result.reason = std::strerror(errno);
            result.text.clear();
            return result;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    result.text.resize(got);
    if (got > maxBytes)
        return tooLarge();
    result.status = FileReadStatus::Ok;
    return result;
}

bool ParseJson(std::string_view text, Json& out, JsonError& error, int maxDepth) {
    if (const std::size_t at = TooDeepAt(text, maxDepth); at != std::string_view::npos) {
        SetPosition(text, at + 1, error);
        error.reason = "arrays and objects nested deeper than " + std::to_string(maxDepth);
        return false;
    }
    try {
        out = Json::parse(text);
        return true;
    } catch (const Json::parse_error& e) {
        SetPosition(text, e.byte, error);
        error.reason = Reason(e.what());
    } catch (const std::exception& e) {
        error.reason = Reason(e.what());
        try {
            ErrorLocator locator;
            Json::sax_parse(text, &locator);
            SetPosition(text, locator.byte, error);
        } catch (const std::exception&) {
            error.line = error.column = 0;
        }
    }
    return false;
}

std::string ShortText(std::string_view text, std::size_t max) {
    std::string out;
    std::size_t i = 0;
    for (; i < text.size() && out.size() < max; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (i < text.size()) {
        // Never leave half a UTF-8 sequence before the ellipsis.
        std::size_t start = out.size();
        while (start > 0 && out.size() - start < 4 &&
               (static_cast<unsigned char>(out[start - 1]) & 0xC0) == 0x80)
            --start;
        if (start > 0 && (static_cast<unsigned char>(out[start - 1]) & 0x80) != 0) {
            const auto lead = static_cast<unsigned char>(out[start - 1]);
            const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (out.size() - (start - 1) < length)
                out.resize(start - 1);
        }
        out += "...";
    }
    return out;
}

std::string ShortJson(const Json& value, std::size_t max) {
    return ShortText(value.dump(-1, ' ', false, Json::error_handler_t::replace), max);
}

}  // namespace engine
