/*
 * Looks variables up in the process environment with case-insensitive names, falling back to the
 * env section of the machine's ini, and builds %NAME% expansion and the system folder on that
 * lookup. UnsafeForPrograms only checks a name against a fixed list.
 */
#include "Environment.h"

#include <cstdlib>

#include "IniFile.h"
#include "Machine.h"

extern char** environ;

namespace orla {

std::optional<std::string> GetEnvironmentVariable(std::string_view name) {
    // An empty name finds nothing, so "%%" expands to itself: the first '%' is kept and the
    // second, left alone, is appended.
    if (name.empty()) return std::nullopt;
    for (char** entry = environ; *entry; ++entry) {
        std::string_view text(*entry);
        size_t eq = text.find('=');
        // The first entry whose name matches wins ("path=..." answers "PATH"); entries without '='
        // are skipped.
        if (eq != std::string_view::npos && EqualsNoCase(text.substr(0, eq), name))
            return std::string(text.substr(eq + 1));
    }
    // A process started from outside the machine still sees the machine's own environment.
    MachineState machine = LoadMachine();
    return machine.ini.Get("env", name);
}

std::string ExpandEnvironmentStrings(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '%') {
            out += text[i++];
            continue;
        }
        // Example: "100% of %X%" with X known: " of " is unknown, so "% of " is kept and the scan
        // resumes at the '%' before X, which then expands.
        size_t close = text.find('%', i + 1);
        if (close == std::string_view::npos) {
            out += text.substr(i);
            break;
        }
        auto value = GetEnvironmentVariable(text.substr(i + 1, close - i - 1));
        if (value) {
            out += *value;
            i = close + 1;
        } else {
            // An unknown name stays as written; its closing '%' may open the next name.
            out += text.substr(i, close - i);
            i = close;
        }
    }
    return out;
}

bool UnsafeForPrograms(std::string_view name) {
    const std::string upper = ToUpperAscii(name);
    // The upper-cased compare also catches "ld_preload" and "Malloc_arena_max".
    if (upper.starts_with("LD_") || upper.starts_with("MALLOC_")) return true;
    for (const char* unsafe :
         {"GCONV_PATH", "GETCONF_DIR", "GLIBC_TUNABLES", "HOSTALIASES", "LOCALDOMAIN", "LOCPATH", "NIS_PATH",
          "NLSPATH", "RESOLV_HOST_CONF", "RES_OPTIONS", "TMPDIR", "TZDIR"})
        if (upper == unsafe) return true;
    return false;
}

std::string SystemFolder() {
    auto root = GetEnvironmentVariable("SystemRoot");
    // Unset, SystemRoot defaults so that the result is "C:\Windows\System32".
    return (root ? *root : std::string("C:\\Windows")) + "\\System32";
}

}  // namespace orla
