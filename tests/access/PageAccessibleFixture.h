/*
 * Opens the main window on a chosen month and records the accessibility events it sends. Open
 * writes a settings file into a temporary folder and builds the window from it; the test then acts
 * on the window, Qt passes each event to Record, and the test reads the list that Events returns.
 * That list is shared by the whole process, so SetUp empties it, and a test empties it again just
 * before the action it examines. Open has to come before the other helpers, which all use the
 * window or its page.
 */
#pragma once
// The main window opened on a month with its page's accessible interfaces at hand, and the
// accessibility events recorded as a screen reader's bridge would receive them.

#include "access/PageAccessible.h"
#include "access/PageCursor.h"
#include "app/TSettingForm.h"
#include "app/TTavreneForm.h"
#include "app/TVersionForm.h"
#include "calendar/MonthGrid.h"
#include "daycount/TDaysForm.h"
#include "ical/PageEvents.h"
#include "platform/UpDown.h"
#include "print/TPageSetupForm.h"
#include "print/TPreviewForm.h"
#include "render/PagePaintBox.h"
#include "tests/app/OpenMainWindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <QtGui/private/qguiapplication_p.h>
#include <gtest/gtest.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace tavrene::test {

// Copied out of the event, which is gone once the handler returns. Use object for comparison only:
// the widget may have been destroyed since.
struct Recorded {
    QAccessible::Event type;
    QObject* object;
    int child;
    QString name; // of the event's interface, read when it came
};

// The update handler is a plain function pointer and cannot carry a test object, so the list is
// reached through a function.
inline std::vector<Recorded>& Events() {
    static std::vector<Recorded> events;
    return events;
}

// The name is taken during the event because the same interface may have another name later, for
// example after a second month change. An event without an interface gets an empty name.
inline void Record(QAccessibleEvent* event) {
    QAccessibleInterface* target = event->accessibleInterface();
    Events().push_back({event->type(), event->object(), event->child(),
                        target != nullptr ? target->text(QAccessible::Name) : QString()});
}

// Events reach an update handler only while the platform's accessibility is on, as it is when
// a screen reader listens.
inline void SetAccessibilityActive(bool active) {
    // Does nothing where the platform has no accessibility support; no events would be recorded
    // then.
    if (QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility()) {
        platform->setActive(active);
    }
}

inline QString NameOf(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface != nullptr ? iface->text(QAccessible::Name) : QString();
}

// With everything off, a day's name is left with its date, weekday, holiday and the mark for
// today.
struct Options {
    bool eto = false;
    bool rokuyo = false;
    bool sekki = false;
    bool almanac = false; // 雑節, the moon, every 選日, 十二直・二十八宿
};

class PageAccessibleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Events().clear();
        previousHandler_ = QAccessible::installUpdateHandler(&Record);
        SetAccessibilityActive(true);
    }
    void TearDown() override {
        // The window goes first, while Record is still installed; the handler found in SetUp comes
        // back last.
        form.reset();
        SetAccessibilityActive(false);
        QAccessible::installUpdateHandler(previousHandler_);
    }

    // The fixed default for today keeps names and the starting day independent of the clock. A
    // second call builds the new window before the old one is destroyed; reset form first if the
    // two must not overlap.
    TTavreneForm& Open(int year, int month, Options options = {},
                       QDate today = QDate(2026, 12, 17)) {
        QFile file(dir.filePath(QStringLiteral("Tavrene.ini")));
        // EXPECT instead of ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The one value for %6 fills all four almanac keys.
        file.write(QStringLiteral("[Option]\nYrmn=0\nYear=%1\nMonth=%2\nEto=%3\nRokuyo=%4\n"
                                  "Sekki=%5\nZassetsu=%6\nMoon=%6\nSenjitsu=%6\nChoku=%6\n")
                       .arg(year)
                       .arg(month)
                       .arg(int{options.eto})
                       .arg(int{options.rokuyo})
                       .arg(int{options.sekki})
                       .arg(int{options.almanac})
                       .toUtf8());
        // Closed before the window opens, so that the text is on disk when the settings are read.
        file.close();
        form = tavrene::testing::OpenMainWindow(dir.path(), today);
        return *form;
    }
    // Sets the year, then the month, as two changes: from January 2013 to February 2015 the window
    // passes through January 2015. A failed ASSERT leaves this function only, not the test that
    // called it.
    void ShowMonth(int year, int month) {
        form->findChild<QLineEdit*>(QStringLiteral("Eyear"))->setText(QString::number(year));
        form->findChild<QLineEdit*>(QStringLiteral("Emonth"))->setText(QString::number(month));
        ASSERT_EQ(form->shownYear(), year);
        ASSERT_EQ(form->shownMonth(), month);
    }
    PagePaintBox* PaintBox() const {
        return form->findChild<PagePaintBox*>(QStringLiteral("PNTBmain"));
    }
    QScrollArea* ScrollArea() const {
        return form->findChild<QScrollArea*>(QStringLiteral("SCBXmain"));
    }
    QAccessibleInterface* Page() const { return QAccessible::queryAccessibleInterface(PaintBox()); }
    QAccessibleTableInterface* Table() const { return Page()->tableInterface(); }
    QString DayName(int day) const {
        QAccessibleInterface* cell = Page()->child(PageAccessible::DayChildIndex(day));
        return cell != nullptr ? cell->text(QAccessible::Name) : QString();
    }
    // The last focus event and the day it names.
    const Recorded* LastFocus() const {
        // Searched from the end, and focus events of other widgets are passed over. The pointer
        // leads into the shared list, so it is void once that list is cleared or grows.
        for (auto it = Events().rbegin(); it != Events().rend(); ++it) {
            if (it->type == QAccessible::Focus && it->object == PaintBox()) {
                return &*it;
            }
        }
        return nullptr;
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The key goes to the scroll area even while another widget has the focus.
        QTest::keyClick(ScrollArea(), key, modifiers);
    }
    // What the widget paints, including anything drawn over the bitmap; same pixel format as
    // Bitmap, so the two compare directly.
    QImage Shown() const {
        return PaintBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage Bitmap() const { return form->pageBitmap().convertToFormat(QImage::Format_RGB32); }

    QTemporaryDir dir;
    std::unique_ptr<TTavreneForm> form;

  private:
    QAccessible::UpdateHandler previousHandler_ = nullptr;
};

} // namespace tavrene::test
