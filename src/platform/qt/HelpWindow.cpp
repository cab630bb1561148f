/*
 * Shows the manual in a browser window with navigation lists, and routes F1 to the fitting topic.
 * The window loads the manual once, cuts it into topics at its anchored headings, and fills the
 * contents, index and search from that one vector, so a topic's anchor is the key that ties list
 * items, URLs and help properties together. Widgets and actions carry their topic as a dynamic
 * property; on F1 the application-wide event filter looks it up, falls back where none is named,
 * and has the window created or reused to show it.
 */
#include "platform/qt/HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "platform/qt/ScreenPlacement.h"

namespace {
const char* const ManualUrl = "qrc:/manual/plotanza-help.html";
const char* const TopicProperty = "helpTopic";
// The list entries' topic.
constexpr int TopicRole = Qt::UserRole;

// The first anchor name in block, or empty.
QString AnchorOf(const QTextBlock& block)
{
    // Qt keeps anchor names in the character format of text fragments, not in the block's format,
    // so the fragments have to be walked.
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        const QStringList names = fragment.fragment().charFormat().anchorNames();
        if (!names.isEmpty())
            return names.front();
    }
    return {};
}
}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Plotanza Help"));
    SetHelpTopic(*this, QStringLiteral("using-help"));
    browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("helpText"));
    browser->setOpenExternalLinks(true);
    // The load comes before the connections below, so it triggers none of them, and before
    // ReadTopics, which reads the loaded document.
    browser->setSource(QUrl(QString::fromLatin1(ManualUrl)));

    auto* toolbar = new QToolBar(this);
    back = toolbar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("&Back"));
    back->setShortcut(QKeySequence::Back);
    back->setEnabled(false);
    forward = toolbar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("&Forward"));
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(back, &QAction::triggered, browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, browser, &QTextBrowser::forward);
    connect(browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    tabs = new QTabWidget(this);
    contents = new QTreeWidget(tabs);
    contents->setObjectName(QStringLiteral("helpContents"));
    contents->setHeaderHidden(true);
    index = new QListWidget(tabs);
    index->setObjectName(QStringLiteral("helpIndex"));
    auto* searchPage = new QWidget(tabs);
    searchEdit = new QLineEdit(searchPage);
    searchEdit->setObjectName(QStringLiteral("helpSearch"));
    searchEdit->setPlaceholderText(QStringLiteral("Words to find"));
    searchResults = new QListWidget(searchPage);
    searchResults->setObjectName(QStringLiteral("helpSearchResults"));
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->addWidget(searchEdit);
    searchLayout->addWidget(searchResults);
    tabs->addTab(contents, QStringLiteral("&Contents"));
    tabs->addTab(index, QStringLiteral("&Index"));
    tabs->addTab(searchPage, QStringLiteral("&Search"));

    // Clicking and activating both lead here. Where one click causes both signals, the second call
    // finds the topic already shown and only scrolls to it. An item without a topic gives an empty
    // string, which ShowTopic rejects.
    const auto showItem = [this](const QVariant& topic) { ShowTopic(topic.toString()); };
    connect(contents, &QTreeWidget::itemActivated, this,
            [showItem](QTreeWidgetItem* item) { showItem(item->data(0, TopicRole)); });
    connect(contents, &QTreeWidget::itemClicked, this,
            [showItem](QTreeWidgetItem* item) { showItem(item->data(0, TopicRole)); });
    for (QListWidget* list : {index, searchResults}) {
        connect(list, &QListWidget::itemActivated, this,
                [showItem](QListWidgetItem* item) { showItem(item->data(TopicRole)); });
        connect(list, &QListWidget::itemClicked, this,
                [showItem](QListWidgetItem* item) { showItem(item->data(TopicRole)); });
    }
    connect(searchEdit, &QLineEdit::returnPressed, this, &HelpWindow::RunSearch);
    // Opening the Search page is asking to type the words.
    connect(tabs, &QTabWidget::currentChanged, this, [this, searchPage](int page) {
        if (tabs->widget(page) == searchPage) {
            searchEdit->setFocus(Qt::TabFocusReason);
            searchEdit->selectAll();
        }
    });
    // The contents follow the text: the topic shown is selected there, its chapter opened.
    connect(browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        // The wildcard with the recursive flag returns the items of all depths. A URL without a
        // fragment matches none, since stored anchors are never empty, and the selection then
        // stays as it was.
        const QList<QTreeWidgetItem*> items =
            contents->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive);
        for (QTreeWidgetItem* item : items)
            if (item->data(0, TopicRole).toString() == url.fragment()) {
                // Setting the current item emits neither itemClicked nor itemActivated, so this
                // does not call back into ShowTopic.
                contents->setCurrentItem(item);
                // scrollToItem also expands the collapsed parents of the item.
                contents->scrollToItem(item);
            }
    });

    auto* splitter = new QSplitter(this);
    splitter->addWidget(tabs);
    splitter->addWidget(browser);
    // Only the text takes up extra width when the window grows.
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(splitter);

    // The order matters: FillLists builds the items from the topics read here, and the width
    // measured below needs those items.
    ReadTopics();
    FillLists();

    // The contents are as wide as their widest entry with every chapter open, so that no title is
    // cut short; the text gets about 80 characters.
    contents->expandAll();
    contents->resizeColumnToContents(0);
    const int entries = contents->columnWidth(0);
    contents->collapseAll();
    // Besides the column, the pane needs room for the tree's frame on both sides, a vertical
    // scroll bar and the frame of the tab widget; without them the widest title would be cut.
    const int pane = entries + 2 * contents->frameWidth() + contents->verticalScrollBar()->sizeHint().width() +
                     2 * tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs);
    const int text = fontMetrics().horizontalAdvance(QLatin1Char('x')) * 80;
    splitter->setSizes({pane, text});
    resize(pane + text + splitter->handleWidth(), fontMetrics().height() * 40);
}

