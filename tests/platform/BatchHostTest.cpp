/*
 * Checks the host that stands in for message boxes when there is no window: it prints each message
 * as one line and answers by itself. The answer is the declining one until yes is switched on, and
 * a box with only Ok gives Ok.
 */
#include "platform/BatchHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {
std::string Printed(std::FILE* stream)
{
    // Writing left the position at the end, so without going back nothing would be read.
    std::rewind(stream);
    std::string text;
    // The character is kept as an int so that EOF stays distinct from every byte value.
    for (int c; (c = std::fgetc(stream)) != EOF;)
        text += char(c);
    return text;
}

TEST(BatchHost, PrintsCaptionTextAndDetailAndAnswersNo)
{
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    BatchHost host("Plotanza", stream);
    EXPECT_EQ(host.Message("File error", "/data/a.png", MessageButtons::Ok, MessageIcon::Warning,
                           "No space left on device"),
              MessageAnswer::Ok);
    // An empty caption is replaced by the program name given to the host, and without a detail the
    // line ends after the text.
    EXPECT_EQ(host.Message("Memory error!", "", MessageButtons::Ok, MessageIcon::Warning), MessageAnswer::Ok);
    EXPECT_EQ(host.Message("Continue?", "", MessageButtons::YesNo, MessageIcon::Question), MessageAnswer::No);
    EXPECT_EQ(host.Message("Decrement?", "", MessageButtons::OkCancel, MessageIcon::Question), MessageAnswer::Cancel);
    // From here questions get the agreeing answer that fits their buttons: Yes where there is one,
    // otherwise Ok. The printed lines stay the same.
    host.SetAnswerYes(true);
    EXPECT_EQ(host.Message("Continue?", "", MessageButtons::YesNoCancel, MessageIcon::Question), MessageAnswer::Yes);
    EXPECT_EQ(host.Message("Decrement?", "", MessageButtons::OkCancel, MessageIcon::Question), MessageAnswer::Ok);
    EXPECT_EQ(Printed(stream),
              "/data/a.png: File error: No space left on device\n"
              "Plotanza: Memory error!\n"
              "Plotanza: Continue?\n"
              "Plotanza: Decrement?\n"
              "Plotanza: Continue?\n"
              "Plotanza: Decrement?\n");
    std::fclose(stream);
}
}
