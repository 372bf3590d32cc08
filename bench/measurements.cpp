#include "measurements.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velvane::bench {

std::string Measurements::add(const std::string& name, const std::function<void()>& work,
                              std::function<void()> prepare) {
  if (!times_.try_emplace(name).second) return name;
  if (!prepare) prepare = work;
  auto timed = [work, prepare = std::move(prepare)](benchmark::State& state) mutable {
    if (prepare) std::exchange(prepare, nullptr)();
    while (state.KeepRunning()) work();
  };
  benchmark::RegisterBenchmark(name.c_str(), std::move(timed))
      ->Iterations(1)
      ->Repetitions(repetitions_)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  return name;
}

double Measurements::milliseconds(const std::string& name) const {
  std::vector<double> times = times_.at(name);
  if (times.empty()) return std::nan("");
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

bool Measurements::ReportContext(const Context& context) {
  PrintBasicContext(&GetErrorStream(), context);
  return true;
}

void Measurements::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.run_type == Run::RT_Iteration) {
      times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
    }
  }
}

}  // namespace velvane::bench
