#pragma once
// The design window's undo history: snapshots of the frame list, each with the name of the step
// that followed it. Steps are kept newest last; a new step empties the redo side. The history
// keeps at most kMaxSteps steps and about kMaxBytes of frame data, dropping the oldest first (the
// newest step always stays). Texts and pictures are shared between snapshots (Qt's implicit
// sharing), so a step costs its frame records plus the texts and pictures it changed.

#include "document/FrameRecord.h"

#include <QString>

#include <cstddef>
#include <deque>
#include <vector>

class UndoHistory {
public:
    static constexpr int kMaxSteps = 100;
    static constexpr std::size_t kMaxBytes = 40u * 1024 * 1024;

    // The frame list as it was before a step named `name` (a message number).
    void Push(int name, std::vector<FrameRecord> before);
    bool CanUndo() const { return !mUndo.empty(); }
    bool CanRedo() const { return !mRedo.empty(); }
    // The names of the steps an undo or a redo would take back or do again; 0 when none.
    int UndoName() const { return mUndo.empty() ? 0 : mUndo.back().name; }
    int RedoName() const { return mRedo.empty() ? 0 : mRedo.back().name; }
    // Swaps `frames` with the snapshot of the newest step (undo) or of the step undone last
    // (redo); the frames replaced go to the other side. False when there is none.
    bool Undo(std::vector<FrameRecord>& frames);
    bool Redo(std::vector<FrameRecord>& frames);
    // Drops the newest step when its snapshot equals `frames`: a step that changed nothing.
    void DropUnchanged(const std::vector<FrameRecord>& frames);
    void Clear();
    int UndoCount() const { return int(mUndo.size()); }
    int RedoCount() const { return int(mRedo.size()); }
    // The estimated bytes held by both sides.
    std::size_t Bytes() const { return mBytes; }

    // The frame lists hold the same frames, selection marks aside.
    static bool SameFrames(const std::vector<FrameRecord>& a, const std::vector<FrameRecord>& b);

private:
    struct Step {
        int name = 0;
        std::vector<FrameRecord> frames;
        std::size_t bytes = 0;
    };
    // The bytes of `frames`, counting texts and pictures not shared with `neighbour`.
    static std::size_t estimate(const std::vector<FrameRecord>& frames,
                                const std::vector<FrameRecord>* neighbour);
    void pushStep(std::deque<Step>& side, int name, std::vector<FrameRecord> frames);
    void trim();

    std::deque<Step> mUndo, mRedo;
    std::size_t mBytes = 0;
};
