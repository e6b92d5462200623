#pragma once

#include "engine/core/Prefab.h"
#include "engine/render/Figure.h"

#include <string>
#include <vector>

// The pool of classroom pupil models: twelve figures that differ at a glance
// (skin, hair, clothes, glasses), each a template building a StudentModel.
namespace content::students {

struct PupilLook {
    std::string name;
    engine::FigureLook look;
};

const std::vector<PupilLook>& PupilLooks();

// One template per pupil, in PupilLooks() order; what GameManager's
// studentModelTemplates is filled with.
std::vector<engine::Prefab> StudentModelTemplates();

// Also registers them in the PrefabLibrary as "Student/<name>".
void RegisterStudentModelTemplates();

} // namespace content::students
