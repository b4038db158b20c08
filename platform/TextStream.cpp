#include "TextStream.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace orla {

namespace {

struct TextCookie {
    int fd = -1;
    // Bytes read from the descriptor but not handed out yet: a CR whose next byte is still unread, or what
    // did not fit into the caller's buffer. A few bytes at most.
    std::string kept;
    bool eof = false;
};

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

ssize_t TextWrite(void* cookie, const char* buffer, size_t size) {
    auto* text = static_cast<TextCookie*>(cookie);
    std::string out;
    out.reserve(size + size / 16);
    for (size_t i = 0; i < size; ++i) {
        if (buffer[i] == '\n') out += '\r';
        out += buffer[i];
    }
    return WriteAll(text->fd, out.data(), out.size()) ? static_cast<ssize_t>(size) : -1;
}

// Reads up to want more bytes behind the kept ones; false on a read error.
bool ReadMore(TextCookie& text, size_t want) {
    const size_t before = text.kept.size();
    text.kept.resize(before + want);
    ssize_t n;
    do {
        n = ::read(text.fd, text.kept.data() + before, want);
    } while (n < 0 && errno == EINTR);
    text.kept.resize(before + (n > 0 ? static_cast<size_t>(n) : 0));
    if (n == 0) text.eof = true;
    return n >= 0;
}

// Every output byte comes from at least one input byte (CR LF gives one LF), so a CR is only resolved once
// its next byte is at hand, and what does not fit waits in the cookie: the caller's buffer is never
// overrun, whatever its size.
ssize_t TextRead(void* cookie, char* buffer, size_t size) {
    auto& text = *static_cast<TextCookie*>(cookie);
    if (size == 0) return 0;
    while (!text.eof && (text.kept.empty() || text.kept == "\r"))
        if (!ReadMore(text, size > text.kept.size() ? size - text.kept.size() : 1)) return -1;
    size_t in = 0;
    size_t out = 0;
    while (out < size && in < text.kept.size()) {
        char c = text.kept[in];
        if (c == '\r') {
            if (in + 1 == text.kept.size() && !text.eof) break;  // kept until its next byte is read
            if (in + 1 < text.kept.size() && text.kept[in + 1] == '\n') c = text.kept[++in];
        }
        buffer[out++] = c;
        ++in;
    }
    text.kept.erase(0, in);
    return static_cast<ssize_t>(out);
}

int TextClose(void* cookie) {
    auto* text = static_cast<TextCookie*>(cookie);
    int rc = ::close(text->fd);
    delete text;
    return rc;
}

}  // namespace

std::FILE* OpenTextStream(int fd, const char* mode) {
    auto* cookie = new TextCookie{fd, {}, false};
    cookie_io_functions_t functions{TextRead, TextWrite, nullptr, TextClose};
    std::FILE* file = fopencookie(cookie, mode, functions);
    if (!file) {
        ::close(fd);
        delete cookie;
    }
    return file;
}

}  // namespace orla
