#pragma once
// SANE reads its configuration from this folder only, once per process: the `test` backend and
// nothing that probes the network. The backend offers two devices that deliver a colour pattern
// over 80 × 100 mm at 50 dpi.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

struct PrivateSaneConfig {
    QTemporaryDir dir;
    PrivateSaneConfig() {
        write("dll.conf", "test\n");
        write("test.conf",
              "number_of_devices 2\nmode Color\ndepth 8\nresolution 50.0\n"
              "test-picture \"Color pattern\"\n"
              "tl_x 0.0\ntl_y 0.0\nbr_x 80.0\nbr_y 100.0\n");
        qputenv("SANE_CONFIG_DIR", QFile::encodeName(dir.path()));
    }
    ~PrivateSaneConfig() { qunsetenv("SANE_CONFIG_DIR"); }
    void write(const char* name, const QByteArray& text) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
};
