// A PNG shown through the kitty graphics protocol: transmitted and placed
// at the cursor in one action (a=T, f=100), stretched over `columns` x
// `lines` cells, the cursor left where it was (C=1) and every answer of the
// terminal suppressed (q=2) so nothing comes back into the dialogue's input.
// The data goes base64 in chunks of 4096 bytes (m=1 on all but the last).
// The image and its placement keep one id, so each new picture replaces the
// one before instead of piling up.
#pragma once

#include <string>
#include <string_view>

namespace rl::host {

inline constexpr int kKittyImageId = 1;
// The picked gain's step response, shown over a corner of the plot.
inline constexpr int kKittyStepImageId = 2;

std::string encodeKittyImage(std::string_view png, int columns, int lines,
                             int id = kKittyImageId);

// Deletes the picture (image and data), for the way back to text.
inline constexpr std::string_view kKittyDeleteImage = "\x1b_Ga=d,d=I,i=1,q=2\x1b\\";
inline constexpr std::string_view kKittyDeleteStepImage = "\x1b_Ga=d,d=I,i=2,q=2\x1b\\";

}  // namespace rl::host
