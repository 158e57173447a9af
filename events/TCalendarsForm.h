#pragma once
// The calendars dialog: the user's calendars with their names, colours, counts and a check box
// to show each; buttons to add a folder, a file or khal's calendars, to make a new one, to give
// one another colour and to remove one; OK and Cancel. A name is changed by a double click on it.

#include "events/CalendarReading.h"
#include "settings/AppSettings.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tavrene {

class SourcePreview;

// What the dialog asks of its surroundings; tests replace the file and colour dialogs.
struct CalendarPickers {
    std::function<QString(QWidget*)> folder; // empty: a directory dialog
    std::function<QString(QWidget*)> file;   // empty: a file dialog for .ics files
    QString khalConfig;                      // empty: KhalConfigPath()
    // The colour chosen starting from the given one; invalid when none was. Empty: a colour
    // dialog.
    std::function<QColor(QWidget*, const QColor&)> color = {};
};

// Where the folder dialog opens: the folder vdirsyncer and khal keep calendars in by default,
// $XDG_DATA_HOME/calendars (~/.local/share/calendars), when it exists; else empty.
QString CalendarsFolderStart();

class TCalendarsForm : public QDialog {
    Q_OBJECT
  public:
    // target is written only on OK; state gives the names and counts of the calendars read.
    // The dialog keeps its own hold on it: reads that land while it is open replace the
    // window's state, not the one shown here. Calendars it does not hold are read while the
    // dialog is open.
    TCalendarsForm(QWidget* owner, std::vector<CalendarSource>& target,
                   std::shared_ptr<const CalendarsState> state, CalendarPickers pickers);

    // The list as it stands in the dialog.
    std::vector<CalendarSource> chosenSources() const;

  private:
    void createControls();
    void createButtons();
    void FormCreate();
    void listSource(const CalendarSource& source, int row = -1);
    bool addSource(const CalendarSource& source, bool quietWhenListed, QStringList& refused);
    void addSources(const std::vector<CalendarSource>& sources, bool quietWhenListed);
    void showRead(const SourceState& read);
    void BTNaddFolderClick();
    void BTNaddFileClick();
    void BTNnewClick();
    void BTNremoveClick();
    void BTNkhalClick();
    void BTNcolorClick();
    void BTNokClick();
    void LVcalendarsRename(QTreeWidgetItem* item, int column);
    void LVcalendarsChange(QTreeWidgetItem* item, int column);

    std::vector<CalendarSource>& TargetSources;
    std::shared_ptr<const CalendarsState> State;
    CalendarPickers Pickers;
    SourcePreview* Preview = nullptr;

    QTreeWidget* LVcalendars = nullptr;
    QPushButton* BTNaddFolder = nullptr;
    QPushButton* BTNaddFile = nullptr;
    QPushButton* BTNnew = nullptr;
    QPushButton* BTNremove = nullptr;
    QPushButton* BTNkhal = nullptr;
    QPushButton* BTNcolor = nullptr;
    QPushButton* BTNok = nullptr;
    QPushButton* BTNcancel = nullptr;
    QLabel* LBkhalNote = nullptr; // what of khal's configuration was not added
};

// The calendars command: runs the dialog and returns whether OK was pressed with a changed
// list; sources change only then.
bool RunCalendarsForm(QWidget* owner, std::vector<CalendarSource>& sources,
                      std::shared_ptr<const CalendarsState> state,
                      const CalendarPickers& pickers = {});

class EventsService;

// 設定 > 「予定のカレンダー」: the dialog on the window's calendars, shown with what the service
// has read of them; the service reads them again when they changed, and the page follows.
void OpenCalendarsForm(QWidget* owner, std::vector<CalendarSource>& sources, EventsService& events,
                       const CalendarPickers& pickers);

} // namespace tavrene
