// One frame of the school with N students walking its corridor: the whole
// idle-mode frame (crowd, students' animation and posing, the teacher,
// the HUD), reported per frame and per student.
#include "content/Scenes.h"
#include "idle/StudentHandler.h"
#include "idle/StudentPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/ZPRemoteConfig.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

using namespace engine;

namespace {

// rt is declared first and so destroyed last; agents holds plain pointers to components in its
// scene, usable only while that scene lives.
struct School {
    Runtime rt;
    std::vector<NavMeshAgent*> agents;
    explicit School(int students) {
        const auto dir = std::filesystem::temp_directory_path() / "schoolday-idle-bench";
        std::filesystem::create_directories(dir);
        PlayerPrefs::Open(dir.string());
        Log::SetConsoleLevel(LogLevel::Error);
        ZPRemoteConfig::schl_timerad = 1000000; // no ad break in the middle of the measure
        content::RegisterScenes(rt);
        rt.LoadScene(content::kSchoolScene);
        rt.StepFrames(2, 1.0 / 60);
        StudentPool* pool = StudentPool::Instance.get();
        StudentHandler* handler = StudentHandler::instance.get();
        for (int i = 0; i < students; ++i) {
            GameObject* go = pool->studentContainerTemplate.Instantiate(handler->activeStudentList.get());
            pool->studentTemplates[std::size_t(i) % pool->studentTemplates.size()].Instantiate(
                go->transform());
            // Rows of 28, one unit apart, on three lines: student 30 starts at x = -12, z = -0.2.
            // Student 84 gets the same spot as student 0, so a crowd of 200 starts partly
            // overlapped.
            go->transform()->SetPosition({-14.0f + float(i % 28), 0, -1.0f + float(i / 28 % 3) * 0.8f});
            go->SetActive(true);
            agents.push_back(go->GetComponent<NavMeshAgent>());
        }
        rt.StepFrames(1, 1.0 / 60);
        Send(0);
    }
    // Everyone to the other end of the corridor.
    void Send(int leg) {
        // Even legs lead to x = 14, odd ones to x = -14, with small offsets to spread the goals:
        // on leg 0 student 7 heads for x = 14.2, z = 0.
        for (std::size_t i = 0; i < agents.size(); ++i) {
            agents[i]->SetEnabled(true);
            agents[i]->SetDestination(
                {(leg % 2 ? -14.0f : 14.0f) + float(i % 5) * 0.1f, 0, -1.0f + float(i % 3)});
        }
    }
};

void BM_IdleFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    School school(n);
    int frame = 0;
    for (auto _ : state) {
        // 420 steps of 1/60 s are seven seconds: frame 420 sends leg 1 back to x = -14, frame 840
        // sends leg 2 forward again. The call sits inside the timed loop, so its cost counts too.
        if (++frame % 420 == 0) school.Send(frame / 420);
        school.rt.Step(1.0 / 60);
    }
    // Rate and invert together give time divided by frames times students: 0.02 s over 1000 frames
    // of 40 students is 0.5 microseconds each.
    state.counters["perStudent"] = benchmark::Counter(
        double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(std::to_string(n) + " walking students");
}

} // namespace

BENCHMARK(BM_IdleFrame)->Arg(10)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
