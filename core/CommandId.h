// SPDX-License-Identifier: GPL-3.0-or-later
// The station's commands by name. The numbers are the ones the Windows
// stations give their menu and toolbar commands; the enabling table and the
// window's actions are keyed by them.
#pragma once

namespace brumo {

enum class Command : int {
    kLoad = 32771,        // 計測結果の読み込み
    kSave = 32772,        // 計測結果の保存
    kConditions = 32773,  // 条件設定ダイアログ
    kNext = 32774,        // 次計測 (Enter/F12)
    kRedo = 32775,        // やり直し (Space/F1)
    kNew = 57600,         // Ctrl+N
    kOpen = 57601,        // Ctrl+O
    kFileSave = 57603,    // Ctrl+S
    kAbout = 57664,       // バージョン情報
    kExit = 57665,        // アプリケーションの終了
    kToolBar = 59392,     // ToolBar表示
};

}  // namespace brumo
