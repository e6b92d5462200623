// Drawing one pupil's portrait (head, hair, shoulders and a face laid over
// them) against its peer, the bare face picture it carries. Each is drawn
// once per id and cached by the renderer, so this is the cost of the first
// frame a new pupil's face appears in, not a per-frame cost.
#include "engine/render/Figure.h"
#include "engine/render/Portrait.h"
#include "engine/render/SpriteIds.h"
#include "platform/desktop/ProceduralTextures.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_DrawPicture(benchmark::State& state) {
    engine::FigureLook look;
    look.hairStyle = engine::HairStyle::Long;
    look.glasses = true;
    // Argument 0: the face alone (the peer); 1: the portrait that lays it over a head.
    const std::string id =
        state.range(0) == 0 ? std::string(engine::sprites::kFaces[0]) : engine::sprites::PortraitId(look);
    for (auto _ : state) {
        platform::Picture p;
        platform::DrawProceduralPicture(id, p, 128);
        benchmark::DoNotOptimize(p.rgba.data());
    }
    state.SetLabel(state.range(0) == 0 ? "face" : "portrait");
}

} // namespace

BENCHMARK(BM_DrawPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