HelpWindow::~HelpWindow() = default;

// Appends to topics without clearing it, so it may run only once per window.
void HelpWindow::ReadTopics()
{
    // A topic runs from a heading with an anchor to the next such heading.
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        // The level is 0 for ordinary paragraphs. A heading without an anchor starts no topic; its
        // text goes to the topic before it.
        const int level = block.blockFormat().headingLevel();
        const QString anchor = level > 0 ? AnchorOf(block) : QString();
        if (!anchor.isEmpty())
            topics.push_back({anchor, block.text().simplified(), level, {}});
        // Text ahead of the first anchored heading belongs to no topic and is left out of the
        // search. The newline keeps the last word of one block from running into the first of the
        // next, which could produce false matches.
        if (!topics.empty())
            topics.back().text += block.text().toCaseFolded() + QLatin1Char('\n');
    }
}

// The tree has two depths: a level 1 topic opens a chapter, and later ones of other levels hang
// directly below it, so levels 2 and 3 are siblings. Topics ahead of the first chapter stand at
// the top.
void HelpWindow::FillLists()
{
    QTreeWidgetItem* chapter = nullptr;
    // These pointers into topics hold because the vector does not change while the lists are
    // built.
    std::vector<const Topic*> entries;
    for (const Topic& topic : topics) {
        auto* item = topic.level == 1 || !chapter ? new QTreeWidgetItem(contents) : new QTreeWidgetItem(chapter);
        if (topic.level == 1)
            chapter = item;
        item->setText(0, topic.title);
        item->setData(0, TopicRole, topic.anchor);
        if (topic.level == 3)
            entries.push_back(&topic);
    }
    // The stable sort keeps equal titles in manual order.
    std::stable_sort(entries.begin(), entries.end(), [](const Topic* a, const Topic* b) {
        return QString::compare(a->title, b->title, Qt::CaseInsensitive) < 0;
    });
    for (const Topic* topic : entries) {
        auto* item = new QListWidgetItem(topic->title, index);
        item->setData(TopicRole, topic->anchor);
    }
}

bool HelpWindow::HasTopic(const QString& topic) const
{
    return std::any_of(topics.begin(), topics.end(), [&](const Topic& t) { return t.anchor == topic; });
}

bool HelpWindow::ShowTopic(const QString& topic)
{
    if (!HasTopic(topic))
        return false;
    QUrl url(QString::fromLatin1(ManualUrl));
    url.setFragment(topic);
    // The topic is already the source but may have been scrolled away; scrolling back to it adds
    // no history entry.
    if (browser->source() == url)
        browser->scrollToAnchor(topic);
    else
        browser->setSource(url);
    return true;
}

QString HelpWindow::CurrentTopic() const { return browser->source().fragment(); }

// Words match as substrings in any order: "Set LINE" becomes "set" and "line" and finds a topic
// containing "line settings". Both sides are case folded, the topics when they were read.
std::vector<QString> HelpWindow::Search(const QString& words) const
{
    const QStringList wanted = words.toCaseFolded().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<QString> found;
    // all_of is true for an empty list, so without this return a blank query would find every
    // topic.
    if (wanted.isEmpty())
        return found;
    for (const Topic& topic : topics)
        if (std::all_of(wanted.begin(), wanted.end(), [&](const QString& word) { return topic.text.contains(word); }))
            found.push_back(topic.anchor);
    return found;
}

