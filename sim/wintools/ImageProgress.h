// The imaging tool's progress lines, as the wizards read them live from its standard output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orla::sim {

// Prints "Image, N%, <phase>" once for every whole percent reached, in order from 0, each line flushed.
class PercentLines {
  public:
    explicit PercentLines(std::string_view phase) : phase_(phase) {}

    // Prints every percent after the last one printed, up to percent (at most 100).
    void Reach(int percent);

    // The percent of done bytes out of total, below 100: 100 is for Reach once the whole job has ended,
    // so a job that fails on its last step never says 100%.
    void ReachBytes(std::uint64_t done, std::uint64_t total);

  private:
    std::string phase_;
    int printed_ = -1;
};

}  // namespace orla::sim
