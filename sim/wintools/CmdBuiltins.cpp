// The built-in commands of the command interpreter.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "sim/wintools/BatchText.h"
#include "sim/wintools/CmdInterpreter.h"
#include "sim/wintools/Console.h"
#include "sim/wintools/PathText.h"
#include "sim/wintools/SystemMessage.h"

// The process environment as NAME=value strings ending in a null pointer. CaseInsensitiveName and
// the SET listing walk it directly because they need every name, not just one lookup.
extern char** environ;

namespace orla::sim {

namespace {

// Shared message texts, written to the command's error stream before the error level is set.
const char kSyntaxError[] = "The syntax of the command is incorrect.";
const char kFileNotFound[] = "The system cannot find the file specified.";
const char kPathNotFound[] = "The system cannot find the path specified.";

// Arguments of a built-in: words (quotes removed) and switches ("/S/Q" gives S and Q, upper case).
struct Words {
    // Non-switch tokens in the order given, each passed through Unquote.
    std::vector<std::string> items;
    // Switch names without their slash, upper-cased, in the order given; Has compares against them
    // exactly.
    std::vector<std::string> switches;
    bool Has(std::string_view sw) const {
        return std::find(switches.begin(), switches.end(), sw) != switches.end();
    }
};

// Takes one FirstToken at a time until an empty token comes back, so trailing blanks end the loop.
// For example, "a.txt /S/q" gives items ["a.txt"] and switches ["S", "Q"].
Words SplitWords(std::string_view args) {
    Words words;
    for (;;) {
        auto [token, rest] = FirstToken(args);
        if (token.empty()) break;
        if (token.front() == '/') {
            size_t start = 1;
            // The loop runs up to and including start == size, so the piece after the last slash
            // is still taken. For "/S/Q" (size 4): start 1 gives "S"; start 3 runs to npos, so end
            // is 4 and gives "Q"; start becomes 5 and the loop ends. Empty pieces such as "//" are
            // dropped by the end > start test.
            while (start <= token.size()) {
                size_t end = token.find('/', start);
                if (end == std::string_view::npos) end = token.size();
                if (end > start) words.switches.push_back(ToUpperAscii(token.substr(start, end - start)));
                start = end + 1;
            }
        } else {
            words.items.push_back(Unquote(token));
        }
        args = rest;
    }
    return words;
}

// True when either attribute bit is set.
bool HiddenOrSystem(const FindEntry& entry) { return entry.attributes & (attrib::kHidden | attrib::kSystem); }

// The files a COPY or DEL source names: a wildcard pattern, a folder's files, or one existing file.
std::vector<std::string> SourceFiles(const std::string& source, bool withHidden) {
    // With a wildcard, the source is used as the find pattern unchanged.
    std::string pattern = source;
    // A plain name is either a folder, which stands for all of its files, or a single path. The
    // single path is returned only if it exists, and it is returned even when it is hidden, since
    // withHidden only filters wildcard and folder results.
    if (!HasWildcard(source)) {
        if (IsFolder(source)) {
            pattern = JoinPath(source, "*");
        } else {
            return PathExists(source) ? std::vector<std::string>{source} : std::vector<std::string>{};
        }
    }
    // Folders are never listed. Hidden and system files are dropped unless withHidden. Each entry
    // name is joined to the folder part of the pattern to form a usable path.
    std::vector<std::string> files;
    for (const FindEntry& entry : FindFiles(pattern))
        if (!entry.IsFolder() && (withHidden || !HiddenOrSystem(entry)))
            files.push_back(JoinPath(FolderOf(pattern), entry.name));
    return files;
}

// Returns the spelling an existing variable already uses when it matches ignoring case, so "SET
// path=x" replaces PATH instead of adding a second variable. The first match in environment order
// wins; with no match, the name is returned as typed.
std::string CaseInsensitiveName(std::string_view name) {
    for (char** entry = environ; *entry; ++entry) {
        std::string_view text(*entry);
        const size_t eq = text.find('=');
        if (eq != std::string_view::npos && EqualsNoCase(text.substr(0, eq), name))
            return std::string(text.substr(0, eq));
    }
    return std::string(name);
}

}  // namespace

void CmdInterpreter::Echo(std::string_view args, Streams& streams) {
    // The whole argument, trimmed and upper-cased, is compared, so "echo  off " switches echo off
    // too.
    const std::string word = ToUpperAscii(TrimRight(TrimLeft(args)));
    if (word == "ON" || word == "OFF") {
        echo_ = word == "ON";
        return;
    }
    // The delimiter after ECHO is not part of the text; a blank one followed by nothing shows the state.
    const bool blankDelimiter = args.empty() || args.front() == ' ' || args.front() == '\t';
    // Drops the one delimiter character. "ECHO hi" (args " hi") prints "hi". "ECHO." (args ".")
    // has a non-blank delimiter and an empty text, so it prints an empty line instead of the
    // state.
    const std::string_view text = args.empty() ? args : args.substr(1);
    // "ECHO" alone, or followed only by blanks, reports the state.
    if (blankDelimiter && TrimLeft(text).empty()) {
        WriteLine(streams.out, echo_ ? "ECHO is on." : "ECHO is off.");
        return;
    }
    WriteLine(streams.out, text);
}

void CmdInterpreter::Copy(std::string_view args, Streams& streams) {
    const Words words = SplitWords(args);
    // One source and an optional destination; switches are accepted and ignored.
    if (words.items.empty() || words.items.size() > 2) return Fail(streams.err, kSyntaxError, 1);
    const std::string& source = words.items[0];
    const std::string destination = words.items.size() > 1 ? words.items[1] : CurrentFolder();
    // Wildcard and folder sources skip hidden and system files.
    const std::vector<std::string> files = SourceFiles(source, false);
    // Names are printed whenever the source could name several files, even if it matched just one.
    const bool listNames = files.size() > 1 || HasWildcard(source) || IsFolder(source);
    int copied = 0;
    // No source file counts as a failure, but the summary line below is still printed, for example
    // "0 file(s) copied.".
    bool failed = files.empty();
    if (files.empty()) WriteLine(streams.err, kFileNotFound);
    // A trailing backslash makes the destination a folder even when no such folder exists.
    const bool toFolder = IsFolder(destination) || (!destination.empty() && destination.back() == '\\');
    if (!toFolder && files.size() > 1) {
        // Several sources and one destination file: the sources are joined into it.
        std::string joined;
        for (const std::string& file : files) {
            WriteLine(streams.out, file);
            // A source that cannot be read is skipped silently, and the others are still joined. A
            // successful join reports a count of one.
            if (Result<std::string> content = ReadWholeFile(file)) joined += *content;
        }
        if (Status written = WriteWholeFile(destination, joined, false)) {
            copied = 1;
        } else {
            WriteLine(streams.err, SystemMessage(written.error()));
            failed = true;
        }
    } else {
        for (const std::string& file : files) {
            // Into a folder, each file keeps its own name. Otherwise the single file goes to the
            // destination path itself.
            const std::string target = toFolder ? JoinPath(destination, NameOf(file)) : destination;
            if (listNames) WriteLine(streams.out, file);
            Status status = CopyFileWithProgress(
                file, target, [](std::uint64_t, std::uint64_t) {}, false);
            if (status) {
                ++copied;
            } else {
                // EBUSY from the copy is reported as copying a file onto itself; any other error
                // uses its system message.
                WriteLine(streams.err, status.error().code == EBUSY ? "The file cannot be copied onto itself."
                                                                    : SystemMessage(status.error()));
                failed = true;
            }
        }
    }
    char summary[64];
    // %9d right-aligns the count in nine columns: 3 gives "        3 file(s) copied.". The 64-byte
    // buffer leaves room for any int.
    std::snprintf(summary, sizeof summary, "%9d file(s) copied.", copied);
    WriteLine(streams.out, summary);
    // One failed file makes the level 1 even if others were copied.
    errorLevel_ = failed ? 1 : 0;
}

void CmdInterpreter::MakeFolder(std::string_view args, Streams& streams) {
    const Words words = SplitWords(args);
    if (words.items.empty()) return Fail(streams.err, kSyntaxError, 1);
    // The level is reset first, so only a failing path sets it. Every path is still tried after a
    // failure, and the level ends at 1 if any failed.
    errorLevel_ = 0;
    for (const std::string& path : words.items) {
        if (PathExists(path)) {
            Fail(streams.err, "A subdirectory or file " + path + " already exists.", 1);
        } else if (Status made = CreateFolderTree(path); !made) {
            Fail(streams.err, SystemMessage(made.error()), 1);
        }
    }
}

void CmdInterpreter::RemoveFolder(std::string_view args, Streams& streams) {
    const Words words = SplitWords(args);
    if (words.items.empty()) return Fail(streams.err, kSyntaxError, 1);
    // Same pattern as MakeFolder, with a distinct level per error: 2, 267, 145 and 5.
    errorLevel_ = 0;
    for (const std::string& path : words.items) {
        // The checks run in this order: existence, then folder, then emptiness (only without /S),
        // then the confirmation (only for /S without /Q).
        if (!PathExists(path)) {
            Fail(streams.err, kFileNotFound, 2);
        } else if (!IsFolder(path)) {
            Fail(streams.err, "The directory name is invalid.", 267);
        } else if (!words.Has("S") && !FindFiles(JoinPath(path, "*")).empty()) {
            Fail(streams.err, "The directory is not empty.", 145);
        } else if (words.Has("S") && !words.Has("Q") && Ask(path + ", Are you sure (Y/N)? ") != 'Y') {
            continue;
        } else if (!RemoveFolderTree(path)) {
            Fail(streams.err, "Access is denied.", 5);
        }
    }
}

void CmdInterpreter::Delete(std::string_view args, Streams& streams) {
    const Words words = SplitWords(args);
    // Switches are checked before anything is deleted. Q, F and any switch beginning with A are
    // accepted, so "/A:H" passes because SplitWords keeps the colon.
    for (const std::string& sw : words.switches) {
        if (sw != "Q" && sw != "F" && sw.front() != 'A')
            return Fail(streams.err, "Invalid switch - /" + sw, 1);
    }
    if (words.items.empty()) return Fail(streams.err, kSyntaxError, 1);
    // Any /A form includes hidden and system files; the letters after A are not examined.
    const bool withHidden = std::any_of(words.switches.begin(), words.switches.end(),
                                        [](const std::string& sw) { return sw.front() == 'A'; });
    // Per-file failures below print messages but leave the level at 0.
    errorLevel_ = 0;
    for (const std::string& path : words.items) {
        // A folder, "*" or "*.*" means deleting everything in a folder, which asks first unless /Q
        // is given. A "No" answer skips only that argument.
        const bool everything = IsFolder(path) || NameOf(path) == "*" || NameOf(path) == "*.*";
        if (everything && !words.Has("Q") &&
            Ask(FullPath(IsFolder(path) ? JoinPath(path, "*") : path) + ", Are you sure (Y/N)? ") != 'Y')
            continue;
        const std::vector<std::string> files = SourceFiles(path, withHidden);
        // Nothing matching is reported with the full path, and the other arguments still run.
        if (files.empty()) WriteLine(streams.err, "Could Not Find " + FullPath(path));
        for (const std::string& file : files) {
            Result<unsigned> attributes = GetAttributes(file);
            // Read-only files are refused unless /F is given. If the attributes cannot be read,
            // the delete is still tried.
            const bool refused = attributes && (*attributes & attrib::kReadOnly) && !words.Has("F");
            if (refused || !DeleteFileAt(file)) {
                WriteLine(streams.err, FullPath(file));
                WriteLine(streams.err, "Access is denied.");
            }
        }
    }
}

void CmdInterpreter::Set(std::string_view args, Streams& streams) {
    std::string_view text = TrimLeft(args);
    // Any switch is rejected, including ones other than /A and /P.
    if (!text.empty() && text.front() == '/')
        return Fail(streams.err, "SET /A and SET /P are not supported by this command interpreter.", 1);
    // A quoted assignment uses the text between the first and the last quote, so SET "A=b c" x
    // sets A to "b c". With only the opening quote, the rest after it is used.
    if (!text.empty() && text.front() == '"') {
        const size_t close = text.rfind('"');
        text = close > 0 ? text.substr(1, close - 1) : text.substr(1);
    }
    const size_t eq = text.find('=');
    // No '=' (or '=' first) lists the variables whose names start with the text, ignoring case. An
    // empty prefix lists every variable.
    if (eq == std::string_view::npos || eq == 0) {
        const std::string_view prefix = TrimRight(text);
        std::vector<std::string> lines;
        // substr clamps to the entry's length, so an entry shorter than the prefix simply fails to
        // match.
        for (char** entry = environ; *entry; ++entry)
            if (EqualsNoCase(std::string_view(*entry).substr(0, prefix.size()), prefix))
                lines.push_back(*entry);
        // Whole lines are compared upper-cased, giving a case-insensitive order.
        std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
            return ToUpperAscii(a) < ToUpperAscii(b);
        });
        for (const std::string& line : lines) WriteLine(streams.out, line);
        // Only an empty listing sets a level; a successful listing leaves it as it was.
        if (lines.empty()) {
            Fail(streams.err, "Environment variable " + std::string(prefix) + " not defined", 1);
        }
        return;
    }
    const std::string name = CaseInsensitiveName(text.substr(0, eq));
    // Everything after the first '=' is kept, including trailing blanks; later '=' signs belong to
    // the value.
    const std::string value(text.substr(eq + 1));
    // "SET A=" removes A. Any other value replaces it, using the spelling found by
    // CaseInsensitiveName.
    if (value.empty())
        ::unsetenv(name.c_str());
    else
        ::setenv(name.c_str(), value.c_str(), 1);
}

