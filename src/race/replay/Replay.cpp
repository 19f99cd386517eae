/*
 * Turns a replay into bytes and back, in a packed binary form and an editable text form, and walks
 * its frames for playback. Parse picks the form by its first bytes; both readers check the format,
 * the game version and the set-up before they take a frame, and from then on damage only shortens
 * the replay. Frames are kept as runs of equal frames, which Append builds, the writers store one
 * record each and Cursor unrolls again. The binary records hold changes from earlier values, so
 * reader and writer must update their running time step and steering in the same way.
 */
#include "race/replay/Replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <zlib.h>

#ifndef REDLINE_GAME_VERSION
// Parsing compares this text with the one in the file, so builds that leave the macro undefined
// all share "unknown" and accept each other's replays.
#define REDLINE_GAME_VERSION "unknown"
#endif

namespace race::replay {
namespace {

// Four characters with no closing zero, so it has to be used with an explicit length, as Parse and
// ToBinary do.
constexpr char kMagic[4] = {'R', 'L', 'R', 'P'};
constexpr const char* kTextMagic = "redline-replay";
// 16 MB. Load stops reading soon after passing it and Parse refuses anything larger.
constexpr size_t kMaxFileBytes = 16u << 20;
constexpr size_t kMaxVersionChars = 32;
constexpr double kMaxSeconds = 1e6;
constexpr float kMaxStep = 0.25f;
// The frames of a file inflate to at most this much (a small file may not claim gigabytes).
constexpr size_t kMaxFrameBytes = 32u << 20;

// Record flags (binary form): camera in bits 0-2 (7: as it is), scheme in bits 3-4 (3: as it
// is), bit 5 the analog steering follows (version 2), bit 6 a new time step follows, bit 7 the
// end record.
constexpr std::uint8_t kCameraAsIs = 7, kSchemeAsIs = 3;
// Readers test kEnd before the other bits, so in an end record the camera and scheme bits mean
// nothing.
constexpr std::uint8_t kHasSteer = 1u << 5, kNewStep = 1u << 6, kEnd = 1u << 7;

// Lowest byte first whatever the machine's own byte order, matching Reader::U32.
void PutU32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xff);
}
// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02, and
// values under 128 take one byte.
void PutVarint(std::string& s, std::uint64_t v) {
    while (v >= 0x80) {
        s += static_cast<char>((v & 0x7f) | 0x80);
        v >>= 7;
    }
    s += static_cast<char>(v);
}
// Folds the sign into the lowest bit so that small changes either way stay short as varints: 0,
// -1, 1, -2 become 0, 1, 2, 3. The right shift gives all ones for a negative value and zero
// otherwise.
std::uint64_t ZigZag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
// The inverse of ZigZag: the lowest bit becomes a mask of all ones or zeros, so 3 gives 1 ^ -1 =
// -2.
std::int64_t UnZigZag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}
// The float's bits are copied, not converted, so the value reads back exactly.
void PutF32(std::string& s, float f) {
    std::uint32_t v = 0;
    std::memcpy(&v, &f, sizeof v);
    PutU32(s, v);
}
void PutF64(std::string& s, double d) {
    std::uint64_t v = 0;
    std::memcpy(&v, &d, sizeof v);
    PutU32(s, static_cast<std::uint32_t>(v));
    PutU32(s, static_cast<std::uint32_t>(v >> 32));
}

