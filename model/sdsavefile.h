#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// Writing files so that a failed save never destroys the old one, and switching a set of files over together.
namespace sdsave {

// A file written under a temporary name beside its target, which it replaces only when every byte was
// written, synced to the disk and the file closed, each step checked: a full disk, a quota or a failing disk
// reports at any of them (network shares often only at the sync or the close). Used as a QFile opened for
// writing; fileName() is the target. The temporary name is short enough for any target name the system
// allows, and a file not committed leaves nothing behind.
class SaveFile : public QFile
{
public:
    explicit SaveFile(const QString &target);
    ~SaveFile() override;
    SaveFile(const SaveFile &) = delete;
    SaveFile &operator=(const SaveFile &) = delete;

    // Opens the temporary file for writing (mode must be write-only, Text allowed); false with the reason in
    // errorString() when the target cannot be replaced or the temporary file cannot be made. A symbolic link
    // is followed: the file it points to is replaced. An existing target's permissions are kept.
    bool open(OpenMode mode) override;
    QString fileName() const override { return target; }

    // Flushes, syncs and closes the file, then gives it the target's name. On any failure the temporary file
    // is removed and false is returned with the reason in error, when given; the earlier file stays as it
    // was.
    bool commit(QString *error = nullptr);
    // Drops what was written; the target is not touched.
    void cancelWriting();

private:
    bool fail(const QString &reason, QString *error);

    QString target;
    QString destination; // the target, or the file a link there points to
    QString temporary;
    int handle = -1;
};

// The calls that finish a written file before it takes its name. Tests replace them to see a failing sync
// or close handled; both return -1 with errno set on failure.
struct FinishCalls
{
    int (*sync)(int fd);
    int (*close)(int fd);
};
FinishCalls &finishCalls();

// Why writes to the file did not go through: the system's reason where it gives one, else how many of the
// bytes given reached the file, which are those it took less those its buffer still holds (a write cut short
// by a full disk or a file-size limit sets no reason of its own). Never empty.
QString writeFailure(const QFileDevice &file, qint64 given);

// False when path names a read-only file, which a save must not replace: no write permission for anyone, or
// none for this user. A save file checks only the file it is opened on, and only as far as the user's rights
// go; the files of a switched set are opened under their temporary names.
bool mayReplace(const QString &path);

// The temporary name a file of a switched set is written under before the switch.
QString pendingName(const QString &path);

// Switches a set of files over as one: every path's pending file (written completely before) replaces the
// path, in the order given (the file that makes the set readable last). A switch record beside the last file
// is written first, so that a switch stopped part way is finished by finishSwitch(); all paths lie in one
// directory. Returns false when the record cannot be written (nothing was switched, the pending files are
// removed) or a file cannot be replaced, with the reason in error (led by the file's name), when given.
bool switchFiles(const QStringList &paths, QString *error = nullptr);

// Finishes a switch of the set whose last file is path, when one was stopped part way; pending files of a
// switch that never started are removed, so the files from before it stay. Called before the set is read or
// written.
void finishSwitch(const QString &path);

// Removes the pending files of the given paths (a set that could not be written whole).
void discardPending(const QStringList &paths);

} // namespace sdsave
