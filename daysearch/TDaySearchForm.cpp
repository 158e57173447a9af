/*
 * Lets the user search a period for days by weekday, 六曜, 選日, 十二直 and 二十八宿, and lists the matches.
 * The state of the search is held by the check boxes themselves: choices() reads them into a
 * DayChoices, QueryOf makes the query, and search() fills found_ and the list from it. A change of
 * a box or a date searches again at once, while a preset sets the boxes together and searches
 * once. Activating a line sends its day out through dayChosen.
 */
#include "daysearch/TDaySearchForm.h"

#include "platform/DialogFont.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrene {

namespace {

// The index is the bit number in WeekdaySet, so the last entry relies on kHolidayBit being bit 7.
constexpr std::u16string_view kWeekdayTexts[] = {u"日", u"月", u"火", u"水",
                                                 u"木", u"金", u"土", u"祝日・休日"};
const QDate kFirstDate(1970, 1, 1);
const QDate kLastDate(2050, 12, 31);

QString Text(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

int DayNumberOf(QDate date) {
    // Counted from 30 December 1899 as day 0, so 1 January 1900 is 2.
    return static_cast<int>(QDate(1899, 12, 30).daysTo(date)); // day number 0 (DayNumber.h)
}

// The bits of the checked boxes, box i for bit i.
template <typename Set> Set CheckedBits(std::span<QCheckBox* const> boxes) {
    // Boxes 0 and 6 checked give 1 + 64 = 65. An unsigned of 32 bits also has room for the largest
    // group, the 28 宿.
    unsigned bits = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i]->isChecked()) {
            bits |= 1u << i;
        }
    }
    return static_cast<Set>(bits);
}

// The reverse of CheckedBits: boxes whose bit is missing are unchecked, so nothing of the earlier
// choice remains.
void CheckBits(std::span<QCheckBox* const> boxes, unsigned bits) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        boxes[i]->setChecked((bits >> i & 1u) != 0);
    }
}

QDateEdit* MakeDateEdit(QWidget* parent, const char* name, const QString& accessibleName,
                        QDate date) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setAccessibleName(accessibleName);
    edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    // The range keeps typed and picked dates within the days the dialog searches.
    edit->setDateRange(kFirstDate, kLastDate);
    edit->setCalendarPopup(true);
    edit->setDate(date);
    return edit;
}

} // namespace

TDaySearchForm::TDaySearchForm(QWidget* owner, QDate today) : QDialog(owner) {
    setObjectName(QStringLiteral("TDaySearchForm"));
    setWindowTitle(QStringLiteral("日を探す"));
    setFont(DialogFont());
    createControls();
    // A clock outside the range is moved to its nearest end, and the year's span is cut at the
    // last day: a start of 1 August 2050 ends on 31 December 2050. The dates are set before the
    // handlers are connected, so the only search at opening is the one below.
    const QDate from = std::clamp(today, kFirstDate, kLastDate);
    DEfrom->setDate(from);
    DEto->setDate(std::min(from.addYears(1), kLastDate));
    connectHandlers();
    search();
}

void TDaySearchForm::createControls() {
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(createChoices());
    layout->addWidget(createResults(), 1);
}

// Creates one check box for each place in boxes and stores it there, so names must have at least
// as many entries. The caller's array is thereby filled in bit order, which CheckedBits and
// CheckBits depend on.
QGroupBox* TDaySearchForm::createGroup(const QString& title,
                                       std::span<const std::u16string_view> names, int columns,
                                       std::span<QCheckBox*> boxes, const char* prefix) {
    auto* group = new QGroupBox(title, this);
    group->setObjectName(QStringLiteral("GB%1").arg(QLatin1String(prefix)));
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const QString name = Text(names[i]);
        auto* box = new QCheckBox(name, group);
        box->setObjectName(QStringLiteral("C%1%2").arg(QLatin1String(prefix)).arg(i));
        box->setAccessibleName(name);
        // Filled row by row: with 4 columns, box 5 goes to row 1, column 1.
        grid->addWidget(box, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
        boxes[i] = box;
    }
    // An empty column after the last box takes the spare width and keeps the boxes together at the
    // left.
    grid->setColumnStretch(columns, 1);
    return group;
}

