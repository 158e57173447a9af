// The yardstick: what the calendar's main window cannot do without, built with the same Qt and
// without print support. The four Japanese menu titles, the year and month edits with their
// labels, and an 800 x 730 page of Japanese text drawn with the page font into a bitmap before
// the window is shown, in a scroll area that copies it.
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QFont PageFont(int pixelHeight, bool bold) {
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

// A month's page: heading, weekday initials, day numbers and a few names.
QImage DrawPage() {
    QImage page(800, 730, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setFont(PageFont(40, true));
    painter.drawText(QPoint(394, 60), QStringLiteral("3"));
    painter.setFont(PageFont(14, false));
    painter.drawText(QPoint(50, 47), QStringLiteral("2013年"));
    painter.drawText(QPoint(50, 63), QStringLiteral("平成25年"));
    painter.drawText(QPoint(50, 79), QStringLiteral("癸巳 年"));
    const QString initials = QStringLiteral("日月火水木金土");
    for (int k = 0; k < 7; ++k) {
        painter.drawText(QPoint(93 + 101 * k, 104), initials.mid(k, 1));
    }
    for (int day = 1; day <= 31; ++day) {
        const int cell = day + 4;
        const QPoint origin(50 + 101 * (cell % 7), 112 + 101 * (cell / 7));
        painter.setFont(PageFont(26, true));
        painter.drawText(origin + QPoint(9, 30), QStringLiteral("%1").arg(day, 2));
        painter.setFont(PageFont(12, false));
        painter.drawText(origin + QPoint(46, 17), QStringLiteral("甲子"));
    }
    painter.setFont(PageFont(11, false));
    painter.drawText(QPoint(50 + 101 * 3 + 10, 112 + 303 + 47), QStringLiteral("春分の日"));
    return page;
}

class PageBox : public QWidget {
  public:
    explicit PageBox(QWidget* parent) : QWidget(parent), page_(DrawPage()) {
        setFixedSize(800, 730);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), page_);
    }

  private:
    QImage page_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Floor"));
    for (const char* title : {"ファイル(&F)", "表示(&V)", "設定(&O)", "ヘルプ(&H)"}) {
        window.menuBar()->addMenu(QString::fromUtf8(title));
    }
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* info = new QWidget(central);
    info->setFixedHeight(37);
    auto* year = new QLineEdit(QStringLiteral("2013"), info);
    year->setGeometry(14, 8, 37, 21);
    (new QLabel(QStringLiteral("年"), info))->move(70, 12);
    auto* month = new QLineEdit(QStringLiteral("3"), info);
    month->setGeometry(88, 8, 22, 21);
    (new QLabel(QStringLiteral("月"), info))->move(129, 12);
    auto* scroll = new QScrollArea(central);
    scroll->setWidget(new PageBox(scroll));
    layout->addWidget(info);
    layout->addWidget(scroll, 1);
    window.setCentralWidget(central);
    window.resize(804, 800);
    window.show();
    return QApplication::exec();
}
