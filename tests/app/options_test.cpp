/*
 * Checks how app::Options::Parse reads numeric options, both the values accepted and the exact
 * error texts. The Parse helper turns a list of words into the argc and argv that a program's main
 * receives. A table tries one option at a time, then a combined command line checks the stored
 * values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace {

// Parses `words` as the arguments after the program name.
bool Parse(std::vector<std::string> words, app::Options& options, std::string& error)
{
    // The program name must go in before the pointers are taken, since inserting moves the
    // strings.
    words.insert(words.begin(), "mahjong");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return app::Options::Parse(int(words.size()), argv.data(), options, error);
}

// Every numeric option reads its whole value, in the range it allows, or names what it needs.
TEST(OptionsTest, NumbersAreReadWholeOrRefusedWithTheirReason)
{
    // The limits are tried from both sides: 18446744073709551615 is the largest unsigned 64-bit
    // value and is accepted, one more is refused. 99999999999 does not fit a 32-bit int.
    const struct {
        std::vector<std::string> words;
        const char* error;  // empty: accepted
    } cases[] = {
        {{"--seed", "42"}, ""},
        {{"--seed", "18446744073709551615"}, ""},
        {{"--seed", "-1"}, "--seed needs a whole number, got '-1'"},
        {{"--seed", "18446744073709551616"}, "--seed needs a whole number, got '18446744073709551616'"},
        {{"--level", "-3"}, ""},
        {{"--level", "2x"}, "--level needs a whole number, got '2x'"},
        {{"--level", "99999999999"}, "--level needs a whole number, got '99999999999'"},
        {{"--frames", "5"}, ""},
        {{"--frames", "0"}, "--frames needs a positive whole number, got '0'"},
        {{"--frames", " 5"}, "--frames needs a positive whole number, got ' 5'"},
        {{"--frames"}, "--frames needs a value"},
    };
    for (const auto& c : cases) {
        app::Options options;
        std::string error;
        bool ok = Parse(c.words, options, error);
        // Parsing must succeed exactly when no error is expected; the size check keeps the message
        // from reading a missing second word.
        EXPECT_EQ(ok, std::string(c.error).empty()) << c.words[0] << " " << (c.words.size() > 1 ? c.words[1] : "");
        EXPECT_EQ(error, c.error);
    }

    app::Options options;
    std::string error;
    ASSERT_TRUE(Parse({"--seed", "42", "--level", "-3", "--frames", "5"}, options, error)) << error;
    EXPECT_EQ(options.seed, 42u);
    EXPECT_EQ(options.level, -3);
    EXPECT_EQ(options.frames, 5);
    // A refused value leaves the option as it was.
    EXPECT_FALSE(Parse({"--frames", "-2"}, options, error));
    // The same options object is reused, so the 5 from the accepted line must survive the refused
    // -2.
    EXPECT_EQ(options.frames, 5);
}

}  // namespace
