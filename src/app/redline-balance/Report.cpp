// The report: figures computed from the rows alone (so a merged sweep reports exactly as one
// run), written as data files and a gnuplot script; gnuplot draws the PNGs and report.html
// links them beside tables of the same figures.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "redline-balance/Sweep.h"
#include "savedstate/GameData.h"

// Passed on to gnuplot so it runs with this process's environment.
extern char** environ;

namespace balance {
namespace {

// With n = 0 the three figures are placeholders of zero, not measurements.
struct Spread {
    double p10 = 0, median = 0, p90 = 0;
    size_t n = 0;
};

// Percentiles by linear interpolation between the closest ranks.
Spread SpreadOf(std::vector<double> v) {
    Spread s;
    s.n = v.size();
    // Without this return, size() - 1 below would wrap round to a huge number.
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    // For 10, 20, 30, 40 the 10th percentile sits at position 0.3, giving 13; the median at 1.5
    // gives 25 and the 90th at 2.7 gives 37.
    auto at = [&v](double q) {
        const double pos = q * static_cast<double>(v.size() - 1);
        const size_t lo = static_cast<size_t>(std::floor(pos));
        // The limit matters for a single value, where lo + 1 would be past the end and all three
        // figures equal that value.
        const size_t hi = std::min(lo + 1, v.size() - 1);
        return v[lo] + (v[hi] - v[lo]) * (pos - static_cast<double>(lo));
    };
    s.p10 = at(0.1);
    s.median = at(0.5);
    s.p90 = at(0.9);
    return s;
}

// Fixed notation with rounding, used for both the data files and the HTML so that they agree apart
// from the number of decimals.
std::string F(double v, int decimals = 3) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Races shorter than a second count as one second, which keeps the per-minute divisions away from
// zero.
double Minutes(const Row& r) {
    return std::max(r.gameSeconds, 1.0) / 60.0;
}

// Modes outside the list all get 4, so they come after the known ones; the name beside the rank in
// the modes set then puts them in alphabetical order.
int ModeOrder(const std::string& mode) {
    static const char* order[] = {"One", "Two", "Timer", "No"};
    for (int i = 0; i < 4; ++i)
        if (mode == order[i])
            return i;
    return 4;
}

// Cells go in unescaped, so callers must pass text that is valid inside HTML.
std::string HtmlRow(const std::vector<std::string>& cells) {
    std::string s = "<tr>";
    for (const std::string& c : cells)
        s += "<td>" + c + "</td>";
    return s + "</tr>\n";
}

// Gives three cells but no row tags, so the caller puts its own leading cells before them. The
// order must match kSpreadHead.
std::string SpreadCells(const Spread& s, int decimals = 2) {
    return "<td>" + F(s.median, decimals) + "</td><td>" + F(s.p10, decimals) + " - " +
           F(s.p90, decimals) + "</td><td>" + std::to_string(s.n) + "</td>";
}

const char* kSpreadHead = "<th>median</th><th>10th - 90th percentile</th><th>races</th>";

bool RunGnuplot(const std::filesystem::path& dir, std::string& error) {
    // Started without a shell, in the plots folder, so the script names its files plainly.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order added, so the folder change must come before the
    // log is opened by its bare name. It leaves this process's own working directory alone.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 2, "gnuplot.log", O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Writable arrays, because the spawn call takes char* arguments and string literals are const.
    char arg0[] = "gnuplot";
    char arg1[] = "report.gp";
    char* argv[] = {arg0, arg1, nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "gnuplot", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number directly rather than through errno.
    if (rc != 0) {
        error = "cannot start gnuplot (install the gnuplot-nox package)";
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait while gnuplot is still running, so the wait is taken up
    // again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Being killed by a signal counts as failure too, not only a non-zero exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "gnuplot failed; see " + (dir / "gnuplot.log").string();
        return false;
    }
    return true;
}

}  // namespace

// Each block below writes its data file, adds its commands to the gnuplot script and its table to
// the page, all in memory until the end except the data. The blocks' braces matter: they close the
// data files, so everything is flushed before gnuplot reads it. The script settings carry over
// from one plot to the next, so the order of the blocks matters as well.
bool WriteReport(const std::string& outDir, const std::vector<Row>& rows, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path plots = fs::path(outDir) / "plots";
    std::error_code ec;
    fs::create_directories(plots, ec);
    // Sets give each value once and in sorted order, so the order of the rows does not change the
    // order of the series.
    std::set<std::string> styles;
    std::set<int> cars, levels;
    std::set<std::pair<int, std::string>> modes;
    for (const Row& r : rows) {
        styles.insert(r.race.style);
        cars.insert(r.race.car);
        levels.insert(r.race.level);
        modes.insert({ModeOrder(r.race.mode), r.race.mode});
    }
    std::ostringstream gp, html;
    // With yerrorbars, the four columns in the data files are x, median, low end and high end. The
    // '?' marker is what the affordability data uses for a price that cannot be reached.
    gp << "set terminal pngcairo size 900,500 font 'DejaVu Sans,10'\nset grid\nset key outside\n"
          "set style data yerrorbars\nset datafile missing '?'\n"
          "set offsets graph 0.03, graph 0.03, 0, 0\n";
    html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Redline Highway "
            "balancing report</title>\n<style>body{font-family:sans-serif;margin:2em}"
            "table{border-collapse:collapse}td,th{border:1px solid #aaa;padding:2px 8px}"
            "img{max-width:100%}</style></head><body>\n<h1>Balancing report</h1>\n<p>"
         << rows.size()
         << " races. Figures are medians with the 10th to 90th percentile of the races "
            "behind them; all driving styles together unless the figure splits them (run with "
            "--styles to look at one).</p>\n";

    // Coins per minute by car and level, one series per level.
    {
        std::ofstream dat(plots / "coins.dat");
        std::string table;
        // Counts the series written so far. It has to keep step with the data blocks in the file,
        // because gnuplot's index picks a block by that number.
        int block = 0;
        gp << "set output 'coins_per_minute.png'\nset title 'Coins per minute by car and "
              "level'\nset xlabel 'car'\nset ylabel 'coins per minute'\nset xtics 1\nset yrange "
              "[0:*]\n"
              "plot";
        // The plot command stays open while each level adds its series, separated by commas, and
        // is ended by the newline after the loop.
        for (int level : levels) {
            dat << "# level " << level << "\n";
            for (int car : cars) {
                std::vector<double> v;
                for (const Row& r : rows)
                    if (r.race.car == car && r.race.level == level)
                        v.push_back(r.coins / Minutes(r));
                // A car and level with no races still gets a row: zeros in the file, and 0 in the
                // table's count of races.
                const Spread s = SpreadOf(v);
                dat << car << ' ' << F(s.median) << ' ' << F(s.p10) << ' ' << F(s.p90) << "\n";
                table += "<tr><td>" + std::to_string(car) + "</td><td>" + std::to_string(level) +
                         "</td>" + SpreadCells(s) + "</tr>\n";
            }
            // Two blank lines end a data block for gnuplot's index.
            dat << "\n\n";
            // Shifts each level sideways so the error bars do not cover each other: levels in
            // blocks 0, 1 and 2 are drawn at -0.20, -0.05 and +0.10 from the car's number.
            gp << (block ? "," : "") << " 'coins.dat' index " << block << " using ($1+"
               << F(0.15 * block - 0.2, 2) << "):2:3:4 title 'level " << level << "' pt 7";
            ++block;
        }
        gp << "\n";
        html << "<h2>Coins per minute by car and upgrade level</h2>\n<img "
                "src=\"plots/coins_per_minute.png\" alt=\"coins per minute\">\n<table><tr><th>"
                "car</th><th>level</th>"
             << kSpreadHead << "</tr>\n"
             << table << "</table>\n";
    }

    // Score per minute by mode, one series per driving style.
    {
        std::ofstream dat(plots / "score.dat");
        std::string table;
        int block = 0;
        std::string xtics;
        int x = 0;
        // Gives each mode the position it has in the set. The data loop below walks the same set
        // from 0 again, so labels and points line up.
        for (const auto& m : modes) {
            xtics += (x ? ", '" : "'") + m.second + "' " + std::to_string(x);
            ++x;
        }
        // Half a unit of room at both ends: three modes at 0, 1 and 2 give the range -0.5 to 2.5.
        gp << "set output 'score_per_minute.png'\nset title 'Score per minute by mode'\nset "
              "xlabel 'mode'\nset ylabel 'score per minute'\nset xtics ("
           << xtics << ")\nset xrange [-0.5:" << F(x - 0.5, 1) << "]\nset yrange [0:*]\nplot";
        for (const std::string& style : styles) {
            dat << "# style " << style << "\n";
            // Starts again for each style, since all styles share the mode positions.
            x = 0;
            for (const auto& m : modes) {
                std::vector<double> v;
                for (const Row& r : rows)
                    if (r.race.mode == m.second && r.race.style == style)
                        v.push_back(r.score / Minutes(r));
                const Spread s = SpreadOf(v);
                dat << x++ << ' ' << F(s.median) << ' ' << F(s.p10) << ' ' << F(s.p90) << "\n";
                table += "<tr><td>" + m.second + "</td><td>" + style + "</td>" + SpreadCells(s) +
                         "</tr>\n";
            }
            dat << "\n\n";
            gp << (block ? "," : "") << " 'score.dat' index " << block << " using ($1+"
               << F(0.1 * block - 0.05, 2) << "):2:3:4 title '" << style << "' pt 7";
            ++block;
        }
        // Undoes the named ticks and the fixed x range, which would otherwise carry over to the
        // distance plot.
        gp << "\nset xtics autofreq\nset autoscale x\n";
        html << "<h2>Score per minute by mode</h2>\n<img src=\"plots/score_per_minute.png\" "
                "alt=\"score per minute\">\n<table><tr><th>mode</th><th>style</th>"
             << kSpreadHead << "</tr>\n"
             << table << "</table>\n";
    }

    // Distance to the first crash: per mode, the share of races crashed by each distance.
    {
        std::ofstream dat(plots / "crash.dat");
        std::string table;
        int block = 0;
        gp << "set output 'crash_distance.png'\nset title 'Distance to the first crash (share "
              "of races crashed by then)'\nset xlabel 'km'\nset ylabel 'share of races'\nset "
              "yrange [0:1]\nset key top left inside\nplot";
        for (const auto& m : modes) {
            std::vector<double> crashedAt;
            size_t total = 0;
            double farthest = 0;
            for (const Row& r : rows)
                if (r.race.mode == m.second) {
                    // Counts crashed and uncrashed races alike. It cannot be zero, as the modes
                    // were collected from these same rows.
                    ++total;
                    farthest = std::max(farthest, r.distanceKm);
                    if (r.crashed)
                        crashedAt.push_back(r.distanceKm);
                }
            std::sort(crashedAt.begin(), crashedAt.end());
            // Starts the curve at no crashes at distance zero. Each crash in sorted order then
            // raises the share by one over the total: with 4 races and crashes at 1.2 and 3.5 km,
            // the points are 0.25 and 0.5.
            dat << "# mode " << m.second << "\n0 0\n";
            for (size_t i = 0; i < crashedAt.size(); ++i)
                dat << F(crashedAt[i], 4) << ' '
                    << F(static_cast<double>(i + 1) / static_cast<double>(total), 4) << "\n";
            // The curve runs on to the farthest any race of the mode got.
            dat << F(farthest, 4) << ' '
                << F(static_cast<double>(crashedAt.size()) / static_cast<double>(total), 4) << "\n";
            dat << "\n\n";
            // The spread covers only the races that crashed, so its last column repeats the crash
            // count rather than the total.
            const Spread s = SpreadOf(crashedAt);
            table += "<tr><td>" + m.second + "</td><td>" + std::to_string(crashedAt.size()) +
                     " of " + std::to_string(total) + "</td>" + SpreadCells(s, 3) + "</tr>\n";
            // Steps hold the share level until the next crash distance instead of sloping towards
            // it.
            gp << (block ? "," : "") << " 'crash.dat' index " << block
               << " using 1:2 with steps lw 2 title '" << m.second << "'";
            ++block;
        }
        // Releases the 0 to 1 range and puts the key back outside for the plots that follow.
        gp << "\nset autoscale y\nset key outside\n";
        html << "<h2>Distance to the first crash</h2>\n<img src=\"plots/crash_distance.png\" "
                "alt=\"distance to the first crash\">\n<p>Races that did not crash count in the "
                "total but never reach the curve's top.</p>\n<table><tr><th>mode</th><th>crashed"
                "</th>"
             << kSpreadHead << "</tr>\n"
             << table << "</table>\n";
    }

    // Near misses per minute against the average speed: every race, and the spread per
    // 20 km/h band.
    {
        std::ofstream points(plots / "misses.dat");
        std::ofstream bands(plots / "miss_bands.dat");
        std::map<int, std::vector<double>> byBand;
        for (const Row& r : rows) {
            // Uses the same one-second minimum as Minutes, in hours: 5 km in 150 seconds is 120
            // km/h.
            const double speed = r.distanceKm / (std::max(r.gameSeconds, 1.0) / 3600.0);
            const double perMinute = r.miss / Minutes(r);
            points << F(speed, 2) << ' ' << F(perMinute) << "\n";
            // The lower edge belongs to the band: 120 km/h goes to band 6, which covers 120 up to
            // but not including 140. Bands without races do not appear.
            byBand[static_cast<int>(std::floor(speed / 20.0))].push_back(perMinute);
        }
        std::string table;
        for (const auto& [band, v] : byBand) {
            const Spread s = SpreadOf(v);
            // The point is drawn at the middle of its band, so band 6 is at 130.
            bands << band * 20 + 10 << ' ' << F(s.median) << ' ' << F(s.p10) << ' ' << F(s.p90)
                  << "\n";
            table += "<tr><td>" + std::to_string(band * 20) + " - " +
                     std::to_string(band * 20 + 20) + "</td>" + SpreadCells(s) + "</tr>\n";
        }
        if (byBand.empty())
            bands << "0 0 0 0\n";
        // The single races are drawn first and the band medians second, so the medians lie on top.
        gp << "set output 'misses_vs_speed.png'\nset title 'Near misses per minute against "
              "average speed'\nset xlabel 'average speed, km/h'\nset ylabel 'near misses per "
              "minute'\nset yrange [0:*]\nset key top left inside\nplot 'misses.dat' using 1:2 "
              "with points pt 6 lc rgb '#8899aa' title "
              "'race', 'miss_bands.dat' using 1:2:3:4 with yerrorbars pt 7 lw 2 title 'median, "
              "10th-90th per 20 km/h'\n";
        html << "<h2>Near misses per minute against speed</h2>\n<img "
                "src=\"plots/misses_vs_speed.png\" alt=\"near misses against speed\">\n"
                "<table><tr><th>km/h</th>"
             << kSpreadHead << "</tr>\n"
             << table << "</table>\n";
    }

    // Races it takes to afford each car and each upgrade step, at the median coins per race
    // (the spread: at the 90th and the 10th percentile of the earnings).
    {
        std::vector<double> earned;
        for (const Row& r : rows)
            earned.push_back(r.coins);
        // Taken over all races together, whatever the car, level, mode or style, so a different
        // mix of races changes these figures.
        const Spread e = SpreadOf(earned);
        // Rounded up, because part of a race does not pay: a price of 1000 at 300 coins a race
        // takes 4. Earnings of zero give -1, which stands for never.
        auto races = [](double price, double perRace) {
            return perRace > 0 ? std::ceil(price / perRace) : -1.0;
        };
        // The same -1 needs two spellings: "never" for the reader, and below it the '?' that
        // gnuplot was told to treat as missing.
        auto cell = [](double v) { return v < 0 ? std::string("never") : F(v, 0); };
        auto datum = [](double v) { return v < 0 ? std::string("?") : F(v, 0); };
        std::ofstream dat(plots / "afford.dat");
        std::string table;
        int x = 0;
        std::string xtics;
        auto add = [&](const std::string& what, int price) {
            const double median = races(price, e.median);
            // High earnings mean few races, so the 90th percentile gives the low end of the bar
            // and the 10th the high end. That is why fast is written before slow.
            const double fast = races(price, e.p90), slow = races(price, e.p10);
            dat << x << ' ' << datum(median) << ' ' << datum(fast) << ' ' << datum(slow) << "\n";
            // Label and data line share x, so cars and upgrades end up on one axis in the order
            // they are added.
            xtics += (x ? ", '" : "'") + what + "' " + std::to_string(x);
            ++x;
            table += HtmlRow(
                {what, std::to_string(price), cell(median), cell(fast) + " - " + cell(slow)});
        };
        for (int car = 0; car < GameData::kCars; ++car)
            add("car " + std::to_string(car), GameData::price[static_cast<size_t>(car)]);
        const std::pair<const char*, const std::array<int, GameData::kLevels>*> kinds[] = {
            {"speed", &GameData::maxspeed},
            {"brakes", &GameData::brake},
            {"tank", &GameData::fuel},
            {"acceleration", &GameData::acc}};
        // Steps are labelled from 1 but read from index 0, so "speed 1" is the first entry. The
        // last entry of each cost list is left out, as a car with N levels has N - 1 steps between
        // them.
        for (const auto& [name, costs] : kinds)
            for (int step = 0; step + 1 < GameData::kLevels; ++step)
                add(std::string(name) + " " + std::to_string(step + 1),
                    (*costs)[static_cast<size_t>(step)]);
        // Prices differ widely, hence the log scale; autoscale first drops the range starting at
        // 0, which a log axis cannot show. This plot comes last, so its wider terminal and log
        // scale do not affect the others.
        gp << "set output 'races_to_afford.png'\nset terminal pngcairo size 1100,500 font "
              "'DejaVu Sans,10'\nset autoscale y\nset key top left inside\nset title 'Races to "
              "afford each car and upgrade at the median "
              "coins per race'\nset xlabel ''\nset ylabel 'races'\nset logscale y\nset xtics ("
           << xtics
           << ") rotate by -60\nplot 'afford.dat' using 1:2:3:4 with yerrorbars pt 7 title "
              "'median earnings (bars: 90th to 10th percentile)'\n";
        html << "<h2>Races to afford each car and upgrade</h2>\n<img "
                "src=\"plots/races_to_afford.png\" alt=\"races to afford\">\n<p>Coins per race: "
                "median "
             << F(e.median, 0) << ", 10th - 90th percentile " << F(e.p10, 0) << " - " << F(e.p90, 0)
             << ".</p>\n<table><tr><th>buy</th><th>coins</th><th>races at the median</th><th>"
                "at the 90th - 10th percentile</th></tr>\n"
             << table << "</table>\n";
    }
    html << "<p>Raw figures: <a href=\"results.csv\">results.csv</a>.</p>\n</body></html>\n";
    {
        // The inner scope closes the script before gnuplot opens it.
        std::ofstream script(plots / "report.gp", std::ios::trunc);
        script << gp.str();
        if (!script) {
            error = "cannot write " + (plots / "report.gp").string();
            return false;
        }
    }
    // On failure the data files, the script and gnuplot's log stay in the plots folder for
    // inspection, and report.html is not written by this run.
    if (!RunGnuplot(plots, error))
        return false;
    std::ofstream out(fs::path(outDir) / "report.html", std::ios::trunc);
    out << html.str();
    // Closed before the check so that an error in writing out the last buffered text is noticed as
    // well.
    out.close();
    if (!out) {
        error = "cannot write " + (fs::path(outDir) / "report.html").string();
        return false;
    }
    return true;
}

}  // namespace balance
