#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace r13::platform {

// A file or folder of our own that only lives while one run works on it: "<stem>.XXXXXX<suffix>"
// in a given folder, held by a lock file beside it ("….lock") for as long as this object lives.
// A run killed half-way leaves both behind; the next one made with the same folder, stem and
// suffix removes them once no live process holds the lock, so such leftovers never pile up.
class ScratchFile {
public:
    enum class Kind { File, Folder };

    // Removes stale leftovers, then creates a new empty file or folder. Throws
    // std::runtime_error with the system's reason (UTF-8) when it cannot.
    ScratchFile(const QString &folder, const QString &stem, const QString &suffix, Kind kind);
    ~ScratchFile(); // removes the file or folder (and SQLite's side files), then the lock
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;

    const QString &path() const { return m_path; }
    // The file was moved to its final place: only the lock is left to remove.
    void keep() { m_kept = true; }

    // Removes the leftovers of runs that died: entries of this pattern whose lock no live process
    // holds, with their side files and locks. Returns how many entries went.
    static int sweep(const QString &folder, const QString &stem, const QString &suffix);

private:
    QString m_path;
    Kind m_kind;
    bool m_kept = false;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace r13::platform
