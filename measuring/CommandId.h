// SPDX-License-Identifier: GPL-3.0-or-later
// The station's commands by name. The numbers are the ones the Windows
// stations give their menu and toolbar commands (the undo of a redo takes
// the framework's undo number); the enabling table and the window's actions
// are keyed by them. Ctrl+O is the load command's, Ctrl+S the save's. The
// controller's states and the table of the three commands they enable.
#pragma once

#include <cstdint>

namespace brumo {

enum class Command : int {
    kLoad = 32771,          // 計測結果の読み込み
    kSave = 32772,          // 計測結果の保存
    kConditions = 32773,    // 条件設定ダイアログ
    kNext = 32774,          // 次計測 (Enter/F12)
    kRedo = 32775,          // やり直し (Space/F1)
    kNew = 57600,           // 新しい計測 (Ctrl+N)
    kUndo = 57643,          // やり直しの取り消し (Ctrl+Z)
    kAbout = 57664,         // バージョン情報
    kExit = 57665,          // アプリケーションの終了
    kToolBar = 59392,       // ToolBar表示
    kHistory = 32790,       // 履歴 (this station's own; Ctrl+H)
    kExportReport = 32791,  // レポートの書き出し (this station's own)
    kExport = 32792,        // 表計算ファイルへの書き出し (this station's own)
    kPrint = 57607,         // 印刷 (the framework's print number; Ctrl+P)
    kPrintPreview = 57609,  // 印刷プレビュー (the framework's number)
};

// The controller's states; the numbers are the ones the enabling table and
// the station's diagnostics use.
enum class ControllerState : int32_t { kIdle = 0, kStarted = 1, kCapturing = 2, kPrepared = 3 };

// The enabling table of the conditions, next and redo commands by state.
constexpr bool CommandEnabled(ControllerState state, Command command) {
    switch (state) {
        case ControllerState::kIdle:
            return command == Command::kConditions;
        case ControllerState::kStarted:
        case ControllerState::kPrepared:
            return true;
        case ControllerState::kCapturing:
            return command != Command::kConditions;
    }
    return false;
}

}  // namespace brumo
