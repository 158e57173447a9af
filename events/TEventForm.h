#pragma once
// 「予定の作成」: a new event's title, times, place, note, calendar, repeat, alarm and zone; OK
// writes it as a new item into the chosen vdir calendar, or says why it cannot.
// 「予定の編集」: the same controls filled from an event already written; OK hands what the user
// changed to the caller, which writes it.

#include "events/RepeatControls.h"
#include "ical/EventFields.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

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

    // Edit mode: the event as written. calendars then holds its own calendar, shown first.
    std::optional<EventFields> existing;
    QString readOnlyReason;  // not empty: the event cannot be changed, and this says why
    bool occurrence = false; // one occurrence of a series: its repeat is not changed here
    // OK with what the user changed; true: done. False: the dialog stays open (the callback
    // has said why, and may have shown a newer version through showFields).
    std::function<bool(const EventEdit&)> applyEdit;
    // 「削除」; true: done, the dialog closes.
    std::function<bool()> removeEvent;
};

// The controls' values in edit mode when they were filled, to tell what the user changed.
struct ShownControls {
    QString summary, location, memo;
    bool allDay = false;
    QDateTime start, end;
    QString zone;
    RepeatControlsState repeat;
    int alarm = 0;
};

class TEventForm : public QDialog {
    Q_OBJECT
  public:
    TEventForm(QWidget* owner, EventFormSetup setup);

    // The new item's path once OK has written it; empty otherwise.
    QString writtenPath() const { return WrittenPath; }

    // The event the controls describe; nothing, with the reason shown, when they describe none.
    std::optional<NewEvent> eventOfControls();

    // Edit mode: the event's fields shown anew, as what the user changes from.
    void showFields(const EventFields& fields);

    // Edit mode: only what differs from the event shown.
    EventEdit editOfControls();

  private:
    void createControls();
    void createButtons();
    void FormCreate();
    void listCalendars();
    void CallDayClick();
    void DTstartChange();
    void BTNdetailsClick();
    void BTNokClick();
    void BTNdeleteClick();
    bool chooseCalendar();
    void refuse(const QString& text);
    bool timesAreSound(bool sameAllowed);
    void showReadOnly();
    ShownControls shownControls() const;
    std::pair<ItemTime, ItemTime> timesOfControls() const;
    void applyEdit();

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
    ShownControls Shown;

    QLabel* LBreadOnly = nullptr;
    RepeatControls* Repeat = nullptr;
    QComboBox* CBalarm = nullptr;
    QPushButton* BTNdetails = nullptr;
    QGroupBox* GBdetails = nullptr;
    QComboBox* CBzone = nullptr;
    QPushButton* BTNok = nullptr;
    QPushButton* BTNcancel = nullptr;
    QPushButton* BTNdelete = nullptr;
    QPushButton* BTNclose = nullptr;
};

} // namespace tavrene
