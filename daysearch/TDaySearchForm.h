#pragma once
// The modeless 日を探す dialog: a span, check boxes for weekdays, 六曜, 選日 (included, any or
// all, and excluded), 十二直 and 二十八宿, presets that fill them, and the list of the days that
// fit, searched anew at every change. A found day, chosen with a double click or Enter, is
// handed to the owner to show; closing only hides the dialog.

#include "calendar/Choku.h"
#include "calendar/LunisolarCalendar.h"
#include "calendar/Shuku.h"
#include "daysearch/DayChoices.h"

#include <QDate>
#include <QDialog>

#include <array>
#include <span>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QListView;
class QModelIndex;
class QPushButton;
class QRadioButton;
class QStringListModel;

namespace tavrene {

class TDaySearchForm : public QDialog {
    Q_OBJECT
  public:
    // today: the start of the span shown first, which runs a year from it.
    TDaySearchForm(QWidget* owner, QDate today);

    DayChoices choices() const;
    // Checks the boxes of the choices (the span stays) and searches once.
    void setChoices(const DayChoices& choices);
    // Fills the choices of kDayPresets[index]; the user may change them afterwards.
    void applyPreset(int index);
    const std::vector<FoundDay>& foundDays() const { return found_; }

  signals:
    // A found day to show: its month with the day focused.
    void dayChosen(int year, int month, int day);

  private:
    void createControls();
    QWidget* createChoices();
    QWidget* createResults();
    QGroupBox* createGroup(const QString& title, std::span<const std::u16string_view> names,
                           int columns, std::span<QCheckBox*> boxes, const char* prefix);
    void connectHandlers();
    void choiceChanged();
    void search();
    void copyList();
    void chooseDay(const QModelIndex& index);

    QComboBox* CBpreset = nullptr;
    QDateEdit* DEfrom = nullptr;
    QDateEdit* DEto = nullptr;
    std::array<QCheckBox*, 8> Cweekday{};
    std::array<QCheckBox*, kRokuyoCount> Crokuyo{};
    std::array<QCheckBox*, kSenjitsuCount> Cinclude{};
    QRadioButton* RBany = nullptr;
    QRadioButton* RBall = nullptr;
    std::array<QCheckBox*, kSenjitsuCount> Cexclude{};
    std::array<QCheckBox*, kChokuCount> Cchoku{};
    std::array<QCheckBox*, kShukuCount> Cshuku{};
    QLabel* Lresult = nullptr;
    QListView* LVdays = nullptr;
    QStringListModel* daysModel_ = nullptr;
    QPushButton* BTNcopy = nullptr;
    QPushButton* BTNclose = nullptr;

    std::vector<FoundDay> found_;
    bool settingChoices_ = false;
};

} // namespace tavrene
