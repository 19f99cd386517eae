/*
 * Fills a buffer from getrandom, looping because one call may deliver fewer bytes than asked.
 */
#include "platform/services/SecureRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <random>

namespace engine::SecureRandom {

void Fill(std::uint8_t* out, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = getrandom(out + done, size - done, 0);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        // A signal interrupted the call before any bytes arrived; ask again.
        if (n < 0 && errno == EINTR)
            continue;
        // Bytes already delivered are kept; just the rest comes from here.
        std::random_device rd;
        for (; done < size; ++done)
            out[done] = static_cast<std::uint8_t>(rd());
    }
}

}  // namespace engine::SecureRandom
