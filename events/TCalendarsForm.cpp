#include "events/TCalendarsForm.h"

#include "events/EventsService.h"
#include "events/KhalConfig.h"
#include "platform/DialogFont.h"
#include "platform/DialogKeys.h"
#include "settings/CalendarSection.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace tavrene {
namespace {

enum Column { ColumnName, ColumnEvents, ColumnUnread, ColumnPath, ColumnCount };

// A swatch of the calendar's colour for its row.
QIcon Swatch(std::uint32_t rgb) {
    QPixmap pixmap(12, 12);
    pixmap.fill(QColor::fromRgb(QRgb(0xFF000000u | rgb)));
    return QIcon(pixmap);
}

const SourceState* ReadStateOf(const CalendarsState* state, const std::string& path) {
    if (state == nullptr)
        return nullptr;
    const auto found =
        std::find_if(state->sources.begin(), state->sources.end(),
                     [&path](const SourceState& s) { return s.source.path == path; });
    return found == state->sources.end() ? nullptr : &*found;
}

// The name of a source: its calendar's name, or for a root of several the folder's with how
// many it holds.
QString SourceName(const std::string& path, const SourceState* read) {
    const QString fileName = QFileInfo(QString::fromStdString(path)).fileName();
    if (read == nullptr || read->calendars.empty())
        return fileName.isEmpty() ? QString::fromStdString(path) : fileName;
    if (read->calendars.size() == 1)
        return QString::fromStdString(read->calendars.front().name);
    return QStringLiteral("%1 (%2 個のカレンダー)").arg(fileName).arg(read->calendars.size());
}

// Events whose recurrence reached the expansion limit are shown only in part: their count
// beside the events, their names in the tip.
void NoteLimitedEvents(QTreeWidgetItem& item, int events, const QStringList& limited) {
    item.setText(ColumnEvents, QStringLiteral("%1 ※%2").arg(events).arg(limited.size()));
    item.setData(ColumnEvents, Qt::AccessibleTextRole,
                 QStringLiteral("予定 %1 件、うち %2 件は繰り返しが上限に達し途中まで表示")
                     .arg(events)
                     .arg(limited.size()));
    item.setToolTip(
        ColumnEvents,
        QStringLiteral("繰り返しが上限に達し、途中までしか表示していない予定 %1 件:\n%2")
            .arg(limited.size())
            .arg(limited.join(u'\n')));
}

QString PickFolder(QWidget* owner) {
    return QFileDialog::getExistingDirectory(owner, QStringLiteral("カレンダーのフォルダを追加"));
}

QString PickFile(QWidget* owner) {
    return QFileDialog::getOpenFileName(owner, QStringLiteral("カレンダーのファイルを追加"),
                                        QString(),
                                        QStringLiteral("iCalendar (*.ics);;すべてのファイル (*)"));
}

} // namespace

TCalendarsForm::TCalendarsForm(QWidget* owner, std::vector<CalendarSource>& target,
                               std::shared_ptr<const CalendarsState> state, CalendarPickers pickers)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      TargetSources(target), State(std::move(state)), Pickers(std::move(pickers)) {
    if (!Pickers.folder)
        Pickers.folder = PickFolder;
    if (!Pickers.file)
        Pickers.file = PickFile;
    if (Pickers.khalConfig.isEmpty())
        Pickers.khalConfig = KhalConfigPath();
    setObjectName(QStringLiteral("TCalendarsForm"));
    setWindowTitle(QStringLiteral("予定のカレンダー"));
    setFont(DialogFont());
    setFixedSize(600, 300);
    createControls();
    createButtons();
    UseDialogKeys(this);
    FormCreate();
}

void TCalendarsForm::createControls() {
    LVcalendars = new QTreeWidget(this);
    LVcalendars->setObjectName(QStringLiteral("LVcalendars"));
    LVcalendars->setAccessibleName(QStringLiteral("予定のカレンダー"));
    LVcalendars->setGeometry(8, 8, 440, 284);
    LVcalendars->setRootIsDecorated(false);
    LVcalendars->setColumnCount(ColumnCount);
    LVcalendars->setHeaderLabels({QStringLiteral("表示する名前"), QStringLiteral("予定"),
                                  QStringLiteral("読めないファイル"), QStringLiteral("場所")});
    LVcalendars->header()->resizeSection(ColumnName, 150);
    LVcalendars->header()->resizeSection(ColumnEvents, 50);
    LVcalendars->header()->resizeSection(ColumnUnread, 100);
}

void TCalendarsForm::createButtons() {
    const auto button = [this](const char* name, const char* text, const char* spoken, int top) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QLatin1String(name));
        b->setAccessibleName(QString::fromUtf8(spoken));
        b->setGeometry(456, top, 136, 23);
        return b;
    };
    BTNaddFolder = button("BTNaddFolder", "フォルダを追加...", "フォルダを追加", 8);
    BTNaddFile = button("BTNaddFile", "ファイルを追加...", "ファイルを追加", 36);
    BTNkhal = button("BTNkhal", "khal の設定から追加", "khal の設定から追加", 64);
    BTNremove = button("BTNremove", "削除", "削除", 92);
    BTNok = button("BTNok", "OK(&O)", "OK", 240);
    BTNcancel = button("BTNcancel", "キャンセル(&C)", "キャンセル", 269);
    connect(BTNaddFolder, &QPushButton::clicked, this, &TCalendarsForm::BTNaddFolderClick);
    connect(BTNaddFile, &QPushButton::clicked, this, &TCalendarsForm::BTNaddFileClick);
    connect(BTNkhal, &QPushButton::clicked, this, &TCalendarsForm::BTNkhalClick);
    connect(BTNremove, &QPushButton::clicked, this, &TCalendarsForm::BTNremoveClick);
    connect(BTNok, &QPushButton::clicked, this, &TCalendarsForm::BTNokClick);
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);

    LBkhalNote = new QLabel(this);
    LBkhalNote->setObjectName(QStringLiteral("LBkhalNote"));
    LBkhalNote->setAccessibleName(QStringLiteral("khal の設定から追加しなかったもの"));
    LBkhalNote->setGeometry(456, 124, 136, 108);
    LBkhalNote->setWordWrap(true);
    LBkhalNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LBkhalNote->hide();
}

