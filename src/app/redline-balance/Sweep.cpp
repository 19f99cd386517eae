/*
 * Turns a sweep plan into a numbered list of races and carries each race's figures between the
 * simulator's JSON, rows in memory and the results folder. Enumerate fixes the index that
 * identifies a race from then on; FromSimJson fills the figures of a finished race, and
 * WriteResults sorts rows by index and stores them beside the plan's description. ReadResults
 * reverses this, parsing each line with FromCsv. The header, ToCsv and FromCsv share one column
 * order and must change together.
 */
#include "redline-balance/Sweep.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace balance {

// ReadResults compares the first line with this text exactly, so any change here makes existing
// result folders unreadable.
const char* const kCsvHeader =
    "index,car,level,map,mode,style,seed,game_seconds,score,coins,miss,distance_km,"
    "top_speed_kmh,crashed,crash_at_s";

namespace {

template <class T>
std::string Join(const std::vector<T>& v) {
    std::ostringstream s;
    for (size_t i = 0; i < v.size(); ++i)
        s << (i ? "," : "") << v[i];
    return s.str();
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    std::istringstream in(s);
    while (std::getline(in, cur, sep))
        out.push_back(cur);
    // getline yields no item after a final separator, so "a,b," would give two fields. A race
    // without a crash ends in an empty crash_at_s, and without this step its row would have 14
    // fields and be refused.
    if (!s.empty() && s.back() == sep)
        out.emplace_back();
    return out;
}

// The whole text must be the number: "12x", a leading space, an empty string and a value too large
// for T all fail.
template <class T>
bool Number(const std::string& s, T& out) {
    if (s.empty())
        return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// The text after "key": in a flat JSON object, up to the next comma or brace.
bool JsonValue(const std::string& json, const std::string& key, std::string& out) {
    // Both quotes and exactly one space after the colon are part of the match. With {"score": 120,
    // "coins": 3}, the key coins gives "3"; a line cut off before the comma or brace gives false.
    const std::string needle = "\"" + key + "\": ";
    const size_t at = json.find(needle);
    if (at == std::string::npos)
        return false;
    const size_t start = at + needle.size();
    const size_t end = json.find_first_of(",}", start);
    if (end == std::string::npos)
        return false;
    out = json.substr(start, end - start);
    return true;
}

std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

}  // namespace

// Compared as plain text when shards are merged. List order counts, since cars 0,3 and 3,0 number
// their races differently.
std::string SweepPlan::Describe() const {
    return "cars=" + Join(cars) + "\nlevels=" + Join(levels) + "\nmaps=" + Join(maps) +
           "\nmodes=" + Join(modes) + "\nstyles=" + Join(styles) +
           "\nraces=" + std::to_string(races) + "\nseconds=" + Fixed(seconds, 3) + "\n";
}

// The seed changes fastest and the car slowest. Reordering the loops would renumber the races
// while Describe stayed the same, so older shards would merge under wrong indexes.
std::vector<PlannedRace> Enumerate(const SweepPlan& plan) {
    std::vector<PlannedRace> out;
    long long index = 0;
    for (int car : plan.cars)
        for (int level : plan.levels)
            for (int map : plan.maps)
                for (const std::string& mode : plan.modes)
                    for (const std::string& style : plan.styles)
                        for (int seed = 1; seed <= plan.races; ++seed)
                            out.push_back(PlannedRace{index++, car, level, map, seed, mode, style});
    return out;
}

// The last column stays empty without a crash: a row ends in ",0," or, for a crash at 12.3456, in
// ",1,12.35".
std::string ToCsv(const Row& r) {
    std::ostringstream s;
    s << r.race.index << ',' << r.race.car << ',' << r.race.level << ',' << r.race.map << ','
      << r.race.mode << ',' << r.race.style << ',' << r.race.seed << ',' << Fixed(r.gameSeconds, 2)
      << ',' << r.score << ',' << r.coins << ',' << r.miss << ',' << Fixed(r.distanceKm, 4) << ','
      << Fixed(r.topSpeedKmh, 2) << ',' << (r.crashed ? 1 : 0) << ','
      << (r.crashed ? Fixed(r.crashAt, 2) : std::string());
    return s.str();
}

// On false, r may already be partly overwritten.
bool FromCsv(const std::string& line, Row& r) {
    const std::vector<std::string> f = Split(line, ',');
    if (f.size() != 15)
        return false;
    int crashed = 0;
    r.race.mode = f[4];
    r.race.style = f[5];
    if (!Number(f[0], r.race.index) || !Number(f[1], r.race.car) || !Number(f[2], r.race.level) ||
        !Number(f[3], r.race.map) || !Number(f[6], r.race.seed) || !Number(f[7], r.gameSeconds) ||
        !Number(f[8], r.score) || !Number(f[9], r.coins) || !Number(f[10], r.miss) ||
        !Number(f[11], r.distanceKm) || !Number(f[12], r.topSpeedKmh) || !Number(f[13], crashed))
        return false;
    // Only the names a sweep uses: they end up in the plotting script.
    if (r.race.mode != "One" && r.race.mode != "Two" && r.race.mode != "Timer" &&
        r.race.mode != "No")
        return false;
    if (r.race.style != "weave" && r.race.style != "cautious")
        return false;
    r.crashed = crashed != 0;
    r.crashAt = 0;
    // A crashed row needs a time, because Number refuses the empty field; otherwise the last field
    // is ignored.
    return !r.crashed || Number(f[14], r.crashAt);
}

// Fills the figures only; r.race stays as the caller set it.
bool FromSimJson(const std::string& json, Row& r) {
    std::string v;
    auto num = [&](const char* key, auto& out) {
        return JsonValue(json, key, v) && Number(v, out);
    };
    if (!num("game_seconds", r.gameSeconds) || !num("score", r.score) || !num("coins", r.coins) ||
        !num("miss", r.miss) || !num("distance_km", r.distanceKm) ||
        !num("top_speed_kmh", r.topSpeedKmh) || !JsonValue(json, "crash_at_s", v))
        return false;
    // v is shared by all the lookups and holds crash_at_s here only because that key is read last.
    r.crashed = v != "null";
    r.crashAt = 0;
    return !r.crashed || Number(v, r.crashAt);
}

bool WriteResults(const std::string& dir, const std::string& sweep, std::vector<Row> rows,
                  std::string& error) {
    std::sort(rows.begin(), rows.end(),
              [](const Row& a, const Row& b) { return a.race.index < b.race.index; });
    // ec is not checked: if the folder is missing, the streams fail to open and the test after
    // closing reports it.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::ofstream csv(std::filesystem::path(dir) / "results.csv", std::ios::trunc);
    std::ofstream desc(std::filesystem::path(dir) / "sweep.txt", std::ios::trunc);
    csv << kCsvHeader << "\n";
    for (const Row& r : rows)
        csv << ToCsv(r) << "\n";
    desc << sweep;
    // Closing flushes the buffers, so a write error such as a full disk shows in the stream state
    // tested next.
    csv.close();
    desc.close();
    if (!csv || !desc) {
        error = "cannot write the results into " + dir;
        return false;
    }
    return true;
}

// Appends to rows without clearing it, and on an error leaves the rows read so far.
bool ReadResults(const std::string& dir, std::string& sweep, std::vector<Row>& rows,
                 std::string& error) {
    const std::filesystem::path base(dir);
    std::ifstream desc(base / "sweep.txt");
    std::ifstream csv(base / "results.csv");
    if (!desc || !csv) {
        error = dir + " holds no results.csv and sweep.txt of a sweep";
        return false;
    }
    std::stringstream d;
    d << desc.rdbuf();
    sweep = d.str();
    std::string line;
    if (!std::getline(csv, line) || line != kCsvHeader) {
        error = (base / "results.csv").string() + " does not start with the results header";
        return false;
    }
    // n is the line number for the message; it starts at 2 after the header and counts blank lines
    // too.
    for (int n = 2; std::getline(csv, line); ++n) {
        if (line.empty())
            continue;
        Row r;
        if (!FromCsv(line, r)) {
            error = (base / "results.csv").string() + " line " + std::to_string(n) +
                    " is not a results row";
            return false;
        }
        rows.push_back(r);
    }
    return true;
}

}  // namespace balance
