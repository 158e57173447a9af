/*
 * Runs the day-count dialog, in which each date lives twice: as text in three edits and as
 * positions in three up-downs. An edit's change goes through yearChange, monthChange or dayChange,
 * which check the text and move the up-down; a new year or month also passes through LimitDay,
 * which fits the day to the month. CalculateDays first completes unfinished edits and then counts
 * from the up-down positions, not from the texts. Both dates share the same code through
 * DateControls, and the separate slots only choose which one is meant.
 */
#include "daycount/TDaysForm.h"
#include "platform/DialogFont.h"

#include "calendar/DayNumber.h"
#include "platform/DialogKeys.h"
#include "platform/DigitEdit.h"
#include "platform/UpDown.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <utility>

namespace tavrene {

namespace {

// Both ends belong to the range; the up-downs and the check of typed years use the same two
// values.
constexpr qint16 FirstYear = 1970;
constexpr qint16 LastYear = 2050;
// What an unusable year, month or day in an edit is replaced by.
constexpr qint16 FallbackYear = 2014;
constexpr qint16 FallbackMonth = 1;
constexpr qint16 FallbackDay = 1;

// The label has no layout to size it, so it takes the size of its text here.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, QPoint at) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(at);
    label->adjustSize();
    return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text, QRect at) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(at);
    return button;
}

QLineEdit* MakeEdit(QWidget* parent, const QString& name, int maxLength, const QString& text,
                    QRect at) {
    QLineEdit* edit = MakeDigitEdit(parent, maxLength);
    edit->setObjectName(name);
    edit->setText(text);
    edit->setGeometry(at);
    return edit;
}

UpDown* MakeUpDown(QWidget* parent, const QString& name, QLineEdit* edit, qint16 minimum,
                   qint16 maximum, QRect at) {
    auto* upDown = new UpDown(parent);
    upDown->setObjectName(name);
    upDown->setGeometry(at);
    upDown->setRange(minimum, maximum);
    // The position comes from the edit's present text, so the edit must be filled before this
    // call. Range, position and association are set in that order, which lets both controls start
    // from the same number.
    upDown->setPosition(static_cast<qint16>(edit->text().toInt()));
    upDown->setAssociate(edit);
    return upDown;
}

// The text's integer, or fallback when it is not a number or lies outside minimum..maximum.
qint16 ValueOr(const QString& text, int minimum, int maximum, qint16 fallback) {
    // Unusable text is replaced, not moved to the nearest bound: "13" with the range 1..12 and
    // fallback 1 gives 1, not 12. Empty text fails the conversion and gives the fallback too.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= minimum && value <= maximum ? static_cast<qint16>(value) : fallback;
}

} // namespace

// The controls must exist before the tab order and the connections refer to them. FormCreate comes
// last because it needs both the finished controls and the initial date taken from the clock just
// before.
TDaysForm::TDaysForm(QWidget* owner, std::function<QDate()> today)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      today_(std::move(today)) {
    setWindowTitle(QStringLiteral("日数計算"));
    setFont(DialogFont());
    setFixedSize(515, 105);
    createControls();
    UseDialogKeys(this);
    arrangeTabOrder();
    connectHandlers();

    const QDate now = today_();
    InitialYear = static_cast<quint16>(now.year());
    InitialMonth = static_cast<quint16>(now.month());
    InitialDay = static_cast<quint16>(now.day());
    FormCreate();
}

// Builds one date's panel and fills in its DateControls. Object names are joined from a prefix,
// the side and the part: "E", "from" and "year" make Efromyear. Positions are relative to the
// panel, so the same numbers serve both sides.
void TDaysForm::createDatePanel(DateControls& date, const QString& side, QPoint at) {
    date.panel = new QWidget(this);
    date.panel->setObjectName(QStringLiteral("P") + side);
    date.panel->setGeometry(QRect(at, QSize(197, 53)));
    QWidget* panel = date.panel;
    const QString e = QStringLiteral("E") + side;
    const QString ud = QStringLiteral("UD") + side;
    const QString l = QStringLiteral("L") + side;

    // The texts 2014, 1 and 1 only give the up-downs a valid start; FormCreate then sets the
    // clock's date.
    date.year =
        MakeEdit(panel, e + QLatin1String("year"), 4, QStringLiteral("2014"), {2, 2, 37, 21});
    date.upYear = MakeUpDown(panel, ud + QLatin1String("year"), date.year, FirstYear, LastYear,
                             {39, 2, 16, 21});
    MakeLabel(panel, l + QLatin1String("year"), QStringLiteral("年"), {59, 5});
    date.month =
        MakeEdit(panel, e + QLatin1String("month"), 2, QStringLiteral("1"), {78, 2, 22, 21});
    date.upMonth =
        MakeUpDown(panel, ud + QLatin1String("month"), date.month, 1, 12, {100, 2, 16, 21});
    MakeLabel(panel, l + QLatin1String("month"), QStringLiteral("月"), {120, 5});
    date.day = MakeEdit(panel, e + QLatin1String("day"), 2, QStringLiteral("1"), {139, 2, 22, 21});
    // The maximum of 31 is provisional; LimitDay replaces it with the real length of the month.
    date.upDay = MakeUpDown(panel, ud + QLatin1String("day"), date.day, 1, 31, {161, 2, 16, 21});
    MakeLabel(panel, l + QLatin1String("day"), QStringLiteral("日"), {181, 5});
    date.today = MakeButton(panel, QStringLiteral("BTN") + side + QLatin1String("today"),
                            QStringLiteral("今日"), {2, 27, 45, 23});
    // Only "from" gives 開始; another side is named 終了.
    NameDatePanel(date,
                  side == QLatin1String("from") ? QStringLiteral("開始") : QStringLiteral("終了"));
}

