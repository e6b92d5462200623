/*
 * Runs the built gesture tool as a separate process and checks what a shell user would see: exit
 * status, standard output and standard error. Each test builds an argument string, with paths
 * quoted by Fixture or by hand, and passes it to RunTool, which returns the three results in a
 * ToolRun. The tests pin down three statuses: 0 for success, 1 when some input or template was bad
 * but the rest was still handled, and 2 for usage errors.
 */
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

const std::string kTool = SD_GESTURE_TOOL;
const std::string kFixtures = SD_GESTURE_FIXTURES;

struct ToolRun {
    // Stays -1 when the pipe can't be opened; a real exit status is 0 to 255, so the two can't be
    // confused.
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built tool with the arguments (already quoted) and collects both streams.
ToolRun RunTool(const std::string& args) {
    sdtest::TempDir tmp;
    const std::string errPath = tmp / "stderr";
    // popen hands over standard output only, so the shell sends standard error to a file. The
    // single quotes keep paths with spaces whole.
    const std::string command = "'" + kTool + "' " + args + " 2>'" + errPath + "'";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        run.out.append(buffer, n);
    // pclose waits for the command to end, so the error file is complete before it is read below.
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream err(errPath);
    std::stringstream ss;
    ss << err.rdbuf();
    run.err = ss.str();
    return run;
}

// The shell strips these quotes, which is why expected output is built from the bare kFixtures
// path.
std::string Fixture(const std::string& name) {
    return "'" + kFixtures + "/" + name + "'";
}

TEST(GestureTool, HelpExplainsInputOutputAndExitStatus) {
    const ToolRun run = RunTool("--help");
    EXPECT_EQ(run.status, 0);
    for (const char* part : {"Usage:", "--templates", "$P XML", "six decimals", "Exit status"})
        EXPECT_NE(run.out.find(part), std::string::npos) << part;
}

TEST(GestureTool, PrintsFileNameAndScoreWithSixDecimalsPerFile) {
    const ToolRun run = RunTool("-t " + Fixture("templates") + " " + Fixture("line-copy.xml") + " " +
                                Fixture("wide-vee.xml"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::istringstream lines(run.out);
    std::string first, second, extra;
    std::getline(lines, first);
    std::getline(lines, second);
    // A third read must fail: two input files give exactly two lines.
    EXPECT_FALSE(std::getline(lines, extra));
    // A moved and resized copy of a template matches it exactly.
    EXPECT_EQ(first, kFixtures + "/line-copy.xml\tLine\t1.000000");
    // The whole line must match, so the leading "0." rejects a perfect 1.000000.
    EXPECT_TRUE(std::regex_match(second, std::regex(".*/wide-vee\\.xml\tVee\t0\\.[0-9]{6}"))) << second;
}

TEST(GestureTool, ShippedTemplatesAreTheDefault) {
    const ToolRun run = RunTool("'" + std::string(SD_GESTURE_ASSETS) + "/checkmark-01.xml'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\tCheckmark\t1.000000\n"), std::string::npos) << run.out;
}

TEST(GestureTool, BadFilesAreReportedAndTheRestStillClassified) {
    // The templates folder appears twice: after -t as the template source, then as an input to
    // provoke the directory error.
    const ToolRun run =
        RunTool("-t " + Fixture("templates") + " " + Fixture("broken.xml") + " " + Fixture("missing.xml") +
                " " + Fixture("templates") + " " + Fixture("line-copy.xml"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("broken.xml: point 1 of stroke 1: Y=\"ten\" is not a number"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("missing.xml: cannot be opened"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("templates: is a directory"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, kFixtures + "/line-copy.xml\tLine\t1.000000\n");
}

TEST(GestureTool, MalformedTemplateIsReportedAndSkipped) {
    sdtest::TempDir dir;
    // The temporary stream closes at the end of the statement, so the cut-off XML is on disk
    // before the tool starts.
    std::ofstream(dir / "a.xml") << "<Gesture Name=\"Half\"><Stroke><Point X=\"1\"";
    std::ifstream src(kFixtures + "/templates/line.xml");
    std::ofstream(dir / "b.xml") << src.rdbuf();
    const ToolRun run = RunTool("-t '" + dir.path() + "' " + Fixture("line-copy.xml"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("a.xml: template skipped: malformed XML"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("\tLine\t1.000000"), std::string::npos);
}

TEST(GestureTool, NoTemplatesGiveAnEmptyNameAndZero) {
    sdtest::TempDir empty;
    const ToolRun run = RunTool("-t '" + empty.path() + "' " + Fixture("line-copy.xml"));
    EXPECT_EQ(run.status, 0);
    // The two adjacent tabs enclose the empty name.
    EXPECT_EQ(run.out, kFixtures + "/line-copy.xml\t\t0.000000\n");
    EXPECT_NE(run.err.find("no templates"), std::string::npos);
}

TEST(GestureTool, UsageErrorsExitWithTwo) {
    EXPECT_EQ(RunTool("").status, 2);                                                   // no files
    EXPECT_EQ(RunTool("--no-such-option x.xml").status, 2);                             // unknown option
    // A folder that doesn't exist is a usage error, unlike the empty one above, which exits with
    // 0.
    EXPECT_EQ(RunTool("-t /nonexistent/folder " + Fixture("line-copy.xml")).status, 2); // no templates folder
}

} // namespace
