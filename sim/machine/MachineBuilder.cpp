/*
 * Creates a simulated machine folder from a named layout, and installs built programs into it.
 * CreateMachine refuses a folder that already holds machine.ini and looks the layout up. It then
 * records whether the folder existed and which entries it had before building, so a failed build
 * removes only what the build added. InstallProgram copies a program from the folder of the
 * running executable to the host path that a Windows path resolves to.
 */
#include "sim/machine/MachineBuilder.h"

#include <cerrno>
#include <set>

#include "platform/Paths.h"
#include "sim/machine/Layouts.h"

namespace orla::sim {

namespace fs = std::filesystem;

fs::path BuiltProgramsFolder() {
    std::error_code ec;
    // The error is ignored: an unreadable link gives an empty path, whose parent is empty too, so
    // program names then resolve against the current directory.
    return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

Status CopyHostFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    // The copy runs only once the parent folders exist. Overwriting lets a repeated install
    // replace an earlier copy.
    if (!ec) fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec)
        return Error{"cannot copy " + from.string() + " to " + to.string() + ": " + ec.message(), ec.value()};
    return Ok();
}

Status CopyHostFolder(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to, ec);
    // The recursive copy merges into an existing tree, replacing files of the same name and
    // keeping the rest.
    if (!ec) fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec)
        return Error{"cannot copy " + from.string() + " to " + to.string() + ": " + ec.message(), ec.value()};
    return Ok();
}

namespace {

std::set<fs::path> EntriesOf(const fs::path& folder) {
    std::set<fs::path> entries;
    std::error_code ec;
    // An iteration error ends the loop quietly, so a missing folder gives an empty set.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.insert(it->path());
    return entries;
}

// Takes away what a failed creation made: the folder when it made it, else the entries that are new in it.
void RemoveMadeEntries(const fs::path& folder, bool existed, const std::set<fs::path>& before) {
    std::error_code ec;
    if (!existed) {
        // The folder did not exist before the build, so the whole tree goes.
        fs::remove_all(folder, ec);
        return;
    }
    // Entries are compared by path alone, so an entry that existed before stays even if the build
    // changed its contents.
    for (const fs::path& entry : EntriesOf(folder))
        if (!before.count(entry)) fs::remove_all(entry, ec);
}

// The wizards read their texts from Lang and their artwork from resources beside the program.
bool IsWizard(const std::string& program) { return program == "Revald" || program == "Mediant"; }

}  // namespace

Status CreateMachine(const fs::path& folder, const CreateOptions& options) {
    std::error_code ec;
    // This check comes before anything is written, so cleanup never touches an existing machine.
    if (fs::exists(folder / "machine.ini", ec))
        return Error{"a machine exists already in " + folder.string(), EEXIST};
    const Layout* layout = FindLayout(options.layout);
    if (!layout) return Error{"unknown layout '" + options.layout + "' (" + LayoutNames() + ")", EINVAL};
    const bool existed = fs::exists(folder, ec);
    const std::set<fs::path> before = EntriesOf(folder);
    Status built = BuildLayout(*layout, folder, options);
    if (!built) RemoveMadeEntries(folder, existed, before);
    return built;
}

Status InstallProgram(const std::string& program, std::string_view windowsPath) {
    const fs::path source = BuiltProgramsFolder() / program;
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) return Error{"no built program " + source.string(), ENOENT};
    Result<fs::path> target = ResolvePath(windowsPath);
    if (!target) return target.error();
    if (Status copied = CopyHostFile(source, *target); !copied) return copied;
    // Revald installed at X:\KOLA-TOOL\Revald.exe also gets X:\KOLA-TOOL\Lang and
    // X:\KOLA-TOOL\resources.
    if (IsWizard(program))
        for (const char* folder : {"Lang", "resources"})
            if (Status copied =
                    CopyHostFolder(BuiltProgramsFolder() / folder, target->parent_path() / folder);
                !copied)
                return copied;
    // Every installed program, wizard or not, gets the host's wintools binary beside it under the
    // name Redir.exe.
    return CopyHostFile(BuiltProgramsFolder() / "wintools", target->parent_path() / "Redir.exe");
}

}  // namespace orla::sim
