// orla-machine: creates, shows, changes machines and runs command lines on them.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/IniFile.h"
#include "platform/Machine.h"
#include "platform/Process.h"
#include "sim/machine/MachineBuilder.h"
#include "sim/machine/MachineShow.h"
#include "sim/machine/MediaChange.h"

namespace fs = std::filesystem;

namespace {

// Every failure of the tool, whether bad usage or a failed command, exits with this code.
constexpr int kUsageError = 2;

const char kUsage[] =
    "usage: orla-machine create DIR --layout blank|launcher|restore|creator [options]\n"
    "         restore: --mode RP|SSRD|UCRD  --ssd  --second-disk  --system-disk 0|1  --disk-gb N  "
    "--up-size-mb N\n"
    "                  --from-stick CREATOR-DIR L   (E: the stick of drive L there, X: its boot image "
    "applied)\n"
    "         creator: --recovery-label LABEL  --boot32  --no-bootmgr  --wim-parts N  --temp WINPATH\n"
    "                  --card-reader  --recovery-disc  --user-define-lang\n"
    "         both:    --languages de-DE,en-US,...  --stick-mb N  --wim-mb N  --no-battery  --manufacturer T "
    " "
    "--model T\n"
    "                  --sku T  --baseboard T\n"
    "       orla-machine show DIR\n"
    "       orla-machine set DIR SECTION.KEY=VALUE      (empty VALUE removes the key, and a section with its "
    "last key)\n"
    "       orla-machine install DIR PROGRAM WINPATH\n"
    "       orla-machine plug DIR L | unplug DIR L        (a medium into / out of removable or optical drive "
    "L)\n"
    "       orla-machine run DIR [--cwd WINPATH] -- \"COMMAND LINE\"\n";

int Fail(const std::string& message) {
    std::fprintf(stderr, "orla-machine: %s\n", message.c_str());
    return kUsageError;
}

int Usage() {
    std::fputs(kUsage, stderr);
    return kUsageError;
}

// A whole positive number for a size option.
bool ParseSize(const std::string& text, long long& value) {
    // from_chars accepts a leading minus but no plus or spaces. The end check refuses trailing
    // text such as "12MB", value > 0 refuses "0" and "-3", and a number too large for long long
    // fails with result_out_of_range.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0;
}

// Empty items are dropped: "de-DE,,en-US," gives de-DE and en-US, and an empty text gives no item.
// The loop runs while start <= size so that a text without a trailing comma still yields its last
// item.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) items.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

// A Windows path of the machine: a drive letter and a colon, alone or followed by a backslash. Host paths
// and relative paths would reach outside the machine.
bool IsMachinePath(std::string_view path) {
    const bool letter =
        !path.empty() && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    // "C:" and "C:\Temp" pass, while the drive-relative "C:Temp" and "/tmp" do not.
    return letter && path.size() >= 2 && path[1] == ':' && (path.size() == 2 || path[2] == '\\');
}

int NotMachinePath(const std::string& what, const std::string& path) {
    return Fail(what + " must be a Windows path of the machine such as C:\\Temp, not \"" +
                orla::EscapeControlCharacters(path) + "\"");
}

int Create(const fs::path& folder, const std::vector<std::string>& args) {
    orla::sim::CreateOptions options;
    // Each table ties an option name to the field it fills, and the loop below tries every table
    // for each argument.
    const std::pair<const char*, bool*> flags[] = {{"--ssd", &options.ssd},
                                                   {"--second-disk", &options.secondDisk},
                                                   {"--boot32", &options.boot32},
                                                   {"--no-bootmgr", &options.noBootmgr},
                                                   {"--card-reader", &options.cardReader},
                                                   {"--recovery-disc", &options.recoveryDisc},
                                                   {"--user-define-lang", &options.userDefineLang}};
    const std::pair<const char*, std::string*> texts[] = {{"--layout", &options.layout},
                                                          {"--mode", &options.mode},
                                                          {"--recovery-label", &options.recoveryLabel},
                                                          {"--temp", &options.temp},
                                                          {"--manufacturer", &options.identity.manufacturer},
                                                          {"--model", &options.identity.model},
                                                          {"--sku", &options.identity.sku},
                                                          {"--baseboard", &options.baseboard}};
    const std::pair<const char*, long long*> sizes[] = {{"--disk-gb", &options.diskGb},
                                                        {"--stick-mb", &options.stickMb},
                                                        {"--wim-mb", &options.wimMb},
                                                        {"--wim-parts", &options.wimParts},
                                                        {"--up-size-mb", &options.upSizeMb}};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // A text, size or choice option given as the last argument matches nothing and falls
        // through to the unknown-option error.
        const bool hasValue = i + 1 < args.size();
        bool known = false;
        for (const auto& [name, flag] : flags)
            if (option == name) *flag = known = true;
        for (const auto& [name, text] : texts)
            if (option == name && hasValue) {
                *text = args[++i];
                known = true;
            }
        for (const auto& [name, size] : sizes)
            if (option == name && hasValue) {
                // A bad number ends the command at once rather than leaving a default.
                if (!ParseSize(args[++i], *size)) return Fail(option + " needs a whole number above 0");
                known = true;
            }
        if (option == "--no-battery") {
            options.battery = false;
            known = true;
        } else if (option == "--system-disk" && hasValue) {
            const std::string& disk = args[++i];
            if (disk != "0" && disk != "1") return Fail("--system-disk is 0 or 1");
            // Only "0" or "1" gets here, so the digit minus '0' is 0 or 1.
            options.systemDisk = disk[0] - '0';
            known = true;
        } else if (option == "--languages" && hasValue) {
            // Replaces any list given by an earlier --languages.
            options.languages = SplitList(args[++i]);
            known = true;
        } else if (option == "--from-stick" && i + 2 < args.size()) {
            // Made absolute against the current folder and normalized, like the machine folder in
            // main.
            options.fromStick = fs::absolute(args[++i]).lexically_normal();
            const std::string& letter = args[++i];
            const std::optional<char> parsed = orla::sim::ParseDriveLetter(letter);
            if (!parsed)
                return Fail(
                    "--from-stick takes the creator machine's folder and its stick's drive letter (E:), "
                    "not \"" +
                    orla::EscapeControlCharacters(letter) + "\"");
            options.stickLetter = *parsed;
            known = true;
        }
        if (!known) return Fail("unknown option or missing value: '" + option + "'");
    }
    // Checked after the loop, so the order of the options does not matter.
    if (!options.temp.empty() && !IsMachinePath(options.temp)) return NotMachinePath("--temp", options.temp);
    // The layout is compared exactly as given, so "Restore" does not count.
    if (!options.fromStick.empty() && options.layout != "restore")
        return Fail("--from-stick makes a restore machine: use it with --layout restore");
    orla::Status made = orla::sim::CreateMachine(folder, options);
    return made ? 0 : Fail(made.error().message);
}

