/*
 * Lets the user edit a list of calendars in a modal dialog whose tree rows are the working copy:
 * chosenSources() rebuilds the entries from the rows, and OK hands that list back. Rows enter
 * through listSource(), directly when the dialog opens and by way of addSource() afterwards, which
 * first checks a new entry against those listed. A row is filled from the state passed in or,
 * failing that, by a SourcePreview read whose result comes back to showRead(). Entries are matched
 * by path and discover throughout, so a result needs no pointer to its row.
 */
#include "events/TCalendarsForm.h"

#include "events/CalendarFolder.h"
#include "events/CalendarListRows.h"
#include "events/CalendarOverlap.h"
#include "events/EventsService.h"
#include "events/KhalConfig.h"
#include "events/SourcePreview.h"
#include "ical/CalendarColor.h"
#include "platform/DialogFont.h"
#include "platform/DialogKeys.h"
#include "settings/CalendarSection.h"

#include <QAction>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace tavrene {
namespace {

const QString kTitle = QStringLiteral("予定のカレンダー");

// One path listed with another discover value counts as a different entry, not yet read. The
// pointer leads into state and holds only as long as state does; null means there is no state or
// no such entry in it.
const SourceState* ReadStateOf(const CalendarsState* state, const CalendarSource& source) {
    if (state == nullptr)
        return nullptr;
    const auto found =
        std::find_if(state->sources.begin(), state->sources.end(), [&source](const SourceState& s) {
            return s.source.path == source.path && s.source.discover == source.discover;
        });
    return found == state->sources.end() ? nullptr : &*found;
}

QString PickFolder(QWidget* owner) {
    QFileDialog dialog(owner, QStringLiteral("カレンダーのフォルダを追加"), CalendarsFolderStart());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // vdirsyncer's and khal's folders are often hidden ones (~/.calendars, ~/.local).
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    // An empty path tells the button's slot that nothing was picked.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString PickFile(QWidget* owner) {
    return QFileDialog::getOpenFileName(owner, QStringLiteral("カレンダーのファイルを追加"),
                                        QString(),
                                        QStringLiteral("iCalendar (*.ics);;すべてのファイル (*)"));
}

// Cancel gives an invalid colour, which BTNcolorClick() takes as no change.
QColor PickColor(QWidget* owner, const QColor& start) {
    return QColorDialog::getColor(start, owner, QStringLiteral("カレンダーの色"));
}

// "「仕事」(/home/u/cal/work)" for each row, one a line.
QString RowsText(const QTreeWidget* list, const std::vector<std::size_t>& rows) {
    QStringList lines;
    for (const std::size_t row : rows) {
        const QTreeWidgetItem* item = list->topLevelItem(int(row));
        lines << QStringLiteral("「%1」(%2)").arg(item->text(ColumnName), item->text(ColumnPath));
    }
    return lines.join(u'\n');
}

// True only for the replace button; Escape or closing the box counts as a refusal, and the list
// stays as it is.
bool AskReplace(QWidget* owner, const QString& path, const QString& listed) {
    QMessageBox box(QMessageBox::Question, kTitle,
                    QStringLiteral("%1 は一覧にある次のカレンダーを含んでいます。\n%2\n\n"
                                   "同じ予定が二度表示されないよう、これらを %1 に置き換えますか？")
                        .arg(path, listed),
                    QMessageBox::NoButton, owner);
    QPushButton* replace = box.addButton(QStringLiteral("置き換える"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box.exec();
    return box.clickedButton() == replace;
}

} // namespace

QString CalendarsFolderStart() {
    const QString folder = CalendarsHome();
    return QFileInfo(folder).isDir() ? folder : QString();
}

// Empty pickers are filled in before any button can call them. FormCreate() comes last because it
// adds rows to the list and sets buttons that createControls() and createButtons() make. target is
// held by reference, so it must outlive the dialog.
TCalendarsForm::TCalendarsForm(QWidget* owner, std::vector<CalendarSource>& target,
                               std::shared_ptr<const CalendarsState> state, CalendarPickers pickers)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      TargetSources(target), State(std::move(state)), Pickers(std::move(pickers)) {
    if (!Pickers.folder)
        Pickers.folder = PickFolder;
    if (!Pickers.file)
        Pickers.file = PickFile;
    if (!Pickers.color)
        Pickers.color = PickColor;
    if (Pickers.khalConfig.isEmpty())
        Pickers.khalConfig = KhalConfigPath();
    setObjectName(QStringLiteral("TCalendarsForm"));
    setWindowTitle(kTitle);
    setFont(DialogFont());
    setFixedSize(600, 300);
    createControls();
    createButtons();
    UseDialogKeys(this, EscapeKey::Cancels);
    FormCreate();
}

void TCalendarsForm::createControls() {
    LVcalendars = new QTreeWidget(this);
    LVcalendars->setObjectName(QStringLiteral("LVcalendars"));
    LVcalendars->setAccessibleName(kTitle);
    LVcalendars->setGeometry(8, 8, 440, 284);
    LVcalendars->setRootIsDecorated(false);
    LVcalendars->setColumnCount(ColumnCount);
    LVcalendars->setHeaderLabels({QStringLiteral("表示する名前"), QStringLiteral("予定"),
                                  QStringLiteral("読めないファイル"),
                                  QStringLiteral("読み取り専用"), QStringLiteral("場所")});
    LVcalendars->header()->resizeSection(ColumnName, 150);
    LVcalendars->header()->resizeSection(ColumnEvents, 50);
    LVcalendars->header()->resizeSection(ColumnUnread, 100);
    LVcalendars->header()->resizeSection(ColumnReadOnly, 80);
    // Only the name is edited: a double click on it, or F2.
    LVcalendars->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* rename = new QAction(QStringLiteral("名前を変更"), LVcalendars);
    rename->setShortcut(Qt::Key_F2);
    // The shortcut works only while the list itself has the focus, so F2 on one of the buttons
    // starts no rename.
    rename->setShortcutContext(Qt::WidgetShortcut);
    LVcalendars->addAction(rename);
    connect(rename, &QAction::triggered, this,
            [this] { LVcalendarsRename(LVcalendars->currentItem(), ColumnName); });
    connect(LVcalendars, &QTreeWidget::itemDoubleClicked, this, &TCalendarsForm::LVcalendarsRename);
    // itemChanged is emitted for changes made by code as well as for typed ones. Code that writes
    // to a row therefore blocks the list's signals first; otherwise LVcalendarsChange() would take
    // what was written for the user's typing.
    connect(LVcalendars, &QTreeWidget::itemChanged, this, &TCalendarsForm::LVcalendarsChange);
}

void TCalendarsForm::createButtons() {
    // Buttons are 23 pixels high. The upper six stand 28 apart, which leaves 5 between them;
    // BTNcancel ends at 269 + 23 = 292, level with the foot of the list at 8 + 284.
    const auto button = [this](const char* name, const char* text, const char* spoken, int top) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QLatin1String(name));
        b->setAccessibleName(QString::fromUtf8(spoken));
        b->setGeometry(456, top, 136, 23);
        return b;
    };
    BTNaddFolder = button("BTNaddFolder", "フォルダを追加...", "フォルダを追加", 8);
    BTNaddFile = button("BTNaddFile", "ファイルを追加...", "ファイルを追加", 36);
    BTNnew = button("BTNnew", "新しいカレンダー(&N)...", "新しいカレンダー", 64);
    BTNkhal = button("BTNkhal", "khal の設定から追加", "khal の設定から追加", 92);
    BTNcolor = button("BTNcolor", "色を変更...", "色を変更", 120);
    BTNremove = button("BTNremove", "削除", "削除", 148);
    BTNok = button("BTNok", "OK(&O)", "OK", 240);
    BTNcancel = button("BTNcancel", "キャンセル(&C)", "キャンセル", 269);
    connect(BTNaddFolder, &QPushButton::clicked, this, &TCalendarsForm::BTNaddFolderClick);
    connect(BTNaddFile, &QPushButton::clicked, this, &TCalendarsForm::BTNaddFileClick);
    connect(BTNnew, &QPushButton::clicked, this, &TCalendarsForm::BTNnewClick);
    connect(BTNkhal, &QPushButton::clicked, this, &TCalendarsForm::BTNkhalClick);
    connect(BTNcolor, &QPushButton::clicked, this, &TCalendarsForm::BTNcolorClick);
    connect(BTNremove, &QPushButton::clicked, this, &TCalendarsForm::BTNremoveClick);
    connect(BTNok, &QPushButton::clicked, this, &TCalendarsForm::BTNokClick);
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);

    LBkhalNote = new QLabel(this);
    LBkhalNote->setObjectName(QStringLiteral("LBkhalNote"));
    LBkhalNote->setAccessibleName(QStringLiteral("khal の設定から追加しなかったもの"));
    // Fits the gap in the button column: BTNremove ends at 171 and BTNok starts at 240, while the
    // note runs from 176 to 236.
    LBkhalNote->setGeometry(456, 176, 136, 60);
    LBkhalNote->setWordWrap(true);
    LBkhalNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LBkhalNote->hide();
}

