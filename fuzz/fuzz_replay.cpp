// Replay files are outside input (players attach them to fault reports): any bytes, in either
// form and format (1 or 2), must be refused with a reason or read into a bounded replay, and
// writing what was read must read back the same and write again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "race/replay/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    race::replay::Replay replay;
    std::string error;
    if (!race::replay::Parse(bytes, replay, error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    race::replay::Cursor cursor(replay);
    for (int i = 0; i < 4096 && cursor.Next(); ++i) {
    }
    for (const std::string& again :
         {race::replay::ToBinary(replay), race::replay::ToText(replay)}) {
        race::replay::Replay back;
        if (!race::replay::Parse(again, back, error) || back.Frames() != replay.Frames() ||
            back.runs.size() > replay.runs.size())
            std::abort();
        // What the current format holds is written again to the same bytes, in either form.
        const bool text = again.starts_with("redline-replay");
        if ((text ? race::replay::ToText(back) : race::replay::ToBinary(back)) != again)
            std::abort();
    }
    return 0;
}
