#pragma once
// FileWatcher on Qt: QFileSystemWatcher watches each file and its folder (so that a file renamed
// over it or created again is seen, and watched again); a path it does not watch (a missing file,
// a system out of watches, or every path with Notification::Poll) is looked at once a second and
// counts as changed when its length, time of change or inode differ, or it came or went.
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/FileWatcher.h"

class QtFileWatcher final : public QObject, public FileWatcher {
public:
    enum class Notification { System, Poll };
    static constexpr int PollMilliseconds = 1000;

    // changed is called on the thread of the watcher's event loop, once per burst of changes
    // the system reports or per poll that finds one; polls come every pollMilliseconds.
    explicit QtFileWatcher(std::function<void()> changed, Notification notification = Notification::System,
                           int pollMilliseconds = PollMilliseconds);

    void SetPaths(const std::vector<std::string>& paths) override;
    const std::vector<std::string>& Paths() const override { return paths; }

private:
    // What a poll compares.
    struct Seen {
        bool exists = false;
        long long size = 0;
        long long changedNanoseconds = 0;
        unsigned long long inode = 0;
        bool operator==(const Seen&) const = default;
    };
    static Seen Look(const std::string& path);
    // Adds the paths there that the system does not watch yet; the poll runs while any is left.
    void Rewatch();
    void Poll();
    void Notified();

    std::function<void()> changed;
    const Notification notification;
    QFileSystemWatcher system;
    QTimer poll;
    std::vector<std::string> paths;
    std::map<std::string, Seen> seen;
};