void TCalendarsForm::FormCreate() {
    // Must exist and be connected before the first row is listed, since listSource() hands it the
    // entries that State does not hold.
    Preview = new SourcePreview(this);
    connect(Preview, &SourcePreview::done, this, &TCalendarsForm::showRead);
    for (const CalendarSource& source : TargetSources) {
        // An entry whose path fails this test gets no row, and as OK writes back the rows, it is
        // then left out of the result too.
        if (StorableCalendarPath(source.path))
            listSource(source);
    }
    // Looked up once, when the dialog opens; a configuration file made later does not enable the
    // button.
    BTNkhal->setEnabled(QFileInfo(Pickers.khalConfig).isFile());
    const auto selectionChanged = [this] {
        BTNremove->setEnabled(LVcalendars->currentItem() != nullptr);
        BTNcolor->setEnabled(LVcalendars->currentItem() != nullptr);
    };
    connect(LVcalendars, &QTreeWidget::currentItemChanged, this, selectionChanged);
    // Called once by hand, because the rows above were listed before the connection was made.
    selectionChanged();
    BTNok->setFocus();
}

// A row for the entry at row (-1: the end), filled from the window's read of it, else read now.
void TCalendarsForm::listSource(const CalendarSource& source, int row) {
    const QSignalBlocker quiet(LVcalendars);
    QTreeWidgetItem* item = NewSourceRow(LVcalendars, source);
    // The row is taken out before it is put back, so the position is counted in a list without it.
    if (row >= 0)
        LVcalendars->insertTopLevelItem(
            row, LVcalendars->takeTopLevelItem(LVcalendars->indexOfTopLevelItem(item)));
    const SourceState* read = ReadStateOf(State.get(), source);
    ShowSourceRead(item, read);
    // The dialog does not wait for this read; showRead() fills the row when the result arrives.
    if (read == nullptr)
        Preview->read(source);
    LVcalendars->setCurrentItem(item);
}