QWidget* TDaySearchForm::createChoices() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    auto* top = new QGridLayout;
    auto* presetLabel = new QLabel(QStringLiteral("よく使う条件(&P):"), panel);
    CBpreset = new QComboBox(panel);
    CBpreset->setObjectName(QStringLiteral("CBpreset"));
    CBpreset->setAccessibleName(QStringLiteral("よく使う条件"));
    // The entry for no preset takes index 0, so preset n stands at n + 1; the activated handler
    // and applyPreset convert between the two.
    CBpreset->addItem(QStringLiteral("（なし）"));
    for (const DayPreset& preset : kDayPresets) {
        CBpreset->addItem(Text(preset.name));
    }
    presetLabel->setBuddy(CBpreset);
    top->addWidget(presetLabel, 0, 0);
    top->addWidget(CBpreset, 0, 1, 1, 3);
    auto* periodLabel = new QLabel(QStringLiteral("期間(&R):"), panel);
    // Both dates are placeholders until the constructor sets the real period.
    DEfrom = MakeDateEdit(panel, "DEfrom", QStringLiteral("期間の始め"), kFirstDate);
    DEto = MakeDateEdit(panel, "DEto", QStringLiteral("期間の終わり"), kFirstDate);
    auto* toLabel = new QLabel(QStringLiteral("〜"), panel);
    periodLabel->setBuddy(DEfrom);
    toLabel->setBuddy(DEto);
    top->addWidget(periodLabel, 1, 0);
    top->addWidget(DEfrom, 1, 1);
    top->addWidget(toLabel, 1, 2);
    top->addWidget(DEto, 1, 3);
    top->setColumnStretch(4, 1);
    column->addLayout(top);

    column->addWidget(
        createGroup(QStringLiteral("曜日(&W)"), kWeekdayTexts, 8, Cweekday, "weekday"));
    column->addWidget(createGroup(QStringLiteral("六曜(&K)"), RokuyoNames, 6, Crokuyo, "rokuyo"));
    QGroupBox* include =
        createGroup(QStringLiteral("選日を含む(&I)"), SenjitsuNames, 4, Cinclude, "include");
    RBany = new QRadioButton(QStringLiteral("いずれか"), include);
    RBany->setObjectName(QStringLiteral("RBany"));
    RBany->setAccessibleName(QStringLiteral("選日のいずれかを含む"));
    // The two radio buttons share the group as parent, so Qt lets only one of them be checked.
    RBany->setChecked(true);
    RBall = new QRadioButton(QStringLiteral("すべて"), include);
    RBall->setObjectName(QStringLiteral("RBall"));
    RBall->setAccessibleName(QStringLiteral("選日をすべて含む"));
    auto* how = new QHBoxLayout;
    how->addWidget(RBany);
    how->addWidget(RBall);
    how->addStretch(1);
    // The cast holds because createGroup gives the group a QGridLayout. Row 3 lies below the boxes
    // as long as the kinds fill at most three rows of four.
    static_cast<QGridLayout*>(include->layout())->addLayout(how, 3, 0, 1, 4);
    column->addWidget(include);
    column->addWidget(
        createGroup(QStringLiteral("選日を含まない(&N)"), SenjitsuNames, 4, Cexclude, "exclude"));
    column->addWidget(createGroup(QStringLiteral("十二直(&J)"), ChokuNames, 12, Cchoku, "choku"));
    column->addWidget(createGroup(QStringLiteral("二十八宿(&S)"), ShukuNames, 14, Cshuku, "shuku"));
    column->addStretch(1);
    return panel;
}

QWidget* TDaySearchForm::createResults() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    Lresult = new QLabel(panel);
    Lresult->setObjectName(QStringLiteral("Lresult"));
    LVdays = new QListView(panel);
    LVdays->setObjectName(QStringLiteral("LVdays"));
    LVdays->setAccessibleName(QStringLiteral("該当する日"));
    LVdays->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LVdays->setUniformItemSizes(true); // tens of thousands of lines lay out at once
    LVdays->setMinimumWidth(330);
    // The model belongs to the form and is kept; search() replaces only its strings.
    daysModel_ = new QStringListModel(this);
    LVdays->setModel(daysModel_);
    Lresult->setBuddy(LVdays);
    BTNcopy = new QPushButton(QStringLiteral("コピー(&C)"), panel);
    BTNcopy->setObjectName(QStringLiteral("BTNcopy"));
    BTNclose = new QPushButton(QStringLiteral("閉じる"), panel);
    BTNclose->setObjectName(QStringLiteral("BTNclose"));
    // Enter in the list shows the day; no button takes it.
    for (QPushButton* button : {BTNcopy, BTNclose}) {
        button->setAutoDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BTNcopy);
    buttons->addStretch(1);
    buttons->addWidget(BTNclose);
    column->addWidget(Lresult);
    column->addWidget(LVdays, 1);
    column->addLayout(buttons);
    return panel;
}

