// Every bounds key of the settings file at the ends of what it can hold, through the real main
// window, the options dialog and the print preview: no sum overflows (the sanitizer build ends
// the test at once if one does), and what is saved again is a position and a size a window can
// have.

#include "app/TTavreneForm.h"
#include "platform/ErrorMessage.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <ostream>

using namespace tavrene;

namespace {

struct BoundsKeyCase {
    const char* section;
    const char* key;
    int value;
};

void PrintTo(const BoundsKeyCase& c, std::ostream* out) {
    *out << c.section << '/' << c.key << '=' << c.value;
}

// Whichever modal window comes up (the options or the preview) is rejected as soon as it shows.
void RejectNextModal() {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        QTest::qWait(50); // moved and framed as it would be in use
        modal->close();
    });
    timer->start();
}

class StoredBoundsTest : public ::testing::TestWithParam<BoundsKeyCase> {
  protected:
    void SetUp() override {
        SetErrorMessageSinkForTesting([this](const QString& text) { messages << text; });
    }
    void TearDown() override { SetErrorMessageSinkForTesting({}); }
    QTemporaryDir dir;
    QStringList messages;
};

TEST_P(StoredBoundsTest, ExtremeValueIsPlacedAndSavedWithinReach) {
    const BoundsKeyCase& c = GetParam();
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Tavrene.ini"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[" + QByteArray(c.section) + "]\n" + QByteArray(c.key) + "=" +
                   QByteArray::number(c.value) + "\n");
    }
    StartupEnvironment environment;
    environment.exeDir = dir.path() + QLatin1Char('/');
    environment.clock = [] { return QDate(2026, 12, 17); };
    auto form = std::make_unique<TTavreneForm>(environment);
    ASSERT_TRUE(form->FormCreate());
    form->show();
    QTest::qWait(50);
    const QRect frame = form->frameGeometry();
    EXPECT_GT(frame.width(), 0);
    EXPECT_GT(frame.height(), 0);

    for (const char* command : {"MMOIsetting", "MMFIpreview"}) {
        RejectNextModal();
        form->findChild<QAction*>(QLatin1String(command))->trigger();
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    form->close();
    form.reset();

    const QSettings saved(path, QSettings::IniFormat);
    for (const char* key :
         {"Form/Left", "Form/Top", "Form/Width", "Form/Height", "Option/Left", "Option/Top",
          "Preview/Left", "Preview/Top", "Preview/Width", "Preview/Height"}) {
        bool number = false;
        const int value = saved.value(QLatin1String(key)).toInt(&number);
        EXPECT_TRUE(number) << key;
        EXPECT_LE(value, QWIDGETSIZE_MAX) << key;
        EXPECT_GE(value, -QWIDGETSIZE_MAX) << key;
    }
}

std::vector<BoundsKeyCase> AllBoundsKeys() {
    std::vector<BoundsKeyCase> cases;
    const std::pair<const char*, const char*> keys[] = {
        {"Form", "Left"},     {"Form", "Top"},      {"Form", "Width"},   {"Form", "Height"},
        {"Option", "Left"},   {"Option", "Top"},    {"Preview", "Left"}, {"Preview", "Top"},
        {"Preview", "Width"}, {"Preview", "Height"}};
    for (const auto& [section, key] : keys) {
        for (const int value : {INT_MIN, INT_MAX}) {
            cases.push_back({section, key, value});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Keys, StoredBoundsTest, ::testing::ValuesIn(AllBoundsKeys()),
                         [](const auto& info) {
                             return std::string(info.param.section) + info.param.key +
                                    (info.param.value < 0 ? "Min" : "Max");
                         });

} // namespace