// Bounded reads from a byte string: every read checks what is left.
class Reader {
  public:
    // Only a reference is kept: the string must outlive the reader and stay unchanged while it is
    // in use.
    explicit Reader(const std::string& s) : s_(s) {}
    bool U8(std::uint8_t& v) {
        if (pos_ >= s_.size())
            return false;
        v = static_cast<std::uint8_t>(s_[pos_++]);
        return true;
    }
    bool U32(std::uint32_t& v) {
        // pos_ never passes the size, so this subtraction cannot wrap; adding 4 to pos_ instead is
        // not needed.
        if (s_.size() - pos_ < 4)
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(s_[pos_ + i])) << (8 * i);
        pos_ += 4;
        return true;
    }
    bool F32(float& f) {
        std::uint32_t v = 0;
        if (!U32(v))
            return false;
        std::memcpy(&f, &v, sizeof f);
        return true;
    }
    bool F64(double& d) {
        std::uint32_t lo = 0, hi = 0;
        // When the second half is missing the first is already consumed, so a failed read leaves
        // the position partway and the caller has to stop there.
        if (!U32(lo) || !U32(hi))
            return false;
        const std::uint64_t v = lo | (static_cast<std::uint64_t>(hi) << 32);
        std::memcpy(&d, &v, sizeof d);
        return true;
    }
    bool Varint(std::uint64_t& v) {
        v = 0;
        // Shifts run 0, 7, ... 63, so at most ten bytes are taken. A tenth byte that still asks
        // for more fails the read, which bounds the loop on damaged data.
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b = 0;
            if (!U8(b))
                return false;
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80))
                return true;
        }
        return false;
    }
    bool SignedVarint(std::int64_t& v) {
        std::uint64_t u = 0;
        if (!Varint(u))
            return false;
        v = UnZigZag(u);
        return true;
    }
    // What is left, from here to the end.
    std::string Rest() const { return s_.substr(pos_); }
    bool Bytes(size_t n, std::string& out) {
        if (s_.size() - pos_ < n)
            return false;
        out = s_.substr(pos_, n);
        pos_ += n;
        return true;
    }
    // The end records use this: bytes left over after the frame count keep the replay from
    // counting as complete.
    bool AtEnd() const { return pos_ == s_.size(); }

  private:
    const std::string& s_;
    size_t pos_ = 0;
};

// Used for format 1, whose steps are floats in seconds. Later steps are checked in whole
// microseconds by GoodMicros.
bool GoodStep(float dt) {
    return std::isfinite(dt) && dt > 0 && dt <= kMaxStep;
}
// Zero is refused, which lets ReadFrames use 0 for "no step given yet".
bool GoodMicros(std::int64_t us) {
    return us >= 1 && us <= kMaxStepMicros;
}
bool GoodSteer(std::int64_t steer) {
    return steer >= -kSteerFull && steer <= kSteerFull;
}

// Inflates a zlib stream into `out`, as far as it goes: a damaged or cut stream gives what came
// before the damage. True when the stream ended properly.
bool Inflate(const std::string& in, std::string& out) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    // zlib's next_in is not const in its default interface, but inflate only reads through it, so
    // dropping the const changes nothing in the input.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    char buf[16384];
    int rc = Z_OK;
    // Output comes in 16 KB pieces and the size is tested before each, so a small input that
    // expands enormously stops near the limit instead of filling memory.
    while (rc == Z_OK && out.size() < kMaxFrameBytes) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buf, sizeof buf - z.avail_out);
        // With all input used and room left in the buffer, nothing more can come. A full buffer is
        // different: zlib may still hold output, so the loop goes round again.
        if (rc == Z_BUF_ERROR || (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0))
            break;  // the stream is cut short
    }
    // Bytes after the end of the stream also count as an improper end.
    const bool ended = rc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    // The last piece may have carried the output past the limit, because the loop tests the size
    // only before it inflates.
    if (out.size() > kMaxFrameBytes)
        out.resize(kMaxFrameBytes);
    return ended;
}

