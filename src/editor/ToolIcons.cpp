#include "editor/ToolIcons.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

#include <array>

QIcon ToolIcon(const QString& key) {
    const QString path = QStringLiteral(":/tavlo/icons/") + key + QStringLiteral(".svg");
    if (!QFile::exists(path)) return {};
    return QIcon(path);
}

QCursor ToolCursor(int tool) {
    static const std::array<const char*, 9> keys = {nullptr,      "keyText", "keyPicture",
                                                    "keyBarCode", "keyRect", "keyRound",
                                                    "keyOval",    "keyLine", "keyPostCode"};
    if (tool < 1 || tool >= int(keys.size())) return QCursor(Qt::CrossCursor);
    // Drawn at the screen's scale so that the cursor stays sharp on high-density displays.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(32, 32) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing, false);
        // A cross with a white outline, visible on the label and on the grey border alike.
        for (const auto& [colour, width] : {std::pair{Qt::white, 3}, std::pair{Qt::black, 1}}) {
            p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(7.5, 0), QPointF(7.5, 15));
            p.drawLine(QPointF(0, 7.5), QPointF(15, 7.5));
        }
        ToolIcon(QLatin1String(keys[size_t(tool)])).paint(&p, QRect(14, 14, 16, 16));
    }
    return QCursor(pixmap, 7, 7);
}
