// Saves two designs into one file in turn, for ever, printing a line after each save; the test
// kills it at random moments.

#include "document/DesignFile.h"

#include <QByteArray>
#include <cstdio>

namespace {

LabelDocument design(int variant) {
    LabelDocument d;
    d.SheetSettings.이름 = QStringLiteral("variant %1").arg(variant);
    for (int i = 0; i < 400; ++i) {
        FrameRecord f;
        f.Type = kFrameText;
        f.Left = i;
        f.Width = 100 + variant;
        f.Height = 50;
        f.Cont = QStringLiteral("%1 프레임 %2").arg(variant).arg(i);
        if (i % 40 == 0) f.Pic = Picture(QByteArray(60000, char('a' + variant)));
        d.Frames.push_back(f);
    }
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const LabelDocument a = design(1), b = design(2);
    for (int n = 0;; ++n) {
        if (DesignFile::Write(n % 2 ? b : a, path)) return 1;
        std::printf("saved %d\n", n);
        std::fflush(stdout);
    }
}
