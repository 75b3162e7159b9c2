/*
 * Runs each download body on its own std::thread and keeps every thread in one process-wide list,
 * along with the download's shared state and a finished flag. Start reaps finished threads before
 * adding a new one. The destructor sets cancel on every remaining state and joins all threads,
 * holding the mutex throughout so no new worker can be added meanwhile.
 */
#include "downloader/WorkerRegistry.h"

#include "downloader/DownloadState.h"

#include <system_error>

WorkerRegistry& WorkerRegistry::Instance() {
    static WorkerRegistry registry;
    return registry;
}

WorkerRegistry::~WorkerRegistry() {
    std::lock_guard lock(mMutex);
    for (Worker& w : mWorkers) w.state->cancel = true;
    for (Worker& w : mWorkers)
        if (w.thread.joinable()) w.thread.join();
}

bool WorkerRegistry::Start(std::shared_ptr<DownloadState> state, std::function<void()> body) {
    std::lock_guard lock(mMutex);
    // Reaping here keeps the list from growing with threads whose bodies have already returned.
    JoinFinished();
    // The flag is shared by the thread's lambda and the list entry. It is set only after body
    // returns, so a join in JoinFinished waits only for the thread's last instructions.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    try {
        std::thread t([body = std::move(body), finished] {
            body();
            *finished = true;
        });
        mWorkers.push_back(Worker{std::move(t), std::move(state), finished});
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void WorkerRegistry::JoinFinished() {
    for (auto it = mWorkers.begin(); it != mWorkers.end();) {
        if (*it->finished) {
            it->thread.join();
            it = mWorkers.erase(it);
        } else {
            ++it;
        }
    }
}
