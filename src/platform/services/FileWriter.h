#pragma once

#include <QByteArrayView>
#include <QString>

namespace platform::services {

// Writes every file the programs keep (settings, the analytics id, photos, batch outputs) so
// that a failed write is always reported and never costs the file that was there before: the
// bytes go into a temporary file beside the target, every write, the flush to disk and the
// close are checked, and only then is the temporary file renamed over the target. A FIFO or a
// character device named as the target is written to directly instead, never replaced. A process
// killed halfway leaves its temporary file behind, never a torn target; removeLeftovers() clears
// such files at the next start.
class FileWriter {
public:
    // Temporary files are named "." + the target's name + "." + eight hex digits + this.
    static constexpr const char* TEMPORARY_SUFFIX = ".part";

    struct Result {
        bool ok = false;
        // Why the file was not written, in the system's words ("No space left on device").
        QString errorString;
    };

    // Whether a write to a FIFO waits for a reader to open it. An output named on a command line
    // waits, as any program's output does; the programs' own files never wait, since a FIFO put
    // in their place would hold the window: with no reader there, such a write fails at once.
    enum class FifoReader { WaitFor, DoNotWaitFor };

    // Replaces path with bytes, following a symbolic link to its target. The folder must exist.
    static Result write(const QString& path, QByteArrayView bytes,
                        FifoReader fifoReader = FifoReader::DoNotWaitFor);
    // Deletes the temporary files that writes in folder left behind when their process died: only
    // regular files named exactly as write() names them, and none that a write still running (in
    // this process or another) holds. Returns how many were deleted; a missing folder has none.
    static int removeLeftovers(const QString& folder);
    // Whether a file name is one write() gives its temporary files.
    static bool isTemporaryName(const QString& fileName);
    // Makes a write beyond the process's file size limit fail with EFBIG instead of killing the
    // process with SIGXFSZ, so that it reaches the same error path as a full disk.
    static void ignoreFileSizeSignal();
};

} // namespace platform::services