void TCalendarsForm::FormCreate() {
    for (const CalendarSource& source : TargetSources)
        addSource(source);
    BTNkhal->setEnabled(QFileInfo(Pickers.khalConfig).isFile());
    const auto selectionChanged = [this] {
        BTNremove->setEnabled(LVcalendars->currentItem() != nullptr);
    };
    connect(LVcalendars, &QTreeWidget::currentItemChanged, this, selectionChanged);
    selectionChanged();
    BTNok->setFocus();
}

void TCalendarsForm::addSource(const CalendarSource& source) {
    if (!StorableCalendarPath(source.path))
        return;
    const std::vector<CalendarSource> sources = chosenSources();
    if (std::any_of(sources.begin(), sources.end(),
                    [&source](const CalendarSource& s) { return s.path == source.path; }))
        return;
    const SourceState* read = ReadStateOf(State.get(), source.path);
    auto* item = new QTreeWidgetItem(LVcalendars);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ColumnName, source.shown != 0 ? Qt::Checked : Qt::Unchecked);
    item->setText(ColumnName, SourceName(source.path, read));
    item->setText(ColumnPath, QString::fromStdString(source.path));
    item->setData(ColumnPath, Qt::UserRole, QByteArray::fromStdString(source.path));
    if (read == nullptr) {
        // Added in this dialog: read once it is closed with OK.
        item->setText(ColumnEvents, QStringLiteral("—"));
        item->setText(ColumnUnread, QStringLiteral("—"));
    } else if (read->calendars.empty()) {
        item->setText(ColumnEvents, QStringLiteral("見つかりません"));
    } else {
        int events = 0;
        int unread = 0;
        QStringList limited;
        for (const UserCalendar& calendar : read->calendars) {
            events += calendar.eventCount;
            unread += calendar.unreadableFiles;
            for (const std::string& summary : LimitedEventSummaries(calendar))
                limited << QString::fromStdString(summary);
        }
        item->setIcon(ColumnName, Swatch(read->calendars.front().color));
        item->setText(ColumnEvents, QString::number(events));
        item->setText(ColumnUnread, QString::number(unread));
        if (!limited.isEmpty())
            NoteLimitedEvents(*item, events, limited);
    }
    LVcalendars->setCurrentItem(item);
}

std::vector<CalendarSource> TCalendarsForm::chosenSources() const {
    std::vector<CalendarSource> sources;
    for (int row = 0; row < LVcalendars->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = LVcalendars->topLevelItem(row);
        sources.push_back({item->data(ColumnPath, Qt::UserRole).toByteArray().toStdString(),
                           std::uint8_t(item->checkState(ColumnName) == Qt::Checked ? 1 : 0)});
    }
    return sources;
}

void TCalendarsForm::BTNaddFolderClick() {
    const QString path = Pickers.folder(this);
    if (!path.isEmpty())
        addSource({QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toStdString(), 1});
}

void TCalendarsForm::BTNaddFileClick() {
    const QString path = Pickers.file(this);
    if (!path.isEmpty())
        addSource({QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toStdString(), 1});
}

void TCalendarsForm::BTNkhalClick() {
    const KhalCalendars khal = ReadKhalCalendars(Pickers.khalConfig);
    for (const QString& path : khal.calendars)
        addSource({path.toStdString(), 1});
    // Birthdays come from vCards: listed, they would show no events and unreadable files.
    if (!khal.birthdays.isEmpty()) {
        LBkhalNote->setText(
            QStringLiteral(
                "誕生日 (vCard) のフォルダ %1 個は予定のカレンダーではないため追加しませんでした。")
                .arg(khal.birthdays.size()));
        LBkhalNote->setToolTip(khal.birthdays.join(u'\n'));
    }
    LBkhalNote->setVisible(!khal.birthdays.isEmpty());
}

void TCalendarsForm::BTNremoveClick() {
    delete LVcalendars->currentItem();
    BTNremove->setEnabled(LVcalendars->currentItem() != nullptr);
}

void TCalendarsForm::BTNokClick() {
    TargetSources = chosenSources();
    accept();
}

bool RunCalendarsForm(QWidget* owner, std::vector<CalendarSource>& sources,
                      std::shared_ptr<const CalendarsState> state, const CalendarPickers& pickers) {
    std::vector<CalendarSource> chosen = sources;
    TCalendarsForm dialog(owner, chosen, std::move(state), pickers);
    if (dialog.exec() != QDialog::Accepted || chosen == sources)
        return false;
    sources = std::move(chosen);
    return true;
}

void OpenCalendarsForm(QWidget* owner, std::vector<CalendarSource>& sources, EventsService& events,
                       const CalendarPickers& pickers) {
    if (RunCalendarsForm(owner, sources, events.state(), pickers))
        events.setSources(sources);
}

} // namespace tavrene