void CmdInterpreter::Start(std::string_view args, Streams& streams) {
    std::string_view text = TrimLeft(args);
    // A leading quoted token is always taken as the window title, so a quoted program name must
    // follow a title.
    if (!text.empty() && text.front() == '"') text = TrimLeft(FirstToken(text).second);  // the window title
    bool wait = false;
    std::string folder;
    // Switches that are accepted but have no effect here.
    static const char* const kIgnored[] = {"B",           "MIN",         "MAX",      "I",
                                           "NORMAL",      "LOW",         "HIGH",     "REALTIME",
                                           "ABOVENORMAL", "BELOWNORMAL", "SEPARATE", "SHARED"};
    // Switches are read left to right until the first token that does not start with '/'.
    while (!text.empty() && text.front() == '/') {
        auto [token, rest] = FirstToken(text);
        const std::string option = ToUpperAscii(token.substr(1));
        if (option == "W" || option == "WAIT") {
            wait = true;
        } else if (!option.empty() && option.front() == 'D') {
            // /D takes its folder either attached ("/Dc:\x", where substr(2) skips "/D") or as the
            // next token ("/D c:\x"), which is then consumed.
            if (option.size() > 1) {
                folder = Unquote(token.substr(2));
            } else {
                auto [path, after] = FirstToken(rest);
                folder = Unquote(path);
                rest = after;
            }
        } else if (std::none_of(std::begin(kIgnored), std::end(kIgnored),
                                [&](const char* o) { return option == o; })) {
            return Fail(streams.err, "Invalid switch - '" + std::string(token) + "'.", 1);
        }
        text = TrimLeft(rest);
    }
    // START with no program produces no output and leaves the level unchanged.
    if (text.empty()) return;  // a new console window: nothing to show here
    auto [token, params] = FirstToken(text);
    Result<std::string> found = FindProgram(Unquote(token));
    if (!found) return Fail(streams.err, "The system cannot find the file " + std::string(token) + ".", 1);
    // The whole text, program included, is the command line; params is what follows the program.
    std::optional<int> code = Launch(*found, text, TrimLeft(params), streams, wait, folder);
    // Launch failure gives 1. A waited child gives its exit code; a child that was not waited for
    // gives 0.
    errorLevel_ = !code ? 1 : (wait ? *code : 0);
}