// Lists a new entry unless its files are read through one listed already: the same path, a
// link to it, one inside it (added to refused), or one it holds (offered as their replacement).
// False when it was not listed. khal's entries, added again, are passed over without a word.
bool TCalendarsForm::addSource(const CalendarSource& source, bool quietWhenListed,
                               QStringList& refused) {
    if (!StorableCalendarPath(source.path))
        return false;
    // Taken anew for each entry, so one just added from the same batch counts when the next is
    // checked. Element i is row i, which lets the positions in overlap serve as row numbers below.
    const std::vector<CalendarSource> listed = chosenSources();
    const bool listedAsIs =
        std::any_of(listed.begin(), listed.end(), [&source](const CalendarSource& s) {
            return s.path == source.path && s.discover == source.discover;
        });
    // Only an exact match is passed over in silence. An entry that overlaps a listed one in
    // another way still goes on to the checks below, even when it comes from khal.
    if (listedAsIs && quietWhenListed)
        return false;
    const ListOverlap overlap = FindListOverlap(source, listed);
    const QString path = QString::fromStdString(source.path);
    if (!overlap.within.empty()) {
        refused << QStringLiteral("%1 は一覧の %2 と同じ場所か、その中にあります。")
                       .arg(path, RowsText(LVcalendars, overlap.within));
        return false;
    }
    if (!overlap.contained.empty()) {
        if (!AskReplace(this, path, RowsText(LVcalendars, overlap.contained)))
            return false;
        const int first = int(overlap.contained.front());
        // Rows go from the bottom up, so that deleting one does not shift those still to go; this
        // relies on contained being in ascending order. With {1, 3}, row 3 goes first, then row 1,
        // and the new entry is put in at 1, where the first of them stood.
        for (auto row = overlap.contained.rbegin(); row != overlap.contained.rend(); ++row)
            delete LVcalendars->topLevelItem(int(*row));
        listSource(source, first);
        return true;
    }
    listSource(source);
    return true;
}

