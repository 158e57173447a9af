#pragma once
// The modeless day-count dialog: two dates of 1970..2050, each as year, month and day edits
// with up-downs and a "today" button, and the number of days between them. Closing it only
// hides it; the owner keeps it, with its dates and result, until the owner closes.

#include <QDate>
#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavrene {

class UpDown;

class TDaysForm : public QDialog {
    Q_OBJECT
  public:
    // today: the clock read at construction and at each "今日" click.
    explicit TDaysForm(QWidget* owner, std::function<QDate()> today = &QDate::currentDate);

    // Keep a date's day within its month's length, and make that length the day's maximum.
    void LimitFromDay();
    void LimitToDay();
    // Set a date to the clock's date at this moment.
    void SetFromToday();
    void SetToToday();
    // Refill incomplete edits from their up-downs and write |To - From| into Edays.
    void CalculateDays();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // One date's controls, in a panel of their own.
    struct DateControls {
        QWidget* panel = nullptr;
        QLineEdit* year = nullptr;
        QLineEdit* month = nullptr;
        QLineEdit* day = nullptr;
        UpDown* upYear = nullptr;
        UpDown* upMonth = nullptr;
        UpDown* upDay = nullptr;
        QPushButton* today = nullptr;
    };

    void createDatePanel(DateControls& date, const QString& side, QPoint at);
    static void NameDatePanel(const DateControls& date, const QString& side);
    void createControls();
    void connectHandlers();
    void arrangeTabOrder();
    void FormCreate();

    void EfromyearChange();
    void EfrommonthChange();
    void EfromdayChange();
    void EtoyearChange();
    void EtomonthChange();
    void EtodayChange();
    void BTNfromtodayClick();
    void BTNtotodayClick();
    void BTNcalcClick();
    void BTNcloseClick();

    void yearChange(DateControls& date);
    void monthChange(DateControls& date);
    void dayChange(DateControls& date);
    static void LimitDay(DateControls& date);
    void setToday(DateControls& date);
    static int TidiedDayNumber(DateControls& date);

    std::function<QDate()> today_;
    quint16 InitialYear = 0;
    quint16 InitialMonth = 0;
    quint16 InitialDay = 0;
    bool shownBefore_ = false;

    DateControls from_;
    DateControls to_;
    QLabel* Lft = nullptr;
    QLineEdit* Edays = nullptr;
    QLabel* Ldays = nullptr;
    QPushButton* BTNcalc = nullptr;
    QPushButton* BTNclose = nullptr;
};

} // namespace tavrene
