// Image.exe: applies and captures WIM images through wimlib for the wizards, which read its progress lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orla::sim {

// Exit codes of Image.exe.
constexpr int kImageDone = 0;
constexpr int kImageBadArguments = 2;  // the command line is none of the tool's forms
constexpr int kImageUnusable = 3;      // an image file, folder or target cannot be used; nothing was written
constexpr int kImageFailed = 4;        // the apply or capture failed on the way

// Why an apply or capture did not happen: the exit code and the line for standard error.
struct ImageFailure {
    int exitCode;
    std::string line;
};

// "Image: cannot <what>: <why>" with its exit code.
ImageFailure ImageError(int exitCode, std::string_view what, std::string_view why);

}  // namespace orla::sim
