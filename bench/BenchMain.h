#pragma once
// The benchmarks' main: Google Benchmark's own, except that a row which could not run its case
// (SkipWithError: a level that did not load, answers that disagree) makes the program fail, so
// that scripts/bench can name it, instead of leaving a row of nothing behind an exit status of 0.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace velmor::bench {

// Passes every report to the reporter the command line asks for (the console, json or csv) and
// keeps the names of the rows that stopped with an error.
class FailureTrackingReporter : public benchmark::BenchmarkReporter {
 public:
  FailureTrackingReporter(int argc, char** argv) {
    bool tabular = false;
    std::string format = "console";
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "--benchmark_counters_tabular" || arg == "--benchmark_counters_tabular=true")
        tabular = true;
      if (arg.rfind("--benchmark_format=", 0) == 0) format = arg.substr(19);
    }
    if (format == "json") {
      inner_ = std::make_unique<benchmark::JSONReporter>();
    } else if (format == "csv") {
      // Google Benchmark marks its CSV reporter as going; it is still what --benchmark_format asks.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
      inner_ = std::make_unique<benchmark::CSVReporter>();
#pragma GCC diagnostic pop
    } else {
      int options = benchmark::ConsoleReporter::OO_None;
      if (tabular) options |= benchmark::ConsoleReporter::OO_Tabular;
      if (isatty(STDOUT_FILENO)) options |= benchmark::ConsoleReporter::OO_Color;
      inner_ = std::make_unique<benchmark::ConsoleReporter>(
          static_cast<benchmark::ConsoleReporter::OutputOptions>(options));
    }
    inner_->SetOutputStream(&std::cout);
    inner_->SetErrorStream(&std::cerr);
  }

  bool ReportContext(const Context& context) override {
    return inner_->ReportContext(context);
  }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.error_occurred) failed_.push_back(run.benchmark_name() + ": " + run.error_message);
    inner_->ReportRuns(runs);
  }
  void Finalize() override {
    inner_->Finalize();
  }

  const std::vector<std::string>& Failed() const {
    return failed_;
  }

 private:
  std::unique_ptr<benchmark::BenchmarkReporter> inner_;
  std::vector<std::string> failed_;
};

// Runs the benchmarks the command line selects; 1 when any row did not run (named on stderr).
inline int RunBenchmarks(int argc, char** argv) {
  // The reporter reads the output flags before Google Benchmark takes them off the command line.
  FailureTrackingReporter reporter(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const std::string& row : reporter.Failed())
    std::fprintf(stderr, "row did not run: %s\n", row.c_str());
  return reporter.Failed().empty() ? 0 : 1;
}

}  // namespace velmor::bench

#define VELMOR_BENCHMARK_MAIN()                        \
  int main(int argc, char** argv) {                    \
    return ::velmor::bench::RunBenchmarks(argc, argv); \
  }                                                    \
  int main(int, char**)
