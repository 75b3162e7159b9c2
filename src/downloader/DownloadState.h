#pragma once
// What a control and its workers share. Counters and flags are single atomic values, each written
// by one side (the total by either side, only while it is 0); the outcome, written once at the end
// of a transfer, sits behind a mutex. Workers hold the state by shared pointer, so it outlives a
// control that is destroyed first.

#include "TavloDownInterface.h"

#include <atomic>
#include <mutex>

enum RunState : int { Idle = 0, Running = 1, Finished = 2 };

struct DownloadState {
    std::atomic<int> runState{Idle};
    std::atomic<qint32> received{0};
    std::atomic<qint32> total{0};
    std::atomic<bool> cancel{false};

    void SetOutcome(DownloadOutcome outcome) {
        std::lock_guard lock(mOutcomeMutex);
        mOutcome = std::move(outcome);
    }
    DownloadOutcome Outcome() const {
        std::lock_guard lock(mOutcomeMutex);
        return mOutcome;
    }
    // Sets the total only while it is still unknown.
    void OfferTotal(qint64 length) {
        if (length <= 0) return;
        qint32 unknown = 0;
        total.compare_exchange_strong(unknown, ClampToLong(length));
    }
    static qint32 ClampToLong(qint64 v) { return v > 0x7fffffff ? 0x7fffffff : qint32(v); }

private:
    mutable std::mutex mOutcomeMutex;
    DownloadOutcome mOutcome;
};