std::string Deflate(const std::string& in) {
    // compressBound gives the worst-case size, so the buffer cannot be too small; compress2 then
    // puts the real length in size and the string is cut to it.
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(in.data()), static_cast<uLong>(in.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

// Shared by both readers and run before any frame is read. The ranges matter beyond parsing:
// ToText, for one, uses mode as an index into kModes.
bool CheckSetup(const Setup& s, std::string& error) {
    auto bad = [&error](const std::string& what) {
        error = "the replay's set-up is damaged (" + what + ")";
        return false;
    };
    if (s.map < 0 || s.map > 2)
        return bad("map");
    if (s.mode < 0 || s.mode > 3)
        return bad("mode");
    if (s.car < 0 || s.car > 10)
        return bad("car");
    for (int level : s.levels)
        if (level < 0 || level > 3)
            return bad("levels");
    // The finite test is needed because NaN would pass both comparisons.
    for (float c : s.paint)
        if (!std::isfinite(c) || c < 0 || c > 1)
            return bad("paint");
    if (s.scheme < 0 || s.scheme > 2)
        return bad("control scheme");
    if (s.camera < 0 || s.camera > 3)
        return bad("camera");
    if (!std::isfinite(s.seconds) || !(s.seconds > 0) || s.seconds > kMaxSeconds)
        return bad("seconds");
    if (s.wallet < 0 || (s.bestScore && *s.bestScore < 0))
        return bad("wallet or best score");
    return true;
}

// The format may be any from the oldest to the current one, but the game version must match
// exactly, so a format 1 file is read only when this same game version made it.
bool CheckVersions(int format, const std::string& game, std::string& error) {
    if (format < kOldestFormatVersion || format > kFormatVersion || game != GameVersion()) {
        error = "the replay was made by Redline Highway " + game + " (replay format " +
                std::to_string(format) + ") and cannot be played by version " + GameVersion() +
                " (replay format " + std::to_string(kFormatVersion) + ")";
        return false;
    }
    return true;
}

// Version 1 frames: a damaged record ends the replay there (as a truncated one).
bool ReadFramesV1(Reader& r, Replay& out) {
    // The step carries over from record to record until a new one is given; haveStep refuses a
    // first record that gives none.
    float dt = 0;
    bool haveStep = false;
    for (;;) {
        std::uint8_t flags = 0;
        if (!r.U8(flags))
            return true;
        if (flags & kEnd) {
            std::uint64_t total = 0;
            // Complete needs all three: a readable count, a count equal to the frames read, and
            // nothing after it. Otherwise the frames are still kept.
            out.complete = r.Varint(total) && total == out.Frames() && r.AtEnd();
            return true;
        }
        Frame f;
        const int camera = flags & 7, scheme = (flags >> 3) & 3;
        // Three bits can hold 0 to 7, but only 0 to 3 and the "as it is" value 7 have a meaning; 4
        // to 6 count as damage.
        if (camera > 3 && camera != kCameraAsIs)
            return true;
        f.camera = static_cast<std::int8_t>(camera == kCameraAsIs ? -1 : camera);
        f.scheme = static_cast<std::int8_t>(scheme == kSchemeAsIs ? -1 : scheme);
        if (flags & kNewStep) {
            if (!r.F32(dt) || !GoodStep(dt))
                return true;
            haveStep = true;
        }
        // The count has to fit a Run's 32 bits, and an empty run is treated as damage. Nothing is
        // added to the replay until the whole record has passed.
        std::uint64_t count = 0;
        if (!haveStep || !r.U8(f.controls) || !r.Varint(count) || count == 0 || count > UINT32_MAX)
            return true;
        f.dt = dt;
        out.runs.push_back({f, static_cast<std::uint32_t>(count)});
    }
}

// The current frames, inflated: a damaged record ends the replay there.
void ReadFrames(Reader& r, Replay& out) {
    // Both start at 0, as in ToBinary. Steering changes are taken from the last steering given,
    // even when records without steering lie between.
    std::int64_t us = 0, steer = 0;
    for (;;) {
        std::uint8_t flags = 0;
        if (!r.U8(flags))
            return;
        if (flags & kEnd) {
            std::uint64_t total = 0;
            out.complete = r.Varint(total) && total == out.Frames() && r.AtEnd();
            return;
        }
        Frame f;
        const int camera = flags & 7, scheme = (flags >> 3) & 3;
        if (camera > 3 && camera != kCameraAsIs)
            return;
        f.camera = static_cast<std::int8_t>(camera == kCameraAsIs ? -1 : camera);
        f.scheme = static_cast<std::int8_t>(scheme == kSchemeAsIs ? -1 : scheme);
        if (flags & kNewStep) {
            std::int64_t change = 0;
            // The change is bounded before it is added, so the sum cannot overflow whatever the
            // varint held. The step itself must then come out at 1 to 250000.
            if (!r.SignedVarint(change) || change < -kMaxStepMicros || change > kMaxStepMicros ||
                !GoodMicros(us + change))
                return;
            us += change;
        }
        // Catches a first record without a step, since us is then still 0.
        if (!GoodMicros(us) || !r.U8(f.controls))
            return;
        if (flags & kHasSteer) {
            std::int64_t change = 0;
            // Twice full lock is the largest real change, from -1000 to 1000.
            if (!r.SignedVarint(change) || change < -2 * kSteerFull || change > 2 * kSteerFull ||
                !GoodSteer(steer + change))
                return;
            steer += change;
            f.steer = static_cast<std::int16_t>(steer);
        }
        std::uint64_t count = 0;
        if (!r.Varint(count) || count == 0 || count > UINT32_MAX)
            return;
        // Steps add up as integers and become seconds only here, so no rounding error builds up
        // over a long race.
        f.dt = StepOfMicros(us);
        out.runs.push_back({f, static_cast<std::uint32_t>(count)});
    }
}

bool ParseBinary(const std::string& bytes, Replay& out, std::string& error) {
    Reader r(bytes);
    std::string magic;
    std::uint8_t lo = 0, hi = 0, len = 0;
    // The length is capped before the version text is read. Failures up to here say "not a replay
    // file"; later ones can say that the header ends early.
    if (!r.Bytes(4, magic) || !r.U8(lo) || !r.U8(hi) || !r.U8(len) || len > kMaxVersionChars) {
        error = "not a replay file";
        return false;
    }
    Setup& s = out.setup;
    if (!r.Bytes(len, s.gameVersion)) {
        error = "the replay ends inside its header";
        return false;
    }
    // Low byte first: 2 and 0 give format 2.
    const int format = lo | (hi << 8);
    if (!CheckVersions(format, s.gameVersion, error))
        return false;
    // Twelve bytes in the order ToBinary writes them: map, mode, car, four levels, scheme, camera,
    // the flag for a best score, and two that are read but not used.
    std::uint8_t b[12] = {};
    for (auto& v : b)
        if (!r.U8(v)) {
            error = "the replay ends inside its header";
            return false;
        }
    s.map = b[0];
    s.mode = b[1];
    s.car = b[2];
    for (int i = 0; i < 4; ++i)
        s.levels[i] = b[3 + i];
    s.scheme = b[7];
    s.camera = b[8];
    const bool hasBest = b[9] != 0;
    std::uint32_t wallet = 0, best = 0;
    // The reads are chained with &&, so the first one that runs out stops those after it, and a
    // single test below covers the whole group.
    bool ok = r.U32(s.seed) && r.F64(s.seconds) && r.U32(wallet) && r.U32(best);
    for (float& c : s.paint)
        ok = ok && r.F32(c);
    if (!ok) {
        error = "the replay ends inside its header";
        return false;
    }
    // Both are stored unsigned but held as int, so the upper half of the range has to be refused
    // before the casts.
    if (wallet > static_cast<std::uint32_t>(INT32_MAX) ||
        best > static_cast<std::uint32_t>(INT32_MAX)) {
        error = "the replay's set-up is damaged (wallet or best score)";
        return false;
    }
    s.wallet = static_cast<int>(wallet);
    // Without the flag the best score stays empty, which keeps "no best score" apart from a best
    // score of 0.
    if (hasBest)
        s.bestScore = static_cast<int>(best);
    if (!CheckSetup(s, error))
        return false;

    if (format == 1)
        return ReadFramesV1(r, out);
    std::string frames;
    // A damaged stream is not an error here: whatever inflated before the damage is read as
    // frames.
    const bool ended = Inflate(r.Rest(), frames);
    Reader fr(frames);
    ReadFrames(fr, out);
    // A matching end record is not enough; the zlib stream around it must have ended properly too.
    out.complete = out.complete && ended;
    return true;
}

// Text form helpers.
bool Whole(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty())
        return false;
    long long v = 0;
    // The whole text must be used, so "12x" fails, as does a leading "+". `out` is written only on
    // success.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi)
        return false;
    out = v;
    return true;
}
bool Real(const std::string& s, double& out) {
    if (s.empty())
        return false;
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars accepts "inf" and "nan", so these have to be refused separately.
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// The position of a name is the number held in Setup::mode, for reading and writing alike, so the
// order must stay.
constexpr const char* kModes[] = {"One", "Two", "Timer", "No"};
// A letter's position is its bit in Frame::controls: T is bit 0, N bit 4, C bit 7. The order must
// follow the Control enum.
constexpr char kControlLetters[] = "TBLRNHPC";

// Goes through three stages: the version line, the key lines in any order, then the runs after
// "frames". Errors in the first two fail the parse with a line number or a set-up message, while a
// bad run line just ends the replay. Keys left out keep the defaults of Setup, and a repeated key
// takes its last value.
bool ParseText(const std::string& bytes, Replay& out, std::string& error) {
    std::istringstream in(bytes);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = "replay line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    Setup& s = out.setup;
    bool inFrames = false, sawGame = false;
    int format = -1;
    while (std::getline(in, line)) {
        ++lineNo;
        // Everything from "#" on is dropped first, so comments may follow a value, and a line
        // holding nothing else is skipped as blank.
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty())
            continue;
        if (format < 0) {
            long long v = 0;
            if (w.size() != 2 || w[0] != kTextMagic || !Whole(w[1], 0, 1 << 16, v))
                return fail("a replay starts with \"redline-replay VERSION\"");
            format = static_cast<int>(v);
            continue;
        }
        if (inFrames) {
            if (w[0] == "end") {
                long long total = 0;
                // Only a count that equals the frames read makes the replay complete. Lines after
                // "end" are not looked at.
                out.complete = w.size() == 2 && Whole(w[1], 0, INT64_MAX, total) &&
                               static_cast<std::uint64_t>(total) == out.Frames();
                return true;
            }
            long long count = 0;
            double dt = 0;
            Frame f;
            // Version 2 lines may leave the steering column out (no analog steering).
            const bool columns = w.size() == 5 || (format >= 2 && w.size() == 6);
            if (!columns || !Whole(w[0], 1, UINT32_MAX, count) || !Real(w[1], dt))
                return true;  // a damaged tail ends the replay there
            if (format == 1) {
                if (!GoodStep(static_cast<float>(dt)))
                    return true;
                f.dt = static_cast<float>(dt);
            } else {
                // StepMicros rounds first and GoodMicros then judges the result, so 0.0000001
                // becomes 0 and is refused, while 0.02 becomes 20000. Going back through
                // StepOfMicros gives the same double as the binary reader.
                if (!(std::fabs(dt) < 1.0) || !GoodMicros(StepMicros(dt)))
                    return true;
                f.dt = StepOfMicros(StepMicros(dt));
                long long steer = 0;
                const bool given = w.size() == 6 && w[5] != "-";
                if (given && !Whole(w[5], -kSteerFull, kSteerFull, steer))
                    return true;
                if (given)
                    f.steer = static_cast<std::int16_t>(steer);
            }
            if (w[2] != "-")
                for (char c : w[2]) {
                    // strchr also finds the string's closing zero, so a zero character in the file
                    // needs its own test. "TN" sets bits 0 and 4, which makes 17.
                    const char* at = std::strchr(kControlLetters, c);
                    if (!at || c == '\0')
                        return true;
                    f.controls |= static_cast<std::uint8_t>(1u << (at - kControlLetters));
                }
            // "-" skips the parse and leaves -1, the frame's mark for "leave it as it is".
            long long camera = -1, scheme = -1;
            if ((w[3] != "-" && !Whole(w[3], 0, 3, camera)) ||
                (w[4] != "-" && !Whole(w[4], 0, 2, scheme)))
                return true;
            f.camera = static_cast<std::int8_t>(camera);
            f.scheme = static_cast<std::int8_t>(scheme);
            out.runs.push_back({f, static_cast<std::uint32_t>(count)});
            continue;
        }
        const std::string& key = w[0];
        if (key == "frames" && w.size() == 1) {
            if (!sawGame)
                return fail("the \"game\" line is missing");
            // The key lines check only some ranges, paint and seconds not among them, so the whole
            // set-up is checked here before the first frame.
            if (!CheckSetup(s, error))
                return false;
            inFrames = true;
            continue;
        }
        if (key == "game" && w.size() == 2) {
            s.gameVersion = w[1];
            sawGame = true;
            // The format is known by now, because the first line that isn't blank has to give it.
            if (!CheckVersions(format, s.gameVersion, error))
                return false;
            continue;
        }
        long long v = 0;
        double d = 0;
        bool ok = false;
        // The comma expression stores the value only after Whole has succeeded, then yields true
        // for ok.
        if (key == "map" && w.size() == 2)
            ok = Whole(w[1], 0, 2, v) && (s.map = static_cast<int>(v), true);
        else if (key == "mode" && w.size() == 2) {
            for (int i = 0; i < 4; ++i)
                if (w[1] == kModes[i]) {
                    s.mode = i;
                    ok = true;
                }
        } else if (key == "car" && w.size() == 2)
            ok = Whole(w[1], 0, 10, v) && (s.car = static_cast<int>(v), true);
        else if (key == "levels" && w.size() == 2) {
            std::string text = w[1];
            ok = true;
            for (int i = 0; i < 4 && ok; ++i) {
                const size_t comma = text.find(',');
                const bool last = i == 3;
                // A comma must follow each of the first three numbers and none the last, so
                // "1,2,3,0" passes while "1,2,3" and "1,2,3,0,1" fail.
                ok = last == (comma == std::string::npos) && Whole(text.substr(0, comma), 0, 3, v);
                if (ok)
                    s.levels[i] = static_cast<int>(v);
                if (!last && ok)
                    text = text.substr(comma + 1);
            }
        } else if (key == "paint" && w.size() == 5) {
            ok = true;
            for (int i = 0; i < 4 && ok; ++i)
                ok = Real(w[1 + i], d) && (s.paint[i] = static_cast<float>(d), true);
        } else if (key == "scheme" && w.size() == 2)
            ok = Whole(w[1], 0, 2, v) && (s.scheme = static_cast<int>(v), true);
        else if (key == "camera" && w.size() == 2)
            ok = Whole(w[1], 0, 3, v) && (s.camera = static_cast<int>(v), true);
        else if (key == "seed" && w.size() == 2)
            ok = Whole(w[1], 0, UINT32_MAX, v) && (s.seed = static_cast<std::uint32_t>(v), true);
        else if (key == "seconds" && w.size() == 2)
            ok = Real(w[1], s.seconds);
        else if (key == "wallet" && w.size() == 2)
            ok = Whole(w[1], 0, INT32_MAX, v) && (s.wallet = static_cast<int>(v), true);
        else if (key == "best" && w.size() == 2) {
            if (w[1] == "none") {
                s.bestScore.reset();
                ok = true;
            } else
                ok = Whole(w[1], 0, INT32_MAX, v) && (s.bestScore = static_cast<int>(v), true);
        }
        // One test covers an unknown key, a wrong number of words and a bad value, since ok starts
        // false and only a good line sets it.
        if (!ok)
            return fail("cannot read \"" + line + "\"");
    }
    if (format < 0) {
        error = "not a replay file";
        return false;
    }
    if (!inFrames)
        return fail("the replay ends before its frames");
    // Text that stops without an "end" line is accepted, with `complete` left false.
    return true;
}

}  // namespace

