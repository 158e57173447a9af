#pragma once
// 「M月D日の予定」: the day's events in a list, with buttons to add one, edit or delete the one
// chosen, and to close. The caller does the work and says what the list shows; the list is
// read again after each action.

#include <QColor>
#include <QDate>
#include <QDialog>
#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace tavrene {

struct DayEventEntry {
    QString text; // 「終日 件名」, 「9:00〜10:00 件名」: shown and read out
    QColor color; // its calendar's
    bool readOnly = false;
};

class TDayEventsForm : public QDialog {
    Q_OBJECT
  public:
    TDayEventsForm(QWidget* owner, QDate day, std::function<std::vector<DayEventEntry>()> entries,
                   std::function<void()> add, std::function<void(std::size_t)> edit,
                   std::function<void(std::size_t)> remove);

    // The list read again, the same row chosen (the last when it is gone).
    void refresh();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createControls();
    void LVeventsChange();
    void BTNaddClick();
    void BTNeditClick();
    void BTNdeleteClick();

    std::function<std::vector<DayEventEntry>()> Entries;
    std::function<void()> Add;
    std::function<void(std::size_t)> Edit;
    std::function<void(std::size_t)> Remove;
    std::vector<DayEventEntry> Shown;

    QListWidget* LVevents = nullptr;
    QLabel* LBnone = nullptr;
    QPushButton* BTNadd = nullptr;
    QPushButton* BTNedit = nullptr;
    QPushButton* BTNdelete = nullptr;
    QPushButton* BTNclose = nullptr;
};

} // namespace tavrene
