/*
 * Turns the XML text of gesture files into normalised Gesture objects, singly or for a whole
 * folder. Text goes through Parse, which checks it and collects raw points with their stroke ids,
 * and then through the Gesture constructor, which resamples, scales and centres them. The first
 * problem ends a parse with a message in `error`. LoadFolder logs that message with the path and
 * goes on, while the registrar at the end returns it in a list.
 */
#include "game/levels/lessons/gesture/GestureIO.h"
#include "engine/serialization/DataFileLoaders.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <string>

namespace PDollar {

namespace {

// Strict number: the whole attribute (spaces around allowed) must be a finite number.
bool ParseNumber(const char* text, double& out) {
    std::string_view s(text);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    // std::from_chars reads a minus sign but no leading plus, so "+1.5" has to lose its plus here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // "12px" reads as 12 but stops at the 'p', so the end test refuses it; "inf" and "nan" do
    // parse and are stopped by isfinite.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// Only the last '~' cuts, so "A_b~c~3" gives "A b~c". A name such as "~3" comes out empty, which
// Parse refuses.
std::string ClassName(std::string name) {
    // "Checkmark~3" is sample 3 of "Checkmark"; '_' stands for a space.
    if (const auto tilde = name.rfind('~'); tilde != std::string::npos) name.resize(tilde);
    for (char& c : name)
        if (c == '_') c = ' ';
    return name;
}

// `stroke` and `point` count from 1 and serve only the messages. `out` may already be written when
// the range check fails, so use it only after a true return.
bool ReadPoint(const pugi::xml_node& node, const char* axis, double& out, std::string& error, int stroke,
               int point) {
    const pugi::xml_attribute attr = node.attribute(axis);
    const std::string where = "point " + std::to_string(point) + " of stroke " + std::to_string(stroke);
    if (!attr) {
        error = where + " has no " + axis;
        return false;
    }
    if (!ParseNumber(attr.value(), out)) {
        error = where + ": " + axis + "=\"" + attr.value() + "\" is not a number";
        return false;
    }
    if (std::fabs(out) > GestureIO::kMaxCoordinate) {
        error = where + ": " + axis + "=\"" + attr.value() + "\" is out of range (at most " +
                std::to_string(static_cast<long>(GestureIO::kMaxCoordinate)) + " either way)";
        return false;
    }
    return true;
}

} // namespace

std::optional<GestureData> GestureIO::Parse(std::string_view xml, std::string& error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        error = std::string("malformed XML (") + parsed.description() + " at byte " +
                std::to_string(parsed.offset) + ")";
        return std::nullopt;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "Gesture") {
        error = root ? "the root element is <" + std::string(root.name()) + ">, not <Gesture>"
                     : std::string("no <Gesture> element");
        return std::nullopt;
    }
    GestureData data;
    // A missing attribute reads as empty text, so no Name and an empty Name both end at the check
    // below.
    data.name = ClassName(root.attribute("Name").value());
    if (data.name.empty()) {
        error = "the <Gesture> has no Name";
        return std::nullopt;
    }
    int strokeIndex = 0;
    for (const pugi::xml_node& child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view tag = child.name();
        if (tag == "Point") {
            error = "a <Point> outside any <Stroke>";
            return std::nullopt;
        }
        // Other elements are skipped without using up a stroke number.
        if (tag != "Stroke") continue;
        // A Stroke without points still takes a number: if the second of three is empty, the
        // points get ids 0 and 2. PathLength and Resample only compare ids for equality, so the
        // gap does not matter to them.
        ++strokeIndex;
        int pointIndex = 0;
        for (const pugi::xml_node& p : child.children("Point")) {
            ++pointIndex;
            Point point;
            point.strokeId = strokeIndex - 1;
            if (!ReadPoint(p, "X", point.x, error, strokeIndex, pointIndex) ||
                !ReadPoint(p, "Y", point.y, error, strokeIndex, pointIndex))
                return std::nullopt;
            data.points.push_back(point);
        }
    }
    if (data.points.empty()) {
        error = "gesture \"" + data.name + "\" has no points";
        return std::nullopt;
    }
    return data;
}

std::optional<Gesture> GestureIO::ReadGesture(std::string_view xml, std::string& error) {
    auto data = Parse(xml, error);
    if (!data) return std::nullopt;
    return Gesture(data->points, std::move(data->name));
}

std::vector<Gesture> GestureIO::LoadFolder(std::string_view resourceFolder) {
    std::vector<Gesture> gestures;
    std::string folder(resourceFolder);
    // List returns names that are appended directly to the folder, so the separator must be there.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    for (const std::string& file : engine::Resources::List(folder, ".xml")) {
        const std::string path = folder + file;
        const auto text = engine::Resources::LoadText(path);
        if (!text) {
            engine::Log::Error("Gesture template " + path + " could not be read");
            continue;
        }
        std::string error;
        if (auto gesture = ReadGesture(*text, error))
            gestures.push_back(std::move(*gesture));
        else
            engine::Log::Error("Gesture template " + path + ": " + error);
    }
    return gestures;
}

} // namespace PDollar

namespace {
// Built during static initialisation. The callback runs the full ReadGesture and drops the
// gesture: it returns an empty list when the text reads well, otherwise one message led by the
// file name.
const engine::DataFileLoaders::Registrar
    kGestureFiles({"GestureSet/", "", [](const std::string& text, const std::string& fileName) {
                       std::string error;
                       if (PDollar::GestureIO::ReadGesture(text, error)) return std::vector<std::string>{};
                       return std::vector<std::string>{fileName + ": " + error};
                   }});
} // namespace
