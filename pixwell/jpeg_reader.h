// Decoding of JPEG files held in memory through libjpeg.
#pragma once
#include <cstddef>
#include <cstdint>

#include "pixwell/pixwell.h"

bool LooksLikeJpeg(const uint8_t* data, size_t size);

// Colour and grey JPEGs become 24-bit bottom-up images. A picture loads
// when every scan line decodes and the file reaches its end marker with no
// libjpeg error and no warning but stray bytes in front of a marker or a
// later JFIF version (jpeg_reader.cpp); otherwise the result is false and
// `dib` owns nothing. The answer is the same whatever the word size.
bool DecodeJpeg(const uint8_t* data, size_t size, TDIB& dib);
