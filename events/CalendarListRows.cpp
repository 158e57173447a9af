/*
 * Keeps each entry of the calendars list in one tree row, which serves as both its display and its
 * storage. NewSourceRow writes the entry into item data, and SourceOfRow builds it back from there
 * together with the state of the check boxes. ShowSourceRead takes the entry from the row in that
 * way and lays the results of a read over it, so it can run again after each read. Chosen names
 * and colours sit in roles of their own, apart from the shown text, so a calendar's own name on
 * display doesn't become the user's choice.
 */
#include "events/CalendarListRows.h"

#include "events/KhalPaths.h"
#include "settings/CalendarSection.h"

#include <QFileInfo>
#include <QPixmap>
#include <QTreeWidget>

namespace tavrene {
namespace {

// Roles are told apart by column as well: this one has the same number as kChosenColorRole, but is
// kept on the path column while that one is on the name column.
constexpr int kDiscoverRole = Qt::UserRole + 1;
constexpr int kChosenNameRole = Qt::UserRole;
constexpr int kChosenColorRole = Qt::UserRole + 1;
constexpr int kShownNameRole = Qt::UserRole + 2; // to tell a typed name from a check box click
// On the read-only column: the user's choice as the settings had it (unset: by its kind).
constexpr int kReadOnlyChoiceRole = Qt::UserRole;

// A swatch of the calendar's colour for its row.
QIcon Swatch(std::uint32_t rgb) {
    QPixmap pixmap(12, 12);
    pixmap.fill(QColor::fromRgb(QRgb(0xFF000000u | rgb)));
    return QIcon(pixmap);
}

// The name of an entry: its calendar's name, or for a root or pattern of several the folder's
// with how many it holds.
QString SourceName(const CalendarSource& source, const SourceState* read) {
    // A path ending in "/" has no file name, so the whole path is shown for it. A read still under
    // way and one that found nothing are named alike, from the path alone.
    const std::string path = source.discover != 0 ? PatternBase(source.path) : source.path;
    const QString fileName = QFileInfo(QString::fromStdString(path)).fileName();
    if (read == nullptr || read->calendars.empty())
        return fileName.isEmpty() ? QString::fromStdString(path) : fileName;
    if (read->calendars.size() == 1)
        return QString::fromStdString(read->calendars.front().name);
    // A folder "work" holding 3 calendars becomes "work (3 個のカレンダー)".
    return QStringLiteral("%1 (%2 個のカレンダー)").arg(fileName).arg(read->calendars.size());
}

// Events whose recurrence reached the expansion limit are shown only in part: their count
// beside the events, their names in the tip.
void NoteLimitedEvents(QTreeWidgetItem& item, int events, const QStringList& limited) {
    // With 12 events of which 2 were cut short, the cell reads "12 ※2"; the accessible text spells
    // out both numbers.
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

// Asks the disk at each call, so a path that doesn't exist counts as no single file. A pattern is
// never one.
bool IsSingleFile(const CalendarSource& source) {
    return source.discover == 0 && QFileInfo(QString::fromStdString(source.path)).isFile();
}

} // namespace

// The list owns the row from its construction. The row has no name text until ShowSourceRead gives
// it one.
QTreeWidgetItem* NewSourceRow(QTreeWidget* list, const CalendarSource& source) {
    auto* row = new QTreeWidgetItem(list);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
    row->setCheckState(ColumnName, source.shown != 0 ? Qt::Checked : Qt::Unchecked);
    row->setText(ColumnPath, QString::fromStdString(source.path));
    // SourceOfRow takes the path from these bytes and not from the text, since a file name that
    // isn't valid UTF-8 would not survive the way through QString.
    row->setData(ColumnPath, Qt::UserRole, QByteArray::fromStdString(source.path));
    row->setData(ColumnPath, kDiscoverRole, source.discover != 0);
    row->setData(ColumnName, kChosenNameRole, QString::fromStdString(source.name));
    // The role stays unset without a chosen colour; SourceOfRow relies on that to tell "none" from
    // black, which is 0.
    if (source.color)
        row->setData(ColumnName, kChosenColorRole, *source.color);
    if (source.readOnly)
        row->setData(ColumnReadOnly, kReadOnlyChoiceRole, *source.readOnly != 0);
    // The box shows the state in effect, chosen or by kind; only the role set above records that
    // it was a choice.
    row->setCheckState(ColumnReadOnly, CalendarIsReadOnly(source, IsSingleFile(source))
                                           ? Qt::Checked
                                           : Qt::Unchecked);
    row->setData(ColumnReadOnly, Qt::AccessibleTextRole, QStringLiteral("読み取り専用"));
    return row;
}

CalendarSource SourceOfRow(const QTreeWidgetItem* row) {
    // Filled by position: path, shown, discover and name must keep the order of CalendarSource's
    // fields.
    CalendarSource source{row->data(ColumnPath, Qt::UserRole).toByteArray().toStdString(),
                          std::uint8_t(row->checkState(ColumnName) == Qt::Checked ? 1 : 0),
                          std::uint8_t(row->data(ColumnPath, kDiscoverRole).toBool() ? 1 : 0),
                          row->data(ColumnName, kChosenNameRole).toString().toStdString()};
    const QVariant color = row->data(ColumnName, kChosenColorRole);
    if (color.isValid())
        source.color = color.toUInt();
    // Left as the kind gives it, the entry keeps following its kind.
    const bool checked = row->checkState(ColumnReadOnly) == Qt::Checked;
    const QVariant chosen = row->data(ColumnReadOnly, kReadOnlyChoiceRole);
    // source.readOnly is still unset here, so the call gives the state by kind. For an entry
    // read-only by kind, a checked box leaves it unset and an unchecked one stores 0. A choice
    // made earlier is stored again even when it equals the kind's.
    if (chosen.isValid() || checked != CalendarIsReadOnly(source, IsSingleFile(source)))
        source.readOnly = std::uint8_t(checked ? 1 : 0);
    return source;
}

void ShowSourceRead(QTreeWidgetItem* row, const SourceState* read) {
    const CalendarSource source = SourceOfRow(row);
    const QString name =
        source.name.empty() ? SourceName(source, read) : QString::fromStdString(source.name);
    // Must be the same string as the row's text: TakeTypedName compares the two, and a difference
    // counts as a name typed by the user.
    row->setData(ColumnName, kShownNameRole, name);
    // The row may still carry the tip and accessible text of limited events from an earlier read.
    row->setToolTip(ColumnEvents, QString());
    row->setData(ColumnEvents, Qt::AccessibleTextRole, QVariant());
    row->setText(ColumnName, name);
    if (read == nullptr) {
        row->setText(ColumnEvents, QStringLiteral("読み込み中"));
        row->setText(ColumnUnread, QStringLiteral("—"));
    } else if (read->calendars.empty()) {
        // Everything there is read through an entry above: shown once, with that one.
        row->setText(ColumnEvents, read->alreadyRead > 0 ? QStringLiteral("重複")
                                                         : QStringLiteral("見つかりません"));
        if (read->alreadyRead > 0)
            row->setToolTip(ColumnEvents,
                            QStringLiteral("上の行と同じファイルです。予定は上の行で表示します。"));
        row->setText(ColumnUnread, QString());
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
        row->setText(ColumnEvents, QString::number(events));
        row->setText(ColumnUnread, QString::number(unread));
        // Replaces the plain count set just above.
        if (!limited.isEmpty())
            NoteLimitedEvents(*row, events, limited);
    }
    // A chosen colour wins; otherwise the first calendar's stands for the entry. With neither, the
    // icon stays as it was, so a new read doesn't blank it.
    if (source.color)
        row->setIcon(ColumnName, Swatch(*source.color));
    else if (read != nullptr && !read->calendars.empty())
        row->setIcon(ColumnName, Swatch(read->calendars.front().color));
}

// An unchanged name returns true without being stored, so the entry goes on following the
// calendar's own name.
bool TakeTypedName(QTreeWidgetItem* row) {
    const QString typed = row->text(ColumnName);
    if (typed == row->data(ColumnName, kShownNameRole).toString())
        return true;
    const QString kept = typed.simplified(); // a line break or tab would end the settings line
    if (!StorableCalendarName(kept.toStdString())) {
        // With the choice emptied, SourceOfRow gives no name. The typed text stays in the cell
        // until ShowSourceRead next runs.
        row->setData(ColumnName, kChosenNameRole, QString());
        return false;
    }
    row->setData(ColumnName, kChosenNameRole, kept);
    row->setData(ColumnName, kShownNameRole, kept);
    row->setText(ColumnName, kept);
    return true;
}

void SetChosenColor(QTreeWidgetItem* row, std::uint32_t rgb) {
    // Only the lower 24 bits are kept: 0xFF3366CC is stored as 0x3366CC.
    row->setData(ColumnName, kChosenColorRole, rgb & 0xFFFFFFu);
    row->setIcon(ColumnName, Swatch(rgb));
}

} // namespace tavrene
