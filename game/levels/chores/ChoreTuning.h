#pragma once

#include "engine/core/Math.h"
#include "engine/serialization/JsonFile.h"
#include "game/levels/chores/BoardWriting.h"

#include <memory>
#include <string>
#include <vector>

// The desk chores' and the blackboard's data files, read once and validated
// field by field (each error names the file and the field). A file with
// errors still yields its defaults, so the chore plays.

// What both desk chores tune alike: the moves' speed and the haptic pulse.
struct DeskTuning {
    float pickSpeed = 1;
    float timeOffset = 0.3f;
    int vibrationTime = 15;
};

// assets/chores/sharpen_the_pencil.json
struct SharpenTuning : DeskTuning {
    float lengthSpeed = 8;              // length weight (0-100) per second of sharpening
    std::vector<engine::Color> pencils; // one body colour per pencil, in order
};

// assets/chores/refill_ink.json
struct RefillTuning : DeskTuning {
    struct PenSpec {
        engine::Color colour;
        float fillAmount = 0; // ink already in the pen, 0 to below 1
    };
    float fillSpeed = 0.6f;
    float coverAnimDur = 0.3f;
    engine::Color ink = engine::Color::FromHex(0x2E4FA8);
    std::vector<PenSpec> pens;
};

// assets/chores/erase_the_board.json
struct BoardTuning {
    engine::Vector2 boardSize{3.2f, 1.4f}; // metres, also the writings' aspect
    engine::Vector2 maskSize{512, 224};    // texels
    float dusterRadius = 0.075f;           // u units
    std::vector<std::shared_ptr<const BoardWriting>> writings;
    // The writing of that id, or null.
    std::shared_ptr<const BoardWriting> Find(const std::string& id) const;
};

template <class T> struct TuningResult {
    T tuning;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

class ChoreTuning {
public:
    static constexpr const char* kSharpenPath = "chores/sharpen_the_pencil.json";
    static constexpr const char* kRefillPath = "chores/refill_ink.json";
    static constexpr const char* kBoardPath = "chores/erase_the_board.json";

    static TuningResult<SharpenTuning> LoadSharpen(const std::string& path = kSharpenPath);
    static TuningResult<RefillTuning> LoadRefill(const std::string& path = kRefillPath);
    static TuningResult<BoardTuning> LoadBoard(const std::string& path = kBoardPath);

    static TuningResult<SharpenTuning> SharpenFromJson(const engine::Json& root, const std::string& file);
    static TuningResult<RefillTuning> RefillFromJson(const engine::Json& root, const std::string& file);
    static TuningResult<BoardTuning> BoardFromJson(const engine::Json& root, const std::string& file);
};
