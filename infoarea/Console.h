// Answers typed at the console: one character from standard input.
#pragma once

namespace sekto {

// True when the character read is "y" or "Y"; end of input is any other answer.
bool AnswerIsYes();

// "press any key to continue!" (and the line end given), then one character is read.
void WaitForKey(const char* lineEnd);

}  // namespace sekto
