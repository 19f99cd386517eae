#pragma once
// The balancing sweep: every combination of car, upgrade level, map, mode, driving style and
// seed, numbered in one fixed order, and the figures of each race as one row of results.csv.

#include <string>
#include <vector>

namespace balance {

struct SweepPlan {
    std::vector<int> cars, levels, maps;
    std::vector<std::string> modes, styles;
    int races = 1;  // seeds per combination (seeds 1..races)
    double seconds = 60;
    // What identifies the sweep, so shards of different sweeps are never merged.
    std::string Describe() const;
};

struct PlannedRace {
    long long index = 0;
    int car = 0, level = 0, map = 0, seed = 1;
    std::string mode, style;
};

// Every race of the sweep in its fixed order.
std::vector<PlannedRace> Enumerate(const SweepPlan& plan);

struct Row {
    PlannedRace race;
    double gameSeconds = 0;
    int score = 0, coins = 0, miss = 0;
    double distanceKm = 0, topSpeedKmh = 0;
    bool crashed = false;
    double crashAt = 0;
};

extern const char* const kCsvHeader;
std::string ToCsv(const Row& row);
bool FromCsv(const std::string& line, Row& row);
// Reads the figures out of the JSON line redline-sim prints.
bool FromSimJson(const std::string& json, Row& row);

// Writes results.csv (rows sorted by index) and sweep.txt into `dir`.
bool WriteResults(const std::string& dir, const std::string& sweep, std::vector<Row> rows,
                  std::string& error);
bool ReadResults(const std::string& dir, std::string& sweep, std::vector<Row>& rows,
                 std::string& error);

// The data files, the gnuplot script and report.html; gnuplot draws the pictures.
bool WriteReport(const std::string& dir, const std::vector<Row>& rows, std::string& error);

}  // namespace balance