// What set refuses although the file could store it quoted: no machine has a section name with "]", and a
// line break in a name or value is a slip, or an attempt to write more than one key.
std::optional<std::string> RefusedPart(const std::string& section, const std::string& key,
                                       const std::string& value) {
    // Quotes a text with its control characters escaped, so the message shows what was refused.
    const auto shown = [](const std::string& text) {
        return "\"" + orla::EscapeControlCharacters(text) + "\"";
    };
    if (section.find_first_of("]\r\n") != std::string::npos)
        return "the section name " + shown(section) + " may not hold \"]\" or a line break";
    if (key.find_first_of("\r\n") != std::string::npos)
        return "the key " + shown(key) + " may not hold a line break";
    if (value.find_first_of("\r\n") != std::string::npos)
        return "the value " + shown(value) + " may not hold a line break";
    return std::nullopt;
}

// Sections are matched ignoring case, and the first match decides. Entries with an empty key do
// not count as keys, and a missing section gives false.
bool HoldsKeys(const orla::IniFile& ini, const std::string& section) {
    for (const orla::IniFile::Section& s : ini.Sections())
        if (orla::EqualsNoCase(s.name, section))
            return std::any_of(s.entries.begin(), s.entries.end(),
                               [](const orla::IniFile::Entry& entry) { return !entry.key.empty(); });
    return false;
}

