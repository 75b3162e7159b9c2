#pragma once
// Keeps track of the workers' threads. A control never waits for its worker, but the component's
// code must not go away under a running worker: when the component is unloaded (or the process
// ends), every remaining worker is told to stop and is joined.

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

struct DownloadState;

class WorkerRegistry {
public:
    static WorkerRegistry& Instance();
    ~WorkerRegistry();

    // Runs `body` on a new thread. Returns false when no thread could be created.
    bool Start(std::shared_ptr<DownloadState> state, std::function<void()> body);

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<DownloadState> state;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void JoinFinished();  // with mMutex held

    std::mutex mMutex;
    std::list<Worker> mWorkers;
};
