/*
 * Builds the strip with the year and month fields inside a framed panel. Both fields come from one
 * helper, which works out the up-down's and label's places from the edit's x and width. The
 * widgets belong to their Qt parents, so the returned struct only points at them.
 */
#include "app/YearMonthBar.h"

#include "platform/DigitEdit.h"
#include "platform/UpDown.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace tavrene {
namespace {

struct NumberField {
    QLineEdit* edit;
    UpDown* upDown;
    QLabel* label;
};

// A digits-only edit at x, its up-down right beside it and its unit after that.
NumberField CreateNumberField(QWidget* parent, const QString& name, int digits, int x, int width,
                              qint16 low, qint16 high, qint16 start, const QString& unit) {
    constexpr int UpDownWidth = 17;
    NumberField field{MakeDigitEdit(parent, digits), new UpDown(parent), new QLabel(unit, parent)};
    field.edit->setObjectName(QStringLiteral("E") + name);
    field.edit->setGeometry(x, 2, width, 21);
    field.edit->setText(QString::number(start));
    field.upDown->setObjectName(QStringLiteral("UD") + name);
    // For the year, x 2 and width 37 put the up-down at 39 and the label at 39 + 17 + 2 = 58,
    // clear of the month edit at 76.
    field.upDown->setGeometry(x + width, 2, UpDownWidth, 21);
    field.upDown->setRange(low, high);
    // Takes the same start as the edit's text, so the two agree from the beginning.
    field.upDown->setPosition(start);
    field.upDown->setAssociate(field.edit);
    field.label->move(x + width + UpDownWidth + 2, 6);
    field.label->setBuddy(field.edit);
    field.upDown->setAccessibleNames(unit);
    return field;
}

} // namespace

YearMonthBar CreateYearMonthBar(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("Pinfo"));
    frame->setFixedHeight(37);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* strip = new QWidget(frame);
    strip->setGeometry(12, 6, 137, 26);
    // The start month is set from the settings before the page is first drawn.
    const NumberField year = CreateNumberField(strip, QStringLiteral("year"), 4, 2, 37, 1970, 2050,
                                               2013, QStringLiteral("年"));
    const NumberField month = CreateNumberField(strip, QStringLiteral("month"), 2, 76, 22, 1, 12, 1,
                                                QStringLiteral("月"));
    // Filled by position in YearMonthBar's member order; swapping a year and a month widget of the
    // same type would still compile.
    return {frame,      strip,      year.edit,    year.upDown,
            year.label, month.edit, month.upDown, month.label};
}

} // namespace tavrene