int Set(const fs::path& folder, const std::vector<std::string>& args) {
    if (args.size() != 1) return Usage();
    const std::string& assignment = args[0];
    // The first '=' ends the key and the last '.' before it ends the section, so
    // "disk.0.image=a=b" gives section "disk.0", key "image" and value "a=b".
    const size_t eq = assignment.find('=');
    const size_t dot = eq == std::string::npos ? std::string::npos : assignment.rfind('.', eq);
    // Refuses a missing '=' or '.', an empty section (".k=v") and an empty key ("s.=v"). An empty
    // value is allowed and means removal.
    if (dot == std::string::npos || dot == 0 || dot + 1 == eq)
        return Fail("expected SECTION.KEY=VALUE, got '" + orla::EscapeControlCharacters(assignment) + "'");
    const std::string section = assignment.substr(0, dot);
    const std::string key = assignment.substr(dot + 1, eq - dot - 1);
    const std::string value = assignment.substr(eq + 1);
    if (auto refused = RefusedPart(section, key, value)) return Fail(*refused);
    // The change is made inside the callback, and failure is reported by the Status that
    // UpdateMachineFile returns.
    orla::Status written = orla::UpdateMachineFile(folder, [&](orla::IniFile& ini) {
        if (!value.empty()) {
            ini.Set(section, key, value);
            return;
        }
        ini.Remove(section, key);
        // A section without keys would be a disk without an image: removing its last key removes the disk.
        if (!HoldsKeys(ini, section)) ini.RemoveSection(section);
    });
    return written ? 0 : Fail(written.error().message);
}

int Install(const std::vector<std::string>& args) {
    // Takes no machine folder; main has set ORLA_MACHINE to it before any command runs.
    if (args.size() != 2) return Usage();
    // Only the place is checked here, and args[0] goes to InstallProgram as given.
    if (!IsMachinePath(args[1])) return NotMachinePath("the place to install to", args[1]);
    orla::Status installed = orla::sim::InstallProgram(args[0], args[1]);
    return installed ? 0 : Fail(installed.error().message);
}

int ChangeMedium(const fs::path& folder, bool insert, const std::vector<std::string>& args) {
    if (args.size() != 1) return Usage();
    orla::Status changed = orla::sim::ChangeMedium(folder, args[0], insert);
    return changed ? 0 : Fail(changed.error().message);
}

int Run(const orla::MachineState& machine, const std::vector<std::string>& args) {
    orla::ProcessOptions options;
    options.hidden = false;
    size_t i = 0;
    // Options come before "--". Without "--" the loop ends at the last argument, the command line
    // stays empty and the usage is shown.
    for (; i < args.size() && args[i] != "--"; ++i) {
        if (args[i] == "--cwd" && i + 1 < args.size()) {
            options.currentFolder = args[++i];
            if (!IsMachinePath(options.currentFolder)) return NotMachinePath("--cwd", options.currentFolder);
        } else {
            return Fail("unknown option '" + args[i] + "'");
        }
    }
    std::string commandLine;
    // Arguments after "--" are joined with single spaces and not quoted. The usage passes the
    // whole command line as one quoted argument.
    for (++i; i < args.size(); ++i) commandLine += (commandLine.empty() ? "" : " ") + args[i];
    if (commandLine.empty()) return Usage();
    // Relative paths of the command stay inside the machine: its system drive is the default folder.
    if (options.currentFolder.empty())
        options.currentFolder = machine.ini.GetOr("env", "SystemDrive", "C:") + "\\";
    orla::Result<orla::ProcessHandle> started = orla::StartProcess(commandLine, options);
    if (!started) return Fail("cannot start " + commandLine + ": " + started.error().message);
    return orla::WaitProcess(*started);
}

}  // namespace

int main(int argc, char** argv) {
    // Every command needs at least the command name and the machine folder.
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    // A relative folder is resolved against the current folder, and normalizing removes "." and
    // ".." parts so that one folder has one spelling.
    const fs::path folder = fs::absolute(argv[2]).lexically_normal();
    const std::vector<std::string> args(argv + 3, argv + argc);
    // Set, overwriting any earlier value, before any command runs. LoadMachine below is called
    // without a folder.
    setenv("ORLA_MACHINE", folder.c_str(), 1);
    // create runs before the machine.ini check, which a folder not yet made into a machine cannot
    // pass.
    if (command == "create") return Create(folder, args);
    std::error_code ec;
    if (!fs::is_regular_file(folder / "machine.ini", ec))
        return Fail("no machine in " + folder.string() + " (machine.ini is missing)");
    // set may mend a machine file that cannot be used; the others need a usable one.
    if (command == "set") return Set(folder, args);
    // Like set, plug and unplug run without loading the machine.
    if (command == "plug" || command == "unplug") return ChangeMedium(folder, command == "plug", args);
    // Any other command name shows the usage.
    if (command != "show" && command != "install" && command != "run") return Usage();
    const orla::MachineState machine = orla::LoadMachine();
    if (machine.error) return kUsageError;  // LoadMachine has said why on standard error
    if (command == "show") {
        // show takes nothing after the folder.
        if (!args.empty()) return Usage();
        orla::sim::ShowMachine(stdout, machine);
        return 0;
    }
    if (command == "install") return Install(args);
    return Run(machine, args);
}