// Names a date's controls for assistive tools: 「開始年」, 「開始年を増やす」, …; the panel
// 「開始日」 and its today button described as setting it.
void TDaysForm::NameDatePanel(const DateControls& date, const QString& side) {
    // The pairs and the units are matched by index, so both arrays must keep the order year,
    // month, day.
    const std::pair<QLineEdit*, UpDown*> parts[] = {
        {date.year, date.upYear}, {date.month, date.upMonth}, {date.day, date.upDay}};
    const QString units[] = {QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日")};
    for (int i = 0; i < 3; ++i) {
        parts[i].first->setAccessibleName(side + units[i]);
        parts[i].second->setAccessibleNames(side + units[i]);
    }
    date.panel->setAccessibleName(side + QStringLiteral("日"));
    date.today->setAccessibleDescription(side + QStringLiteral("日を今日にする"));
}

void TDaysForm::createControls() {
    createDatePanel(from_, QStringLiteral("from"), {4, 8});
    createDatePanel(to_, QStringLiteral("to"), {220, 8});
    Lft = MakeLabel(this, QStringLiteral("Lft"), QStringLiteral("～"), {205, 13});
    Edays = new QLineEdit(this);
    Edays->setObjectName(QStringLiteral("Edays"));
    Edays->setGeometry(428, 10, 50, 21);
    Ldays = MakeLabel(this, QStringLiteral("Ldays"), QStringLiteral("日間"), {483, 13});
    // Assistive tools read the result as text with its value. It stays an ordinary edit that
    // nothing reads back, so typing there stays possible as it always was.
    Edays->setAccessibleName(QStringLiteral("日数"));
    BTNcalc = MakeButton(this, QStringLiteral("BTNcalc"), QStringLiteral("日数を求める(&D)"),
                         {148, 74, 100, 23});
    BTNclose = MakeButton(this, QStringLiteral("BTNclose"), QStringLiteral("閉じる(&C)"),
                          {263, 74, 100, 23});
}

void TDaysForm::arrangeTabOrder() {
    // The result edit is created before the buttons but visited last, so tabbing goes from the
    // dates to the buttons first.
    const QList<QWidget*> order = {from_.year, from_.month, from_.day, from_.today,
                                   to_.year,   to_.month,   to_.day,   to_.today,
                                   BTNcalc,    BTNclose,    Edays};
    for (qsizetype i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

// QLineEdit sends textChanged for setText as well as for typing, so these handlers also run when
// the program fills an edit. It is not sent when the text stays the same, which ends the exchange
// between an edit and its up-down.
void TDaysForm::connectHandlers() {
    connect(from_.year, &QLineEdit::textChanged, this, &TDaysForm::EfromyearChange);
    connect(from_.month, &QLineEdit::textChanged, this, &TDaysForm::EfrommonthChange);
    connect(from_.day, &QLineEdit::textChanged, this, &TDaysForm::EfromdayChange);
    connect(to_.year, &QLineEdit::textChanged, this, &TDaysForm::EtoyearChange);
    connect(to_.month, &QLineEdit::textChanged, this, &TDaysForm::EtomonthChange);
    connect(to_.day, &QLineEdit::textChanged, this, &TDaysForm::EtodayChange);
    connect(from_.today, &QPushButton::clicked, this, &TDaysForm::BTNfromtodayClick);
    connect(to_.today, &QPushButton::clicked, this, &TDaysForm::BTNtotodayClick);
    connect(BTNcalc, &QPushButton::clicked, this, &TDaysForm::BTNcalcClick);
    connect(BTNclose, &QPushButton::clicked, this, &TDaysForm::BTNcloseClick);
}

void TDaysForm::FormCreate() {
    for (DateControls* date : {&from_, &to_}) {
        // Year and month are set before the day, whose upper limit depends on them.
        date->upYear->setPosition(static_cast<qint16>(InitialYear));
        date->upMonth->setPosition(static_cast<qint16>(InitialMonth));
        date->upDay->setPosition(static_cast<qint16>(InitialDay));
        LimitDay(*date);
    }
}

void TDaysForm::showEvent(QShowEvent* event) {
    // The base class does the centring, and only while WA_Moved is unset, so it must run before
    // the attribute is set below.
    QDialog::showEvent(event);
    // Centred over the owner the first time only; afterwards it opens where it was left.
    if (!shownBefore_) {
        shownBefore_ = true;
        setAttribute(Qt::WA_Moved);
    }
}

void TDaysForm::EfromyearChange() {
    yearChange(from_);
}
void TDaysForm::EfrommonthChange() {
    monthChange(from_);
}
void TDaysForm::EfromdayChange() {
    dayChange(from_);
}
void TDaysForm::EtoyearChange() {
    yearChange(to_);
}
void TDaysForm::EtomonthChange() {
    monthChange(to_);
}
void TDaysForm::EtodayChange() {
    dayChange(to_);
}
void TDaysForm::BTNfromtodayClick() {
    SetFromToday();
}
void TDaysForm::BTNtotodayClick() {
    SetToToday();
}
void TDaysForm::BTNcalcClick() {
    CalculateDays();
}
void TDaysForm::BTNcloseClick() {
    close();
}

// While fewer than four digits are typed the up-down keeps its last year. A full but unusable year
// such as 3000 moves it to 2014.
void TDaysForm::yearChange(DateControls& date) {
    const QString text = date.year->text();
    // A year is taken only once all four digits are there.
    if (text.size() < 4) {
        return;
    }
    date.upYear->setPosition(ValueOr(text, FirstYear, LastYear, FallbackYear));
    LimitDay(date);
}

// Empty text is left alone so that the user can clear the edit and type anew. "0" or "13" puts the
// up-down at 1.
void TDaysForm::monthChange(DateControls& date) {
    const QString text = date.month->text();
    if (text.isEmpty()) {
        return;
    }
    date.upMonth->setPosition(ValueOr(text, 1, 12, FallbackMonth));
    LimitDay(date);
}

void TDaysForm::dayChange(DateControls& date) {
    const QString text = date.day->text();
    if (text.isEmpty()) {
        return;
    }
    // The limit is the current month's length, not 31. Typing 31 in April therefore gives day 1,
    // whereas LimitDay, on a change of month, lowers a 31 to 30.
    date.upDay->setPosition(ValueOr(text, 1, date.upDay->maximum(), FallbackDay));
}

void TDaysForm::LimitFromDay() {
    LimitDay(from_);
}

void TDaysForm::LimitToDay() {
    LimitDay(to_);
}

void TDaysForm::LimitDay(DateControls& date) {
    const auto length =
        static_cast<qint16>(DaysInMonth(date.upYear->position(), date.upMonth->position()));
    // The day is lowered before the maximum, so the position never lies above it. From 31 January
    // 2014, a change to February gives length 28 and day 28; going back to January raises the
    // maximum to 31 but leaves the day at 28.
    if (length < date.upDay->position()) {
        date.upDay->setPosition(length);
    }
    date.upDay->setMaximum(length);
}

void TDaysForm::SetFromToday() {
    setToday(from_);
}

void TDaysForm::SetToToday() {
    setToday(to_);
}

void TDaysForm::setToday(DateControls& date) {
    // The clock is read once, so the three parts belong to the same day even around midnight.
    const QDate now = today_();
    date.upYear->setPosition(static_cast<qint16>(now.year()));
    date.upMonth->setPosition(static_cast<qint16>(now.month()));
    date.upDay->setPosition(static_cast<qint16>(now.day()));
}

// Completes the texts from the last accepted positions: a year left as "20" with the up-down at
// 2024 becomes "2024". The number returned is built from the positions, which then agree with what
// the edits show.
int TDaysForm::TidiedDayNumber(DateControls& date) {
    if (date.year->text().size() < 4) {
        date.year->setText(QString::number(date.upYear->position()));
    }
    if (date.month->text().isEmpty()) {
        date.month->setText(QString::number(date.upMonth->position()));
    }
    if (date.day->text().isEmpty()) {
        date.day->setText(QString::number(date.upDay->position()));
    }
    return DayNumber(date.upYear->position(), date.upMonth->position(), date.upDay->position());
}

void TDaysForm::CalculateDays() {
    const int from = TidiedDayNumber(from_);
    const int to = TidiedDayNumber(to_);
    // The order of the dates does not matter, and only one end is counted: 1 March to 3 March
    // gives 2, and the same day twice gives 0.
    Edays->setText(QString::number(std::abs(to - from)));
}

} // namespace tavrene
