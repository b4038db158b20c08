/*
 * Turns the autopilot script text into a list of steps: ParseAutopilotScript splits the text into
 * lines, trims each, skips blanks and '#' lines, and hands the first word and the trimmed
 * remainder to ParseStep, which matches the word to a step kind and checks the rest. Number and
 * AnswerNamed convert the rest for the kinds that need an integer or a prompt answer. The first
 * line ParseStep rejects ends the whole parse with an error naming its 1-based line number;
 * otherwise each step keeps its line number and its trimmed text for later messages.
 */
#include "AutopilotScript.h"

#include <charconv>
#include <map>
#include <optional>

namespace orla::ui {

namespace {

// Strips spaces and tabs from both ends and a carriage return from the end only, so lines of a
// script with CRLF endings lose their '\r'; tabs and spaces inside the text are kept.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Accepts only a whole decimal int: from_chars stops at the first non-digit, so "12x" fails the
// end check, while an empty text or a value out of int range fails on the error code. A leading
// '-' is accepted, a leading '+' is not.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Names are matched exactly, so "OK" or "Ok" is no answer; the map is built once, on the first
// call.
std::optional<PromptAnswer> AnswerNamed(std::string_view name) {
    static const std::map<std::string_view, PromptAnswer> answers = {{"ok", PromptAnswer::Ok},
                                                                     {"cancel", PromptAnswer::Cancel},
                                                                     {"yes", PromptAnswer::Yes},
                                                                     {"no", PromptAnswer::No},
                                                                     {"retry", PromptAnswer::Retry}};
    auto found = answers.find(name);
    return found == answers.end() ? std::nullopt : std::optional(found->second);
}

// Null for an unknown word or a rest that does not fit the word; the caller turns that into the
// script error. Words are case-sensitive.
std::optional<AutopilotStep> ParseStep(std::string_view word, std::string_view rest) {
    AutopilotStep step{};
    // These three words share one form, a number alone: "page 3" gives WaitPage with number 3,
    // "timeout 60" gives Timeout with 60.
    if (word == "page" || word == "language" || word == "timeout") {
        auto number = Number(rest);
        if (!number) return std::nullopt;
        step.kind = word == "page"       ? StepKind::WaitPage
                    : word == "language" ? StepKind::Language
                                         : StepKind::Timeout;
        step.number = *number;
        return step;
    }
    if (word == "click") {
        static const std::map<std::string_view, int> named = {
            {"back", kBackId}, {"next", kNextId}, {"cancel", kCancelId}};
        // A named target is tried first, anything else must be a numeric control id, so "click
        // next" and "click 1005" give the same step.
        auto found = named.find(rest);
        auto number = found != named.end() ? std::optional(found->second) : Number(rest);
        if (!number) return std::nullopt;
        step.kind = StepKind::Click;
        step.number = *number;
        return step;
    }
    if (word == "enabled" || word == "disabled") {
        auto number = Number(rest);
        if (!number) return std::nullopt;
        step.kind = word == "enabled" ? StepKind::WaitEnabled : StepKind::WaitDisabled;
        step.number = *number;
        return step;
    }
    if (word == "choose") {
        // "choose 1064 H:": the control's id, then the entry's text.
        const std::size_t space = rest.find(' ');
        auto number = space == std::string_view::npos ? std::nullopt : Number(rest.substr(0, space));
        const std::string_view entry =
            space == std::string_view::npos ? std::string_view() : Trim(rest.substr(space));
        if (!number || entry.empty()) return std::nullopt;
        step.kind = StepKind::Choose;
        step.number = *number;
        step.argument = std::string(entry);
        return step;
    }
    if (word == "answer" || word == "default") {
        auto answer = AnswerNamed(rest);
        if (!answer) return std::nullopt;
        step.kind = word == "answer" ? StepKind::Answer : StepKind::Default;
        step.answer = *answer;
        return step;
    }
    // The remaining kinds keep the whole rest as their argument, assigned once after this chain.
    if (word == "chord") {
        if (rest != "service" && rest != "factory" && rest != "debug" && rest != "command")
            return std::nullopt;
        step.kind = StepKind::Chord;
    } else if (word == "screenshot") {
        // A Windows path of the machine: the picture stays inside the machine folder.
        if (rest.size() < 3 || rest[1] != ':' || rest[2] != '\\') return std::nullopt;
        step.kind = StepKind::Screenshot;
    } else if (word == "log") {
        if (rest.empty()) return std::nullopt;
        step.kind = StepKind::WaitLog;
    } else {
        return std::nullopt;
    }
    step.argument = std::string(rest);
    return step;
}

}  // namespace

// Line numbers count every line, skipped ones included, so an error names the line as an editor
// shows it. A trailing newline adds no empty step, since the loop ends once the text is empty.
Result<std::vector<AutopilotStep>> ParseAutopilotScript(std::string_view script) {
    std::vector<AutopilotStep> steps;
    int lineNumber = 0;
    while (!script.empty()) {
        const std::size_t end = script.find('\n');
        const std::string_view line = Trim(script.substr(0, end));
        // Without a further newline this line was the rest of the script, and the loop ends after
        // it.
        script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        // Only a space ends the word; with a tab instead, "page\t3" becomes one unknown word and
        // fails.
        const std::size_t space = line.find(' ');
        const std::string_view word = line.substr(0, space);
        const std::string_view rest =
            space == std::string_view::npos ? std::string_view() : Trim(line.substr(space));
        auto step = ParseStep(word, rest);
        if (!step)
            return Error{"autopilot script line " + std::to_string(lineNumber) + " is no step: \"" +
                         std::string(line) + "\""};
        step->line = lineNumber;
        step->text = std::string(line);
        steps.push_back(*step);
    }
    return steps;
}

}  // namespace orla::ui
