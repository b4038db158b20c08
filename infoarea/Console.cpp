#include "Console.h"

#include <cstdio>

namespace sekto {

namespace {

int ReadCharacter() {
    std::fflush(stdout);  // the question must be visible before the answer is awaited
    return std::getchar();
}

}  // namespace

bool AnswerIsYes() {
    int c = ReadCharacter();
    return c == 'y' || c == 'Y';
}

void WaitForKey(const char* lineEnd) {
    std::printf("press any key to continue!%s", lineEnd);
    ReadCharacter();
}

}  // namespace sekto
