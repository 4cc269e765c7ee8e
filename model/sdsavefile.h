#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// Writing files so that a failed save never destroys the old one, and switching a set of files over together.
namespace sdsave {

// A file written beside its target, which it replaces only when every byte was written, synced to the disk
// and the file closed, each step checked: a full disk, a quota or a failing disk reports at any of them
// (network shares often only at the sync or the close). Used as a QFile opened for writing; fileName() is the
// target. Where the file system allows it the file has no name until its writes are synced, so a process
// killed while writing leaves nothing behind; elsewhere it is written under a temporary name, short enough
// for any target name the system allows. A file not committed leaves nothing behind.
class SaveFile : public QFile
{
public:
    explicit SaveFile(const QString &target);
    ~SaveFile() override;
    SaveFile(const SaveFile &) = delete;
    SaveFile &operator=(const SaveFile &) = delete;

    // Opens the file for writing (mode must be write-only, Text allowed); false with the reason in
    // errorString() when the target cannot be replaced or the file cannot be made. A chain of symbolic links
    // is followed to its end: the file there is replaced and every link stays; a loop is refused with the
    // system's reason. An existing target's permissions are kept.
    bool open(OpenMode mode) override;
    QString fileName() const override { return target; }

    // Flushes and syncs the file, gives it a temporary name where it had none, closes it, then gives it the
    // target's name. On any failure what was written is removed and false is returned with the reason in
    // error, when given; the earlier file stays as it was.
    bool commit(QString *error = nullptr);
    // Drops what was written; the target is not touched.
    void cancelWriting();

private:
    bool fail(const QString &reason, QString *error);
    bool openNamed(const QString &directory, const QString &start);

    QString target;
    QString destination; // the target, or the file at the end of the links there
    QString temporary;   // the name the file has before it takes the destination's; empty while it has none
    int handle = -1;
};

// The calls that make and finish a written file and switch files over. Tests replace them to see a failing
// step handled; each returns -1 with errno set on failure.
struct FinishCalls
{
    int (*sync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char *from, const char *to);
    // Opens a file without a name in the directory given, for writing.
    int (*openUnnamed)(const char *directory, unsigned mode);
    // Gives the file opened without a name its first name.
    int (*nameUnnamed)(int fd, const char *name);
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
// directory. The files replaced are kept under a second name until the switch is over. Returns false, with
// the reason in error (led by the file's name) when given, when
// - the record cannot be written: nothing was switched, the pending files are removed;
// - a file cannot be replaced: the files switched before it are put back, so the set is the one from before,
//   and the pending files are removed; where they cannot all be put back, the record and the pending files
//   stay, so that the next finishSwitch() completes the new set. The reason says which of the two it was.
bool switchFiles(const QStringList &paths, QString *error = nullptr);

// False when the name of path leaves no room for the names a switch of a set ending with it gives beside it.
bool fitsSwitch(const QString &path);

// Finishes a switch of the set whose last file is path, when one was stopped part way; pending files of a
// switch that never started are left for the next save to write over, so the files from before it stay.
// Called before the set is read or written. Where a file still cannot be replaced, the record stays for the
// next call.
void finishSwitch(const QString &path);

// Removes the pending files of the given paths (a set that could not be written whole).
void discardPending(const QStringList &paths);

} // namespace sdsave
