/*
 * Runs a bounded queue between two threads: the constructor starts one that reads the places in
 * ascending order, and Next takes the results in that order. One mutex guards the queue and the
 * stop flag, and one condition variable serves both sides. The held notes and the place counter
 * are used without the lock, so Next and ReleaseNotes belong on one thread.
 */
#include "household/FolderReadAhead.h"

TFolderReadAhead::TFolderReadAhead(qsizetype folders, TReadFolder read, TNoteSink sink)
    : FFolders(folders), FRead(std::move(read)), FSink(std::move(sink)), FThread([this] { Run(); })
{
}

TFolderReadAhead::~TFolderReadAhead()
{
    {
        const std::lock_guard lock(FMutex);
        FStopped = true;
    }
    FChanged.notify_all();
    FThread.join();
}

// Call it at most once per folder and not again after a reading error: the reader has ended by
// then, and the wait would not return.
std::shared_ptr<const TFolderEntries> TFolderReadAhead::Next()
{
    TRead read;
    {
        std::unique_lock lock(FMutex);
        FChanged.wait(lock, [this] { return !FReadQueue.empty(); });
        read = std::move(FReadQueue.front());
        FReadQueue.pop_front();
    }
    FChanged.notify_all();
    const qsizetype place = FNext++;
    for (TReadingNote &note : read.Notes)
        FHeldNotes.emplace_back(place, std::move(note));
    if (read.Error) {
        ReleaseNotes();
        std::rethrow_exception(read.Error);
    }
    return std::move(read.Entries);
}

void TFolderReadAhead::ReleaseNotes()
{
    if (FSink) {
        for (const auto &[place, note] : FHeldNotes)
            FSink(place, note);
    }
    FHeldNotes.clear();
}

void TFolderReadAhead::Run()
{
    for (qsizetype place = 0; place < FFolders; ++place) {
        {
            std::unique_lock lock(FMutex);
            FChanged.wait(lock, [this] { return FStopped || FReadQueue.size() < Ahead; });
            if (FStopped)
                return;
        }
        TRead read;
        TReadingNoteReceiver keep;
        if (FSink)
            keep = [&read](const TReadingNote &note) { read.Notes.push_back(note); };
        try {
            read.Entries = FRead(place, keep);
        } catch (...) {
            // An exception leaving the thread's function would end the program.
            read.Error = std::current_exception();
        }
        // Taken before the move below empties `read`.
        const bool failed = bool(read.Error);
        {
            const std::lock_guard lock(FMutex);
            FReadQueue.push_back(std::move(read));
        }
        FChanged.notify_all();
        if (failed)
            return;
    }
}
