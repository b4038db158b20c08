#include "TextStream.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace orla {

namespace {

struct TextCookie {
    int fd = -1;
    bool pendingCr = false;  // a CR read at the end of the last block, not yet known to start CR LF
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

ssize_t TextRead(void* cookie, char* buffer, size_t size) {
    auto* text = static_cast<TextCookie*>(cookie);
    size_t produced = 0;
    std::string raw(size, '\0');
    while (produced == 0) {
        if (text->eof) {
            if (text->pendingCr) {
                text->pendingCr = false;
                buffer[produced++] = '\r';
            }
            return static_cast<ssize_t>(produced);
        }
        // A pending CR may come out as an extra byte, so leave room for it.
        const size_t room = text->pendingCr && size > 1 ? size - 1 : size;
        ssize_t n = ::read(text->fd, raw.data(), room);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) {
            text->eof = true;
            continue;
        }
        for (ssize_t i = 0; i < n; ++i) {
            char c = raw[static_cast<size_t>(i)];
            if (text->pendingCr) {
                text->pendingCr = false;
                if (c != '\n') buffer[produced++] = '\r';
            }
            if (c == '\r') {
                text->pendingCr = true;
            } else {
                buffer[produced++] = c;
            }
        }
    }
    return static_cast<ssize_t>(produced);
}

int TextClose(void* cookie) {
    auto* text = static_cast<TextCookie*>(cookie);
    int rc = ::close(text->fd);
    delete text;
    return rc;
}

}  // namespace

std::FILE* OpenTextStream(int fd, const char* mode) {
    auto* cookie = new TextCookie{fd};
    cookie_io_functions_t functions{TextRead, TextWrite, nullptr, TextClose};
    std::FILE* file = fopencookie(cookie, mode, functions);
    if (!file) {
        ::close(fd);
        delete cookie;
    }
    return file;
}

}  // namespace orla
