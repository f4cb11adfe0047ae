// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands as actions (their texts, tips and
// accelerators), its menus (File, Settings, the testing day's, Help) and its
// toolbar "標準" with the jump-type choice: made once, for the window.
#pragma once

#include <QCoreApplication>

namespace brumo {

class CMainFrame;

class StationMenus {
    Q_DECLARE_TR_FUNCTIONS(CMainFrame)

public:
    // Makes `frame`'s actions, menus, testing-day and drop-jump panels and
    // toolbar, each command forwarded to the frame or its session.
    static void Build(CMainFrame* frame) {
        CreateActions(frame);
        CreateMenus(frame);
        CreateToolBar(frame);
    }

private:
    static void CreateActions(CMainFrame* f);
    static void CreateMenus(CMainFrame* f);
    static void CreateToolBar(CMainFrame* f);
};

}  // namespace brumo
