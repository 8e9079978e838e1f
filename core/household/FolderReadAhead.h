#pragma once

#include "monthfile/FolderEntries.h"
#include "monthfile/ReadingNote.h"

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Reads the folders of a run a few ahead of their turn, one after the other
// on a thread of its own, while the one in hand is written. The reader's
// notes wait, so that they can be let go with the entries when the run
// starts over.
class TFolderReadAhead
{
public:
    // Reads folder `place` of the run, or hands over entries read before;
    // `notes`, when set, hears the notes of a reading.
    using TReadFolder = std::function<std::shared_ptr<const TFolderEntries>(
        qsizetype place, const TReadingNoteReceiver &notes)>;
    // Hears the notes of folder `place` once they are let go.
    using TNoteSink = std::function<void(qsizetype place, const TReadingNote &note)>;

    // Reads the `folders` places in turn; `sink`, when set, hears the notes.
    TFolderReadAhead(qsizetype folders, TReadFolder read, TNoteSink sink);
    ~TFolderReadAhead();

    TFolderReadAhead(const TFolderReadAhead &) = delete;
    TFolderReadAhead &operator=(const TFolderReadAhead &) = delete;

    // The next folder's entries; its reading error is thrown here, in its
    // turn, after the notes so far were let go.
    std::shared_ptr<const TFolderEntries> Next();

    // Lets go of the notes of the folders read so far, each after its folder.
    void ReleaseNotes();

private:
    // Folders read ahead of the one written.
    static constexpr size_t Ahead = 3;

    struct TRead
    {
        std::shared_ptr<const TFolderEntries> Entries;
        std::vector<TReadingNote> Notes;
        std::exception_ptr Error;
    };

    void Run();

    qsizetype FFolders;
    TReadFolder FRead;
    TNoteSink FSink;
    qsizetype FNext = 0;
    std::vector<std::pair<qsizetype, TReadingNote>> FHeldNotes;
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::deque<TRead> FReadQueue;
    bool FStopped = false;
    // Last, so that it starts once the rest is there.
    std::thread FThread;
};
