#pragma once

#include <QString>
#include <QStringList>

class QFileDevice;
class QSaveFile;

// Completing files written through QSaveFile, and switching a set of files over together.
namespace sdsave {

// Flushes the file and replaces the target only when every byte reached the disk: QSaveFile::commit() alone
// reports success even when its last flush failed (a full disk), leaving a cut-off or empty file. On any
// failure the write is cancelled and false is returned (with the reason in error, when given); the earlier
// file stays as it was.
bool commit(QSaveFile &file, QString *error = nullptr);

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
