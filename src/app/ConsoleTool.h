#pragma once
// Small pieces the command-line tools share: a line of text on an output stream, a flag that
// Ctrl-C or a termination request sets so a long run can stop at a safe point, and the reading of
// a refused command line.

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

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

// Why a parser refused a command line, in the tools' own words rather than Qt's.
struct UsageProblem {
    QString unknownOption;  // the first unknown option as it was typed ("--bogus", "-x")
    QString missingValue;   // the option left without its value, by its longest name ("--db")
};

// The option of `options` that `typed` ("-o", "--output", "--output=x") names, as "--long" when it
// has a long name; empty when it names none.
inline QString OptionName(const QList<QCommandLineOption>& options, QString typed) {
    while (typed.startsWith(QLatin1Char('-'))) typed.remove(0, 1);
    typed = typed.section(QLatin1Char('='), 0, 0);
    for (const QCommandLineOption& o : options) {
        if (!o.names().contains(typed)) continue;
        QString longest;
        for (const QString& n : o.names())
            if (n.size() > longest.size()) longest = n;
        return (longest.size() > 1 ? QStringLiteral("--") : QStringLiteral("-")) + longest;
    }
    return {};
}

// Reads what went wrong after `parser.parse()` failed on `args` (without the program name).
inline UsageProblem DescribeRefusal(const QCommandLineParser& parser,
                                    const QList<QCommandLineOption>& options,
                                    const QStringList& args) {
    UsageProblem p;
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString name = unknown.first();
        p.unknownOption = (name.size() > 1 ? QStringLiteral("--") : QStringLiteral("-")) + name;
        for (const QString& a : args) {
            if (a == QLatin1String("--")) break;
            if (a == QLatin1Char('-') + name || a == QStringLiteral("--") + name ||
                a.startsWith(QStringLiteral("--") + name + QLatin1Char('='))) {
                p.unknownOption = a.section(QLatin1Char('='), 0, 0);
                break;
            }
        }
        return p;
    }
    // An option that takes a value takes the next argument whatever it is, so only the last
    // argument can lack one.
    if (!args.isEmpty() && args.last().startsWith(QLatin1Char('-')))
        p.missingValue = OptionName(options, args.last());
    return p;
}

}  // namespace ConsoleTool