void TDaySearchForm::connectHandlers() {
    // QComboBox sends activated for the user's picks only, so the setCurrentIndex calls in this
    // class do not come back here. Picking （なし） leaves the boxes as they are.
    connect(CBpreset, &QComboBox::activated, this, [this](int index) {
        if (index > 0) {
            applyPreset(index - 1);
        }
    });
    // The dates go straight to search() and leave the preset selected, because a preset holds no
    // period.
    connect(DEfrom, &QDateEdit::dateChanged, this, &TDaySearchForm::search);
    connect(DEto, &QDateEdit::dateChanged, this, &TDaySearchForm::search);
    for (auto group : {std::span<QCheckBox*>(Cweekday), std::span<QCheckBox*>(Crokuyo),
                       std::span<QCheckBox*>(Cinclude), std::span<QCheckBox*>(Cexclude),
                       std::span<QCheckBox*>(Cchoku), std::span<QCheckBox*>(Cshuku)}) {
        for (QCheckBox* box : group) {
            connect(box, &QCheckBox::toggled, this, &TDaySearchForm::choiceChanged);
        }
    }
    // One button of the pair is enough: RBall toggles whenever the choice between them changes,
    // and connecting RBany as well would search twice.
    connect(RBall, &QRadioButton::toggled, this, &TDaySearchForm::choiceChanged);
    connect(LVdays, &QListView::activated, this, &TDaySearchForm::chooseDay);
    connect(BTNcopy, &QPushButton::clicked, this, &TDaySearchForm::copyList);
    connect(BTNclose, &QPushButton::clicked, this, &QDialog::close);
}

DayChoices TDaySearchForm::choices() const {
    DayChoices choices;
    choices.weekdays = CheckedBits<WeekdaySet>(Cweekday);
    choices.rokuyo = CheckedBits<RokuyoSet>(Crokuyo);
    choices.include = CheckedBits<SenjitsuSet>(Cinclude);
    choices.includeAll = RBall->isChecked();
    choices.exclude = CheckedBits<SenjitsuSet>(Cexclude);
    choices.choku = CheckedBits<ChokuSet>(Cchoku);
    choices.shuku = CheckedBits<ShukuSet>(Cshuku);
    return choices;
}

void TDaySearchForm::setChoices(const DayChoices& choices) {
    // setChecked sends toggled at once for each box that changes. Without this flag choiceChanged
    // would clear the preset and search after each of them; instead one search follows when the
    // boxes are complete.
    settingChoices_ = true;
    CheckBits(Cweekday, choices.weekdays);
    CheckBits(Crokuyo, choices.rokuyo);
    CheckBits(Cinclude, choices.include);
    (choices.includeAll ? RBall : RBany)->setChecked(true);
    CheckBits(Cexclude, choices.exclude);
    CheckBits(Cchoku, choices.choku);
    CheckBits(Cshuku, choices.shuku);
    settingChoices_ = false;
    search();
}

void TDaySearchForm::applyPreset(int index) {
    if (index < 0 || index >= kDayPresetCount) {
        return;
    }
    setChoices(kDayPresets[static_cast<std::size_t>(index)].choices);
    // Shows the preset in the combo box even when the call did not come from there.
    CBpreset->setCurrentIndex(index + 1);
}

// A change by the user: the choices are no longer the preset's.
void TDaySearchForm::choiceChanged() {
    if (settingChoices_) {
        return;
    }
    // Selects （なし）, since the boxes may now differ from the preset.
    CBpreset->setCurrentIndex(0);
    search();
}

// Rebuilds the result from nothing each time. The lines are made in the order of found_, so a row
// of the list is also the index of its day, which chooseDay relies on.
void TDaySearchForm::search() {
    const DayQuery query =
        QueryOf(choices(), DayNumberOf(DEfrom->date()), DayNumberOf(DEto->date()));
    found_ = FindDays(query);
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(found_.size()));
    for (const FoundDay& day : found_) {
        lines << QString::fromStdU16String(FoundDayText(day, query));
    }
    daysModel_->setStringList(lines);
    Lresult->setText(QStringLiteral("該当する日(&L): %1 日").arg(found_.size()));
}

void TDaySearchForm::copyList() {
    const QStringList lines = daysModel_->stringList();
    // Each line ends with a newline, the last one too; an empty list puts empty text on the
    // clipboard instead of a lone newline.
    QApplication::clipboard()->setText(lines.isEmpty() ? QString() : lines.join(u'\n') + u'\n');
}

void TDaySearchForm::chooseDay(const QModelIndex& index) {
    // The row is checked against found_ before it is used as an index there.
    if (!index.isValid() || index.row() >= static_cast<int>(found_.size())) {
        return;
    }
    const FoundDay& day = found_[static_cast<std::size_t>(index.row())];
    emit dayChosen(day.year, day.month, day.day);
}

} // namespace tavrene
