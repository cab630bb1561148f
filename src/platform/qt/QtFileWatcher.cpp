/*
 * Reports changes to a set of paths through one callback, by system notifications, by polling, or
 * by both at once. SetPaths records a baseline for each path, and notifications and polls both
 * refresh those records, so a change already reported is not found again by the next poll. Rewatch
 * decides after each of these steps whether the timer still has to run.
 */
#include "platform/qt/QtFileWatcher.h"

#include <QStringList>
#include <filesystem>
#include <sys/stat.h>

#include "platform/qt/PathText.h"

QtFileWatcher::QtFileWatcher(std::function<void()> changed, Notification notification, int pollMilliseconds)
    : changed(std::move(changed)), notification(notification)
{
    poll.setInterval(pollMilliseconds);
    connect(&poll, &QTimer::timeout, this, &QtFileWatcher::Poll);
    connect(&system, &QFileSystemWatcher::fileChanged, this, &QtFileWatcher::Notified);
    connect(&system, &QFileSystemWatcher::directoryChanged, this, &QtFileWatcher::Notified);
}

QtFileWatcher::Seen QtFileWatcher::Look(const std::string& path)
{
    struct stat status {};
    // A failed stat gives the default record, so a path that stays missing compares equal from
    // poll to poll.
    if (::stat(path.c_str(), &status) != 0)
        return {};
    return {true, (long long)status.st_size,
            (long long)status.st_mtim.tv_sec * 1000000000LL + (long long)status.st_mtim.tv_nsec,
            (unsigned long long)status.st_ino};
}

void QtFileWatcher::SetPaths(const std::vector<std::string>& newPaths)
{
    if (newPaths == paths)
        return;
    // Qt warns when removePaths gets an empty list, hence the checks.
    if (!system.files().isEmpty())
        system.removePaths(system.files());
    if (!system.directories().isEmpty())
        system.removePaths(system.directories());
    paths = newPaths;
    seen.clear();
    for (const std::string& path : paths)
        seen[path] = Look(path);
    Rewatch();
}

void QtFileWatcher::Rewatch()
{
    bool polled = false;
    if (notification == Notification::System) {
        const QStringList files = system.files();
        const QStringList folders = system.directories();
        for (const std::string& path : paths) {
            const QString file = PathToQString(path);
            const QString folder = PathToQString(std::filesystem::path(path).parent_path().string());
            if (!folders.contains(folder))
                system.addPath(folder);
            // A file replaced by a rename drops out of the system's list, so it is added again
            // here; failure leaves it to the poll.
            const bool watched = files.contains(file) || system.addPath(file);
            polled = polled || !watched;
        }
    } else {
        polled = !paths.empty();
    }
    // A running timer is left alone, since start() would restart its interval and frequent
    // notifications could keep putting the poll off.
    if (polled && !poll.isActive())
        poll.start();
    else if (!polled)
        poll.stop();
}

void QtFileWatcher::Notified()
{
    for (const std::string& path : paths)
        seen[path] = Look(path);
    Rewatch();
    changed();
}

void QtFileWatcher::Poll()
{
    bool any = false;
    for (const std::string& path : paths) {
        const Seen now = Look(path);
        if (now == seen[path])
            continue;
        seen[path] = now;
        any = true;
    }
    if (notification == Notification::System)
        Rewatch();
    if (any)
        changed();
}
