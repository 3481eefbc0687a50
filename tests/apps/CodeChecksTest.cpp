// The code checks that scripts/test runs beside the tests: each fails on what it is there to find
// and passes the same file once it is mended. They run on a scratch copy, never on the tree.

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The shell's command -v exits with 0 when it finds the tool; its output is discarded because the
// status alone decides.
bool Installed(const std::string& tool) {
    return testsupport::runShell("command -v " + tool + " >/dev/null 2>&1").status == 0;
}

// Truncates, so a second call on the same path replaces the sample. Binary mode keeps line ends as
// written, which the exact comparisons rely on.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Single quotes keep spaces in a path from splitting the argument; the path itself must not
// contain a single quote.
std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string Script(const char* name) { return Quoted(testsupport::sourceDir() / "scripts" / name); }

// A function of `statements` lines between its braces, plus its head, return and brace.
std::string FunctionOf(int statements) {
    // FunctionOf(2) adds "x += 0;" and "x += 1;", giving five lines in all.
    std::string text = "int Sum(int x) {\n";
    for (int i = 0; i < statements; ++i) text += "    x += " + std::to_string(i) + ";\n";
    return text + "    return x;\n}\n";
}

TEST(FormatScript, CheckListsAFileOutOfStyleAndPassesItOnceFormatted) {
    if (!Installed("clang-format-14")) GTEST_SKIP() << "clang-format-14 is not installed";
    testsupport::TempDir dir;
    fs::copy_file(testsupport::sourceDir() / ".clang-format", dir.path() / ".clang-format");
    const fs::path file = dir.path() / "Sample.cpp";
    Write(file, "int  Twice( int x ){return 2*x;}\n");

    const auto check = testsupport::runShell(Script("format") + " --check " + Quoted(file) + " 2>&1");
    EXPECT_EQ(check.status, 1) << check.out;
    EXPECT_NE(check.out.find(file.string()), std::string::npos) << check.out;
    EXPECT_EQ(Read(file), "int  Twice( int x ){return 2*x;}\n") << "--check changed the file";

    const auto mend = testsupport::runShell(Script("format") + " " + Quoted(file) + " 2>&1");
    // Stops here on failure, since the checks below need a formatted file.
    ASSERT_EQ(mend.status, 0) << mend.out;
    EXPECT_EQ(Read(file), "int Twice(int x) { return 2 * x; }\n");
    const auto again = testsupport::runShell(Script("format") + " --check " + Quoted(file) + " 2>&1");
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(again.out, "");
}

TEST(TidyScript, FailsOnAFunctionTooLongToHoldAndPassesOneWithinTheLimit) {
    if (!Installed("clang-tidy-14")) GTEST_SKIP() << "clang-tidy-14 is not installed";
    const fs::path build = TANKER_BUILD_DIR;
    if (!fs::exists(build / "compile_commands.json")) GTEST_SKIP() << "no compilation database in " << build;
    testsupport::TempDir dir;
    fs::copy_file(testsupport::sourceDir() / ".clang-tidy", dir.path() / ".clang-tidy");
    const fs::path file = dir.path() / "Sum.cpp";
    const std::string run =
        "TIDY_BUILD_DIR=" + Quoted(build) + " TIDY_JOBS=1 " + Script("tidy") + " " + Quoted(file) + " 2>&1";

    // The two sizes, 125 here and 110 below, lie on either side of the limit in the copied
    // configuration; changing that limit may mean changing them.
    Write(file, FunctionOf(125));
    const auto tooLong = testsupport::runShell(run);
    // A non-zero status could come from some other error, so the check's name must appear in the
    // output too.
    EXPECT_NE(tooLong.status, 0) << tooLong.out;
    EXPECT_NE(tooLong.out.find("readability-function-size"), std::string::npos) << tooLong.out;

    // Overwrites the same path, so the identical command runs again and the function's length is
    // all that differs.
    Write(file, FunctionOf(110));
    const auto withinLimit = testsupport::runShell(run);
    EXPECT_EQ(withinLimit.status, 0) << withinLimit.out;
}

}  // namespace