// Looks the row up again, because the user may have removed it while the read was running; the
// result is then simply let go.
void TCalendarsForm::showRead(const SourceState& read) {
    for (int row = 0; row < LVcalendars->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = LVcalendars->topLevelItem(row);
        const CalendarSource listed = SourceOfRow(item);
        if (listed.path == read.source.path && listed.discover == read.source.discover) {
            const QSignalBlocker quiet(LVcalendars);
            ShowSourceRead(item, &read);
        }
    }
}

std::vector<CalendarSource> TCalendarsForm::chosenSources() const {
    std::vector<CalendarSource> sources;
    for (int row = 0; row < LVcalendars->topLevelItemCount(); ++row)
        sources.push_back(SourceOfRow(LVcalendars->topLevelItem(row)));
    return sources;
}

void TCalendarsForm::addSources(const std::vector<CalendarSource>& sources, bool quietWhenListed) {
    QStringList refused;
    for (const CalendarSource& source : sources)
        addSource(source, quietWhenListed, refused);
    // Refusals are gathered over the whole batch, so a khal configuration with several overlapping
    // calendars gives one warning, not one for each.
    if (!refused.isEmpty()) {
        QMessageBox::warning(
            this, kTitle,
            refused.join(u'\n') +
                QStringLiteral("\n同じ予定が二度表示されるため、追加しませんでした。"));
    }
}

void TCalendarsForm::BTNaddFolderClick() {
    const QString path = Pickers.folder(this);
    // Made absolute and cleaned because entries are compared by their path text:
    // /home/u/cal/../work/ is listed as /home/u/work. Links are not followed at this step.
    if (!path.isEmpty())
        addSources({{QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toStdString(), 1}}, false);
}

void TCalendarsForm::BTNaddFileClick() {
    const QString path = Pickers.file(this);
    if (!path.isEmpty())
        addSources({{QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toStdString(), 1}}, false);
}

// A vdir folder named as the user asks in the folder calendars are kept in, with its name and
// a colour of the palette; listed, shown and open to new events.
void TCalendarsForm::BTNnewClick() {
    QInputDialog ask(this);
    ask.setObjectName(QStringLiteral("CalendarNameQuestion"));
    ask.setWindowTitle(QStringLiteral("新しいカレンダー"));
    ask.setLabelText(QStringLiteral("名前:"));
    ask.setInputMode(QInputDialog::TextInput);
    ask.setFont(DialogFont());
    if (ask.exec() != QDialog::Accepted) {
        return;
    }
    // Trimmed before the check, so the name that is checked is the very one used for the folder.
    const QString name = ask.textValue().trimmed();
    // The name goes into the path below as it stands, so a problem must stop it before anything is
    // made on disk.
    if (const QString problem = CalendarNameProblem(name); !problem.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("新しいカレンダー"), problem);
        return;
    }
    const QString home = CalendarsHome();
    const QString folder = home + u'/' + name;
    // The folder itself is made here, alone: one of that name, made meanwhile too, is not taken
    // over.
    errno = 0;
    // mkpath also succeeds when home is there already, while mkdir fails with EEXIST on a name
    // that is taken. The umask narrows the mode 0777.
    const bool made =
        QDir().mkpath(home) && ::mkdir(QFile::encodeName(folder).constData(), 0777) == 0;
    // Saved at once, before later calls can change errno.
    const int error = errno;
    QString reason;
    if (!made) {
        reason = error == EEXIST ? QStringLiteral("同じ名前のカレンダーがあります。")
                                 : QString::fromLocal8Bit(std::strerror(error));
    } else {
        // The number of rows picks the palette entry, so with three calendars listed the new one
        // asks for index 3. The value becomes # and six upper-case hex digits, padded with zeros:
        // 0x0A5FD4 gives #0A5FD4.
        const QString color = QStringLiteral("#%1")
                                  .arg(PaletteColor(std::size_t(LVcalendars->topLevelItemCount())),
                                       6, 16, QChar(u'0'))
                                  .toUpper();
        reason = CreateCalendarFolder(folder, name, color);
        if (!reason.isEmpty()) {
            // Nothing half made is left.
            QFile::remove(folder + QStringLiteral("/displayname"));
            QFile::remove(folder + QStringLiteral("/color"));
            // rmdir removes only an empty folder, which is why the two files go first. This branch
            // runs only after mkdir succeeded, so the folder is never one that was there before.
            QDir().rmdir(folder);
        }
    }
    if (!reason.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("新しいカレンダー"),
                             QStringLiteral("%1\n%2").arg(folder, reason));
        return;
    }
    // Goes the way of a picked folder, so the overlap checks apply to the new calendar too.
    addSources({{folder.toStdString(), 1}}, false);
}