void CmdInterpreter::ChangeFolder(std::string_view args, Streams& streams) {
    std::string_view text = TrimRight(TrimLeft(args));
    bool changeDrive = false;
    // /D counts only as its own word, so a path such as "/data" is not mistaken for it.
    if (text.size() >= 2 && text[0] == '/' && (text[1] == 'D' || text[1] == 'd') &&
        (text.size() == 2 || text[2] == ' ' || text[2] == '\t')) {
        changeDrive = true;
        text = TrimLeft(text.substr(2));
    }
    // No path prints the current folder and leaves the error level as it was.
    if (text.empty()) {
        WriteLine(streams.out, CurrentFolder());
        return;
    }
    // Relative paths are resolved against the current folder before being located.
    const std::string path = FullPath(Unquote(text));
    // The folder is entered through the handle that was checked, so no link swapped in since leads out.
    Result<Location> where = LocatePath(path);
    Result<UniqueFd> folder = where ? OpenFolder(*where) : Result<UniqueFd>(where.error());
    // Failing either to locate or to open the folder gives the same message.
    if (!folder) return Fail(streams.err, kPathNotFound, 1);
    errorLevel_ = 0;
    // Without /D a folder on another drive becomes that drive's folder only; the current drive stays.
    const std::string current = CurrentFolder();
    // This applies only when the current folder starts with a drive letter and the target's first
    // letter differs. The level is already 0 at this point, so the command counts as success
    // without moving.
    if (!changeDrive && current.size() >= 2 && current[1] == ':' &&
        !EqualsNoCase(current.substr(0, 1), path.substr(0, 1)))
        return;
    if (::fchdir(folder->get()) != 0) Fail(streams.err, kPathNotFound, 1);
}

