#pragma once
// The suite's manual (doc/manual/plotanza-help.html, compiled in) in a help window: the text with
// back and forward, beside its contents (the chapters and their topics), an index of the commands
// and dialogs (the third-level headings, alphabetically) and a search of the topics. A topic is
// the anchor name of a heading ("dlg-line-settings").
#include <QObject>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QAction;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;

class HelpWindow : public QWidget {
public:
    // A top-level window (not shown) with the manual loaded at its first heading.
    explicit HelpWindow(QWidget* parent = nullptr);
    ~HelpWindow() override;

    // Shows topic in the text, as a new entry of the history; false (and nothing changed) when the
    // manual has no heading of that name.
    bool ShowTopic(const QString& topic);
    // Whether the manual has a heading whose anchor is topic.
    bool HasTopic(const QString& topic) const;
    // The topic the text shows (the anchor last shown); empty at the start of the manual.
    QString CurrentTopic() const;
    // The topics whose heading or text holds every word of words (case folded), in manual order;
    // nothing for no words.
    std::vector<QString> Search(const QString& words) const;

    QTextBrowser& Browser() const { return *browser; }
    QTreeWidget& Contents() const { return *contents; }
    QListWidget& Index() const { return *index; }
    QLineEdit& SearchEdit() const { return *searchEdit; }
    QListWidget& SearchResults() const { return *searchResults; }
    QAction& BackAction() const { return *back; }
    QAction& ForwardAction() const { return *forward; }

private:
    struct Topic {
        QString anchor;
        QString title;
        int level = 0;
        QString text;  // the heading and what follows it up to the next heading, case folded
    };
    void ReadTopics();
    void FillLists();
    void RunSearch();

    QTextBrowser* browser = nullptr;
    QTabWidget* tabs = nullptr;
    QTreeWidget* contents = nullptr;
    QListWidget* index = nullptr;
    QLineEdit* searchEdit = nullptr;
    QListWidget* searchResults = nullptr;
    QAction* back = nullptr;
    QAction* forward = nullptr;
    std::vector<Topic> topics;
};

// Names the manual's topic of a dialog, a window or a menu action (a dynamic property).
void SetHelpTopic(QObject& object, const QString& topic);
// The topic named on object, or on the nearest widget above it that names one; empty when none.
QString HelpTopicOf(const QObject* object);

// A program's help: its help window, made when first shown and kept for the session, and the
// F1 key. Installed on the application, it takes F1 in an open menu (the topic of the highlighted
// item) and in a window with a topic of its own (a dialog); elsewhere F1 goes to the program's
// own Help command, which calls ShowContextTopic.
class ProgramHelp : public QObject {
public:
    // fallback: the topic F1 shows where nothing names one.
    explicit ProgramHelp(QString fallback);
    ~ProgramHelp() override;

    // Shows the help window at topic (the fallback when the manual has no such topic) and raises it;
    // over a modal dialog it is modal itself until shown again from elsewhere.
    void Show(const QString& topic);
    // Shows the topic of what F1 points at: the highlighted item of the open menu, else the focus
    // widget's window, else (in a modal window) the running command's, else the fallback.
    void ShowContextTopic();
    // The help window; null before the first Show.
    HelpWindow* Window() const { return window.get(); }

    // For its lifetime, F1 in a modal window without a topic of its own (a file chooser or a
    // message the command opens) shows topic, the topic of the command running; the topic before
    // comes back after.
    class RunningCommand {
    public:
        RunningCommand(ProgramHelp& help, QString topic);
        ~RunningCommand();
        RunningCommand(const RunningCommand&) = delete;
        RunningCommand& operator=(const RunningCommand&) = delete;

    private:
        ProgramHelp& help;
        QString outer;
    };

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The topic of the open menu's highlighted item, else of target or a widget above it, else (in
    // a modal window) the running command's, else the fallback.
    void ShowTopicAt(const QObject* target);

    QString fallback;
    QString running;  // the running command's topic; empty when none runs
    std::unique_ptr<HelpWindow> window;
};
