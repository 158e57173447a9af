#pragma once
// 「予定の作成」: a new event's title, times, place, note, calendar, repeat, alarm and zone; OK
// writes it as a new item into the chosen vdir calendar, or says why it cannot.

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace tavrene {

struct NewEvent;

// A vdir calendar the user can add items to.
struct WritableCalendar {
    QString name;
    QColor color;
    QString path;
};

struct EventFormSetup {
    QDate day;     // the day the event starts on
    QDateTime now; // local; on today's date the event starts at the next full hour
    QString zone;  // the local zone's IANA name; empty: UTC
    std::vector<WritableCalendar> calendars;
    // Makes the default calendar when there is none to write to; nothing when it could not
    // (it has said why). Empty: no offer.
    std::function<std::optional<WritableCalendar>(QWidget*)> createCalendar;
    QString productVersion;
};

class TEventForm : public QDialog {
    Q_OBJECT
  public:
    TEventForm(QWidget* owner, EventFormSetup setup);

    // The new item's path once OK has written it; empty otherwise.
    QString writtenPath() const { return WrittenPath; }

    // The event the controls describe; nothing, with the reason shown, when they describe none.
    std::optional<NewEvent> eventOfControls();

  private:
    void createControls();
    void createRepeatControls();
    void createButtons();
    void FormCreate();
    void listCalendars();
    void CallDayClick();
    void DTstartChange();
    void CBrepeatChange();
    void BTNdetailsClick();
    void BTNokClick();
    bool chooseCalendar();
    void refuse(const QString& text);

    EventFormSetup Setup;
    QString WrittenPath;
    qint64 StartToEnd = 3600; // seconds; the end follows a moved start

    QLineEdit* Esummary = nullptr;
    QCheckBox* CallDay = nullptr;
    QDateTimeEdit* DTstart = nullptr;
    QDateTimeEdit* DTend = nullptr;
    QLineEdit* Elocation = nullptr;
    QPlainTextEdit* Mmemo = nullptr;
    QComboBox* CBcalendar = nullptr;
    QComboBox* CBrepeat = nullptr;
    QFormLayout* RepeatForm = nullptr;
    QWidget* Wweekdays = nullptr;
    std::array<QCheckBox*, 7> CHweekday{}; // Monday first
    QComboBox* CBrepeatEnd = nullptr;
    QSpinBox* SErepeatCount = nullptr;
    QDateEdit* DErepeatUntil = nullptr;
    QComboBox* CBalarm = nullptr;
    QPushButton* BTNdetails = nullptr;
    QGroupBox* GBdetails = nullptr;
    QComboBox* CBzone = nullptr;
    QPushButton* BTNok = nullptr;
    QPushButton* BTNcancel = nullptr;
};

} // namespace tavrene
