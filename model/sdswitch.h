#pragma once

#include <QString>
#include <QStringList>

// Switching a set of files, each written completely under a temporary name before, over together: a switch
// stopped or failing at any step leaves the earlier set or the new one whole.
namespace sdsave {

// The temporary name a file of a switched set is written under before the switch.
QString pendingName(const QString &path);

// A lock on an open file (flock), held while the object lives: the switch record of a set, or the folder a
// set lies in. Where the system gives no lock (a file system without locks) the file is still held open, so
// that the work goes on as without locks.
class HeldLock
{
public:
    HeldLock() = default;
    // Takes over descriptor, open on the file to lock; the lock is taken with lock().
    explicit HeldLock(int descriptor) : handle(descriptor) {}
    HeldLock(HeldLock &&other) noexcept;
    HeldLock &operator=(HeldLock &&other) noexcept;
    ~HeldLock();
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;

    // The folder locked, shared for a read of more than one file of a set, exclusive for a save: none where
    // the folder cannot be opened.
    static HeldLock onFolder(const QString &folder, bool shared);
    // Waits for the lock (shared or exclusive; a lock held is changed, which may let another holder in
    // between); false where the system gives none.
    bool lock(bool shared);
    bool isOpen() const { return handle >= 0; }
    int descriptor() const { return handle; }
    void release();

private:
    int handle = -1;
};

// Switches a set of files over as one: every path's pending file (written completely before) replaces the
// path, in the order given (the file that makes the set readable last). A switch record beside the last file,
// with the last file's permissions, is written first, so that a switch stopped part way is finished by
// finishSwitch(); the save holds the record's lock from the moment it has its name until it is gone, so that
// no finish takes the switch over while it runs. All paths lie in one directory, and none is a link (the
// caller follows them). The files replaced are kept under a second name until the switch is over. Returns
// false, with the reason in error (led by the file's name) when given, when
// - the record cannot be written: nothing was switched, the pending files are removed;
// - a file cannot be replaced: the files switched before it are put back, so the set is the one from before,
//   and the pending files are removed once the record is; where they cannot all be put back (or the record
//   cannot be removed after them), the record and the pending files stay, so that the next finishSwitch()
//   completes the new set. The reason says which of the two it was.
bool switchFiles(const QStringList &paths, QString *error = nullptr);

// False when the name of path leaves no room for the names a switch of a set ending with it gives beside it.
bool fitsSwitch(const QString &path);

// What finishSwitch() left: the set whole under its names, or a switch it could not finish, whose new set is
// then read from where that switch left each file.
struct SwitchState
{
    // Why the switch could not be finished: the file that could not take its new content, led by its name,
    // and the system's reason; or, with recordUnreadable, why its record cannot be read. Empty when the set
    // stands whole under its names.
    QString unfinished;
    // The record is there but cannot be read: which files hold the new set is unknown.
    bool recordUnreadable = false;
    // The record of a switch that went through could not be removed (the record, led by its name, and the
    // system's reason). The set is whole, but a save does not write beside it: the record would complete the
    // files of a save that fails with the earlier save's.
    QString recordLeft;
    QString given;            // the path finishSwitch() was given
    QString last;             // the last file of the set: given, its links followed
    QStringList pendingNames; // the files whose new content is still under its pending name
    // Held shared while the switch is unfinished, so that no finish moves a file while the set is read from
    // where the switch left it; released with the state, or by the reader once it has read.
    HeldLock lock;
    bool isWhole() const { return unfinished.isEmpty(); }
    // Whether a save may write the set's files: whole, and no record left beside it.
    bool mayWrite() const { return isWhole() && recordLeft.isEmpty(); }
    // The file that holds the content of file (given, or a file beside last, its links followed) in the set:
    // its pending file where the unfinished switch left one, else file itself.
    QString fileOf(const QString &file) const;
};

// Finishes a switch of the set whose last file is path (its links followed), when one was stopped part way;
// pending files of a switch that never started are left for the next save to write over, so the files from
// before it stay. Called before the set is read or written; waits while a save switches the set or another
// finish runs. Where a file cannot be replaced, the files it replaced in this call go back under their
// pending names, and the files they replaced under their own, so that the files stay as they were found, and
// the record stays for the next call: the state says why, and where the new set lies meanwhile.
SwitchState finishSwitch(const QString &path);

// Removes the pending files of the given paths (a set that could not be written whole); none while a switch
// record beside the last names them as the new set.
void discardPending(const QStringList &paths);

} // namespace sdsave
