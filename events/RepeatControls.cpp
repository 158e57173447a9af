/*
 * Builds the repeat rows of a dialog's form and translates between those controls and a
 * RepeatRule. showRule puts a rule into the controls, followStart rewords the monthly choices when
 * the start moves, and read turns the controls back into a rule or a message for the user. state
 * gives a comparable snapshot of the same controls. Both combo boxes report to CBrepeatChange,
 * which decides what shows beside them. Weekdays travel as a bit mask with Monday as bit 0, the
 * order of the check boxes.
 */
#include "events/RepeatControls.h"

#include "events/NamedControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

namespace tavrene {

namespace {

// Indexed by QDate::dayOfWeek() - 1, since Qt counts Monday as 1 and Sunday as 7.
const char* const kWeekdayNames[] = {"月", "火", "水", "木", "金", "土", "日"};

// The values are positions in CBrepeatEnd, so they must keep the order in which the constructor
// adds its items.
enum RepeatEnd { EndNever, EndAfterCount, EndOnDay };

} // namespace

// The 15th gives 14 / 7 + 1 = 3. Days 29 to 31 give 5, returned as -1, since many months have no
// fifth such weekday. Days 22 to 28 stay 4 even when they are the last of their weekday.
int WeekOfMonth(QDate day) {
    const int week = (day.day() - 1) / 7 + 1;
    return week == 5 ? -1 : week;
}

RepeatControls::RepeatControls(QWidget* dialog, QFormLayout* form) : QObject(dialog), Form(form) {
    CBrepeat = Named(new QComboBox(dialog), "CBrepeat", QStringLiteral("繰り返し"));
    // In RepeatChoice's order; the monthly two follow the start.
    const char* const choices[] = {"なし", "毎日", "平日 (月〜金)", "毎週 (曜日を選ぶ)",
                                   "毎月", "毎月", "毎年"};
    // The item data, not the position, identifies a choice: showRule can insert the custom item at
    // position 0, which shifts the others.
    for (int choice = 0; choice < int(std::size(choices)); ++choice) {
        CBrepeat->addItem(QString::fromUtf8(choices[choice]), choice);
    }
    const char* const names[] = {"CHmonday", "CHtuesday",  "CHwednesday", "CHthursday",
                                 "CHfriday", "CHsaturday", "CHsunday"};
    for (int day = 0; day < 7; ++day) {
        const QString text = QString::fromUtf8(kWeekdayNames[day]);
        CHweekday[std::size_t(day)] =
            Named(new QCheckBox(text, dialog), names[day], text + QStringLiteral("曜日"));
    }
    CBrepeatEnd = Named(new QComboBox(dialog), "CBrepeatEnd", QStringLiteral("繰り返しの終了"));
    CBrepeatEnd->addItems(
        {QStringLiteral("なし"), QStringLiteral("回数"), QStringLiteral("日付まで")});
    SErepeatCount = Named(new QSpinBox(dialog), "SErepeatCount", QStringLiteral("繰り返しの回数"));
    SErepeatCount->setRange(1, 999);
    SErepeatCount->setValue(10);
    SErepeatCount->setSuffix(QStringLiteral(" 回"));
    DErepeatUntil =
        Named(new QDateEdit(dialog), "DErepeatUntil", QStringLiteral("繰り返しの最後の日"));
    DErepeatUntil->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    DErepeatUntil->setCalendarPopup(true);

    form->addRow(QStringLiteral("繰り返し(&R):"), CBrepeat);
    // One widget holds the seven boxes, because setRowVisible in CBrepeatChange finds the row to
    // hide by it.
    Wweekdays = new QWidget(dialog);
    Wweekdays->setObjectName(QStringLiteral("Wweekdays"));
    auto* days = new QHBoxLayout(Wweekdays);
    days->setContentsMargins(0, 0, 0, 0);
    for (QCheckBox* day : CHweekday) {
        day->setParent(Wweekdays);
        days->addWidget(day);
    }
    form->addRow(QString(), Wweekdays);
    auto* end = new QHBoxLayout;
    end->addWidget(CBrepeatEnd);
    end->addWidget(SErepeatCount);
    end->addWidget(DErepeatUntil);
    auto* endLabel = new QLabel(QStringLiteral("繰り返しの終了(&U):"), dialog);
    endLabel->setBuddy(CBrepeatEnd);
    form->addRow(endLabel, end);
    // Connected last: adding the first item to an empty combo box already changes its index, and
    // CBrepeatChange would then use controls not created yet.
    connect(CBrepeat, &QComboBox::currentIndexChanged, this, &RepeatControls::CBrepeatChange);
    connect(CBrepeatEnd, &QComboBox::currentIndexChanged, this, &RepeatControls::CBrepeatChange);
}

// The custom item's -1 is no RepeatChoice, so it reads as None here; isCustom tells the two apart.
RepeatChoice RepeatControls::choice() const {
    const int data = CBrepeat->currentData().toInt();
    return data == kCustomRepeat ? RepeatChoice::None : RepeatChoice(data);
}

bool RepeatControls::isCustom() const {
    return CBrepeat->currentData().toInt() == kCustomRepeat;
}

// The start must be a valid date: dayOfWeek() is 0 for an invalid one, which would index the names
// at -1.
void RepeatControls::followStart(QDate start) {
    CBrepeat->setItemText(CBrepeat->findData(int(RepeatChoice::Monthly)),
                          QStringLiteral("毎月 (%1 日)").arg(start.day()));
    const int week = WeekOfMonth(start);
    const QString weekday = QString::fromUtf8(kWeekdayNames[start.dayOfWeek() - 1]);
    CBrepeat->setItemText(CBrepeat->findData(int(RepeatChoice::MonthlyByWeekday)),
                          week < 0 ? QStringLiteral("毎月 (最終 %1曜日)").arg(weekday)
                                   : QStringLiteral("毎月 (第 %1 %2曜日)").arg(week).arg(weekday));
    // A weekly repeat keeps the days already ticked. For the other choices the start's day is
    // ticked in advance, so that switching to weekly begins with a set read accepts.
    if (isCustom() || choice() != RepeatChoice::Weekly) {
        for (int d = 0; d < 7; ++d) {
            CHweekday[std::size_t(d)]->setChecked(d == start.dayOfWeek() - 1);
        }
    }
}

void RepeatControls::showRule(const std::optional<RepeatRule>& rule, const QString& custom,
                              QDate start, std::optional<QDate> lastDay) {
    // The custom item of an earlier call goes first, so that such items do not pile up.
    const int customAt = CBrepeat->findData(kCustomRepeat);
    if (customAt >= 0) {
        CBrepeat->removeItem(customAt);
    }
    CBrepeatEnd->setCurrentIndex(EndNever);
    if (!rule) {
        CBrepeat->insertItem(0, custom, kCustomRepeat);
        CBrepeat->setCurrentIndex(0);
        followStart(start);
        // Called directly, as setCurrentIndex emits nothing when the index stays the same.
        CBrepeatChange();
        return;
    }
    // The choice is set before followStart, which looks at it to decide whether to reset the
    // ticks.
    CBrepeat->setCurrentIndex(CBrepeat->findData(int(rule->choice)));
    followStart(start);
    if (rule->choice == RepeatChoice::Weekly) {
        // An empty mask means the start's own weekday: a Wednesday gives 1U << 2 = 4.
        const unsigned days = rule->weekdays != 0 ? rule->weekdays : 1U << (start.dayOfWeek() - 1);
        for (int d = 0; d < 7; ++d) {
            CHweekday[std::size_t(d)]->setChecked((days & (1U << d)) != 0);
        }
    }
    // A count wins over a last day when both are given.
    if (rule->count > 0) {
        SErepeatCount->setValue(rule->count);
        CBrepeatEnd->setCurrentIndex(EndAfterCount);
    } else if (lastDay) {
        DErepeatUntil->setDate(*lastDay);
        CBrepeatEnd->setCurrentIndex(EndOnDay);
    }
    CBrepeatChange();
}

void RepeatControls::setLastDay(QDate day) {
    DErepeatUntil->setDate(day);
}

void RepeatControls::setEnabled(bool enabled) {
    CBrepeat->setEnabled(enabled);
    Wweekdays->setEnabled(enabled);
    for (QWidget* control :
         {static_cast<QWidget*>(SErepeatCount), static_cast<QWidget*>(DErepeatUntil)}) {
        control->setEnabled(enabled);
    }
    // Sets CBrepeatEnd too, from CBrepeat's enabled state, so that it stays disabled without a
    // repeat.
    CBrepeatChange();
}

RepeatControlsState RepeatControls::state() const {
    RepeatControlsState state;
    // The raw data rather than choice(), so that the custom item and None compare as different.
    state.choice = CBrepeat->currentData().toInt();
    for (int d = 0; d < 7; ++d) {
        const bool counted = state.choice == int(RepeatChoice::Weekly);
        state.weekdays |= counted && CHweekday[std::size_t(d)]->isChecked() ? 1U << d : 0U;
    }
    state.end = CBrepeatEnd->currentIndex();
    state.count = state.end == EndAfterCount ? SErepeatCount->value() : 0;
    state.lastDay = state.end == EndOnDay ? DErepeatUntil->date() : QDate();
    return state;
}

// The weekly days show only for a weekly repeat, the end only for a repeat of the choices'.
void RepeatControls::CBrepeatChange() {
    const bool repeats = !isCustom() && choice() != RepeatChoice::None;
    Form->setRowVisible(Wweekdays, choice() == RepeatChoice::Weekly);
    CBrepeatEnd->setEnabled(repeats && CBrepeat->isEnabled());
    SErepeatCount->setVisible(repeats && CBrepeatEnd->currentIndex() == EndAfterCount);
    DErepeatUntil->setVisible(repeats && CBrepeatEnd->currentIndex() == EndOnDay);
}

std::optional<RepeatOfControls> RepeatControls::read(QDate start, QString& problem) const {
    RepeatOfControls out;
    // The custom item would read as None, so callers ask isCustom first.
    out.rule = RepeatRule(choice());
    RepeatRule& rule = out.rule;
    if (rule.choice == RepeatChoice::Weekly || rule.choice == RepeatChoice::MonthlyByWeekday) {
        const int startDay = start.dayOfWeek() - 1;
        for (int d = 0; d < 7; ++d) {
            // The monthly choice takes just the start's weekday, so the check below can fail only
            // for a weekly one.
            const bool on = rule.choice == RepeatChoice::Weekly
                                ? CHweekday[std::size_t(d)]->isChecked()
                                : d == startDay;
            rule.weekdays |= on ? 1U << d : 0U;
        }
        // The start is the series' first instance: a day list without it would read
        // differently in different programs.
        if ((rule.weekdays & (1U << startDay)) == 0) {
            problem = QStringLiteral("繰り返す曜日に開始日の曜日を含めてください。");
            return std::nullopt;
        }
        rule.weekOfMonth = WeekOfMonth(start);
    }
    if (rule.choice != RepeatChoice::None) {
        if (CBrepeatEnd->currentIndex() == EndAfterCount) {
            rule.count = SErepeatCount->value();
        } else if (CBrepeatEnd->currentIndex() == EndOnDay) {
            // The start's own day is accepted as the last day.
            if (DErepeatUntil->date() < start) {
                problem = QStringLiteral("繰り返しの最後の日は開始日より後にしてください。");
                return std::nullopt;
            }
            out.lastDay = DErepeatUntil->date();
        }
    }
    return out;
}

} // namespace tavrene
