/*
 * Builds the menu bar in one pass and returns plain pointers to the items, for the caller to
 * connect. The bar and its menus own everything made here, so the pointers hold only as long as
 * the bar does. Once all items exist, a table gives them their object names.
 */
#include "app/MainMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <utility>

namespace tavrene {

MainMenu CreateMainMenu(QMenuBar* bar) {
    MainMenu menu;
    // The letter after & is the item's access key. It has to differ from the others in the same
    // menu, or the key merely moves between the items that share it. MMview also takes items from
    // MonthNavigator, whose letters count there too.
    QMenu* file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    menu.MMFIpagesetup = file->addAction(QStringLiteral("ページ設定(&U)..."));
    menu.MMFIpreview = file->addAction(QStringLiteral("印刷プレビュー(&V)"));
    menu.MMFIprint = file->addAction(QStringLiteral("印刷(&P)..."));
    menu.MMFIprint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    menu.MMFIrangeprint = file->addAction(QStringLiteral("複数の月を印刷(&M)..."));
    file->addSeparator();
    menu.MMFIexport = file->addAction(QStringLiteral("iCalendar 形式で書き出す(&E)..."));
    file->addSeparator();
    menu.MMFIexit = file->addAction(QStringLiteral("終了(&X)"));
    menu.MMFIexit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    menu.MMview = bar->addMenu(QStringLiteral("表示(&V)"));
    menu.MMVIdays = menu.MMview->addAction(QStringLiteral("日数計算(&D)..."));

    QMenu* events = bar->addMenu(QStringLiteral("予定(&E)"));
    menu.MMEInew = events->addAction(QStringLiteral("新しい予定(&N)..."));
    menu.MMEInew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    events->addSeparator();
    menu.MMEIundo = events->addAction(QStringLiteral("元に戻す(&U)"));
    menu.MMEIundo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    menu.MMEIredo = events->addAction(QStringLiteral("やり直し(&R)"));
    menu.MMEIredo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    // Nothing to take back until this run has written something.
    menu.MMEIundo->setEnabled(false);
    // A disabled action ignores its shortcut as well, so neither Ctrl+Z nor Ctrl+Shift+Z does
    // anything yet.
    menu.MMEIredo->setEnabled(false);

    QMenu* setting = bar->addMenu(QStringLiteral("設定(&O)"));
    menu.MMOIsetting = setting->addAction(QStringLiteral("環境設定(&S)..."));
    menu.MMOIcalendars = setting->addAction(QStringLiteral("予定のカレンダー(&C)..."));

    QMenu* help = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    menu.MMHIhelp = help->addAction(QStringLiteral("ヘルプ(&H)"));
    menu.MMHIhelp->setShortcut(QKeySequence(Qt::Key_F1));
    help->addSeparator();
    menu.MMHIversion = help->addAction(QStringLiteral("バージョン情報(&V)"));

    // The pointers are copied into the table here, so it has to come after the last addAction(). A
    // new item needs its own row; without one it has no object name to be found by.
    const std::pair<QAction*, const char*> names[] = {
        {menu.MMFIpagesetup, "MMFIpagesetup"}, {menu.MMFIpreview, "MMFIpreview"},
        {menu.MMFIprint, "MMFIprint"},         {menu.MMFIexit, "MMFIexit"},
        {menu.MMVIdays, "MMVIdays"},           {menu.MMOIsetting, "MMOIsetting"},
        {menu.MMOIcalendars, "MMOIcalendars"}, {menu.MMHIhelp, "MMHIhelp"},
        {menu.MMHIversion, "MMHIversion"},     {menu.MMFIrangeprint, "MMFIrangeprint"},
        {menu.MMFIexport, "MMFIexport"},       {menu.MMEInew, "MMEInew"},
        {menu.MMEIundo, "MMEIundo"},           {menu.MMEIredo, "MMEIredo"},
    };
    for (const auto& [action, name] : names) {
        action->setObjectName(QLatin1String(name));
    }
    // The menu bar's own button for the menus that do not fit a narrow window.
    if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"))) {
        more->setAccessibleName(QStringLiteral("その他のメニュー"));
    }
    return menu;
}

} // namespace tavrene
