#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velvane::bench {

/// Registers pieces of work by name and keeps the median wall time of each.
class Measurements : public benchmark::BenchmarkReporter {
 public:
  explicit Measurements(int repetitions) : repetitions_(repetitions) {}

  /// Returns `name`. Work that is already registered under it is not registered again. `prepare` runs once,
  /// untimed, before the first repetition; without it the work itself does, to warm up.
  std::string add(const std::string& name, const std::function<void()>& work,
                  std::function<void()> prepare = {});
  /// Not a number for work that a filter left out.
  double milliseconds(const std::string& name) const;

  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;

 private:
  int repetitions_;
  std::map<std::string, std::vector<double>> times_;
};

}  // namespace velvane::bench
