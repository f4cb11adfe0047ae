// SPDX-License-Identifier: GPL-3.0-or-later
// The conditions dialog's controls by name. The numbers are the resource ids
// of the dialog's table; they are the controls' object names, which tests and
// accessibility tools find them by.
#pragma once

namespace brumo::ControlId {

// Gives the dialog and its controls fixed ASCII names, which CCommDlg passes through
// QString::fromLatin1 to setObjectName. Each value must stay unique, since a lookup by name could
// otherwise return the wrong control.
inline constexpr char kDialog[] = "310";
inline constexpr char kOk[] = "1";
inline constexpr char kCancel[] = "2";
inline constexpr char kSubjectNumber[] = "1001";
inline constexpr char kSubjectName[] = "1002";
inline constexpr char kWeight[] = "1003";
inline constexpr char kTrialNumber[] = "1004";
// Numbers do not follow the screen order: 1006, between this one and kJumpsPerSet, is the slash of
// the flight row.
inline constexpr char kUnweight[] = "1005";
inline constexpr char kJumpsPerSet[] = "1007";
inline constexpr char kFlightGraph[] = "1045";
// Within a graph row the two radios and two edits are consecutive, here 1021 to 1024, while the
// check box, slash and tilde are numbered elsewhere.
inline constexpr char kFlightAutomatic[] = "1021";
inline constexpr char kFlightSlash[] = "1006";
inline constexpr char kFlightManual[] = "1022";
inline constexpr char kFlightLower[] = "1023";
inline constexpr char kFlightTilde[] = "1008";
inline constexpr char kFlightUpper[] = "1024";
inline constexpr char kHeightGraph[] = "1046";
inline constexpr char kHeightAutomatic[] = "1025";
inline constexpr char kHeightSlash[] = "1009";
inline constexpr char kHeightManual[] = "1026";
inline constexpr char kHeightLower[] = "1027";
inline constexpr char kHeightTilde[] = "1010";
inline constexpr char kHeightUpper[] = "1028";
inline constexpr char kPowerGraph[] = "1047";
inline constexpr char kPowerAutomatic[] = "1029";
inline constexpr char kPowerSlash[] = "1011";
inline constexpr char kPowerManual[] = "1030";
inline constexpr char kPowerLower[] = "1031";
inline constexpr char kPowerTilde[] = "1012";
inline constexpr char kPowerUpper[] = "1032";
inline constexpr char kCurrentValueShown[] = "1051";
inline constexpr char kCurrentValueFont[] = "1052";
inline constexpr char kStatisticsShown[] = "1053";
inline constexpr char kAllHeightsShown[] = "1054";
inline constexpr char kAllHeightsFont[] = "1055";
// Lies outside the 1051 to 1055 run of the other display controls, so it cannot be derived from
// kStatisticsShown.
inline constexpr char kStatisticsFont[] = "1020";
// This label and its two radios are hidden but can still be found by name.
inline constexpr char kAutoLabel[] = "1131";
inline constexpr char kAutoResetOff[] = "1067";
inline constexpr char kAutoResetOn[] = "1068";

}  // namespace brumo::ControlId
