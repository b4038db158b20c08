// Entry points of the stand-in tools; each takes its raw command line and returns its exit code.
#pragma once

#include <string_view>

namespace orla::sim {

int CmdMain(std::string_view commandLine);
int XcopyMain(std::string_view commandLine);
int MsiexecMain(std::string_view commandLine);
int RedirMain(std::string_view commandLine);
int DrvloadMain(std::string_view commandLine);
int DiskpartMain(std::string_view commandLine);
int ImageMain(std::string_view commandLine);
int CscriptMain(std::string_view commandLine);
int AttribMain(std::string_view commandLine);
int EjectOddMain(std::string_view commandLine);

}  // namespace orla::sim
