#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// Writing a file so that a failed save never destroys the old one.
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
    // modeOf names the file whose permissions the written file takes where that is not the target (a
    // pending file of a switched set takes those of the file it replaces in the end); empty for the target.
    explicit SaveFile(const QString &target, const QString &modeOf = QString());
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
    bool openNamed(const QString &directory, const QString &start, unsigned mode);

    QString target;
    QString modeSource;  // the file whose permissions are kept, when not the target
    QString destination; // the target, or the file at the end of the links there
    QString temporary;   // the name the file has before it takes the destination's; empty while it has none
    int handle = -1;
};

// The system calls a save makes to finish a written file and to switch files over (the sync, the close, the
// rename, the making and naming of a file without a name, and the links and removals of a switch). Tests
// replace them to see a failing step handled; each returns -1 with errno set on failure.
struct SystemCalls
{
    int (*sync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char *from, const char *to);
    // Opens a file without a name in the directory given, for writing.
    int (*openUnnamed)(const char *directory, unsigned mode);
    // Gives the file opened without a name its first name.
    int (*nameUnnamed)(int fd, const char *name);
    // Gives a file a second name (a file replaced by a switch keeps one until the switch is over).
    int (*link)(const char *from, const char *to);
    // Removes a name (a switch record once the switch is over or undone, a second name no longer needed).
    int (*unlink)(const char *name);
};
SystemCalls &systemCalls();

// Follows a chain of symbolic links from path to the file at its end (which need not exist), changing path to
// name that file. The folder of the path given back is the one the system reaches, also where the path or a
// link climbs with ".." out of a folder reached through a link (cleaned as text, such a path would name
// another folder). 0, or ELOOP where the chain is longer than the system follows (a loop).
int followLinks(QString &path);

// Moves the file from one name to another in one step (the old file or the new one, never a mix), through
// systemCalls().rename; false with errno set when it failed.
bool moveFile(const QString &from, const QString &to);

// Why writes to the file did not go through: the system's reason where it gives one, else how many of the
// bytes given reached the file, which are those it took less those its buffer still holds (a write cut short
// by a full disk or a file-size limit sets no reason of its own). Never empty.
QString writeFailure(const QFileDevice &file, qint64 given);

// False when path names a read-only file, which a save must not replace: no write permission for anyone, or
// none for this user. A save file checks only the file it is opened on, and only as far as the user's rights
// go; the files of a switched set are opened under their temporary names.
bool mayReplace(const QString &path);

} // namespace sdsave
