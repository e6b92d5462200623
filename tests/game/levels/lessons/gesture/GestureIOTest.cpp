/*
 * Checks how gesture templates are read, first from XML text and then from a folder. Parse either
 * returns the name and points or fills in an error message, so the good inputs compare values and
 * the table of bad ones looks for a piece of the message. The folder tests point the resources
 * root at a temporary directory and check that one bad file is logged without stopping the rest.
 */
#include "game/levels/lessons/gesture/GestureIO.h"
#include "engine/core/Resources.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using PDollar::GestureIO;

namespace {

// Well-formed, but with awkward values on purpose: a "~2" suffix that is dropped from the name, a
// number padded with spaces, an exponent and a leading plus sign.
const char* kTwoStrokes = R"(<?xml version="1.0" encoding="utf-8" standalone="yes"?>
<Gesture Name="Cross~2" Subject="10" Speed="medium" Number="2">
  <Stroke index="1">
    <Point X="0" Y="0" T="0" Pressure="512" />
    <Point X="10.5" Y=" 10 " T="10" Pressure="512" />
  </Stroke>
  <Stroke index="2">
    <Point X="10" Y="0" T="200" Pressure="512" />
    <Point X="-1e1" Y="+10" T="210" Pressure="512" />
  </Stroke>
</Gesture>
)";

TEST(GestureIO, ReadsStrokesInOrderWithTheirIds) {
    std::string error;
    const auto data = GestureIO::Parse(kTwoStrokes, error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->name, "Cross");
    ASSERT_EQ(data->points.size(), 4u);
    EXPECT_EQ(data->points[1], PDollar::Point(10.5, 10, 0));
    // Stroke ids start at 0, so the second stroke, index 2 in the file, has id 1.
    EXPECT_EQ(data->points[2], PDollar::Point(10, 0, 1));
    EXPECT_EQ(data->points[3], PDollar::Point(-10, 10, 1));
    const auto gesture = GestureIO::ReadGesture(kTwoStrokes, error);
    ASSERT_TRUE(gesture);
    // Parse keeps the 4 points of the file; the finished gesture holds 32.
    EXPECT_EQ(gesture->points().size(), 32u);
}

TEST(GestureIO, UnderscoreInANameReadsAsASpace) {
    std::string error;
    const auto data = GestureIO::Parse(
        R"(<Gesture Name="half_note"><Stroke><Point X="1" Y="2"/></Stroke></Gesture>)", error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->name, "half note");
}

// One refused input. The name becomes part of the test's name, so it must be unique and use only
// letters, digits and underscores.
struct BadFile {
    const char* name;
    const char* xml;
    const char* error; // part of the message
};

class MalformedGesture : public ::testing::TestWithParam<BadFile> {};

TEST_P(MalformedGesture, IsRefusedWithAMessageSayingWhy) {
    std::string error;
    EXPECT_FALSE(GestureIO::Parse(GetParam().xml, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// Messages count points and strokes from 1, and points start again in each stroke: the bad Y is
// "point 1 of stroke 2". A number must fill the whole attribute, so "2px" fails. 1e999 does not
// fit a double and counts as not a number, while 1e17 fits but is out of range.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedGesture,
    ::testing::Values(
        BadFile{"empty", "", "malformed XML"}, BadFile{"not_xml", "Checkmark,1,2,3", "malformed XML"},
        BadFile{"truncated", R"(<Gesture Name="A"><Stroke><Point X="1" Y="2"/>)", "malformed XML"},
        BadFile{"wrong_root", R"(<Gestures><Gesture Name="A"/></Gestures>)", "<Gestures>"},
        BadFile{"no_name", R"(<Gesture><Stroke><Point X="1" Y="2"/></Stroke></Gesture>)", "no Name"},
        BadFile{"no_points", R"(<Gesture Name="A"><Stroke index="1"></Stroke></Gesture>)", "no points"},
        BadFile{"missing_x", R"(<Gesture Name="A"><Stroke><Point Y="2"/></Stroke></Gesture>)",
                "point 1 of stroke 1 has no X"},
        BadFile{
            "y_not_a_number",
            R"(<Gesture Name="A"><Stroke><Point X="1" Y="2"/></Stroke><Stroke><Point X="1" Y="2px"/></Stroke></Gesture>)",
            "point 1 of stroke 2: Y=\"2px\" is not a number"},
        BadFile{"not_finite", R"(<Gesture Name="A"><Stroke><Point X="nan" Y="2"/></Stroke></Gesture>)",
                "not a number"},
        BadFile{"infinite", R"(<Gesture Name="A"><Stroke><Point X="1" Y="1e999"/></Stroke></Gesture>)",
                "not a number"},
        BadFile{"far_away", R"(<Gesture Name="A"><Stroke><Point X="1e17" Y="2"/></Stroke></Gesture>)",
                "X=\"1e17\" is out of range"},
        BadFile{"point_outside_stroke", R"(<Gesture Name="A"><Point X="1" Y="2"/></Gesture>)",
                "outside any <Stroke>"}),
    [](const auto& info) { return std::string(info.param.name); });

// A private assets folder for the loader.
class GestureFolder : public sdtest::EngineTest {
protected:
    // The root is copied before SetRoot replaces it, and the destructor puts it back while the
    // temporary folder member still exists.
    GestureFolder() : savedRoot(engine::Resources::root()) {
        engine::Resources::SetRoot(assets.path());
        std::filesystem::create_directories(assets / "Set");
    }
    ~GestureFolder() override { engine::Resources::SetRoot(savedRoot); }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // LoadFolder reads it.
        std::ofstream(assets / ("Set/" + name)) << text;
    }
    sdtest::TempDir assets;
    std::string savedRoot;
};

// b.xml is written first, so creation order cannot pass for name order. The order is that of the
// file names: "Line" from a.xml comes before "Cross" from b.xml. The single error also shows that
// notes.txt is skipped without one.
TEST_F(GestureFolder, LoadsGoodFilesInNameOrderAndNamesTheBadOnes) {
    Write("b.xml", kTwoStrokes);
    Write("a.xml",
          R"(<Gesture Name="Line"><Stroke><Point X="0" Y="0"/><Point X="9" Y="0"/></Stroke></Gesture>)");
    Write("c.xml", R"(<Gesture Name="Broken"><Stroke><Point X="0")");
    Write("notes.txt", "not a template");
    const auto set = GestureIO::LoadFolder("Set");
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set[0].name(), "Line");
    EXPECT_EQ(set[1].name(), "Cross");
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Gesture template Set/c.xml: malformed XML"));
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 1u);
}

TEST_F(GestureFolder, MissingFolderGivesAnEmptySet) {
    EXPECT_TRUE(GestureIO::LoadFolder("Nowhere/").empty());
}

} // namespace
