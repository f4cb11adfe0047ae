// SPDX-License-Identifier: GPL-3.0-or-later
// Texts of the serial layer's codes (0..−8, −51..−72, positive errnos) and
// of the protocol's codes (200000..200002).
#pragma once

#include <cstdint>
#include <string>

namespace brumo {

// "Error No. [%d] : %s" for the layer's own codes, "Error No. [%d] :
// GetLastError" for a positive (operating-system) code. True for a positive
// code and for 0..−8; false otherwise. Codes without a text leave `text` as is.
bool GetCommErrorText(int32_t code, std::string& text);

// The protocol's text for 200000..200002; false (text untouched) otherwise.
bool GetLibErrorText(int32_t code, std::string& text);

// What the station shows for any code of the device link: codes above 200000
// through the protocol table, the rest through GetCommErrorText.
std::string DeviceErrorText(int32_t code);

}  // namespace brumo
