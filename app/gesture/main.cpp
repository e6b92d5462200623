// schoolday-gesture: classifies $P XML gesture files against a folder of
// templates, so content authors can check new marks before they ship.

#include "engine/core/Resources.h"
#include "game/levels/lessons/gesture/GestureIO.h"
#include "game/levels/lessons/gesture/GestureRecognition.h"
#include "game/levels/lessons/gesture/PointCloudRecognizer.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kExitOk = 0;
constexpr int kExitBadFile = 1;  // a gesture or template file could not be read or parsed
constexpr int kExitBadUsage = 2; // bad command line, or no usable templates folder

// On success the caller's `error` is left untouched; on failure it gets a short phrase that reads
// on after the path in Report. An empty file is no failure here: it comes back as an empty string,
// and ReadGesture is the one to judge it.
std::optional<std::string> ReadFile(const fs::path& path, std::string& error) {
    std::error_code ec;
    // Asked before opening, because on some platforms a directory opens like a file and only fails
    // on reading. With `ec` a missing path gives false instead of a throw, and the open below then
    // reports it.
    if (fs::is_directory(path, ec)) {
        error = "is a directory";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = "cannot be read";
        return std::nullopt;
    }
    return text.str();
}

// Goes to stderr, so stdout holds nothing but the tab-separated result lines and can be piped on.
void Report(const std::string& path, const std::string& message) {
    std::cerr << "schoolday-gesture: " << path << ": " << message << '\n';
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Classifies drawn marks with the $P point-cloud recognizer.\n\n"
                 "Each FILE is a gesture in the $P XML format\n"
                 "  <Gesture Name=\"..\"><Stroke index=\"1\"><Point X=\"..\" Y=\"..\" T=\"..\"/>...\n"
                 "and is matched against every *.xml template in the templates folder.\n"
                 "For each file one line is printed: FILE, the best template's name and its\n"
                 "score (0 to 1, six decimals), separated by tabs. With no templates the name\n"
                 "is empty and the score 0.\n\n"
                 "Exit status: 0 when every file was classified, 1 when a gesture or template\n"
                 "file could not be read or parsed (reported on stderr; the others are still\n"
                 "classified), 2 for a bad command line or a missing templates folder.",
                 "schoolday-gesture"};
    // The default has to be in place before add_option, since capture_default_str copies the
    // present value into the help text.
    std::string templatesDir = engine::Resources::FullPath(kGestureSetFolder);
    std::vector<std::string> files;
    app.add_option("-t,--templates", templatesDir, "Folder of $P XML templates (*.xml)")
        ->capture_default_str();
    app.add_option("files", files, "$P XML gesture files to classify")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 throws for --help as well, and exit() prints the fitting text and returns 0 for
        // it. Its various nonzero codes are folded into the one documented 2.
        return app.exit(e) == 0 ? kExitOk : kExitBadUsage;
    }

    std::error_code ec;
    if (!fs::is_directory(templatesDir, ec)) {
        Report(templatesDir, "templates folder not found");
        return kExitBadUsage;
    }

    // Once set to kExitBadFile it is not set back, so one bad file among many good ones still
    // gives exit status 1.
    int status = kExitOk;
    std::vector<fs::path> templateFiles;
    // A folder that cannot be opened sets `ec` and yields the end iterator, so the body never runs
    // and the check below reports it. Subfolders are not entered, and the extension must match
    // exactly: "a.XML" is passed over.
    for (const auto& entry : fs::directory_iterator(templatesDir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            templateFiles.push_back(entry.path());
    if (ec) {
        Report(templatesDir, "templates folder cannot be listed (" + ec.message() + ")");
        return kExitBadUsage;
    }
    // Name order, like the game's resource loading, so ties break the same way.
    std::sort(templateFiles.begin(), templateFiles.end());

    std::vector<PDollar::Gesture> templates;
    for (const fs::path& path : templateFiles) {
        std::string error;
        auto text = ReadFile(path, error);
        std::optional<PDollar::Gesture> gesture;
        // When reading failed, parsing is skipped and `error` still holds ReadFile's phrase, so
        // the one check below covers both failures.
        if (text) gesture = PDollar::GestureIO::ReadGesture(*text, error);
        if (!gesture) {
            Report(path.string(), "template skipped: " + error);
            status = kExitBadFile;
            continue;
        }
        templates.push_back(std::move(*gesture));
    }
    // Only a notice, and the status stays as it is: an empty folder can still end in 0, while a
    // folder whose templates were all skipped ends in 1.
    if (templates.empty()) Report(templatesDir, "no templates; every file gets an empty name");

    for (const std::string& file : files) {
        std::string error;
        auto text = ReadFile(file, error);
        std::optional<PDollar::Gesture> gesture;
        if (text) gesture = PDollar::GestureIO::ReadGesture(*text, error);
        if (!gesture) {
            Report(file, error);
            status = kExitBadFile;
            continue;
        }
        const PDollar::Result result = PDollar::PointCloudRecognizer::Classify(*gesture, templates);
        std::printf("%s\t%s\t%.6f\n", file.c_str(), result.name.c_str(), result.score);
    }
    std::fflush(stdout);
    return status;
}
