#include "sim/machine/MachineBuilder.h"

#include <cerrno>

#include "platform/Paths.h"
#include "sim/machine/Layouts.h"

namespace orla::sim {

namespace fs = std::filesystem;

fs::path BuiltProgramsFolder() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

Status CopyHostFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    if (!ec) fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec)
        return Error{"cannot copy " + from.string() + " to " + to.string() + ": " + ec.message(), ec.value()};
    return Ok();
}

Status CreateMachine(const fs::path& folder, const CreateOptions& options) {
    std::error_code ec;
    if (fs::exists(folder / "machine.ini", ec))
        return Error{"a machine exists already in " + folder.string(), EEXIST};
    const Layout* layout = FindLayout(options.layout);
    if (!layout) return Error{"unknown layout '" + options.layout + "' (" + LayoutNames() + ")", EINVAL};
    return BuildLayout(*layout, folder, options);
}

namespace {

// The wizards read their texts from Lang and their artwork from resources beside the program.
bool IsWizard(const std::string& program) { return program == "Revald" || program == "Mediant"; }

Status CopyHostFolder(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to, ec);
    if (!ec) fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec)
        return Error{"cannot copy " + from.string() + " to " + to.string() + ": " + ec.message(), ec.value()};
    return Ok();
}

}  // namespace

Status InstallProgram(const std::string& program, std::string_view windowsPath) {
    const fs::path source = BuiltProgramsFolder() / program;
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) return Error{"no built program " + source.string(), ENOENT};
    Result<fs::path> target = ResolvePath(windowsPath);
    if (!target) return target.error();
    if (Status copied = CopyHostFile(source, *target); !copied) return copied;
    if (IsWizard(program))
        for (const char* folder : {"Lang", "resources"})
            if (Status copied = CopyHostFolder(BuiltProgramsFolder() / folder, target->parent_path() / folder);
                !copied)
                return copied;
    return CopyHostFile(BuiltProgramsFolder() / "wintools", target->parent_path() / "Redir.exe");
}

}  // namespace orla::sim
