// The cfg inspector, run as a program: encode prints the game's symbols, decode prints every
// line's number and text with unprintable bytes escaped.
#include "persist/text_codec.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Runs cfg with `arguments` (quoted for the shell) and returns what it printed.
std::string RunCfg(const ScratchFolder& folder, const std::string& arguments) {
    const std::string out = folder.Path("out");
    const std::string command = std::string("'") + TOOLS_DIR + "/cfg/cfg' " + arguments + " > '" + out + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ScratchFolder::Read(out);
}

} // namespace

TEST(CfgTool, EncodesAndDecodes) {
    ScratchFolder folder;
    EXPECT_EQ(RunCfg(folder, "encode 'Kim%%'"), EncodeText("Kim%%") + "\n");

    const std::string file = folder.Path("Config.cfg");
    ScratchFolder::Write(file, EncodeText("false") + "\r\n" + EncodeText("true") + "\r\n\r\n" +
                                   EncodeText("a\\b\x7F\xE9") + "\r\n");
    EXPECT_EQ(RunCfg(folder, "decode '" + file + "'"), "1\tfalse\n"
                                                       "2\t\\x00true\n"
                                                       "3\t\n"
                                                       "4\ta\\x5Cb\\x7F\\xE9\n");
}