void CmdInterpreter::Exit(std::string_view args, Streams&) {
    const Words words = SplitWords(args);
    // No word keeps the current level. A non-numeric word gives 0 through atoi.
    const int code = words.items.empty() ? errorLevel_ : std::atoi(words.items[0].c_str());
    // EXIT /B inside a batch ends only the innermost batch and sets the level. Otherwise exitCode_
    // is set, and Stopped then ends every loop, even for code 0.
    if (words.Has("B") && !batches_.empty()) {
        batches_.back()->ended = true;
        errorLevel_ = code;
        return;
    }
    exitCode_ = code;
}

void CmdInterpreter::Call(std::string_view args, Streams& streams) {
    // CALL CALL x is CALL x; the words are taken here, so that a line of them does not nest.
    for (CommandName head = SplitCommandName(args, BuiltinNames()); head.name == "CALL";
         head = SplitCommandName(args, BuiltinNames()))
        args = head.args;
    const std::string_view target = TrimLeft(args);
    if (target.empty()) return;
    // A target starting with ':' is a label in the running batch file. Anything else is dispatched
    // with called set, so a batch file runs nested and control comes back here.
    if (target.front() == ':') return CallLabel(target, streams);
    Dispatch(args, streams, true);
}

void CmdInterpreter::CallLabel(std::string_view text, Streams& streams) {
    // Outside any batch, a label call is an error with level 1.
    if (batches_.empty())
        return Fail(streams.err, "Invalid attempt to call batch label outside of batch script.", 1);
    const Batch& current = *batches_.back();
    const auto [token, params] = FirstToken(text);
    const std::string_view label = token.substr(1);
    // The search starts from the position after the current line.
    const std::optional<size_t> start = FindLabel(*current.text, current.next, label);
    if (!start)
        return Fail(streams.err, "The system cannot find the batch label specified - " + std::string(label),
                    1);
    // The label runs as a batch file of its own over the same text: %0 is the label, %1... its arguments,
    // and it returns at GOTO :EOF, EXIT /B or the end of the file.
    Batch called;
    // The called label shares the caller's text, so no copy is made. Only its start position and
    // arguments differ.
    called.path = current.path;
    called.text = current.text;
    called.next = *start;
    // The label token, with its colon, becomes %0, and the caller's file is kept in the new
    // arguments.
    called.arguments = MakeBatchArguments(token, params, current.arguments.file);
    // RunNested returns when the label's run ends. The caller's next position was not touched, so
    // it resumes after the CALL line.
    RunNested(std::move(called));
}

void CmdInterpreter::Goto(std::string_view args, Streams& streams) {
    // GOTO outside a batch file does nothing and prints nothing.
    if (batches_.empty()) return;
    Batch& batch = *batches_.back();
    std::string_view label = FirstToken(args).first;
    // The leading colon is optional: "GOTO x" and "GOTO :x" are the same.
    if (!label.empty() && label.front() == ':') label.remove_prefix(1);
    // EOF in any case ends the current batch, or the called label, without a search.
    if (EqualsNoCase(label, "EOF")) {
        batch.ended = true;
        return;
    }
    if (const std::optional<size_t> start = FindLabel(*batch.text, batch.next, label)) {
        // The jump takes effect because RunNested reads the next line from batch.next.
        batch.next = *start;
        return;
    }
    WriteLine(streams.err, "The system cannot find the batch label specified - " + std::string(label));
    // An unknown label ends the batch file with level 1.
    batch.ended = true;
    errorLevel_ = 1;
}

}  // namespace orla::sim
