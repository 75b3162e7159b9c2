#include "app/ProgramEnvironment.h"

#include "app/Interaction.h"
#include "app/Messages.h"

#include <QDir>
#include <QFileInfo>

QString ProgramEnvironment::UntitledName() const {
    return wlGetText(2105, QStringLiteral(".ald"));
}
QString ProgramEnvironment::UntitledPath() const {
    return DataFolder() + QLatin1Char('/') + UntitledName();
}

bool EnsureDataFolder(const ProgramEnvironment& env) {
    const QString data = env.DataFolder();
    return QFileInfo(data).isDir() || QDir().mkpath(data);
}

bool InitEnvironment(ProgramEnvironment& env, const ProgramPaths& paths, Interaction& ui) {
    Language::Startup();
    env.ProductName = wlGetText(9000);
    env.MakerSiteAddress = wlGetText(9004);
    env.HelpFile = QStringLiteral("Tavlo") + QStringLiteral(".chm");

    env.Paths = paths;
    // A failure shows as a missing database below, or when a design is saved.
    paths.PrepareUserFiles();

    const bool ok = QFileInfo(env.SystemFolder()).isDir() && QFileInfo(env.WlMdbPath()).isFile() &&
                    QFileInfo(env.ZipMdbPath()).isFile();
    if (!ok) {
        const QString text = QString(15, QLatin1Char(' ')) + env.ProductName + wlGetText(7004) +
                             QStringLiteral("\r\n") + env.ProductName + wlGetText(7005);
        ui.Tell(text, wlGetText(7006), Interaction::Icon::Error);
        return false;
    }
    env.DefaultWords.clear();
    for (int n = 3000; n <= 3005; ++n) env.DefaultWords << wlGetText(n);
    env.DefaultWords << QStringLiteral("이름") << QStringLiteral("방향") << QStringLiteral("형식");
    return true;
}

CommandLine CommandLine::FromArguments(const QStringList& arguments) {
    CommandLine c;
    c.raw = arguments.join(QLatin1Char(' '));
    c.text = c.raw;
    c.text.remove(QLatin1Char('"'));
    return c;
}

MainWindowChoice ChooseMainWindow(const QString& text) {
    MainWindowChoice c;
    if (text.isEmpty() || text.size() <= 3 || text == QLatin1String("/Label")) return c;
    if (text == QLatin1String("/NoLoad")) {
        c.noLoad = true;
        return c;
    }
    if (text == QLatin1String("/Data")) {
        c.window = MainWindowKind::ListManager;
        return c;
    }
    const QString ext = text.right(4).toUpper();
    if (ext == QLatin1String(".ADB")) c.window = MainWindowKind::ListManager;
    return c;
}
