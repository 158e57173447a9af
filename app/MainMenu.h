#pragma once
// The main window's menu bar: its menus and their items, named as in the form's design. What
// each item does is connected by the window.

class QAction;
class QMenu;
class QMenuBar;

namespace tavrene {

struct MainMenu {
    QAction* MMFIpagesetup = nullptr;
    QAction* MMFIpreview = nullptr;
    QAction* MMFIprint = nullptr;
    QAction* MMFIrangeprint = nullptr;
    QAction* MMFIexport = nullptr;
    QAction* MMFIexit = nullptr;
    QMenu* MMview = nullptr; // the month keys and the zoom add their items here
    QAction* MMVIdays = nullptr;
    QAction* MMEInew = nullptr; // 予定 > 新しい予定
    QAction* MMEIundo = nullptr;
    QAction* MMEIredo = nullptr;
    QAction* MMOIsetting = nullptr;
    QAction* MMOIcalendars = nullptr;
    QAction* MMHIhelp = nullptr;
    QAction* MMHIversion = nullptr;
};

// Fills the bar with the menus, their shortcuts and their object names.
MainMenu CreateMainMenu(QMenuBar* bar);

} // namespace tavrene
