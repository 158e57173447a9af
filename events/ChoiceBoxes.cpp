/*
 * Fills the alarm and zone combo boxes and turns the chosen item back into an AlarmChoice or an
 * ItemTime. An alarm's meaning travels as item data, minutes or a negative marker; a named zone is
 * known by its text, and marker data sets apart the two zone items that have no name. A box has to
 * be filled before an item is shown or read, as ShowZone looks for the local item that ListZones
 * adds.
 */
#include "events/ChoiceBoxes.h"

#include "events/EditTimes.h"

#include <QComboBox>
#include <QTimeZone>

#include <algorithm>

namespace tavrene {

namespace {

// Real choices are clamped to 0 or more, which leaves the negative values free for the two
// markers.
constexpr int kNoAlarm = -1;
constexpr int kKeepAlarms = -2;                       // the event's alarms, the choices lack
const QString kLocalZone = QStringLiteral("local");   // a local zone without a name
const QString kFloating = QStringLiteral("floating"); // times without a zone

// "20 分前", "2 時間前", "1 日前"
QString AlarmWords(int minutes) {
    if (minutes == 0) {
        return QStringLiteral("開始時刻");
    }
    // Days are tested before hours because 1440 also divides by 60 and would read as 24 hours.
    // 2880 gives 2 days, while 90 fits neither and stays 90 minutes.
    if (minutes % 1440 == 0) {
        return QStringLiteral("%1 日前").arg(minutes / 1440);
    }
    return minutes % 60 == 0 ? QStringLiteral("%1 時間前").arg(minutes / 60)
                             : QStringLiteral("%1 分前").arg(minutes);
}

} // namespace

void ListAlarms(QComboBox* box, const std::optional<AlarmChoice>& alarm) {
    box->clear();
    const std::pair<const char*, int> alarms[] = {
        {"なし", kNoAlarm}, {"開始時刻", 0}, {"5 分前", 5},    {"10 分前", 10},
        {"15 分前", 15},    {"30 分前", 30}, {"1 時間前", 60}, {"1 日前", 1440}};
    for (const auto& [text, minutes] : alarms) {
        box->addItem(QString::fromUtf8(text), minutes);
    }
    if (!alarm) {
        box->insertItem(0, QStringLiteral("現在の通知のまま"), kKeepAlarms);
        box->setCurrentIndex(0);
        return;
    }
    const int minutes = alarm->on ? std::max(alarm->minutesBefore, 0) : kNoAlarm;
    if (box->findData(minutes) < 0) {
        // Index 0 is the item for no alarm, so the search starts behind it and keeps the minutes
        // ascending: 20 passes 0, 5, 10 and 15 and goes in at index 5, before 30.
        int at = 1;
        while (at < box->count() && box->itemData(at).toInt() < minutes) {
            ++at;
        }
        box->insertItem(at, AlarmWords(minutes), minutes);
    }
    box->setCurrentIndex(box->findData(minutes));
}

std::optional<AlarmChoice> ChosenAlarm(const QComboBox* box) {
    const int minutes = box->currentData().toInt();
    if (minutes == kKeepAlarms) {
        return std::nullopt;
    }
    // With the alarm off, the marker -1 is lifted to 0 so that it never leaves as a number of
    // minutes.
    return AlarmChoice{minutes != kNoAlarm, std::max(minutes, 0)};
}

void ListZones(QComboBox* box, bool unnamedLocal) {
    if (unnamedLocal) {
        box->addItem(QStringLiteral("ローカル時刻 (UTC で書き込む)"), kLocalZone);
    }
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) {
        // IANA names only: "UTC+09:00" and the like are Qt's own.
        if (id.contains('/') || id == "UTC") {
            box->addItem(QString::fromLatin1(id));
        }
    }
}

void ShowZone(QComboBox* box, const QString& zone) {
    if (zone.isEmpty()) {
        box->setCurrentIndex(box->findData(kLocalZone));
        return;
    }
    if (box->findText(zone) < 0) {
        box->addItem(zone);
    }
    box->setCurrentIndex(box->findText(zone));
}

void ShowZoneOf(QComboBox* box, const ItemTime& time, const QString& dateZone) {
    if (time.date) {
        ShowZone(box, dateZone);
    } else if (!time.utc && time.zone.empty()) {
        // Added on first need and kept afterwards, so showing a second floating time finds it
        // instead of adding another.
        if (box->findData(kFloating) < 0) {
            box->insertItem(0, QStringLiteral("タイムゾーンなし (どこでも同じ時刻)"), kFloating);
        }
        box->setCurrentIndex(box->findData(kFloating));
    } else {
        ShowZone(box, time.utc ? QStringLiteral("UTC") : QString::fromStdString(time.zone));
    }
}

bool IsUnnamedLocalZone(const QComboBox* box) {
    return box->currentData().toString() == kLocalZone;
}

ItemTime TimeInChosenZone(const QComboBox* box, const QDateTime& wall, const ItemTime& own) {
    const QString data = box->currentData().toString();
    if (data == kLocalZone) {
        // Here wall is taken as a moment in the system's zone: at UTC+9, 09:00 goes out as 00:00
        // UTC.
        return WallTime(wall.toUTC(), true, {});
    }
    // The floating item's text is a description, so it must not end up as a zone name.
    const QString zone = data == kFloating ? QString() : box->currentText();
    const bool utc = zone == QStringLiteral("UTC") && !(own.zone == "UTC" && !own.utc);
    return WallTime(wall, utc, zone);
}

} // namespace tavrene
