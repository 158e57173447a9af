// Test helper: the main window on whatever platform the environment names, the reading tip
// driven through the page's own mouse handler from one day's 六曜 straight onto the next day's
// (101 pixels to the right). Marker lines on stderr split the Wayland protocol log that
// WAYLAND_DEBUG writes there: "tip-step first", "tip-step second", then "tip-step done" with the
// tip's state.

#include "app/TTavreneForm.h"
#include "render/HoverTip.h"
#include "render/PageFonts.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace tavrene;

namespace {

void Mark(const QByteArray& text) {
    std::fprintf(stderr, "tip-step %s\n", text.constData());
    std::fflush(stderr);
}

// Straight to the page's handler: a Wayland client cannot move the pointer, and the compositor
// may not send motion for a pointer no one moves.
void MovePointer(QWidget* page, QPoint position) {
    QMouseEvent move(QEvent::MouseMove, QPointF(position), QPointF(page->mapToGlobal(position)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &move);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    RegisterPageFontSubstitution();
    QTemporaryDir dir;
    QFile settings(dir.filePath(QStringLiteral("Tavrene.ini")));
    if (!dir.isValid() || !settings.open(QIODevice::WriteOnly)) {
        return 2;
    }
    // December 2033 with the 六曜 and no sexagenary names: the grid starts at 96.
    settings.write("[Option]\nYrmn=0\nYear=2033\nMonth=12\nEto=0\nRokuyo=1\n");
    settings.close();
    StartupEnvironment environment;
    environment.exeDir = dir.path() + QLatin1Char('/');
    environment.clock = [] { return QDate(2026, 12, 17); };
    TTavreneForm window(environment);
    if (!window.FormCreate()) {
        return 3;
    }
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 30000)) {
        return 4;
    }
    QTest::qWait(500);
    QWidget* page = window.findChild<QWidget*>(QStringLiteral("PNTBmain"));
    // 22 and 23 December 2033 (row 3, columns 4 and 5): 閏11月1日 and 閏11月2日.
    const QPoint first(50 + 4 * 101 + 66 + 14, 96 + 3 * 101 + 82 + 7);
    const QPoint second = first + QPoint(101, 0);
    MovePointer(page, first - QPoint(0, 40));
    Mark("first");
    MovePointer(page, first);
    QTest::qWait(500);
    const QString firstText = window.hoverTip()->TipText();
    Mark("second");
    MovePointer(page, second);
    QTest::qWait(500);
    Mark("done " + QByteArray(window.hoverTip()->IsTipHidden() ? "hidden" : "shown") + " " +
         firstText.toUtf8() + " / " + window.hoverTip()->TipText().toUtf8());
    window.close();
    return 0;
}
