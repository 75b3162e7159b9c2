/*
 * Holds undo and redo stacks of frame-list snapshots along with a running byte estimate. Each push
 * prices the new snapshot against the step it sits on, so text and picture buffers shared through
 * Qt's implicit sharing are counted once. trim drops the oldest undo steps while the limits are
 * exceeded, then reprices the new oldest step on its own. Undo and Redo first move the current
 * frames onto the opposite side, then hand back the stored ones.
 */
#include "editor/core/UndoHistory.h"

#include <utility>

bool UndoHistory::SameFrames(const std::vector<FrameRecord>& a, const std::vector<FrameRecord>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!a[i].SameStoredFields(b[i]) || a[i].CopyGroup != b[i].CopyGroup) return false;
    return true;
}

std::size_t UndoHistory::estimate(const std::vector<FrameRecord>& frames,
                                  const std::vector<FrameRecord>* neighbour) {
    std::size_t bytes = sizeof(Step) + frames.capacity() * sizeof(FrameRecord);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const FrameRecord& f = frames[i];
        const FrameRecord* n = neighbour && i < neighbour->size() ? &(*neighbour)[i] : nullptr;
        // The same data pointer at the same index means the buffer is shared with the neighbour
        // snapshot and is already counted there.
        if (!n || n->Cont.constData() != f.Cont.constData())
            bytes += std::size_t(f.Cont.capacity()) * sizeof(QChar);
        if (!n || n->Pic.bytes().constData() != f.Pic.bytes().constData())
            bytes += std::size_t(f.Pic.bytes().capacity());
    }
    return bytes;
}

void UndoHistory::pushStep(std::deque<Step>& side, int name, std::vector<FrameRecord> frames) {
    Step s;
    s.name = name;
    // The snapshot is priced against the current top of that side, the step it will sit above.
    s.bytes = estimate(frames, side.empty() ? nullptr : &side.back().frames);
    s.frames = std::move(frames);
    mBytes += s.bytes;
    side.push_back(std::move(s));
}

void UndoHistory::Push(int name, std::vector<FrameRecord> before) {
    // A new step makes every redo step unreachable, so their bytes leave the total before they are
    // cleared.
    for (const Step& s : mRedo) mBytes -= s.bytes;
    mRedo.clear();
    pushStep(mUndo, name, std::move(before));
    trim();
}

void UndoHistory::trim() {
    // Requiring more than one undo step keeps the newest one even when it alone exceeds kMaxBytes.
    // Redo steps count toward kMaxSteps but are never dropped here.
    while (mUndo.size() > 1 &&
           (int(mUndo.size() + mRedo.size()) > kMaxSteps || mBytes > kMaxBytes)) {
        mBytes -= mUndo.front().bytes;
        mUndo.pop_front();
        // The new oldest step no longer shares with the one dropped: it is counted whole.
        Step& oldest = mUndo.front();
        mBytes -= oldest.bytes;
        oldest.bytes = estimate(oldest.frames, nullptr);
        mBytes += oldest.bytes;
    }
}

bool UndoHistory::Undo(std::vector<FrameRecord>& frames) {
    if (mUndo.empty()) return false;
    Step s = std::move(mUndo.back());
    mUndo.pop_back();
    mBytes -= s.bytes;
    // The frames being replaced go to the redo side first, priced against redo's top, and only
    // then take the stored snapshot's place.
    pushStep(mRedo, s.name, std::move(frames));
    frames = std::move(s.frames);
    return true;
}

bool UndoHistory::Redo(std::vector<FrameRecord>& frames) {
    if (mRedo.empty()) return false;
    Step s = std::move(mRedo.back());
    mRedo.pop_back();
    mBytes -= s.bytes;
    pushStep(mUndo, s.name, std::move(frames));
    frames = std::move(s.frames);
    // Redo adds a step to the undo side, so the limits are checked again afterwards.
    trim();
    return true;
}

void UndoHistory::DropUnchanged(const std::vector<FrameRecord>& frames) {
    // Only the newest step is compared; an older step that matches is left in place.
    if (mUndo.empty() || !SameFrames(mUndo.back().frames, frames)) return;
    mBytes -= mUndo.back().bytes;
    mUndo.pop_back();
}

void UndoHistory::Clear() {
    mUndo.clear();
    mRedo.clear();
    mBytes = 0;
}
