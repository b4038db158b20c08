// The autopilot's script: one step a line, read into plain data before the run starts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Prompt.h"
#include "platform/Result.h"

namespace orla::ui {

enum class StepKind {
    WaitPage,
    Click,
    Choose,
    WaitEnabled,
    WaitDisabled,
    Language,
    Answer,
    Chord,
    Screenshot,
    WaitLog,
    Timeout,
    Default
};

struct AutopilotStep {
    StepKind kind;
    int line = 0;          // in the script, for messages
    std::string text;      // the step as written
    int number = 0;        // page, control id, language position, seconds
    std::string argument;  // chord name, screenshot path, log text, entry of a drop-down list
    PromptAnswer answer = PromptAnswer::Ok;
};

// Control ids of the words back, next and cancel.
constexpr int kBackId = 1004, kNextId = 1005, kCancelId = 1009;

// Blank lines and lines starting with '#' are skipped; anything else must be a step. Fails naming the
// first line that is not one.
Result<std::vector<AutopilotStep>> ParseAutopilotScript(std::string_view script);

}  // namespace orla::ui
