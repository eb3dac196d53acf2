#pragma once

#include <QString>
#include <vector>

namespace r13::reporting {

// Several outputs of one run, all or none: each is written to a new file beside its target first,
// and only once every one is complete do they replace their targets. Until then, and when any
// fails, no target is touched, and what was written aside goes with the object.
class StagedFiles {
public:
    StagedFiles() = default;
    ~StagedFiles(); // removes what was written aside and not put in place
    StagedFiles(const StagedFiles &) = delete;
    StagedFiles &operator=(const StagedFiles &) = delete;

    // Where to write `target` for now: a new name in its folder (so the move is one step on one
    // volume), or `target` itself where that is no regular file (a pipe, /dev/stdout), which cannot
    // wait aside.
    QString stage(const QString &target);
    // Whether `target` is written where it goes at once (stage() gives it back).
    static bool isDirect(const QString &target);
    // Puts every staged file in place, with the permissions of the file it replaces. Throws
    // ReportError naming the targets not replaced when the system refuses a move.
    void commit();
    // `message` with the staged names replaced by their targets'.
    QString inTargetTerms(QString message) const;

private:
    struct Entry {
        QString target, staged;
        bool placed = false;
    };
    std::vector<Entry> m_entries;
};

} // namespace r13::reporting