const char* GameVersion() {
    return REDLINE_GAME_VERSION;
}

// Out-of-range values are held to full lock and non-finite ones become straight ahead: 0.5 gives
// 500, -1.2 gives -1000. The result can therefore never equal kSteerNone.
std::int16_t SteerToFrame(float steer) {
    const float v = std::isfinite(steer) ? std::clamp(steer, -1.0f, 1.0f) : 0.0f;
    return static_cast<std::int16_t>(std::lround(v * static_cast<float>(kSteerFull)));
}

float SteerOfFrame(std::int16_t steer) {
    return static_cast<float>(steer) / static_cast<float>(kSteerFull);
}

// Rounds to the nearest microsecond. Values that are not finite or are far too large give 0, which
// keeps llround in range; the readers refuse that 0 and the writers raise it to 1.
std::int64_t StepMicros(double dt) {
    return std::isfinite(dt) && std::fabs(dt) < 1e9 ? std::llround(dt * 1e6) : 0;
}

double StepOfMicros(std::int64_t micros) {
    return static_cast<double>(micros) / 1e6;
}

// Lengthens the last run when the frame equals it in every field, the time step included, so 150
// equal frames make one run of 150. A run whose count is full is followed by a new one, so the
// count never wraps.
void Replay::Append(const Frame& frame) {
    if (!runs.empty() && runs.back().frame == frame && runs.back().count < UINT32_MAX)
        ++runs.back().count;
    else
        runs.push_back({frame, 1});
}

