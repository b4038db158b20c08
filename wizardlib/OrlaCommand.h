// One queued external command of a phase: phase id, command text and parameter text.
#pragma once

#include <string>
#include <utility>

struct OrlaCommand {
    OrlaCommand(int phase, std::string command) : phaseId(phase), commandText(std::move(command)) {}
    OrlaCommand(int phase, std::string command, std::string parameters)
        : phaseId(phase), commandText(std::move(command)), parameterText(std::move(parameters)) {}

    int phaseId;
    std::string commandText;    // a program path or a whole command line
    std::string parameterText;  // appended to the command text when the command runs; may be empty
};
