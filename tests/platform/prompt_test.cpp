// The prompt without a user interface: positive answers, but no question answered for ever.
#include "platform/Prompt.h"

#include <gtest/gtest.h>

#include <string>

namespace orla::test {
namespace {

TEST(PromptTest, TheFallbackAnswersARepeatedQuestionCancelAfterItsBound) {
    SetPrompt(nullptr);
    struct Step {
        const char* text;
        PromptButtons buttons;
        PromptAnswer answer;
    };
    // The texts are this test's own, so what other tests asked before does not count.
    const std::string disc = "prompt test: insert the disc";
    const std::string other = "prompt test: something else";
    std::vector<Step> steps;
    for (int i = 0; i < kUnattendedRepeats; ++i)
        steps.push_back({disc.c_str(), PromptButtons::Ok, PromptAnswer::Ok});
    steps.push_back({disc.c_str(), PromptButtons::Ok, PromptAnswer::Cancel});
    // After a Cancel the count starts afresh; another text in between starts it afresh too.
    steps.push_back({disc.c_str(), PromptButtons::RetryCancel, PromptAnswer::Retry});
    steps.push_back({other.c_str(), PromptButtons::YesNo, PromptAnswer::Yes});
    for (int i = 0; i < kUnattendedRepeats; ++i)
        steps.push_back({disc.c_str(), PromptButtons::RetryCancel, PromptAnswer::Retry});
    steps.push_back({disc.c_str(), PromptButtons::RetryCancel, PromptAnswer::Cancel});

    testing::internal::CaptureStderr();
    std::vector<PromptAnswer> answers;
    for (const Step& step : steps) answers.push_back(CurrentPrompt().Show(step.text, "Kit", step.buttons));
    const std::string shown = testing::internal::GetCapturedStderr();
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(answers[i], steps[i].answer) << "step " << i;
    EXPECT_NE(shown.find("Kit: " + disc + "\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("nobody to answer it: Cancel"), std::string::npos) << shown;
}

}  // namespace
}  // namespace orla::test
