#pragma once
// The texts of the race HUD's number read-outs: the speed in whole km/h with at least two
// digits ("08", "123") and the high-speed streak in seconds with at most one decimal ("12",
// "12.4"), written exactly as engine::Format::Custom writes them with the patterns "00" and
// "0.#". Most values are written straight from their rounded number; a value too near half
// a unit, or out of the usual range, goes through Format::Custom.

#include <string>

namespace readout {

// Format::Custom(kmh, "00").
std::string WholeKmh(float kmh);
// Format::Custom(seconds, "0.#") (Format::OneDecimal).
std::string TenthsOfSeconds(float seconds);

}  // namespace readout
