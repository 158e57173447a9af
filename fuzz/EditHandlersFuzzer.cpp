// The text handlers of the numeric edits, fed through setText on the real widgets (which, unlike
// typing, passes the digits-only validator by): the year and month edits of the main window,
// the six date edits of the day-count dialog and the scale and margin edits of the page setup
// dialog, mixed with clicks on their arrows and on the dialogs' buttons. After every step:
// - every up-down position lies in its range; the main window shows the month of its two
//   positions, built from a holiday table patched for that year, and remembers it as the
//   shown month;
// - a date's day never exceeds its month's length, which is also the day's maximum;
// - a counted result is the distance of the two dates; margins lie between their lower limit
//   and 400.0 mm and are shown as such; the scale lies in 30..200.
// No message may be shown.
//
// Input: a sequence of steps, each a byte choosing the step and, for a text, a byte choosing
// its encoding (UTF-8, Latin-1 or UTF-16) and the text itself.

#include "app/TTavreneForm.h"
#include "calendar/DayNumber.h"
#include "daycount/TDaysForm.h"
#include "fuzz/FuzzCheck.h"
#include "platform/ErrorMessage.h"
#include "platform/UpDown.h"
#include "print/MarginText.h"
#include "print/TPageSetupForm.h"
#include "render/PageFonts.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace tavrene;

namespace {

const QDate kToday(2026, 12, 17);
constexpr std::int32_t kMinMarginLeft = 42;
constexpr std::int32_t kMinMarginTop = 0;

// An edit and the up-down bound to it (or beside it, for the margins).
struct Control {
    QLineEdit* edit = nullptr;
    UpDown* upDown = nullptr;
};

template <typename T> T* Child(QObject* parent, const char* name) {
    T* child = parent->findChild<T*>(QLatin1String(name));
    FUZZ_CHECK(child != nullptr);
    return child;
}

Control ControlOf(QObject* parent, const char* edit, const char* upDown) {
    return {Child<QLineEdit>(parent, edit), Child<UpDown>(parent, upDown)};
}

// The widgets live for the whole run: made once, on the offscreen platform, never shown.
struct Widgets {
    QTemporaryDir settingsDir; // no settings file: the window starts from the defaults
    TTavreneForm* mainWindow = nullptr;
    TDaysForm* days = nullptr;
    TPageSetupForm* pageSetup = nullptr;
    std::int32_t printScale = 100;
    std::int32_t marginLeft = 150;
    std::int32_t marginTop = 150;

    Control year, month;
    std::array<Control, 3> from, to; // year, month, day
    Control scale, leftMargin, topMargin;
    QLineEdit* result = nullptr;

    Widgets() {
        SetErrorMessageSinkForTesting([](const QString& text) {
            std::fprintf(stderr, "unexpected message: %s\n", qUtf8Printable(text));
            std::abort();
        });
        FUZZ_CHECK(settingsDir.isValid());
        StartupEnvironment environment;
        environment.exeDir = settingsDir.path();
        environment.clock = [] { return kToday; };
        mainWindow = new TTavreneForm(environment);
        FUZZ_CHECK(mainWindow->FormCreate());
        days = new TDaysForm(nullptr, [] { return kToday; });
        pageSetup = new TPageSetupForm(nullptr, printScale, kMinMarginLeft, kMinMarginTop,
                                       marginLeft, marginTop, {});

        year = ControlOf(mainWindow, "Eyear", "UDyear");
        month = ControlOf(mainWindow, "Emonth", "UDmonth");
        for (const char* side : {"from", "to"}) {
            auto& date = std::string(side) == "from" ? from : to;
            const std::string e = std::string("E") + side;
            const std::string ud = std::string("UD") + side;
            for (int i = 0; i < 3; ++i) {
                const char* part = i == 0 ? "year" : i == 1 ? "month" : "day";
                date[i] = ControlOf(days, (e + part).c_str(), (ud + part).c_str());
            }
        }
        result = Child<QLineEdit>(days, "Edays");
        scale = ControlOf(pageSetup, "Escale", "UDscale");
        leftMargin = ControlOf(pageSetup, "LEleftmargin", "UDleftmargin");
        topMargin = ControlOf(pageSetup, "LEtopmargin", "UDtopmargin");
    }

    std::array<Control*, 11> controls() {
        return {&year,  &month, &from[0], &from[1],    &from[2],  &to[0],
                &to[1], &to[2], &scale,   &leftMargin, &topMargin};
    }
};

Widgets& TheWidgets() {
    static Widgets* widgets = [] {
        // Never a real display, whatever the environment says.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_edit_handlers";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        RegisterPageFontSubstitution();
        return new Widgets;
    }();
    return *widgets;
}

QString TextFrom(FuzzedDataProvider& input) {
    const int encoding = input.ConsumeIntegralInRange(0, 2);
    const std::string bytes = input.ConsumeRandomLengthString(24);
    switch (encoding) {
    case 0:
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    case 1:
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    default:
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data()),
                                  static_cast<qsizetype>(bytes.size() / 2));
    }
}

bool SameTable(const HolidayTable& a, const HolidayTable& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].fromYear != b[i].fromYear || a[i].toYear != b[i].toYear ||
            a[i].month != b[i].month || a[i].dayCode != b[i].dayCode || a[i].name != b[i].name) {
            return false;
        }
    }
    return true;
}