void HelpWindow::RunSearch()
{
    searchResults->clear();
    for (const QString& anchor : Search(searchEdit->text())) {
        // The result can be dereferenced unchecked, since Search returns only anchors taken from
        // topics.
        const auto topic = std::find_if(topics.begin(), topics.end(), [&](const Topic& t) { return t.anchor == anchor; });
        auto* item = new QListWidgetItem(topic->title, searchResults);
        item->setData(TopicRole, anchor);
    }
    // This message item has no topic data, so clicking it shows nothing.
    if (searchResults->count() == 0)
        new QListWidgetItem(QStringLiteral("No topic holds all these words."), searchResults);
}

void SetHelpTopic(QObject& object, const QString& topic) { object.setProperty(TopicProperty, topic); }

QString HelpTopicOf(const QObject* object)
{
    // A non-widget such as a menu action is asked only for its own property. For widgets the walk
    // crosses window borders: a dialog naming no topic yields that of its parent window, if it has
    // one. A null object gives an empty topic.
    for (; object; object = object->isWidgetType() ? static_cast<const QWidget*>(object)->parentWidget() : nullptr) {
        const QString topic = object->property(TopicProperty).toString();
        if (!topic.isEmpty())
            return topic;
    }
    return {};
}

// The filter sits on the application object, which must exist before this object and outlive it,
// as the destructor uses it again.
ProgramHelp::ProgramHelp(QString fallback) : fallback(std::move(fallback)) { qApp->installEventFilter(this); }

ProgramHelp::~ProgramHelp() { qApp->removeEventFilter(this); }

void ProgramHelp::Show(const QString& topic)
{
    const bool opened = !window;
    if (opened) {
        window = std::make_unique<HelpWindow>();
        PlaceOnPointerScreen(*window);
    }
    // An unknown topic leaves the browser untouched, so the fallback can simply be tried next.
    if (!window->ShowTopic(topic))
        window->ShowTopic(fallback);
    // A window just opened has nothing to go back to: the start of the manual it was made with
    // is no page the person saw.
    if (opened)
        window->Browser().clearHistory();
    // Over a modal dialog the help window is modal too: a window beside it could not be used.
    const QWidget* modal = QApplication::activeModalWidget();
    // When help itself is the active modal widget, as with F1 pressed inside it, it keeps its
    // modality.
    const Qt::WindowModality modality = modal == window.get() ? window->windowModality()
                                        : modal                 ? Qt::ApplicationModal
                                                                : Qt::NonModal;
    // Qt applies a new modality only when a window is shown again, hence the hide first; an
    // unchanged one avoids the flicker.
    if (window->windowModality() != modality) {
        window->hide();
        window->setWindowModality(modality);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void ProgramHelp::ShowContextTopic()
{
    const QWidget* focus = QApplication::focusWidget();
    ShowTopicAt(focus ? focus : QApplication::activeWindow());
}

void ProgramHelp::ShowTopicAt(const QObject* target)
{
    QString topic;
    if (const auto* menu = qobject_cast<const QMenu*>(QApplication::activePopupWidget())) {
        // The topic is read while the menu is still open, before closing can reset its active
        // action. With no item highlighted the pointer is null and the topic stays empty.
        topic = HelpTopicOf(menu->activeAction());
        // The menus close, as choosing an item closes them.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    } else {
        topic = HelpTopicOf(target);
        // The running command counts only under a modal window; elsewhere an empty topic goes
        // straight to the fallback.
        if (topic.isEmpty() && QApplication::activeModalWidget())
            topic = running;
    }
    Show(topic.isEmpty() ? fallback : topic);
}

// Nested commands form a stack: starting "b" while "a" runs sets running to "b" and keeps "a" in
// outer. Guards must therefore end in reverse order of creation, and help must outlive them.
ProgramHelp::RunningCommand::RunningCommand(ProgramHelp& help, QString topic)
    : help(help), outer(std::exchange(help.running, std::move(topic)))
{
}

ProgramHelp::RunningCommand::~RunningCommand() { help.running = std::move(outer); }

bool ProgramHelp::eventFilter(QObject* watched, QEvent* event)
{
    // Qt also sends key events through the window object, which is no widget; skipping it keeps
    // one key press from being handled twice.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // The keypad flag is ignored, but F1 with Shift, Ctrl or Alt passes through. Returning
        // true stops the event, so the widget never sees this F1.
        if (key->key() == Qt::Key_F1 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            ShowTopicAt(watched);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
