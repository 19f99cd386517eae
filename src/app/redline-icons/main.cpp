// Writes the game's icon at the freedesktop hicolor sizes, for the installed desktop entry:
//   redline-icons DIR   ->   DIR/<n>x<n>/apps/redline-highway.png
#include <filesystem>
#include <fstream>
#include <iostream>

#include "content/HudPictures.h"
#include "platform/services/ImageCodec.h"

int main(int argc, char** argv) {
    // Two arguments are the program's own name and DIR.
    if (argc != 2) {
        std::cerr << "usage: redline-icons DIR\n";
        return 2;
    }
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::filesystem::path dir = std::filesystem::path(argv[1]) /
                                          (std::to_string(size) + "x" + std::to_string(size)) /
                                          "apps";
        // The error code keeps create_directories from throwing. It is not read: without the
        // folder the stream below fails to open, and the check after the write ends the run.
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const auto png = engine::ImageCodec::EncodePng(*content::pictures::GameIcon(size));
        std::ofstream out(dir / "redline-highway.png", std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()),
                  static_cast<std::streamsize>(png.size()));
        // An empty PNG counts as a failure too. The first bad size stops the run, so the smaller
        // icons written before it stay on disk.
        if (png.empty() || !out) {
            std::cerr << "redline-icons: cannot write " << (dir / "redline-highway.png") << "\n";
            return 1;
        }
    }
    return 0;
}