bool SameGrid(const MonthGrid& a, const MonthGrid& b) {
    for (int i = 0; i < kGridCells; ++i) {
        const DayCell& x = a.cells[i];
        const DayCell& y = b.cells[i];
        if (x.day != y.day || x.color != y.color || x.holidayIndex != y.holidayIndex ||
            x.sexagenaryIndex != y.sexagenaryIndex || x.flags != y.flags || x.inUse != y.inUse) {
            return false;
        }
    }
    return a.firstWeekday == b.firstWeekday && a.daysInMonth == b.daysInMonth &&
           a.firstDaySexagenaryIndex == b.firstDaySexagenaryIndex &&
           a.yearSexagenaryIndex == b.yearSexagenaryIndex &&
           a.monthSexagenaryIndex == b.monthSexagenaryIndex && a.eraText == b.eraText &&
           a.rowCount == b.rowCount;
}

void CheckMainWindow(Widgets& w) {
    const int year = w.year.upDown->position();
    const int month = w.month.upDown->position();
    FUZZ_CHECK(year >= 1970 && year <= 2050);
    FUZZ_CHECK(month >= 1 && month <= 12);
    FUZZ_CHECK(w.mainWindow->shownYear() == year);
    FUZZ_CHECK(w.mainWindow->shownMonth() == month);

    HolidayTable table = kDefaultHolidayTable;
    PatchEquinoxRows(table, year);
    FUZZ_CHECK(SameTable(w.mainWindow->holidayTable(), table));
    MonthGrid expected;
    BuildMonth(expected, table, year, month);
    FUZZ_CHECK(SameGrid(w.mainWindow->monthGrid(), expected));
    FUZZ_CHECK(!w.mainWindow->pageBitmap().isNull());
}

int DayNumberOf(const std::array<Control, 3>& date) {
    return DayNumber(date[0].upDown->position(), date[1].upDown->position(),
                     date[2].upDown->position());
}

void CheckDate(const std::array<Control, 3>& date) {
    const int year = date[0].upDown->position();
    const int month = date[1].upDown->position();
    const int day = date[2].upDown->position();
    FUZZ_CHECK(year >= 1970 && year <= 2050);
    FUZZ_CHECK(month >= 1 && month <= 12);
    FUZZ_CHECK(day >= 1 && day <= DaysInMonth(year, month));
    FUZZ_CHECK(date[2].upDown->maximum() == DaysInMonth(year, month));
}

void CheckCalculation(Widgets& w) {
    for (const auto* date : {&w.from, &w.to}) {
        // Incomplete edits were refilled from their up-downs.
        FUZZ_CHECK((*date)[0].edit->text().size() >= 4);
        FUZZ_CHECK(!(*date)[1].edit->text().isEmpty() && !(*date)[2].edit->text().isEmpty());
    }
    const int distance = std::abs(DayNumberOf(w.to) - DayNumberOf(w.from));
    FUZZ_CHECK(distance <= 29584);
    FUZZ_CHECK(w.result->text() == QString::number(distance));
}

void CheckMargin(const Control& margin, std::int32_t lower) {
    const int position = margin.upDown->position();
    FUZZ_CHECK(position >= lower && position <= kMaxMargin);
}

void CheckMarginClick(const Control& margin, std::int32_t lower) {
    CheckMargin(margin, lower);
    FUZZ_CHECK(margin.edit->text() ==
               QString::fromStdU16String(FormatMargin(margin.upDown->position())));
}

bool StoredMarginOk(std::int32_t margin, std::int32_t lower) {
    return margin == 150 || margin == 0 || (margin >= lower && margin <= kMaxMargin);
}

void CheckPageSetup(Widgets& w) {
    const int scale = w.scale.upDown->position();
    FUZZ_CHECK(scale >= 30 && scale <= 200);
    CheckMargin(w.leftMargin, kMinMarginLeft);
    CheckMargin(w.topMargin, kMinMarginTop);
    FUZZ_CHECK(w.printScale >= 30 && w.printScale <= 200);
    FUZZ_CHECK(StoredMarginOk(w.marginLeft, kMinMarginLeft));
    FUZZ_CHECK(StoredMarginOk(w.marginTop, kMinMarginTop));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Widgets& w = TheWidgets();
    FuzzedDataProvider input(data, size);
    const auto controls = w.controls();
    while (input.remaining_bytes() > 0) {
        const int step = input.ConsumeIntegralInRange(0, 3 * int(controls.size()) + 4);
        const int index = step % int(controls.size());
        Control& control = *controls[std::size_t(index)];
        if (step < int(controls.size())) {
            control.edit->setText(TextFrom(input));
        } else if (step < 2 * int(controls.size())) {
            control.upDown->stepUp();
        } else if (step < 3 * int(controls.size())) {
            control.upDown->stepDown();
        } else if (step == 3 * int(controls.size())) {
            w.days->CalculateDays();
            CheckCalculation(w);
        } else if (step == 3 * int(controls.size()) + 1) {
            w.days->SetFromToday();
        } else if (step == 3 * int(controls.size()) + 2) {
            w.days->SetToToday();
        } else if (step == 3 * int(controls.size()) + 3) {
            w.pageSetup->ApplyPageSetup();
        } else {
            w.days->LimitFromDay();
            w.days->LimitToDay();
        }
        if (step >= int(controls.size()) && step < 3 * int(controls.size())) {
            if (&control == &w.leftMargin) {
                CheckMarginClick(control, kMinMarginLeft);
            } else if (&control == &w.topMargin) {
                CheckMarginClick(control, kMinMarginTop);
            }
        }
        CheckMainWindow(w);
        CheckDate(w.from);
        CheckDate(w.to);
        CheckPageSetup(w);
    }
    return 0;
}
