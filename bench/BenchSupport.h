#pragma once
// What the benchmarks share: the peak memory of the process and an interaction that answers
// without a window.

#include "app/Interaction.h"

#include <QString>

#include <sys/resource.h>

#include <cstdio>
#include <optional>

// The peak resident memory of this process so far, in megabytes.
inline double PeakMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// The processor time of this process so far, in seconds: on a shared machine the steadier figure.
inline double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Every question gets `answer`; what the program tells goes to stderr unless `quiet`; no file or
// text is chosen.
class BenchInteraction : public Interaction {
public:
    explicit BenchInteraction(Answer answer = Answer::Ok, bool quiet = false)
        : mAnswer(answer), mQuiet(quiet) {}
    Answer Ask(const QString&, const QString&, Buttons, Icon) override { return mAnswer; }
    void Tell(const QString& text, const QString&, Icon) override {
        if (!mQuiet) std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    std::optional<QString> PickFileToOpen(FileDialog&) override { return std::nullopt; }
    std::optional<QString> PickFileToSave(FileDialog&) override { return std::nullopt; }
    std::optional<QString> AskText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }

private:
    Answer mAnswer;
    bool mQuiet;
};
