/*
 * Builds the help window around one compiled help file: the file is registered in a collection
 * kept in the window's temporary folder, its start page is looked up, and its pages appear beside
 * a contents tree. The steps build on each other: engine, browser, opening the file, contents.
 * When opening fails, the start page stays empty, no contents are added and the browser shows a
 * message instead.
 */
#include "help/HelpViewer.h"

#include "help/HelpBrowser.h"

#include <QDir>
#include <QFileInfo>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QIcon>
#include <QSplitter>

#include <algorithm>

namespace tavrene {

HelpViewer::HelpViewer(const QString& helpFile, QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Tavrene ヘルプ"));
    setWindowIcon(QIcon(QStringLiteral(":/tavrene/tavrene-48.png")));
    if (collectionDir_.isValid()) {
        engine_ = new QHelpEngine(collectionDir_.filePath(QStringLiteral("help.qhc")), this);
        // The collection is our own scratch file, so the help file can be registered in it.
        engine_->setReadOnly(false);
    }
    // The browser is handed engine_ here, so the engine comes first, and openHelpFile reports its
    // problems in the browser, so it comes after.
    createControls();
    startPage_ = openHelpFile(helpFile);
    if (startPage_.isValid()) {
        showContents();
        browser_->setSource(startPage_);
    }
}

void HelpViewer::createControls() {
    splitter_ = new QSplitter(Qt::Horizontal, this);
    browser_ = new HelpBrowser(engine_, splitter_);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setAccessibleName(QStringLiteral("ヘルプの本文"));
    splitter_->addWidget(browser_);
    setCentralWidget(splitter_);
    resize(900, 640);
}

QUrl HelpViewer::openHelpFile(const QString& helpFile) {
    if (!QFileInfo(helpFile).isFile()) {
        showProblem(QStringLiteral("ヘルプファイルが見つかりません"),
                    QStringLiteral("次の場所にヘルプファイルがありません。Tavrene "
                                   "を入れ直すと、ヘルプファイルも元に戻ります。"),
                    helpFile);
        return {};
    }
    const QString damaged = QStringLiteral("ヘルプファイルが壊れているか、ヘルプファイルでは"
                                           "ありません。Tavrene を入れ直してください。");
    const QString title = QStringLiteral("ヘルプファイルを開けません");
    const QString space = QHelpEngineCore::namespaceName(helpFile);
    // The tests run left to right, so a null engine is caught before it is used. The first
    // setupData opens the collection for registration, the second loads what the registration
    // added.
    if (engine_ == nullptr || space.isEmpty() || !engine_->setupData() ||
        !engine_->registerDocumentation(helpFile) || !engine_->setupData()) {
        showProblem(title, damaged, helpFile);
        return {};
    }
    QList<QUrl> pages = engine_->files(space, QStringList(), QStringLiteral("html"));
    const auto index = std::find_if(pages.begin(), pages.end(), [](const QUrl& url) {
        return url.path().endsWith(QLatin1String("/index.html"));
    });
    if (index != pages.end())
        std::iter_swap(pages.begin(), index);
    // Without an index.html the first listed page stays in front. The empty list is ruled out
    // before front() is called.
    if (pages.isEmpty() || engine_->fileData(pages.front()).isEmpty()) {
        showProblem(title, damaged, helpFile);
        return {};
    }
    return pages.front();
}

void HelpViewer::showContents() {
    QHelpContentWidget* contents = engine_->contentWidget();
    contents->setObjectName(QStringLiteral("HelpContents"));
    contents->setAccessibleName(QStringLiteral("目次"));
    contents->setHeaderHidden(true);
    // Inserted at 0, the contents push the browser to index 1, which takes all extra width when
    // the window grows.
    splitter_->insertWidget(0, contents);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({220, 680});
    connect(contents, &QHelpContentWidget::linkActivated, browser_,
            [this](const QUrl& link) { browser_->setSource(link); });
    // One click on a topic opens it, as readers of help contents expect.
    connect(contents, &QTreeView::clicked, browser_, [this](const QModelIndex& index) {
        if (const QHelpContentItem* item = engine_->contentModel()->contentItemAt(index)) {
            browser_->setSource(item->url());
        }
    });
    // The model builds its contents in the background, so the tree can only be expanded once they
    // are there.
    connect(engine_->contentModel(), &QHelpContentModel::contentsCreated, contents,
            &QTreeView::expandAll);
}

void HelpViewer::showProblem(const QString& title, const QString& text, const QString& helpFile) {
    const QString path = QDir::toNativeSeparators(QFileInfo(helpFile).absoluteFilePath());
    // The three texts go in with one arg call, so a "%2" inside a path is not taken for a
    // placeholder.
    browser_->setHtml(QStringLiteral("<h2>%1</h2><p>%2</p><p><tt>%3</tt></p>")
                          .arg(title.toHtmlEscaped(), text.toHtmlEscaped(), path.toHtmlEscaped()));
}

} // namespace tavrene
