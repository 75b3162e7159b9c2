#pragma once
// Small pieces the command-line tools share: a line of text on an output stream, and a flag that
// Ctrl-C or a termination request sets so a long run can stop at a safe point.

#include <QString>

#include <csignal>
#include <cstdio>

namespace ConsoleTool {

inline void WriteLine(std::FILE* stream, const QString& text) {
    std::fputs(text.toUtf8().constData(), stream);
    std::fputc('\n', stream);
}

inline volatile std::sig_atomic_t& InterruptFlag() {
    static volatile std::sig_atomic_t flag = 0;
    return flag;
}

// SIGINT and SIGTERM set InterruptFlag() instead of ending the process.
inline void CatchInterrupts() {
    auto onSignal = [](int) { InterruptFlag() = 1; };
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
}

inline bool Interrupted() {
    return InterruptFlag() != 0;
}

}  // namespace ConsoleTool