void TCalendarsForm::BTNkhalClick() {
    const KhalCalendars khal = ReadKhalCalendars(Pickers.khalConfig);
    addSources(khal.sources, true);
    // Birthdays come from vCards: listed, they would show no events and unreadable files.
    if (!khal.birthdays.isEmpty()) {
        LBkhalNote->setText(
            QStringLiteral(
                "誕生日 (vCard) のフォルダ %1 個は予定のカレンダーではないため追加しませんでした。")
                .arg(khal.birthdays.size()));
        LBkhalNote->setToolTip(khal.birthdays.join(u'\n'));
    }
    // Set at each click, so the note of an earlier one goes away if the configuration names no
    // birthday folders any more.
    LBkhalNote->setVisible(!khal.birthdays.isEmpty());
}

void TCalendarsForm::BTNcolorClick() {
    QTreeWidgetItem* item = LVcalendars->currentItem();
    if (item == nullptr)
        return;
    // The row's present colour is read back from the top left pixel of its icon, so the icon has
    // to carry the plain colour there.
    const QColor start = item->icon(ColumnName).pixmap(12, 12).toImage().pixelColor(0, 0);
    const QColor chosen = Pickers.color(this, start);
    if (chosen.isValid()) {
        const QSignalBlocker quiet(LVcalendars);
        // rgb() has the alpha in its top byte, and the mask drops it: 0xFF3366CC becomes 0x3366CC.
        SetChosenColor(item, chosen.rgb() & 0xFFFFFFu);
    }
}

// F2 passes ColumnName but may come with no current row; a double click passes the column it hit,
// so one outside the name opens no editor.
void TCalendarsForm::LVcalendarsRename(QTreeWidgetItem* item, int column) {
    if (item != nullptr && column == ColumnName)
        LVcalendars->editItem(item, ColumnName);
}

void TCalendarsForm::LVcalendarsChange(QTreeWidgetItem* item, int column) {
    if (column != ColumnName)
        return;
    // Without this, the writes to the row below would call this slot again.
    const QSignalBlocker quiet(LVcalendars);
    if (!TakeTypedName(item)) {
        // No name of the user's left: the calendar's own, read again.
        ShowSourceRead(item, nullptr);
        // Read even when State holds this entry; the result comes back through showRead().
        Preview->read(SourceOfRow(item));
    }
}

void TCalendarsForm::BTNremoveClick() {
    // Deleting an item also takes it out of its tree, and with no current row this deletes null,
    // which does nothing.
    delete LVcalendars->currentItem();
    // Worked out after the deletion: another row may have become current, or the list may be
    // empty, which disables both buttons.
    BTNremove->setEnabled(LVcalendars->currentItem() != nullptr);
    BTNcolor->setEnabled(LVcalendars->currentItem() != nullptr);
}

void TCalendarsForm::BTNokClick() {
    // Written before accept(), so the caller finds the list complete when exec() returns.
    TargetSources = chosenSources();
    accept();
}

bool RunCalendarsForm(QWidget* owner, std::vector<CalendarSource>& sources,
                      std::shared_ptr<const CalendarsState> state, const CalendarPickers& pickers) {
    // The dialog writes to this copy, so the caller's list can still be compared with it after OK
    // and stays untouched when the two are equal.
    std::vector<CalendarSource> chosen = sources;
    TCalendarsForm dialog(owner, chosen, std::move(state), pickers);
    if (dialog.exec() != QDialog::Accepted || chosen == sources)
        return false;
    sources = std::move(chosen);
    return true;
}

void OpenCalendarsForm(QWidget* owner, std::vector<CalendarSource>& sources, EventsService& events,
                       const CalendarPickers& pickers) {
    // By the time this returns the dialog is destroyed, and with it the preview, whose threads
    // have ended; setSources() therefore never runs beside them.
    if (RunCalendarsForm(owner, sources, events.state(), pickers))
        events.setSources(sources);
}

} // namespace tavrene