// Summed in 64 bits, as the runs together can exceed what one run's count holds. It goes through
// all the runs at each call.
std::uint64_t Replay::Frames() const {
    std::uint64_t n = 0;
    for (const Run& r : runs)
        n += r.count;
    return n;
}

// `out` is cleared first and again on failure, so a caller never sees a half-read replay.
bool Parse(const std::string& bytes, Replay& out, std::string& error) {
    out = Replay{};
    if (bytes.size() > kMaxFileBytes) {
        error = "the replay is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return false;
    }
    bool ok = false;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), kMagic, 4) == 0)
        ok = ParseBinary(bytes, out, error);
    else if (bytes.starts_with(kTextMagic))
        ok = ParseText(bytes, out, error);
    else
        error = "not a replay file";
    if (!ok)
        out = Replay{};
    return ok;
}

bool Load(const std::string& path, Replay& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the replay " + path;
        return false;
    }
    std::string bytes;
    char buf[65536];
    // The last block is usually short, which makes read fail although it delivered bytes; gcount
    // lets that tail through, and the following read delivers none and ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        bytes.append(buf, static_cast<size_t>(in.gcount()));
        // Leaves the text just over the limit, so that Parse refuses it with its own message.
        if (bytes.size() > kMaxFileBytes)
            break;
    }
    if (!Parse(bytes, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::string ToBinary(const Replay& replay) {
    const Setup& s = replay.setup;
    std::string b(kMagic, 4);
    b += static_cast<char>(kFormatVersion & 0xff);
    b += static_cast<char>((kFormatVersion >> 8) & 0xff);
    const std::string version = std::string(GameVersion()).substr(0, kMaxVersionChars);
    b += static_cast<char>(version.size());
    b += version;
    // The order and the twelve bytes must match ParseBinary. The two zeros at the end fill places
    // the reader ignores.
    for (int v : {s.map, s.mode, s.car, s.levels[0], s.levels[1], s.levels[2], s.levels[3],
                  s.scheme, s.camera, s.bestScore ? 1 : 0, 0, 0})
        b += static_cast<char>(v);
    PutU32(b, s.seed);
    PutF64(b, s.seconds);
    PutU32(b, static_cast<std::uint32_t>(s.wallet));
    PutU32(b, static_cast<std::uint32_t>(s.bestScore.value_or(0)));
    for (float c : s.paint)
        PutF32(b, c);
    std::string frames;
    // These mirror ReadFrames. As a step is at least 1, the first record always differs from 0 and
    // so always carries its step.
    std::int64_t us = 0, steer = 0;
    for (const Run& r : replay.runs) {
        const Frame& f = r.frame;
        // Camera 1 with scheme 1 gives 1 | 8 = 9, and 73 once a new step is flagged; leaving both
        // as they are gives 7 | 24 = 31.
        std::uint8_t flags =
            static_cast<std::uint8_t>((f.camera < 0 ? kCameraAsIs : f.camera) |
                                      ((f.scheme < 0 ? kSchemeAsIs : f.scheme) << 3));
        // Held to what GoodMicros accepts, since one refused step would make the reader drop this
        // record and all after it.
        const std::int64_t step = std::clamp<std::int64_t>(StepMicros(f.dt), 1, kMaxStepMicros);
        const bool newStep = step != us;
        const bool hasSteer = f.steer != kSteerNone;
        if (newStep)
            flags |= kNewStep;
        if (hasSteer)
            flags |= kHasSteer;
        frames += static_cast<char>(flags);
        // Steps of 20000, 20000 and 16700 store a change of 20000, then nothing, then -3300.
        if (newStep)
            PutVarint(frames, ZigZag(step - us));
        us = step;
        frames += static_cast<char>(f.controls);
        if (hasSteer) {
            const std::int64_t value = std::clamp<std::int64_t>(f.steer, -kSteerFull, kSteerFull);
            PutVarint(frames, ZigZag(value - steer));
            // Moves on only when steering was written, exactly as the reader does; otherwise the
            // next change would start from a different value.
            steer = value;
        }
        PutVarint(frames, r.count);
    }
    if (replay.complete) {  // a race still running has no end yet
        frames += static_cast<char>(kEnd);
        PutVarint(frames, replay.Frames());
    }
    // Only the frames are compressed, so the version and set-up can be checked without inflating
    // anything.
    return b + Deflate(frames);
}

// The set-up's mode must be 0 to 3, as it picks the name from kModes.
std::string ToText(const Replay& replay) {
    const Setup& s = replay.setup;
    std::ostringstream t;
    char buf[160];
    t << kTextMagic << ' ' << kFormatVersion << "\ngame " << GameVersion() << "\nmap " << s.map
      << "\nmode " << kModes[s.mode] << "\ncar " << s.car << "\nlevels " << s.levels[0] << ','
      << s.levels[1] << ',' << s.levels[2] << ',' << s.levels[3] << '\n';
    // Nine significant digits are enough for a float to read back unchanged; the seconds below are
    // a double and need seventeen.
    std::snprintf(buf, sizeof buf, "paint %.9g %.9g %.9g %.9g\n", static_cast<double>(s.paint[0]),
                  static_cast<double>(s.paint[1]), static_cast<double>(s.paint[2]),
                  static_cast<double>(s.paint[3]));
    t << buf << "scheme " << s.scheme << "\ncamera " << s.camera << "\nseed " << s.seed;
    std::snprintf(buf, sizeof buf, "\nseconds %.17g\n", s.seconds);
    t << buf << "wallet " << s.wallet << "\nbest "
      << (s.bestScore ? std::to_string(*s.bestScore) : "none") << "\nframes\n";
    for (const Run& r : replay.runs) {
        std::string controls;
        for (int i = 0; i < 8; ++i)
            if (r.frame.controls & (1u << i))
                controls += kControlLetters[i];
        auto asIs = [](int v) { return v < 0 ? std::string("-") : std::to_string(v); };
        const std::int64_t us = std::clamp<std::int64_t>(StepMicros(r.frame.dt), 1, kMaxStepMicros);
        const std::string steer =
            r.frame.steer == kSteerNone ? std::string("-") : std::to_string(r.frame.steer);
        // Six decimals hold whole microseconds exactly: 20000 is written as 0.020000 and reads
        // back as 20000.
        std::snprintf(buf, sizeof buf, "%u %.6f %s %s %s %s\n", r.count, StepOfMicros(us),
                      controls.empty() ? "-" : controls.c_str(), asIs(r.frame.camera).c_str(),
                      asIs(r.frame.scheme).c_str(), steer.c_str());
        t << buf;
    }
    if (replay.complete)
        t << "end " << replay.Frames() << '\n';
    return t.str();
}

bool Save(const Replay& replay, const std::string& path, std::string& error) {
    // The name has to be longer than the ending itself, so a path that is just ".txt" gets the
    // binary form.
    const bool text = path.size() > 4 && path.ends_with(".txt");
    const std::string bytes = text ? ToText(replay) : ToBinary(replay);
    const std::string temp = path + ".part";
    {
        // The inner block closes the file before the rename, which Windows can refuse for a file
        // still open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing pushes buffered bytes out so that a full disk shows in the test below. A file
        // that failed to open is caught there as well, since the stream stays failed.
        out.flush();
        if (!out) {
            error = "cannot write the replay " + path;
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // The message is built before the temporary file is removed, because that call overwrites
        // ec.
        error = "cannot write the replay " + path + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

// Makes the same step over used-up runs as Next, but on copies, so looking ahead changes neither
// the position nor Current.
const Frame* Cursor::Peek() const {
    const auto& runs = replay_->runs;
    size_t run = run_;
    std::uint32_t used = used_;
    while (run < runs.size() && used >= runs[run].count) {
        ++run;
        used = 0;
    }
    return run < runs.size() ? &runs[run].frame : nullptr;
}

// A finished run is left only at the following call, and runs with a count of 0 are skipped. At
// the end it keeps returning null, and Current becomes null too.
const Frame* Cursor::Next() {
    const auto& runs = replay_->runs;
    while (run_ < runs.size() && used_ >= runs[run_].count) {
        ++run_;
        used_ = 0;
    }
    if (run_ >= runs.size()) {
        current_ = nullptr;
        return nullptr;
    }
    ++used_;
    ++played_;
    // Points into the replay's own runs, so the replay must outlive the cursor, and adding a run
    // may leave this pointer dangling.
    current_ = &runs[run_].frame;
    return current_;
}

}  // namespace race::replay
