#pragma once
// The event dialog's repeat: the choice, the weekdays of a weekly one and its end (never, after
// a count, on a day). Rows of the dialog's form; the choice's item data is its RepeatChoice, or
// kCustomRepeat for a rule the choices cannot show, kept as it is.

#include "ical/ItemPatch.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QSpinBox;
class QWidget;

namespace tavrene {

// The week of the month a day falls in, as 「第 N」 counts it; the fifth reads as the last.
int WeekOfMonth(QDate day);

struct RepeatOfControls {
    RepeatRule rule;              // its until left empty
    std::optional<QDate> lastDay; // the day the series ends on, when it ends on one
};

// What the user can change, to tell whether they did: the days only of a weekly repeat, the
// count and the day only when they end it.
struct RepeatControlsState {
    int choice = 0;
    unsigned weekdays = 0;
    int end = 0;
    int count = 0;
    QDate lastDay;
    friend bool operator==(const RepeatControlsState&, const RepeatControlsState&) = default;
};

class RepeatControls : public QObject {
  public:
    static constexpr int kCustomRepeat = -1;

    // The controls, children of dialog, as rows of form.
    RepeatControls(QWidget* dialog, QFormLayout* form);

    QComboBox* choiceBox() const { return CBrepeat; }

    // The monthly choices' words and an unchosen weekday follow the start's day.
    void followStart(QDate start);

    // A series' repeat: unset shows custom (its words) as the first item, chosen.
    void showRule(const std::optional<RepeatRule>& rule, const QString& custom, QDate start,
                  std::optional<QDate> lastDay);

    // The end day offered when the user picks 「日付まで」.
    void setLastDay(QDate day);

    void setEnabled(bool enabled);
    bool isCustom() const;
    RepeatControlsState state() const;

    // The repeat of a series starting on start; nothing, with problem set, when the controls
    // describe none. Not for the custom item.
    std::optional<RepeatOfControls> read(QDate start, QString& problem) const;

  private:
    RepeatChoice choice() const;
    void CBrepeatChange();

    QFormLayout* Form;
    QComboBox* CBrepeat = nullptr;
    QWidget* Wweekdays = nullptr;
    std::array<QCheckBox*, 7> CHweekday{}; // Monday first
    QComboBox* CBrepeatEnd = nullptr;
    QSpinBox* SErepeatCount = nullptr;
    QDateEdit* DErepeatUntil = nullptr;
};

} // namespace tavrene
